/*
 * Keeps a page control's list of tab sheets and its one active page, and holds the date of a month
 * calendar. A sheet joins or leaves the list through its SetParent, and both sides then hold
 * pointers to each other that are updated together. SetActivePage, the removal or hiding of the
 * active page and the user's choice of a tab end in ChangeActivePage, which moves the focus, swaps
 * visibility and tells the back-end. OnChanging and OnChange are raised on the user's path alone.
 */
#include "vcl/ComCtrls.h"

#include "vcl/Form.h"

#include <algorithm>

// A sheet starts hidden, and ChangeActivePage shows it once it becomes the active page.
TTabSheet::TTabSheet(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetVisible(false);
    SetColor(clBtnFace);
}

// A page control destroyed first has already cleared FPageControl, so this never reaches into a
// dead list.
TTabSheet::~TTabSheet()
{
    if (FPageControl)
        FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    SetParent(pageControl);
}

// The sheet leaves its old page control before the base class changes the parent, and joins the
// new one afterwards, when it is already a child there. Under a parent that is no page control,
// FPageControl stays null and PageIndex gives -1.
void TTabSheet::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    TWinControl::SetParent(parent);
    if (auto* pc = dynamic_cast<TPageControl*>(parent))
        pc->InsertPage(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    const auto& pages = FPageControl->FPages;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index)
{
    if (!FPageControl)
        return;
    auto& pages = FPageControl->FPages;
    // The index is the place after the move, because the page is taken out first. With A, B, C,
    // moving A to 2 leaves B, C and then gives B, C, A. Values out of range go to the nearest end.
    index = std::clamp(index, 0, int(pages.size()) - 1);
    pages.erase(pages.begin() + PageIndex());
    pages.insert(pages.begin() + index, this);
    FPageControl->Changed(TWidgetChange::Items);
}

void TTabSheet::SetTabVisible(bool value)
{
    if (value == FTabVisible)
        return;
    FTabVisible = value;
    if (!FPageControl)
        return;
    FPageControl->Changed(TWidgetChange::Items);
    // FTabVisible is already false here, so the search passes over this page. With no other
    // visible tab it finds null, and the control is left without an active page.
    if (!value && FPageControl->FActivePage == this) {
        TTabSheet* next = FPageControl->FindNextPage(this, true, true);
        FPageControl->ChangeActivePage(next == this ? nullptr : next);
    }
}

// Counts the visible tabs before this one. With A shown, B hidden and C shown, C has PageIndex 2
// but TabIndex 1.
int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    int index = 0;
    for (TTabSheet* p : FPageControl->FPages) {
        if (p == this)
            return index;
        if (p->FTabVisible)
            ++index;
    }
    return -1;
}

TPageControl::TPageControl(TComponent* AOwner)
    : TWinControl(AOwner)
{
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
    SetColor(clBtnFace);
}

TPageControl::~TPageControl()
{
    BeginDestroy();
    // The sheets are not deleted here. Clearing their back pointers keeps their own destructors
    // from calling RemovePage on a page control that is gone.
    for (TTabSheet* p : FPages)
        p->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page)
{
    FPages.push_back(page);
    page->FPageControl = this;
    Changed(TWidgetChange::Items);
    Realign();
    // The first page with a visible tab becomes active by itself; later ones wait to be chosen.
    if (!FActivePage && page->TabVisible())
        ChangeActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    auto it = std::find(FPages.begin(), FPages.end(), page);
    if (it == FPages.end())
        return;
    TTabSheet* next = nullptr;
    // The successor is looked up before the erase, since FindNextPage starts from this page's
    // place in the list.
    if (page == FActivePage && !Destroying()) {
        next = FindNextPage(page, true, true);
        if (next == page)
            next = nullptr;
    }
    FPages.erase(std::find(FPages.begin(), FPages.end(), page));
    page->FPageControl = nullptr;
    if (page == FActivePage) {
        // Cleared first, so that ChangeActivePage does not move focus from, or hide, a page that
        // has already left.
        FActivePage = nullptr;
        if (!Destroying())
            ChangeActivePage(next);
    }
    Changed(TWidgetChange::Items);
}

// A page of another control is ignored, while null is accepted and leaves no page active.
// SetActivePageIndex relies on this for an index out of range.
void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() != this)
        return;
    ChangeActivePage(page);
}

int TPageControl::ActivePageIndex() const
{
    return FActivePage ? FActivePage->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    SetActivePage(index >= 0 && index < PageCount() ? FPages[size_t(index)] : nullptr);
}

// Goes round the list once and examines the current page last, so that page comes back when it is
// the only match. An unknown or null current starts the search at the first page going forward, or
// at the last going back: with three pages, start is 2 and (2 + 1) % 3 gives 0.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    auto found = std::find(FPages.begin(), FPages.end(), current);
    const int start = found != FPages.end() ? int(found - FPages.begin()) : (goForward ? count - 1 : 0);
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i == 0 ? count : i) - 1;
        TTabSheet* p = FPages[size_t(i)];
        if (!checkTabVisible || p->TabVisible())
            return p;
    } while (i != start);
    return nullptr;
}

void TPageControl::ChangeActivePage(TTabSheet* page)
{
    if (page == FActivePage)
        return;
    TCustomForm* form = GetParentForm(this);
    // Focus inside the old page is first drawn up to the page itself. If it still rests on some
    // other control afterwards, the switch is given up before anything has changed.
    if (form && FActivePage && form->ActiveControl() && FActivePage->ContainsControl(form->ActiveControl())) {
        // The control inside gives up the focus first; its OnExit may refuse by raising.
        if (FActivePage->CanFocus())
            form->SetActiveControl(FActivePage);
        else
            form->DefocusControl(FActivePage);
        if (form->ActiveControl() && form->ActiveControl() != FActivePage)
            return;
    }
    const bool focusOnOld = form && FActivePage && form->ActiveControl() == FActivePage;
    TTabSheet* old = FActivePage;
    // The new page is shown before the old one is hidden, so the focus can pass over while both
    // are visible.
    if (page) {
        page->BringToFront();
        page->SetVisible(true);
    }
    FActivePage = page;
    if (focusOnOld) {
        if (page && page->CanFocus())
            form->SetActiveControl(page);
        else if (CanFocus())
            form->SetActiveControl(this);
    }
    if (old)
        old->SetVisible(false);
    Changed(TWidgetChange::ActivePage);
    // Tested again, because the focus may have ended elsewhere than on the new page.
    if (focusOnOld && page && form->ActiveControl() == page)
        page->SelectFirst();
}

void TPageControl::SetHotTrack(bool value)
{
    FHotTrack = value;
    Changed(TWidgetChange::Style);
}

void TPageControl::SetTabPosition(TTabPosition value)
{
    FTabPosition = value;
    Changed(TWidgetChange::Style);
    Realign();
}

void TPageControl::SetStyle(TTabStyle value)
{
    FStyle = value;
    Changed(TWidgetChange::Style);
}

void TPageControl::SetMultiLine(bool value)
{
    FMultiLine = value;
    Changed(TWidgetChange::Style);
}

// At the initial 289 by 193 with tabs on top, the result runs from (4, 24) to (285, 189), which is
// 281 by 165. A control too small for its frame yields a width or height of 0, not a negative one.
TRect TPageControl::AlignRect() const
{
    constexpr int kTabs = 24;
    constexpr int kFrame = 4;
    TRect r {kFrame, kFrame, Width() - kFrame, Height() - kFrame};
    switch (FTabPosition) {
    case tpTop:
        r.Top = kTabs;
        break;
    case tpBottom:
        r.Bottom = Height() - kTabs;
        break;
    case tpLeft:
        r.Left = kTabs;
        break;
    case tpRight:
        r.Right = Width() - kTabs;
        break;
    }
    r.Right = std::max(r.Left, r.Right);
    r.Bottom = std::max(r.Top, r.Bottom);
    return r;
}

// Hidden pages are placed too, so a page already has its size when it is shown. PlaceBounds keeps
// each placement from asking this parent to realign again.
void TPageControl::AlignControls()
{
    const TRect r = AlignRect();
    for (TTabSheet* p : FPages)
        p->PlaceBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::Change()
{
    if (OnChange)
        OnChange(this);
}

// OnChange is raised only if the page really became active. The last check stands outside
// RunUserAction, so it also runs after a handler has raised an exception.
void TPageControl::UserChangePage(TTabSheet* page)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput() || !page || page->PageControl() != this || !page->TabVisible() || page == FActivePage)
            return;
        bool allow = true;
        if (OnChanging)
            OnChanging(this, allow);
        if (!allow)
            return;
        ChangeActivePage(page);
        if (FActivePage == page)
            Change();
    });
    // A refused switch: the back-end shows the page that stayed.
    if (FActivePage != page)
        Changed(TWidgetChange::ActivePage);
}

void TPageControl::UserChangePage(int pageIndex)
{
    UserChangePage(pageIndex >= 0 && pageIndex < PageCount() ? FPages[size_t(pageIndex)] : nullptr);
}

// The leading :: is needed: inside the class a plain Date() would call the member that returns
// FDate.
TMonthCalendar::TMonthCalendar(TComponent* AOwner)
    : TWinControl(AOwner)
    , FDate(DateOf(::Date()))
{
    SetTabStop(true);
    SetBounds(0, 0, 225, 160);
}

void TMonthCalendar::SetDate(TDateTime date)
{
    // The time is dropped before the comparison, so another hour of the same day counts as no
    // change.
    date = DateOf(date);
    if (date == FDate)
        return;
    FDate = date;
    Changed(TWidgetChange::Date);
}

// The date is stored before Click, so an OnClick handler reads the new day. Choosing the current
// day again still raises OnClick.
void TMonthCalendar::UserSelectDate(TDateTime date)
{
    RunUserAction(this, [&] {
        if (!AcceptsInput())
            return;
        SetDate(date);
        Click();
    });
}
