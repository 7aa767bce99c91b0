#pragma once
// Page controls with their tab sheets, and the month calendar.
#include "rtl/DateTime.h"
#include "vcl/WinControl.h"

#include <vector>

class TPageControl;

enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

// A page of a page control; only the active page is visible.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pageControl);
    void SetParent(TWinControl* parent) override;
    int PageIndex() const;
    void SetPageIndex(int index);
    // A hidden tab cannot be chosen; hiding the active page's tab shows the next page.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool value);
    // The place among the visible tabs, -1 when the tab is hidden.
    int TabIndex() const;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index) { FImageIndex = index; }

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
    int FImageIndex = -1;
};

// Setting ActivePage from code raises no OnChange; a user's switch (UserChangePage) raises
// OnChanging, which may refuse it, then OnChange once the page is shown.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.at(size_t(index)); }
    TTabSheet* ActivePage() const { return FActivePage; }
    // Focus inside the old page moves to the new page's first control; a refusal of the old
    // control to give up the focus keeps the old page and passes the error on.
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;

    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool value);
    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition value);
    TTabStyle Style() const { return FStyle; }
    void SetStyle(TTabStyle value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);

    // Where the pages lie, inside the tabs and the frame.
    TRect AlignRect() const override;

    // The back-end's entry points: the user chose a tab.
    void UserChangePage(TTabSheet* page);
    void UserChangePage(int pageIndex);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    virtual void Change();
    void AlignControls() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void ChangeActivePage(TTabSheet* page);

    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    bool FHotTrack = false;
    TTabPosition FTabPosition = tpTop;
    TTabStyle FStyle = tsTabs;
    bool FMultiLine = false;
};

// A month calendar: a user's choice of a day (UserSelectDate) sets Date, then raises OnClick.
class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* AOwner);

    TDateTime Date() const { return FDate; }
    // Keeps the day only.
    void SetDate(TDateTime date);

    void UserSelectDate(TDateTime date);

private:
    TDateTime FDate;
};
