/*
 * Shows a page control as a tab bar laid over a painted frame and keeps the current tab in step
 * with the model's active page. Changes from the model come in through Apply, which sets up tabs
 * and index under an apply scope. A tab picked by the user comes in through the tab bar's signal,
 * goes to the model, and the tab bar is then set to whatever page the model settled on. Both ways
 * rely on tab i standing for page i.
 */
#include "vcl/qt/QtPagePeer.h"

#include "vcl/ComCtrls.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

TQtPageWidget::TQtPageWidget(QWidget* parent)
    : QWidget(parent)
    , FTabBar(new QTabBar(this))
{
    // The frame is drawn by paintEvent, so the bar leaves out its own base line.
    FTabBar->setDrawBase(false);
    FTabBar->setExpanding(false);
    FTabBar->setFocusPolicy(Qt::StrongFocus);
    FTabBar->setUsesScrollButtons(true);
}

void TQtPageWidget::SetTabsAtBottom(bool bottom)
{
    FBottom = bottom;
    FTabBar->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    PlaceTabBar();
    update();
}

// The bar starts 2 pixels in and leaves 2 free on the right: in a widget 200 wide, tabs wanting
// 260 get 196 and the scroll buttons reach the rest. The outer max keeps the width from going
// negative in a widget narrower than 4.
void TQtPageWidget::PlaceTabBar()
{
    const int height = std::max(kTabsHeight, FTabBar->sizeHint().height());
    const int width = std::max(0, std::min(this->width() - 4, FTabBar->sizeHint().width()));
    FTabBar->setGeometry(2, FBottom ? this->height() - height : 0, width, height);
}

void TQtPageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceTabBar();
}

void TQtPageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.shape = FTabBar->shape();
    option.tabBarSize = FTabBar->size();
    // The frame reaches 2 pixels under the tabs so that the two join. At a height of 100 it is 78
    // high, starting at 22 with the tabs on top and at 0 with them at the bottom.
    option.rect = FBottom ? QRect(0, 0, width(), height() - kTabsHeight + 2)
                          : QRect(0, kTabsHeight - 2, width(), height() - kTabsHeight + 2);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
}

TQtPageControlPeer::TQtPageControlPeer(TPageControl* pages, QWidget* parent)
    : TQtPeer(pages, new TQtPageWidget(parent))
{
    // The signal also fires when code changes the tab, which Applying() filters out, and with -1
    // when no tab is left.
    QObject::connect(PageWidget()->TabBar(), &QTabBar::currentChanged, this, [this](int index) {
        if (Applying() || index < 0)
            return;
        PeerAction(this, [index](TControl* c) { static_cast<TPageControl*>(c)->UserChangePage(index); });
        // A refused change leaves the old page: the tabs show it again.
        if (Control()) {
            TApplyScope scope(this);
            ApplyActivePage();
        }
    });
}

TPageControl* TQtPageControlPeer::Pages() const
{
    return static_cast<TPageControl*>(Control());
}

TQtPageWidget* TQtPageControlPeer::PageWidget() const
{
    return static_cast<TQtPageWidget*>(Widget());
}

QWidget* TQtPageControlPeer::FocusWidget() const
{
    return PageWidget()->TabBar();
}

void TQtPageControlPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    TApplyScope scope(this);
    switch (what) {
    // Adding or removing tabs can make Qt pick another current tab, so the active page is applied
    // again afterwards.
    case TWidgetChange::Items:
        ApplyTabs();
        ApplyActivePage();
        return;
    case TWidgetChange::ActivePage:
        ApplyActivePage();
        return;
    default:
        TQtPeer::Apply(what);
    }
}

void TQtPageControlPeer::ApplyTabs()
{
    QTabBar* bar = PageWidget()->TabBar();
    TPageControl* pages = Pages();
    // Tab i is page i; a page whose tab is hidden keeps its place, hidden.
    while (bar->count() > pages->PageCount())
        bar->removeTab(bar->count() - 1);
    // Tabs already there are relabelled in place and missing ones added at the end, so a tab's
    // index stays usable as the page index in UserChangePage.
    for (int i = 0; i < pages->PageCount(); ++i) {
        TTabSheet* page = pages->Pages(i);
        if (i >= bar->count())
            bar->addTab(page->Caption());
        else if (bar->tabText(i) != page->Caption())
            bar->setTabText(i, page->Caption());
        bar->setTabVisible(i, page->TabVisible());
    }
    PageWidget()->SetTabsAtBottom(pages->TabPosition() == tpBottom);
}

void TQtPageControlPeer::ApplyActivePage()
{
    QTabBar* bar = PageWidget()->TabBar();
    // The active page may be applied while the tabs still lag behind the pages; the index would
    // then point at a wrong or absent tab.
    if (bar->count() != Pages()->PageCount())
        ApplyTabs();
    const int index = Pages()->ActivePageIndex();
    if (index >= 0 && bar->currentIndex() != index)
        bar->setCurrentIndex(index);
}

void TQtPageControlPeer::ApplyStyle()
{
    PageWidget()->SetTabsAtBottom(Pages()->TabPosition() == tpBottom);
}

// These keys move between tabs, so the focused tab bar handles them alone and the model hears of
// the move through currentChanged.
TKeyRoute TQtPageControlPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return TKeyRoute::Qt;
    default:
        return TQtPeer::KeyRoute(qtKey, modifiers);
    }
}
