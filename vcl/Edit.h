#pragma once
// Edit boxes: the single-line edit and the memo. OnChange follows every change of the text, typed
// or set from code; OnKeyPress comes before a typed key takes effect.
#include "vcl/NotifyStrings.h"
#include "vcl/WinControl.h"

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);

    // 0: no limit. Limits typing only; text set from code is kept whole, as the class library does.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase value);
    char16_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char16_t c);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    // Set by typing, cleared when the text is set from code.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    int SelStart() const { return FSelStart; }
    void SetSelStart(int start);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int length);
    String SelText() const { return Text().mid(FSelStart, FSelLength); }
    // Replaces the selection; an OnChange follows when the text changes.
    void SetSelText(const String& text);
    void SelectAll();
    void ClearSelection() { SetSelText(String()); }
    void Clear() { SetText(String()); }

    // The back-end's entry points: the widget's caret and selection, and a change of the whole text
    // that did not come key by key (paste, input method); a memo takes its line breaks as typed ones.
    void UserSelect(int start, int length);
    void UserSetText(const String& text);

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    String AdjustText(const String& text) const override;
    void TextChanged() override;
    void DoEnter() override;
    void KeyPressAction(char16_t key) override;
    void KeyDownAction(uint16_t key, TShiftState shift) override;
    virtual bool MultiLine() const { return false; }
    // Puts typed text in place of the selection, within MaxLength; false when refused.
    bool TypeText(const String& text);
    void SetTextTyped(const String& text, int caret);

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    TEditCharCase FCharCase = ecNormal;
    char16_t FPasswordChar = 0;
    bool FAutoSelect = true;
    bool FModified = false;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FTyping = false;
};

// Every line break (CR LF, LF or CR alone, the line and paragraph separators) as CR LF, the one
// form a memo's text holds.
String MemoLineBreaks(const String& text);

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner)
        : TCustomEdit(AOwner)
    {
    }
};

// Lines() and Text() show the same text: lines joined by CR LF, without a final line break.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);

    TNotifyStrings* Lines() const { return FLines.get(); }
    void SetLines(const TStringList& lines) { FLines->Assign(lines); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);

protected:
    void TextChanged() override;
    void KeyPressAction(char16_t key) override;
    void KeyDownAction(uint16_t key, TShiftState shift) override;
    bool MultiLine() const override { return true; }

private:
    void LinesChanged();
    std::unique_ptr<TNotifyStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
    bool FWantReturns = true;
    bool FWantTabs = false;
    TAlignment FAlignment = taLeftJustify;
    bool FFromLines = false;
};
