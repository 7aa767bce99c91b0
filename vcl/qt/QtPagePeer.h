#pragma once
// A page control: a tab bar over a frame, with the tab sheets as children at the bounds the model
// gives them, so that what lies on a sheet stays where the layout put it.
#include "vcl/qt/QtPeer.h"

class QTabBar;
class TPageControl;

class TQtPageWidget : public QWidget {
public:
    explicit TQtPageWidget(QWidget* parent);
    QTabBar* TabBar() const { return FTabBar; }
    void SetTabsAtBottom(bool bottom);
    // Where the tabs end and the frame begins.
    static constexpr int kTabsHeight = 24;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTabBar();
    QTabBar* FTabBar;
    bool FBottom = false;
};

class TQtPageControlPeer : public TQtPeer {
public:
    TQtPageControlPeer(TPageControl* pages, QWidget* parent);

    QWidget* FocusWidget() const override;
    void Apply(TWidgetChange what) override;
    TKeyRoute KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const override;
    bool InteractiveMouse() const override { return true; }
    void MouseClicked() override { }
    void MouseDoubleClicked() override { }

protected:
    void ApplyStyle() override;
    bool FillsBackground() const override { return true; }

private:
    TPageControl* Pages() const;
    TQtPageWidget* PageWidget() const;
    void ApplyTabs();
    void ApplyActivePage();
};
