#pragma once
// Edits and memos. Typed keys go to the model, which changes its text and caret; the widget then
// shows them. What Qt edits on its own (paste, undo, selecting with Shift) comes back as a whole
// new text or a new caret.
#include "vcl/qt/QtPeer.h"

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class TCustomEdit;
class TMemo;

class TQtEditPeer : public TQtPeer {
public:
    TQtEditPeer(TCustomEdit* edit, QWidget* parent);

    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    void BeforeKey(int qtKey) override;
    bool InteractiveMouse() const override { return true; }

protected:
    void ApplyText() override;
    void ApplyStyle() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

private:
    TCustomEdit* Edit() const;
    QLineEdit* Line() const;
    void ApplySelection();
    void SelectionFromWidget();
    void TextEdited(const QString& text);
};

// Where a memo's text in Qt (one LF per line break) and in the model (CR LF) meet.
class TMemoText {
public:
    explicit TMemoText(const String& modelText);
    const String& Shown() const { return FShown; }
    int ToShown(int modelPos) const;
    int ToModel(int shownPos) const;
    static String ToModelText(const String& shown);

private:
    String FShown;
    std::vector<int> FModelAt;  // model position of each shown position, and of the end
};

class TQtMemoPeer : public TQtPeer {
public:
    TQtMemoPeer(TMemo* memo, QWidget* parent);

    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool TakesChar(char16_t c) const override;
    // Moving through lines is Qt's: the model's caret keys know no lines, so the widget keeps
    // its caret while the model sees the key, and tells the model where it went afterwards.
    void BeforeKey(int qtKey) override;
    void AfterKey() override { FHoldCaret = false; }
    bool InteractiveMouse() const override { return true; }

protected:
    void ApplyText() override;
    void ApplyStyle() override;
    QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

private:
    TMemo* Memo() const;
    QPlainTextEdit* Plain() const;
    void ApplySelection();
    void SelectionFromWidget();
    void TextFromWidget();
    bool FHoldCaret = false;
};

// Keys an edit acts on without modifiers; with Shift or Ctrl they are Qt's (selecting, words).
TKeyRoute EditKeyRoute(int qtKey, Qt::KeyboardModifiers modifiers, bool multiLine);
