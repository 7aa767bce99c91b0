// Widgets placed and kept in step with the model: bounds, enabled state through parents, pages,
// grids, menus, window handles and a screenshot.
#include "QtFixture.h"

#include "IndicatorMark.h"

#include "vcl/Grids.h"
#include "vcl/Menus.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <set>
#include <typeinfo>

namespace {
class Controls : public QtVclTest { };

// Left and Top count from the parent, as a child widget's geometry does in Qt, so the two
// rectangles can be compared directly.
QRect BoundsOf(const TControl* c)
{
    return QRect(c->Left(), c->Top(), c->Width(), c->Height());
}

TEST_F(Controls, DisabledGroupDisablesWhatItHolds)
{
    TForm* form = NewForm(240, 130);
    auto* group = Add<TGroupBox>(form, 10, 10, 220, 100);
    group->SetCaption(QStringLiteral("Vigencia"));
    // The coordinates count from the group, which is the parent here, and not from the form.
    auto* edit = Add<TEdit>(group, 8, 36, 85, 22);
    auto* button = Add<TButton>(group, 110, 36, 75, 25);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(ShowActive(form));

    group->SetEnabled(false);
    EXPECT_FALSE(Widget<QLineEdit>(edit)->isEnabled());
    EXPECT_FALSE(Widget<QPushButton>(button)->isEnabled());
    // The edit's own flag was never touched; IsEnabled also takes the disabled parent into
    // account.
    EXPECT_FALSE(edit->IsEnabled());
    // Input goes straight to the disabled widgets, to show that neither a click nor a typed letter
    // reaches the model.
    QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
    QTest::keyClicks(Widget<QLineEdit>(edit), QStringLiteral("x"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit->Text(), QString());

    // Enabling the group alone is enough to bring both children back, since they were not disabled
    // themselves.
    group->SetEnabled(true);
    EXPECT_TRUE(Widget<QLineEdit>(edit)->isEnabled());
    QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QtWidgetOf(edit)->geometry(), BoundsOf(edit));
}

TEST_F(Controls, UserPageChangeRaisesOnChange)
{
    TForm* form = NewForm(300, 180);
    auto* pages = Add<TPageControl>(form, 10, 10, 280, 160);
    auto* datos = new TTabSheet(form);
    datos->SetPageControl(pages);
    datos->SetCaption(QStringLiteral(" Datos "));
    auto* busqueda = new TTabSheet(form);
    busqueda->SetPageControl(pages);
    busqueda->SetCaption(QStringLiteral(" Búsqueda "));
    QString trace;
    // Reads the index inside the handler, so the trace also shows that the page has already
    // changed when OnChange runs.
    pages->OnChange = [&](TObject*) { trace += QStringLiteral("Change:%1;").arg(pages->ActivePageIndex()); };
    ASSERT_TRUE(ShowActive(form));
    auto* bar = QtWidgetOf(pages)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // The blanks around the caption are part of it and must reach the tab unchanged.
    EXPECT_EQ(bar->tabText(1), QStringLiteral(" Búsqueda "));
    EXPECT_EQ(QtWidgetOf(datos)->geometry(), BoundsOf(datos));

    // Clicks the middle of the second tab as a user would, so the change starts in the widget and
    // has to reach the model.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(trace, QStringLiteral("Change:1;"));
    EXPECT_EQ(pages->ActivePage(), busqueda);
    EXPECT_TRUE(QtWidgetOf(busqueda)->isVisible());
    EXPECT_FALSE(QtWidgetOf(datos)->isVisible());

    // From code: the tabs follow, and no OnChange.
    pages->SetActivePage(datos);
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(trace, QStringLiteral("Change:1;"));

    // A refused change keeps the page, and the tabs show it.
    pages->OnChanging = [](TObject*, bool& allow) { allow = false; };
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pages->ActivePage(), datos);
    // A QTabBar moves its current tab by itself when clicked, so a refusal has to bring it back to
    // the page that was kept.
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(trace, QStringLiteral("Change:1;"));
}

// A grid without stored data: it computes its cells and notes which rows were asked for and which
// range it was last told is in view.
class TCountingGrid : public TCustomGrid {
public:
    explicit TCountingGrid(TComponent* owner)
        : TCustomGrid(owner)
    {
        SetOptions(TGridOptions {goRowSelect});
    }
    int RowCount() const override { return 1000; }
    int ColCount() const override { return 3; }
    String CellText(int col, int row) const override
    {
        // CellText is const, which is why Asked is mutable. A set keeps the rows sorted, so its
        // first and last elements are the lowest and highest row read.
        Asked.insert(row);
        return QStringLiteral("%1/%2").arg(row).arg(col);
    }
    String ColumnTitle(int col) const override { return QStringLiteral("Columna %1").arg(col); }

    mutable std::set<int> Asked;
    // Stays at -1 until the first report, so the tests can tell "not reported yet" from row 0.
    int First = -1;
    int Last = -1;

protected:
    void ViewChanged(int firstRow, int lastRow) override
    {
        // Overwrites the previous range, so First and Last describe the latest view.
        First = firstRow;
        Last = lastRow;
    }
};

TEST_F(Controls, GridReadsOnlyTheRowsItShows)
{
    TForm* form = NewForm(320, 160);
    auto* grid = Add<TCountingGrid>(form, 0, 0, 320, 150);
    int doubleClicks = 0;
    grid->OnDblClick = [&](TObject*) { ++doubleClicks; };
    ASSERT_TRUE(ShowActive(form));
    auto* view = Widget<QTableView>(grid);
    ASSERT_NE(view, nullptr);
    // Rendering the form makes the view paint and so ask for its cells.
    QtWidgetOf(form)->grab();
    // The range may arrive through the event loop, so wait for it before reading First and Last.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->Last > 0; }));
    EXPECT_EQ(grid->First, 0);
    EXPECT_LT(grid->Last, 12);
    // Comes before the next check, which reads the set's last element and needs one to exist.
    EXPECT_FALSE(grid->Asked.empty());
    // Allows one row beyond the reported range. Reading all 1000 rows would put 999 here.
    EXPECT_LE(*grid->Asked.rbegin(), grid->Last + 1);
    EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Columna 2"));

    // Row 2 counts from zero, so this is the third data row; the titles are not counted as a row
    // in this grid.
    const QRect third = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(grid->Row(), 2);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(doubleClicks, 1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(view->currentIndex().row(), 3);

    // Far down: the view follows the grid's row and reads rows around it only.
    grid->Asked.clear();
    // Jumps from row 3 to row 600. Because Asked was just cleared, its lowest entry shows whether
    // the rows in between were read on the way.
    grid->SetRow(600);
    QtWidgetOf(form)->grab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->Last >= 600; }));
    EXPECT_LE(grid->First, 600);
    EXPECT_GE(*grid->Asked.begin(), grid->First - 1);
    EXPECT_LE(*grid->Asked.rbegin(), grid->Last + 1);
}

TEST_F(Controls, TheCurrentRowAlwaysShowsWhole)
{
    TForm* form = NewForm(320, 160);
    // Narrower than its columns: a scroll bar under the rows.
    auto* grid = Add<TCountingGrid>(form, 0, 0, 150, 150);
    ASSERT_TRUE(ShowActive(form));
    auto* view = Widget<QTableView>(grid);
    // The key presses below are meant for the view, so it takes the focus first.
    view->setFocus();
    // Down past the bottom, a page at a time, and back up: the titles, the frame and the scroll bar
    // take room the model does not count, yet no current row is ever cut off.
    std::vector<Qt::Key> keys(12, Qt::Key_Down);
    // With the 12 steps down and the 20 back up this makes 34 keys, and the position is checked
    // after each one.
    keys.insert(keys.end(), {Qt::Key_PageDown, Qt::Key_PageDown});
    keys.insert(keys.end(), 20, Qt::Key_Up);
    for (Qt::Key key : keys) {
        QTest::keyClick(view, key);
        // Lets pending scrolling and layout finish, so that the rectangle is measured in its final
        // place.
        QCoreApplication::processEvents();
        // The rectangle is in viewport coordinates, so a row is whole when it lies between 0 and
        // the viewport's height. A row cut off at the top would have a negative top.
        const QRect shown = view->visualRect(view->model()->index(grid->Row(), 0));
        ASSERT_GE(shown.top(), 0) << "row " << grid->Row();
        ASSERT_LT(shown.bottom(), view->viewport()->height()) << "row " << grid->Row();
    }
    EXPECT_FALSE(view->verticalHeader()->isVisible()) << "a plain grid has no indicator column";
}

// A grid that marks its first rows as current, edited and inserted.
class TMarkedGrid : public TCountingGrid {
public:
    using TCountingGrid::TCountingGrid;
    bool ShowIndicator() const override { return true; }
    // Row 0 gives giCurrent, and rows 1 and 2 give the two values after it, so this relies on the
    // order of the enumeration. From row 3 on there is no mark.
    TGridIndicator RowIndicator(int row) const override { return row < 3 ? TGridIndicator(giCurrent + row) : giNone; }
};

TEST_F(Controls, TheIndicatorColumnDrawsEachRowsMark)
{
    TForm* form = NewForm(320, 160);
    auto* grid = Add<TMarkedGrid>(form, 0, 0, 320, 150);
    ASSERT_TRUE(ShowActive(form));
    auto* view = Widget<QTableView>(grid);
    ASSERT_TRUE(view->verticalHeader()->isVisible());
    EXPECT_LE(view->verticalHeader()->width(), 16);
    const auto current = IndicatorMark(view, 0), edit = IndicatorMark(view, 1), insert = IndicatorMark(view, 2);
    // The minimum size keeps a stray pixel or two from passing as a drawn mark; the comparisons
    // below then show that the three marks differ.
    EXPECT_GE(current.size(), 8u);
    EXPECT_GE(edit.size(), 8u);
    EXPECT_GE(insert.size(), 8u);
    EXPECT_NE(current, edit);
    EXPECT_NE(current, insert);
    EXPECT_NE(edit, insert);
    EXPECT_TRUE(IndicatorMark(view, 3).empty());
}

TEST_F(Controls, MainMenuRunsItsItemsAndLeavesTheClientArea)
{
    TForm* form = NewForm(300, 120);
    auto* menu = new TMainMenu(form);
    auto* archivo = new TMenuItem(form);
    archivo->SetCaption(QStringLiteral("&Archivo"));
    menu->Items()->Add(archivo);
    auto* imprimir = new TMenuItem(form);
    imprimir->SetCaption(QStringLiteral("&Imprimir"));
    archivo->Add(imprimir);
    int printed = 0;
    imprimir->OnClick = [&](TObject*) { ++printed; };
    form->SetMenu(menu);
    auto* edit = Add<TEdit>(form, 10, 10, 100, 22);
    ASSERT_TRUE(ShowActive(form));

    auto* bar = QtWidgetOf(form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu* sub = bar->actions().at(0)->menu();
    ASSERT_NE(sub, nullptr);
    // Triggering the action stands in for the user choosing the item, and must end in the model's
    // OnClick.
    sub->actions().at(0)->trigger();
    EXPECT_EQ(printed, 1);
    // The client area is the form's below the bar; controls sit in it at their bounds.
    EXPECT_EQ(QtWidgetOf(edit)->geometry(), BoundsOf(edit));
    // The menu bar adds its height to the window and takes none from the client area.
    EXPECT_EQ(QtWidgetOf(form)->height(), form->ClientHeight() + bar->height());

    imprimir->SetCaption(QStringLiteral("Imprimir &todo"));
    // The new caption may reach the widgets later, so poll for it. The submenu is looked up afresh
    // each time because the old pointer might not survive an update, and value(0) gives null on an
    // empty list where at(0) would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QMenu* m = bar->actions().value(0) ? bar->actions().at(0)->menu() : nullptr;
        return m && !m->actions().isEmpty() && m->actions().at(0)->text() == QStringLiteral("Imprimir &todo");
    }));
}

TEST_F(Controls, FormReportsItsNativeWindow)
{
    TForm* form = NewForm(100, 50);
    auto* edit = Add<TEdit>(form, 0, 0, 50, 22);
    // Asks for the handle of a form that has not been shown; it must already be the id of the real
    // window.
    const THandle handle = form->Handle();
    EXPECT_NE(handle, THandle(0));
    EXPECT_EQ(handle, THandle(QtWidgetOf(form)->winId()));
    EXPECT_NE(edit->Handle(), handle);
}

TEST_F(Controls, ScreenshotShowsTheControlsWhereTheModelPutsThem)
{
    TForm* form = NewForm(320, 140);
    form->SetCaption(QStringLiteral("Lexar"));
    auto* panel = Add<TPanel>(form, 0, 0, 320, 40);
    panel->SetColor(clNavy);
    auto* label = Add<TLabel>(panel, 10, 12, 120, 17);
    // Keeps the label at its given 120 by 17; sized to its text it would no longer have the bounds
    // set here.
    label->SetAutoSize(false);
    label->SetCaption(QStringLiteral("Secuencial"));
    label->Font()->SetColor(clWhite);
    auto* edit = Add<TEdit>(form, 18, 60, 120, 22);
    edit->SetText(QStringLiteral("Norma 1"));
    auto* button = Add<TBitBtn>(form, 150, 58, 80, 25);
    button->SetCaption(QStringLiteral("&Buscar"));
    auto* check = Add<TCheckBox>(form, 18, 100, 100, 17);
    check->SetCaption(QStringLiteral("Módulo"));
    check->SetChecked(true);
    ASSERT_TRUE(ShowActive(form));

    // The label is compared relative to the panel and the others relative to the form. The type
    // name in the message tells which control is off.
    for (TControl* c : std::initializer_list<TControl*> {panel, label, edit, button, check})
        EXPECT_EQ(QtWidgetOf(c)->geometry(), BoundsOf(c)) << typeid(*c).name();
    EXPECT_TRUE(Widget<QCheckBox>(check)->isChecked());
    // Moves the edit after the form is shown, to check that the widget follows later changes as
    // well.
    edit->SetBounds(30, 90, 100, 22);
    EXPECT_EQ(QtWidgetOf(edit)->geometry(), QRect(30, 90, 100, 22));

    // The directory and the picture in it are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form.png"));
    ASSERT_TRUE(GrabFormToPng(form, file));
    const QImage image(file);
    ASSERT_EQ(image.size(), QSize(320, 140));
    QSet<QRgb> colours;
    // Looks at every second pixel both ways, 160 by 70 samples, which is enough to count colours
    // without reading the whole picture.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 4);
    // This point is inside the panel, 40 pixels high, and right of the label, which ends at x =
    // 130, so it shows the panel's plain navy.
    EXPECT_EQ(QColor(image.pixel(300, 20)), QColor(0, 0, 128));
    // Below the panel and right of the other controls, so it shows the form's own background.
    EXPECT_EQ(QColor(image.pixel(300, 120)), QColor(240, 240, 240));
}
}  // namespace
