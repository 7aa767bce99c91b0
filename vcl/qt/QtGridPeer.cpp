/*
 * Shows a grid through a QTableView whose model reads texts, colours and titles from the grid on
 * demand. Row changes enter through Apply, which refreshes the model's counts, then the widths,
 * the scroll position and the current cell, in that order. Clicks and the range of rows on screen
 * go back to the grid as user actions. The model's stored counts, not the grid's live ones, are
 * what the view works with between refreshes, and the visible range is reported from a zero timer
 * so that it is measured after layout and outside the apply scope.
 */
#include "vcl/qt/QtGridPeer.h"

#include "vcl/Grids.h"
#include "vcl/qt/QtConvert.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

int TQtGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TQtGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FCols;
}

QVariant TQtGridModel::data(const QModelIndex& index, int role) const
{
    // The bounds are the counts of the last Refresh, so a stale index from before a reset gets an
    // empty value instead of reaching the grid.
    if (!FGrid || !index.isValid() || index.row() >= FRows || index.column() >= FCols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return FGrid->CellText(index.column(), index.row());
    case Qt::BackgroundRole: {
        const QColor color = QtColor(FGrid->RowColor(index.row()));
        // An invalid colour becomes an empty variant, which leaves the cell with the view's own
        // background.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::TextAlignmentRole: {
        switch (FGrid->ColumnAlignment(index.column())) {
        case taRightJustify:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case taCenter:
            return int(Qt::AlignCenter);
        case taLeftJustify:
            break;
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return QVariant();
    }
}

QVariant TQtGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!FGrid || orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= FCols)
        return QVariant();
    return FGrid->ColumnTitle(section);
}

Qt::ItemFlags TQtGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool TQtGridModel::Refresh()
{
    const int rows = FGrid ? std::max(0, FGrid->RowCount()) : 0;
    const int cols = FGrid ? std::max(0, FGrid->ColCount()) : 0;
    // The stored counts change between beginResetModel and endResetModel, as Qt demands of a model
    // whose shape changes. Going from 3 rows to 4 is already a reset, which also drops the view's
    // selection and current index, so ApplyRows sets them again afterwards.
    if (rows != FRows || cols != FCols) {
        beginResetModel();
        FRows = rows;
        FCols = cols;
        endResetModel();
        return true;
    }
    // With the shape unchanged, signals are enough and the view keeps its selection. The tests for
    // zero avoid building a range that ends at row or column -1.
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    if (rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
    return false;
}

void TQtGridModel::Detach()
{
    // Cleared before the reset, because the view may query the model while it handles the reset
    // signals, and those queries must no longer reach the grid.
    FGrid = nullptr;
    beginResetModel();
    FRows = 0;
    FCols = 0;
    endResetModel();
}

namespace {
// The class library's indicator column is 11 pixels wide.
constexpr int kIndicatorWidth = 11;
}  // namespace

TQtIndicatorHeader::TQtIndicatorHeader(TMarkOf markOf, QWidget* parent)
    : QHeaderView(Qt::Vertical, parent)
    , FMarkOf(std::move(markOf))
{
}

QSize TQtIndicatorHeader::sizeHint() const
{
    // Just the width is fixed; the height stays as Qt works it out.
    return QSize(kIndicatorWidth, QHeaderView::sizeHint().height());
}

void TQtIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    // A header built without a callback draws plain sections.
    const int mark = FMarkOf ? FMarkOf(logicalIndex) : giNone;
    if (mark == giNone)
        return;
    painter->save();
    // The style's header painting may leave a clip of its own behind.
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QColor ink = palette().color(QPalette::WindowText);
    // The marks are drawn around the section's middle. For a section at 0,0 that is 11 wide and 17
    // high the centre is 5,8, and the arrow runs from 3,4 to its tip at 7,8 and back to 3,12.
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    painter->setPen(ink);
    switch (mark) {
    case giCurrent: {
        // A solid arrow pointing at the row.
        QPainterPath arrow;
        arrow.moveTo(cx - 2, cy - 4);
        arrow.lineTo(cx + 2, cy);
        arrow.lineTo(cx - 2, cy + 4);
        arrow.closeSubpath();
        painter->fillPath(arrow, ink);
        break;
    }
    case giEdit:
        // A text cursor: the row's values are being typed.
        painter->drawLine(cx, cy - 4, cx, cy + 4);
        painter->drawLine(cx - 2, cy - 5, cx - 1, cy - 5);
        painter->drawLine(cx + 1, cy - 5, cx + 2, cy - 5);
        painter->drawLine(cx - 2, cy + 5, cx - 1, cy + 5);
        painter->drawLine(cx + 1, cy + 5, cx + 2, cy + 5);
        break;
    case giInsert:
        // A star: a row that is not stored yet.
        painter->drawLine(cx, cy - 3, cx, cy + 3);
        painter->drawLine(cx - 3, cy, cx + 3, cy);
        painter->drawLine(cx - 2, cy - 2, cx + 2, cy + 2);
        painter->drawLine(cx - 2, cy + 2, cx + 2, cy - 2);
        break;
    default:
        break;
    }
    // The same painter goes on to other sections, so the clip, pen and render hint set here must
    // not stay behind.
    painter->restore();
}

TQtGridPeer::TQtGridPeer(TCustomGrid* grid, QWidget* parent)
    : TQtPeer(grid, new QTableView(parent))
{
    QTableView* view = View();
    FModel = new TQtGridModel(grid, this);
    // The header can be painted after the peer is detached, so the callback tests Control before
    // it asks the grid for a mark.
    view->setVerticalHeader(new TQtIndicatorHeader(
        [this](int row) { return Control() ? int(Grid()->RowIndicator(row)) : int(giNone); }, view));
    view->setModel(FModel);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the vertical scroll bar's value a row number, which ApplyRows relies
    // on when it compares and sets it against TopRow.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionsClickable(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    // The table paints and scrolls inside its viewport, so the viewport's resize is the one that
    // changes which rows fit.
    view->viewport()->installEventFilter(this);

    auto cellAction = [this](const QModelIndex& index, bool twice) {
        // Qt indexes give row then column while the grid's methods take column then row. Signals
        // raised while the peer is applying model state are dropped.
        if (Applying() || !index.isValid())
            return;
        PeerAction(this, [&](TControl* c) {
            auto* g = static_cast<TCustomGrid*>(c);
            if (twice)
                g->UserDblClickCell(index.column(), index.row());
            else
                g->UserClickCell(index.column(), index.row());
        });
        // The grid may have refused to move (a record that cannot be left): show where it is.
        if (Control()) {
            TApplyScope scope(this);
            ApplyCurrent();
        }
    };
    QObject::connect(view, &QTableView::clicked, this, [cellAction](const QModelIndex& i) { cellAction(i, false); });
    QObject::connect(
        view, &QTableView::doubleClicked, this, [cellAction](const QModelIndex& i) { cellAction(i, true); });
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ReportViewLater(); });
}

void TQtGridPeer::Detach()
{
    // The base is detached first; the model's reset then empties the view without the grid being
    // asked for anything.
    TQtPeer::Detach();
    FModel->Detach();
}

TCustomGrid* TQtGridPeer::Grid() const
{
    return static_cast<TCustomGrid*>(Control());
}

QTableView* TQtGridPeer::View() const
{
    return static_cast<QTableView*>(Widget());
}

void TQtGridPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    if (what == TWidgetChange::Rows) {
        TApplyScope scope(this);
        ApplyRows();
        return;
    }
    TQtPeer::Apply(what);
}

void TQtGridPeer::ApplyRows()
{
    TCustomGrid* grid = Grid();
    QTableView* view = View();
    view->verticalHeader()->setDefaultSectionSize(grid->DefaultRowHeight());
    view->horizontalHeader()->setVisible(grid->ShowTitles());
    const bool reshaped = FModel->Refresh();
    // Widths follow the columns' fields (which may come with the rows, or without any); a width the
    // user dragged stays until the columns change.
    std::vector<int> widths(size_t(FModel->columnCount()));
    for (int col = 0; col < FModel->columnCount(); ++col)
        widths[size_t(col)] = ColumnWidthFor(col);
    // The comparison is with the widths last computed, not those on screen. If a column was
    // computed at 80 and the user drags it to 120, the next call computes 80 again, finds no
    // change and leaves 120 alone. A reset counts as a change, because the view's sections are set
    // up anew.
    if (reshaped || widths != FColumnWidths) {
        FColumnWidths = widths;
        for (int col = 0; col < FModel->columnCount(); ++col)
            view->setColumnWidth(col, widths[size_t(col)]);
    }
    if (view->verticalScrollBar()->value() != grid->TopRow())
        view->verticalScrollBar()->setValue(grid->TopRow());
    ApplyCurrent();
    // ReportView returns early during an apply scope, and this code runs in one, so the report is
    // left to the timer.
    ReportViewLater();
}

void TQtGridPeer::ApplyCurrent()
{
    TCustomGrid* grid = Grid();
    QTableView* view = View();
    const int row = grid->Row();
    // A grid without a valid current row, an empty one included, shows no selection and no current
    // cell.
    if (row < 0 || row >= FModel->rowCount()) {
        view->selectionModel()->clear();
        return;
    }
    // Set before the selection moves, so the new current row is painted in its own colour from the
    // start.
    ApplyCurrentColor(row);
    // A Col of 7 in a grid of 5 columns is brought down to 4. The inner max keeps the upper bound
    // at 0 when there are no columns, since std::clamp requires it not to be below the lower
    // bound.
    const QModelIndex index = FModel->index(row, std::clamp(grid->Col(), 0, std::max(0, FModel->columnCount() - 1)));
    // Nothing is sent when the cell is already current and selected. With goRowSelect the
    // selection widens to the whole row; otherwise NoUpdate is zero and adds nothing to the flags.
    if (view->currentIndex() != index || !view->selectionModel()->isSelected(index))
        view->selectionModel()->setCurrentIndex(index,
            QItemSelectionModel::ClearAndSelect
                | (grid->Options().Contains(goRowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    // The current row shows whole, however many rows the model counts on below the titles.
    const QRect shown = view->visualRect(index);
    // With 20 pixel rows in a viewport 90 high, a row starting at 80 ends at 99, is cut off and
    // gets scrolled into view.
    if (row < grid->TopRow() || shown.top() < 0 || shown.bottom() >= view->viewport()->height())
        view->scrollTo(index, QAbstractItemView::EnsureVisible);
}

int TQtGridPeer::ColumnWidthFor(int col) const
{
    TCustomGrid* grid = Grid();
    QTableView* view = View();
    int width = grid->ColumnWidth(col);
    if (width <= 0) {
        // The class library's sum: that many average characters, less half of one, and a small margin.
        const int average = view->fontMetrics().averageCharWidth();
        // A display width of 10 with an average character of 6 gives 60 - 3 + 8 = 65.
        width = grid->ColumnDisplayWidth(col) * average - average / 2 + 8;
    }
    QHeaderView* titles = view->horizontalHeader();
    const int title = titles->fontMetrics().horizontalAdvance(grid->ColumnTitle(col))
        + 2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles) + 4;
    // The title is a lower limit even for a width the grid sets itself. A 40 pixel title with a
    // header margin of 4 needs 40 + 8 + 4 = 52, so a column set to 20 becomes 52 while one of 65
    // stays.
    return std::max(width, title);
}

void TQtGridPeer::ApplyCurrentColor(int row)
{
    // A grid that gives its current row a colour of its own shows it there in place of the
    // selection colour.
    const QColor own = QtColor(Grid()->RowColor(row));
    const bool distinct = own.isValid() && own != QtColor(Grid()->Color());
    // Taken from the application rather than the view, whose palette may still hold the colour of
    // the previous current row; this is how the normal highlight returns.
    const QPalette standard = QApplication::palette();
    const QColor highlight = distinct ? own : standard.color(QPalette::Active, QPalette::Highlight);
    // The text is chosen for contrast: a dark blue of lightness 64 gets white, a light grey of 200
    // gets black.
    const QColor text = distinct ? (own.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black))
                                 : standard.color(QPalette::Active, QPalette::HighlightedText);
    QPalette palette = View()->palette();
    // Checking the active group is enough, because both groups are written together below.
    // Returning here spares the view a palette change on each move between ordinary rows.
    if (palette.color(QPalette::Active, QPalette::Highlight) == highlight
        && palette.color(QPalette::Active, QPalette::HighlightedText) == text)
        return;
    // The inactive group gets the same pair, so the row keeps its colours when the window loses
    // activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    View()->setPalette(palette);
}

void TQtGridPeer::ApplyStyle()
{
    TCustomGrid* grid = Grid();
    QTableView* view = View();
    const TGridOptions options = grid->Options();
    view->setSelectionBehavior(
        options.Contains(goRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // QTableView has one switch for its grid lines, so either option turns on both directions.
    view->setShowGrid(options.Contains(goVertLine) || options.Contains(goHorzLine));
    view->horizontalHeader()->setSectionResizeMode(
        options.Contains(goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsMovable(false);
    view->verticalHeader()->setVisible(grid->ShowIndicator());
}

void TQtGridPeer::ApplyFont()
{
    TQtPeer::ApplyFont();
    View()->horizontalHeader()->setFont(QtFont(*Grid()->TitleFont()));
}

void TQtGridPeer::ApplyColor()
{
    TQtPeer::ApplyColor();
    const QColor fixed = QtColor(Grid()->FixedColor());
    if (!fixed.isValid())
        return;
    QPalette palette = View()->horizontalHeader()->palette();
    palette.setColor(QPalette::Button, fixed);
    View()->horizontalHeader()->setPalette(palette);
}

void TQtGridPeer::ReportViewLater()
{
    // Many scroll steps in one pass of the event loop lead to one report.
    if (FReportPending)
        return;
    FReportPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before reporting, so that a scroll caused by the grid's answer can queue another
        // report.
        FReportPending = false;
        ReportView();
    });
}

void TQtGridPeer::ReportView()
{
    if (!Control() || Applying())
        return;
    QTableView* view = View();
    const int rows = FModel->rowCount();
    // rowAt gives -1 where no row lies. With 5 rows of 20 pixels in a viewport 200 high, the
    // bottom probe finds nothing and last becomes 4. Without rows both ends stay -1.
    int first = rows > 0 ? view->rowAt(0) : -1;
    int last = rows > 0 ? view->rowAt(view->viewport()->height() - 1) : -1;
    if (first < 0 && rows > 0)
        first = 0;
    if (last < 0 && rows > 0)
        last = rows - 1;
    if (first == FReportedFirst && last == FReportedLast)
        return;
    // Stored before the grid is told, so a nested report of the same range stops at the comparison
    // above. A grid that becomes empty is told 0 and -1, a range with no rows in it.
    FReportedFirst = first;
    FReportedLast = last;
    PeerAction(this, [&](TControl* c) { static_cast<TCustomGrid*>(c)->UserScroll(std::max(0, first), last); });
}

bool TQtGridPeer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == View()->viewport())
        ReportViewLater();
    return TQtPeer::eventFilter(watched, event);
}

TKeyRoute TQtGridPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    switch (qtKey) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        // These keys go to the grid alone: the input router hands them to the control and then
        // consumes the event, so the table view does not move its current cell by itself.
        return TKeyRoute::Model;
    default:
        return TQtPeer::KeyRoute(qtKey, modifiers);
    }
}
