#pragma once
// TControl: a component with a place on a parent, a look and the mouse events.
#include "rtl/Component.h"
#include "vcl/Graphics.h"
#include "vcl/UITypes.h"
#include "vcl/WidgetSet.h"

#include <functional>
#include <memory>

class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
// Forms use every value; panels and scroll boxes only bsNone and bsSingle.
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The smallest and largest size a control takes, whatever its bounds or its parent's alignment ask;
// 0 sets no limit. A least size above the greatest raises the greatest, and the other way round.
class TSizeConstraints {
public:
    int MinWidth() const { return FMinWidth; }
    void SetMinWidth(int value) { Set(FMinWidth, value, FMinWidth, FMaxWidth); }
    int MinHeight() const { return FMinHeight; }
    void SetMinHeight(int value) { Set(FMinHeight, value, FMinHeight, FMaxHeight); }
    int MaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int value) { Set(FMaxWidth, value, FMinWidth, FMaxWidth); }
    int MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int value) { Set(FMaxHeight, value, FMinHeight, FMaxHeight); }
    // The size within the limits.
    void Constrain(int& width, int& height) const;

    std::function<void()> OnChange;

private:
    // Sets one limit of a least and greatest pair; the other one follows when they would cross.
    void Set(int& limit, int value, int& least, int& greatest);
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    void SetClientWidth(int v) { SetWidth(v + FWidth - ClientWidth()); }
    void SetClientHeight(int v) { SetHeight(v + FHeight - ClientHeight()); }
    TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
    TSizeConstraints* Constraints() const { return FConstraints.get(); }

    // Aligned controls are placed by their parent, in the order top, bottom, left, right, client.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    // A control anchored right or bottom keeps its distance from that side when the parent resizes.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors anchors);

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent, on a form that is shown.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // True only when this control and every parent are enabled.
    bool IsEnabled() const;
    // What a user can reach: enabled through its parents and visible up to its form.
    bool AcceptsInput() const;

    // Caption and Text are the same text, as in the class library.
    const String& Caption() const { return FText; }
    void SetCaption(const String& caption) { SetText(caption); }
    const String& Text() const { return FText; }
    void SetText(const String& text);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font) { FFont->Assign(*font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    const String& Hint() const { return FHint; }
    void SetHint(const String& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    // Raises OnClick; buttons first set their form's modal result.
    virtual void Click();
    virtual void DblClick();

    void BringToFront();
    void SendToBack();
    void Invalidate() const { Changed(TWidgetChange::Repaint); }
    void Repaint() const { Invalidate(); }
    void Refresh() const { Invalidate(); }

    bool HandleAllocated() const { return FHandle != 0; }
    // The back-end's window of this control, 0 while there is none.
    THandle PeerHandle() const { return FHandle; }

    // The back-end's entry points: the user did this. A disabled or hidden control ignores them;
    // an exception escaping a handler goes to Application->HandleException.
    void UserClick();
    void UserDblClick();
    void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void UserMouseMove(TShiftState shift, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // Tells the back-end, when this control has a window.
    void Changed(TWidgetChange what) const;
    // How a text is stored (an upper-case edit turns it to capitals).
    virtual String AdjustText(const String& text) const { return text; }
    // After the text has changed.
    virtual void TextChanged() { }
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void Resized();
    // What a user's click does before OnClick (a check box toggles, a speed button goes down).
    virtual void UserClickAction() { Click(); }
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    void Loaded() override;

    virtual void CreatePeer();
    virtual void DestroyPeer();
    // Places the control for its parent's alignment or anchors: keeps the anchor distances.
    void PlaceBounds(int left, int top, int width, int height);
    bool InPlacement() const { return FPlacing; }

    friend class TWinControl;
    friend class TCustomForm;

private:
    void RecordAnchors();
    void ParentResized();
    void ColorFromParent(TColor color);
    void FontFromParent(const TFont& font);
    void ShowHintFromParent(bool value);
    void ApplyColor(TColor color);
    void ApplyShowHint(bool value);
    void FontChanged();

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors {akLeft, akTop};
    struct TAnchorOrigin {
        bool Valid = false;
        int ParentWidth = 0;
        int ParentHeight = 0;
        TRect Bounds;
    } FAnchorOrigin;
    bool FVisible = true;
    bool FEnabled = true;
    String FText;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FParentFont = true;
    bool FFontFromParent = false;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TCursor FCursor = crDefault;
    TComponentReference<TPopupMenu> FPopupMenu {this};
    THandle FHandle = 0;
    bool FPlacing = false;
};

// A control without a window of its own in the class library (labels, speed buttons, images).
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner)
        : TControl(AOwner)
    {
    }
};

// The form a control is on: the top of its parent chain when that is a form (itself for a form).
TCustomForm* GetParentForm(const TControl* control);

// Whether a caption marks this key as its accelerator ("&Buscar" and 'b'); "&&" is a plain '&'.
bool IsAccel(char16_t key, const String& caption);
// The caption as shown: accelerator marks taken out, "&&" as '&'.
String StripHotKey(const String& caption);

// Runs a user's action: an exception that escapes goes to Application->HandleException.
void HandleUserException(TObject* sender);
template <class F> void RunUserAction(TObject* sender, F&& action)
{
    try {
        action();
    } catch (...) {
        HandleUserException(sender);
    }
}
