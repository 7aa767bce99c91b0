/*
 * Runs the container side of window controls: child and tab lists, focus search, alignment, peer
 * creation and the delivery of user input. InsertControl and RemoveControl keep FControls and
 * FTabList in step, the latter holding just the window controls among the children. Layout changes
 * end in Realign, which shares AlignRect out among the aligned children. Input enters through the
 * User* methods, which pass a key to the handlers and then to the matching action method. Handlers
 * can destroy the control or its form, so these paths ask a TDestroyWatch before they go on.
 */
#include "vcl/WinControl.h"

#include "vcl/Form.h"

#include <algorithm>

namespace {
// Tells whether a component went while a handler ran.
class TDestroyWatch : public TComponent {
public:
    explicit TDestroyWatch(TComponent* target)
        : TComponent(nullptr)
    {
        FTarget = target;
    }
    // The reference turns null when the target is destroyed, so ask this after a handler returns
    // and before the target is touched again.
    bool Gone() const { return FTarget == nullptr; }

private:
    TComponentReference<TComponent> FTarget {this};
};

// Sorts by ascending key and leaves controls with equal keys in their earlier order.
void SortStable(std::vector<TControl*>& list, auto key)
{
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
}
}  // namespace

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner)
{
}

TWinControl::~TWinControl()
{
    BeginDestroy();
    DestroyPeer();
    // Leaving the parent here, while the object is still a TWinControl, lets the dynamic_cast in
    // RemoveControl succeed, so the form can take the focus off it.
    if (FParent) {
        FParent->RemoveControl(this);
        FParent = nullptr;
    }
    // A window control frees the controls it holds, whoever owns them.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        if (!child->Destroying())
            child->BeforeDestruction();
        // BeforeDestruction may change the list, so the child is deleted only if it is still the
        // last one; otherwise the loop starts again with the new last child.
        if (!FControls.empty() && FControls.back() == child)
            delete child;
    }
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl* control)
{
    control->FParent = this;
    FControls.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        FTabList.push_back(w);
        // A tab order set before the control had a parent is applied now and then forgotten.
        // During loading it stays stored until FixupTabList.
        if (!w->Loading() && w->FStoredTabOrder >= 0) {
            const int order = w->FStoredTabOrder;
            w->FStoredTabOrder = -1;
            w->SetTabOrder(order);
        }
    }
    if (control->Align() != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    // The focus moves away while the control is still linked to its parent, and not at all when
    // the parent or the form is itself being destroyed.
    if (!Destroying()) {
        if (auto* w = dynamic_cast<TWinControl*>(control)) {
            TCustomForm* form = GetParentForm(this);
            if (form && !form->Destroying())
                form->DefocusControl(w);
        }
    }
    // Compares addresses instead of using dynamic_cast, which fails once the TWinControl part of a
    // control has been destroyed.
    auto tab = std::find_if(
        FTabList.begin(), FTabList.end(), [control](TWinControl* w) { return static_cast<TControl*>(w) == control; });
    if (tab != FTabList.end())
        FTabList.erase(tab);
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it != FControls.end())
        FControls.erase(it);
    control->FParent = nullptr;
    if (!Destroying() && control->Align() != alNone)
        Realign();
}

int TWinControl::TabOrder() const
{
    // The stored value counts only while loading or without a parent; otherwise the position in
    // the parent's list is the tab order.
    if (FStoredTabOrder >= 0 && (Loading() || !FParent))
        return FStoredTabOrder;
    if (!FParent)
        return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (Loading() || !FParent) {
        FStoredTabOrder = order;
        return;
    }
    auto& list = FParent->FTabList;
    const int count = int(list.size());
    // In a list of three, both -1 and 9 become 2, the last place.
    if (order < 0 || order >= count)
        order = count - 1;
    const int current = TabOrder();
    if (current < 0 || current == order)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + order, this);
    Changed(TWidgetChange::TabOrder);
}

void TWinControl::FixupTabList()
{
    std::vector<TControl*> ordered(FTabList.begin(), FTabList.end());
    // Controls without a stored order keep their place after those that have one.
    SortStable(ordered, [](TControl* c) {
        // Stored orders 2, -1, 0 sort as 0, 2, -1. Clearing them afterwards makes the list
        // position the sole source of the order.
        const int stored = static_cast<TWinControl*>(c)->FStoredTabOrder;
        return stored < 0 ? INT32_MAX : stored;
    });
    for (size_t i = 0; i < ordered.size(); ++i) {
        FTabList[i] = static_cast<TWinControl*>(ordered[i]);
        FTabList[i]->FStoredTabOrder = -1;
    }
}

void TWinControl::SetTabStop(bool value)
{
    FTabStop = value;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(
    TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step lands on the
    // first control going forward, or on the last going backward.
    const int start = found != list.end() ? int(found - list.begin()) : (goForward ? count - 1 : 0);
    int i = start;
    do {
        if (goForward)
            i = (i + 1) % count;
        else
            i = (i == 0 ? count : i) - 1;
        TWinControl* c = list[size_t(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // With checkTabStop off, the search is limited to direct children of this control; with it on,
    // it covers every depth.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    // With no tab stop to be found, any control that can take the focus will do.
    if (!first)
        first = FindNextControl(nullptr, true, false, false);
    if (first)
        first->SetFocus();
}

bool TWinControl::CanFocus() const
{
    const TCustomForm* form = GetParentForm(this);
    if (!form)
        return false;
    // The walk ends before the form, so the form's own Visible and Enabled are not tested.
    for (const TControl* c = this; c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (!form)
        throw EInvalidOperation(QStringLiteral("El control '%1' no tiene ventana padre").arg(Name()));
    form->FocusControl(this);
}

bool TWinControl::Focused() const
{
    const TCustomForm* form = GetParentForm(this);
    return form && form != this && form->ActiveControl() == this && form->Active();
}

THandle TWinControl::Handle()
{
    if (!HandleAllocated()) {
        if (FParent)
            FParent->Handle();  // makes the windows of everything it holds, this one included
        else if (!IsTopLevel())
            throw EInvalidOperation(QStringLiteral("El control '%1' no tiene ventana padre").arg(Name()));
        // The parent may have had its window before this control was added, and then its Handle()
        // creates nothing; this control makes its own peer.
        if (!HandleAllocated())
            CreatePeer();
    }
    return PeerHandle();
}

void TWinControl::CreatePeer()
{
    TControl::CreatePeer();
    // The parent's peer must exist before those of its children. Looping over a copy keeps the
    // iteration valid if the list changes meanwhile.
    for (TControl* c : std::vector<TControl*>(FControls))
        c->CreatePeer();
}

void TWinControl::DestroyPeer()
{
    if (!HandleAllocated())
        return;
    // Children lose their windows before the control that holds them, in the reverse order of
    // creation.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        (*it)->DestroyPeer();
    TControl::DestroyPeer();
}

void TWinControl::Realign()
{
    if (FAlignDisabled > 0 || FAligning || Loading() || Destroying())
        return;
    // Clears the flag even when placing a child throws; left set, it would block every later
    // alignment. While it is set, nested calls return at once.
    struct TAligningScope {
        explicit TAligningScope(bool& f)
            : Flag(f)
        {
            Flag = true;
        }
        ~TAligningScope() { Flag = false; }
        bool& Flag;
    } scope(FAligning);
    AlignControls();
}

void TWinControl::EnableAlign()
{
    // Calls nest: only the one that brings the count to zero realigns, and a surplus call does
    // nothing.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0)
        Realign();
}

void TWinControl::AlignControls()
{
    // Each step cuts its strip off r before the next. In a 200 x 100 area, a top child of height
    // 20 and a bottom one of 10 leave a left child 70 high, starting at 20.
    TRect r = AlignRect();
    auto take = [this](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == kind && c->Visible())
                list.push_back(c);
        return list;
    };
    std::vector<TControl*> list = take(alTop);
    SortStable(list, [](TControl* c) { return c->Top(); });
    for (TControl* c : list) {
        c->PlaceBounds(r.Left, r.Top, r.Width(), c->Height());
        // Reads the height again after placing, so the strip matches the size the child really
        // took.
        r.Top += c->Height();
    }
    list = take(alBottom);
    // The negated edge puts the child with the lowest bottom edge first, so it stays nearest the
    // bottom.
    SortStable(list, [](TControl* c) { return -(c->Top() + c->Height()); });
    for (TControl* c : list) {
        c->PlaceBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
        r.Bottom -= c->Height();
    }
    list = take(alLeft);
    SortStable(list, [](TControl* c) { return c->Left(); });
    for (TControl* c : list) {
        c->PlaceBounds(r.Left, r.Top, c->Width(), r.Height());
        r.Left += c->Width();
    }
    list = take(alRight);
    SortStable(list, [](TControl* c) { return -(c->Left() + c->Width()); });
    for (TControl* c : list) {
        c->PlaceBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
        r.Right -= c->Width();
    }
    // Each client child gets the whole remaining rectangle, so several of them overlap.
    for (TControl* c : take(alClient))
        c->PlaceBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    FixupTabList();
    Realign();
}

void TWinControl::Resized()
{
    // Children first react to the new parent size by themselves; Realign then places the aligned
    // ones over that result.
    for (TControl* c : std::vector<TControl*>(FControls))
        c->ParentResized();
    Realign();
    TControl::Resized();
}

void TWinControl::VisibleChanged()
{
    if (!Visible())
        DefocusInside();
    TControl::VisibleChanged();
}

void TWinControl::EnabledChanged()
{
    if (!Enabled())
        DefocusInside();
    TControl::EnabledChanged();
}

void TWinControl::DefocusInside()
{
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && !form->Destroying())
        form->DefocusControl(this);
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::KeyDownAction(uint16_t key, TShiftState shift)
{
    if (key != VK_TAB || shift.Contains(ssCtrl) || shift.Contains(ssAlt))
        return;
    // Starts from the form's active control, which need not be this one, and searches the whole
    // form; Shift reverses the direction.
    if (TCustomForm* form = GetParentForm(this))
        form->SelectNext(form->ActiveControl() ? form->ActiveControl() : this, !shift.Contains(ssShift), true);
}

void TWinControl::KeyPressAction(char16_t key)
{
    if (key != 13 && key != 27)
        return;
    if (TCustomForm* form = GetParentForm(this))
        form->DialogKey(key);
}

void TWinControl::UserFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (!form)
        return;
    // Watches the form, not this control, because the form is what is used after the action.
    TDestroyWatch watch(form);
    RunUserAction(this, [&] {
        if (form != this && !CanFocus())
            return;
        form->MakeActive();
        if (form != this)
            form->SetActiveControl(this);
    });
    // A refused move leaves the focus where it was: the back-end must show it there again.
    if (watch.Gone())
        return;
    // Also runs when the form itself was the target, so its active control is shown as focused.
    if (TWinControl* active = form->ActiveControl(); active && active != this)
        active->Changed(TWidgetChange::Focus);
}

void TWinControl::UserKeyDown(uint16_t key, TShiftState shift)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput())
            return;
        TCustomForm* form = GetParentForm(this);
        // Menu shortcuts come first, then Alt accelerators; a key taken by either reaches no
        // OnKeyDown handler.
        if (form && form->IsShortCut(key, shift))
            return;
        if (form && shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && key > VK_SPACE && key < 0x80
            && form->AcceleratorKey(char16_t(key)))
            return;
        TDestroyWatch watch(this);
        if (form && form != this && form->KeyPreview()) {
            static_cast<TWinControl*>(form)->KeyDown(key, shift);
            // A handler swallows the key by setting it to 0. The variable belongs to this call and
            // not to the control, so it can be read even after the control is gone.
            if (!key || watch.Gone())
                return;
        }
        KeyDown(key, shift);
        if (key && !watch.Gone())
            KeyDownAction(key, shift);
    });
}

void TWinControl::UserKeyUp(uint16_t key, TShiftState shift)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput())
            return;
        TCustomForm* form = GetParentForm(this);
        TDestroyWatch watch(this);
        if (form && form != this && form->KeyPreview()) {
            static_cast<TWinControl*>(form)->KeyUp(key, shift);
            if (!key || watch.Gone())
                return;
        }
        // Releasing a key has no action step, so nothing needs checking after the handler.
        KeyUp(key, shift);
    });
}

void TWinControl::UserKeyPress(char16_t key)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput())
            return;
        TCustomForm* form = GetParentForm(this);
        TDestroyWatch watch(this);
        if (form && form != this && form->KeyPreview()) {
            // The form may replace the character here, and the control's own handler and action
            // then see the new one.
            static_cast<TWinControl*>(form)->KeyPress(key);
            if (!key || watch.Gone())
                return;
        }
        KeyPress(key);
        if (key && !watch.Gone())
            KeyPressAction(key);
    });
}
