/*
 * Holds the state of a control and keeps its back-end window, its parent and its children in step
 * with it. Most setters compare, store and then call Changed, which reaches the widget set only
 * while a handle exists. Colour, font and hint setting run down the tree to children that still
 * follow their parent. User input comes in through the User methods, which test AcceptsInput and
 * route escaping exceptions to the application. Placement by the parent runs under FPlacing, which
 * separates it from bounds set by code.
 */
#include "vcl/Control.h"

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/WinControl.h"

#include <algorithm>

namespace {
// Sets a flag for one scope and puts back the earlier value, also when an exception leaves the
// scope. Restoring the saved value instead of false lets scopes nest: an inner one does not end
// the outer one's placement.
struct TFlagScope {
    explicit TFlagScope(bool& flag)
        : Flag(flag)
        , Saved(flag)
    {
        Flag = true;
    }
    ~TFlagScope() { Flag = Saved; }
    bool& Flag;
    bool Saved;
};
}  // namespace

void TSizeConstraints::Constrain(int& width, int& height) const
{
    if (FMaxWidth > 0)
        width = std::min(width, FMaxWidth);
    if (FMaxHeight > 0)
        height = std::min(height, FMaxHeight);
    // The minimum is applied last, so it would win over a smaller maximum.
    width = std::max(width, FMinWidth);
    height = std::max(height, FMinHeight);
}

// The limit must be a reference to either least or greatest, since comparing addresses tells which
// of the two was set and which must follow. With a minimum of 50 and a maximum of 100, a new
// minimum of 120 raises the maximum to 120, while a new maximum of 30 lowers the minimum to 30. A
// maximum of 0 means none and moves nothing.
void TSizeConstraints::Set(int& limit, int value, int& least, int& greatest)
{
    value = std::max(0, value);
    if (value == limit)
        return;
    limit = value;
    if (greatest > 0 && least > greatest)
        (&limit == &least ? greatest : least) = value;
    if (OnChange)
        OnChange();
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner)
    , FFont(std::make_unique<TFont>())
    , FConstraints(std::make_unique<TSizeConstraints>())
{
    FFont->OnChange = [this] { FontChanged(); };
    // New limits apply at once; an aligned control may grow or shrink back to what its parent gives.
    FConstraints->OnChange = [this] {
        // Passing the current bounds again sends them through the new limits; if they still fit,
        // SetBounds returns without any effect.
        SetBounds(FLeft, FTop, FWidth, FHeight);
        if (FParent && FAlign != alNone)
            FParent->Realign();
    };
}

// If BeforeDestruction has already dropped the window, DestroyPeer finds no handle and returns.
// From a destructor the call reaches TControl's own version, not an override in a derived class.
TControl::~TControl()
{
    BeginDestroy();
    DestroyPeer();
    if (FParent)
        FParent->RemoveControl(this);
    FParent = nullptr;
}

void TControl::BeforeDestruction()
{
    TComponent::BeforeDestruction();
    // The back-end still sees the whole control here.
    DestroyPeer();
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // The whole chain above the new parent is checked before anything is touched, so a refused
    // parent leaves the control where it was.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation(QStringLiteral("Un control no puede tenerse a sí mismo ni a un hijo como padre"));
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
    if (parent) {
        if (FParentColor)
            ColorFromParent(parent->Color());
        if (FParentFont)
            FontFromParent(*parent->Font());
        if (FParentShowHint)
            ShowHintFromParent(parent->ShowHint());
    }
    // The anchor distances belong to one parent and must be measured anew against this one.
    RecordAnchors();
    // A window moves along if the new parent has one too and is dropped otherwise. A control
    // without a window gets one as soon as its parent has one.
    if (FHandle) {
        if (parent && parent->HandleAllocated())
            Changed(TWidgetChange::Parent);
        else
            DestroyPeer();
    } else if (parent && parent->HandleAllocated()) {
        CreatePeer();
    }
}

// Sizes are cut to 0 or more and then to the constraints before the comparison, so a request that
// ends at the current bounds triggers nothing.
void TControl::SetBounds(int left, int top, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    FConstraints->Constrain(width, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    // Only bounds set from code become the new anchor reference. A placement by the parent is
    // computed from that reference and must not replace it.
    if (!FPlacing)
        RecordAnchors();
    Changed(TWidgetChange::Bounds);
    if (resized)
        Resized();
    // An aligned control that code moves or resizes hands the decision back to its parent. During
    // a placement this would call the parent again from within its own layout.
    if (FParent && FAlign != alNone && !FPlacing)
        FParent->Realign();
}

void TControl::PlaceBounds(int left, int top, int width, int height)
{
    TFlagScope scope(FPlacing);
    SetBounds(left, top, width, height);
}

void TControl::Resized()
{
    if (OnResize && !Loading() && !Destroying())
        OnResize(this);
}

void TControl::SetAlign(TAlign align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    // Realign comes first, because placements do not record anchors; recording afterwards captures
    // the bounds the control ended up with.
    if (FParent)
        FParent->Realign();
    RecordAnchors();
}

void TControl::SetAnchors(TAnchors anchors)
{
    FAnchors = anchors;
    RecordAnchors();
}

// Stores the parent's client size together with the bounds as the fixed point that ParentResized
// measures from.
void TControl::RecordAnchors()
{
    if (!FParent) {
        FAnchorOrigin.Valid = false;
        return;
    }
    FAnchorOrigin = {true, FParent->ClientWidth(), FParent->ClientHeight(), BoundsRect()};
}

void TControl::ParentResized()
{
    // Left and top anchors alone need no move. While loading, sizes are still arriving, and Loaded
    // records the final ones.
    if (FAlign != alNone || Loading() || !FAnchorOrigin.Valid || !FParent || FAnchors == TAnchors {akLeft, akTop})
        return;
    const TAnchorOrigin& o = FAnchorOrigin;
    const int dw = FParent->ClientWidth() - o.ParentWidth;
    const int dh = FParent->ClientHeight() - o.ParentHeight;
    int left = o.Bounds.Left;
    int top = o.Bounds.Top;
    int width = o.Bounds.Width();
    int height = o.Bounds.Height();
    const bool l = FAnchors.Contains(akLeft), r = FAnchors.Contains(akRight);
    // With the parent grown from 200 to 260, dw is 60. A control at left 150 and 40 wide moves to
    // 210 if anchored right only, widens to 100 if anchored on both sides, and moves to 180 with
    // neither. Measuring from the recorded origin keeps the halving exact over many small steps:
    // ten steps of 1 add up to 5, where halving each step would give 0.
    if (l && r)
        width += dw;
    else if (r)
        left += dw;
    else if (!l)
        left += dw / 2;
    const bool t = FAnchors.Contains(akTop), b = FAnchors.Contains(akBottom);
    if (t && b)
        height += dh;
    else if (b)
        top += dh;
    else if (!t)
        top += dh / 2;
    PlaceBounds(left, top, width, height);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    RecordAnchors();
}

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    FVisible = visible;
    VisibleChanged();
}

void TControl::VisibleChanged()
{
    Changed(TWidgetChange::Visible);
    // An aligned control that appears or vanishes changes the room left for its siblings.
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

// Climbs to the top of the parent chain, which must be a form. A control on no form is never
// showing, even if its own flag is set.
bool TControl::Showing() const
{
    if (!FVisible)
        return false;
    if (FParent)
        return FParent->Showing();
    return dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    EnabledChanged();
}

void TControl::EnabledChanged()
{
    Changed(TWidgetChange::Enabled);
}

bool TControl::IsEnabled() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled)
            return false;
    return true;
}

bool TControl::AcceptsInput() const
{
    // The top window's own visibility is the back-end's business: a headless form is never shown.
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FEnabled)
            return false;
        // The parent test exempts the top of the chain, which may be hidden and still take input;
        // this is where the result differs from Showing.
        if (c->FParent && !c->FVisible)
            return false;
    }
    return true;
}

void TControl::SetText(const String& text)
{
    // The adjusted text is compared, so input that AdjustText turns into the current text raises
    // no change.
    const String adjusted = AdjustText(text);
    if (adjusted == FText)
        return;
    FText = adjusted;
    Changed(TWidgetChange::Text);
    TextChanged();
}

void TControl::SetColor(TColor color)
{
    // Setting a colour ends the following of the parent, even if the colour is the one already in
    // use.
    FParentColor = false;
    ApplyColor(color);
}

// Together with ApplyColor this walks down the tree. The walk stops at a child with a colour of
// its own, or at one that already has this colour.
void TControl::ColorFromParent(TColor color)
{
    if (FParentColor)
        ApplyColor(color);
}

// Stores the colour and hands it to the children that take their parent's.
void TControl::ApplyColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    Changed(TWidgetChange::Color);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->ColorFromParent(color);
}

// Without a parent only the flag is kept; SetParent takes over the colour later.
void TControl::SetParentColor(bool value)
{
    FParentColor = value;
    if (value && FParent)
        ColorFromParent(FParent->Color());
}

void TControl::FontChanged()
{
    // Any change of the font object lands here, including one made directly through Font(). Only
    // the flag set by FontFromParent tells an inherited font from one of the control's own;
    // without it, taking the parent's font would switch ParentFont off.
    if (!FFontFromParent)
        FParentFont = false;
    Changed(TWidgetChange::Font);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->FontFromParent(*FFont);
}

void TControl::FontFromParent(const TFont& font)
{
    if (!FParentFont)
        return;
    TFlagScope scope(FFontFromParent);
    FFont->Assign(font);
}

void TControl::SetParentFont(bool value)
{
    FParentFont = value;
    if (value && FParent)
        FontFromParent(*FParent->Font());
}

void TControl::SetHint(const String& hint)
{
    if (hint == FHint)
        return;
    FHint = hint;
    Changed(TWidgetChange::Hint);
}

void TControl::SetShowHint(bool value)
{
    // As with the colour, an explicit setting stops the control from following its parent.
    FParentShowHint = false;
    ApplyShowHint(value);
}

void TControl::ShowHintFromParent(bool value)
{
    if (FParentShowHint)
        ApplyShowHint(value);
}

// Stores the setting and hands it to the children that take their parent's.
void TControl::ApplyShowHint(bool value)
{
    if (value == FShowHint)
        return;
    FShowHint = value;
    Changed(TWidgetChange::Hint);
    if (auto* w = dynamic_cast<TWinControl*>(this))
        for (TControl* c : w->FControls)
            c->ShowHintFromParent(value);
}

void TControl::SetParentShowHint(bool value)
{
    FParentShowHint = value;
    if (value && FParent)
        ShowHintFromParent(FParent->ShowHint());
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == FCursor)
        return;
    FCursor = cursor;
    Changed(TWidgetChange::Cursor);
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    FPopupMenu = menu;
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

// The input check belongs to this path alone: code that calls Click directly reaches a disabled
// control too. UserClickAction lets a derived class change its state before OnClick.
void TControl::UserClick()
{
    RunUserAction(this, [this] {
        if (AcceptsInput())
            UserClickAction();
    });
}

void TControl::UserDblClick()
{
    RunUserAction(this, [this] {
        if (AcceptsInput())
            DblClick();
    });
}

void TControl::UserMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    RunUserAction(this, [&] {
        if (AcceptsInput())
            MouseDown(button, shift, x, y);
    });
}

void TControl::UserMouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    RunUserAction(this, [&] {
        if (AcceptsInput())
            MouseUp(button, shift, x, y);
    });
}

void TControl::UserMouseMove(TShiftState shift, int x, int y)
{
    RunUserAction(this, [&] {
        if (AcceptsInput())
            MouseMove(shift, x, y);
    });
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    // The order of FControls is the stacking order, with the last entry in front. The control must
    // be in its parent's list, as erase needs a valid position.
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    Changed(TWidgetChange::ZOrder);
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    Changed(TWidgetChange::ZOrder);
}

// Without a handle, or during destruction, the call does nothing and the new value simply stays in
// its field.
void TControl::Changed(TWidgetChange what) const
{
    if (FHandle && !Destroying())
        WidgetSet()->Changed(const_cast<TControl*>(this), what);
}

void TControl::CreatePeer()
{
    if (FHandle)
        return;
    const THandle handle = WidgetSet()->CreateHandle(this);
    if (!handle)
        throw EInvalidOperation(QStringLiteral("Error al crear la ventana"));
    // Stored only after the back-end has succeeded, so changes made during CreateHandle are not
    // reported for a half-built window.
    FHandle = handle;
}

void TControl::DestroyPeer()
{
    if (!FHandle)
        return;
    const THandle handle = FHandle;
    // Cleared before the back-end call, so a nested DestroyPeer returns at once and Changed stays
    // silent while the window goes away.
    FHandle = 0;
    WidgetSet()->DestroyHandle(this, handle);
}

TCustomForm* GetParentForm(const TControl* control)
{
    if (!control)
        return nullptr;
    const TControl* top = control;
    while (top->Parent())
        top = top->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

// Runs inside the catch block of RunUserAction, so the exception is still the current one here.
// With no Application it ends in that block.
void HandleUserException(TObject* sender)
{
    if (Application)
        Application->HandleException(sender);
}

// Only the first real mark counts, compared without regard to case. In "A&&B&c" the pair is
// skipped and 'c' is the key. The loop ends one short of the length, so a trailing '&' marks
// nothing.
bool IsAccel(char16_t key, const String& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toCaseFolded() == QChar(key).toCaseFolded();
    }
    return false;
}

String StripHotKey(const String& caption)
{
    String result;
    result.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the mark and copying what follows handles both cases: "&Buscar" gives "Buscar"
        // and "A&&B" gives "A&B". A lone '&' at the end has nothing after it and is kept.
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        result += caption.at(i);
    }
    return result;
}
