#include "vcl/qt/QtGridPeer.h"

#include "vcl/Grids.h"
#include "vcl/qt/QtConvert.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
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
    if (!FGrid || !index.isValid() || index.row() >= FRows || index.column() >= FCols)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return FGrid->CellText(index.column(), index.row());
    case Qt::BackgroundRole: {
        const QColor color = QtColor(FGrid->RowColor(index.row()));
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
    if (rows != FRows || cols != FCols) {
        beginResetModel();
        FRows = rows;
        FCols = cols;
        endResetModel();
        return true;
    }
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    if (cols > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    return false;
}

void TQtGridModel::Detach()
{
    FGrid = nullptr;
    beginResetModel();
    FRows = 0;
    FCols = 0;
    endResetModel();
}

TQtGridPeer::TQtGridPeer(TCustomGrid* grid, QWidget* parent)
    : TQtPeer(grid, new QTableView(parent))
{
    QTableView* view = View();
    FModel = new TQtGridModel(grid, this);
    view->setModel(FModel);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(8);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsClickable(false);
    view->viewport()->installEventFilter(this);

    auto cellAction = [this](const QModelIndex& index, bool twice) {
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
    if (FModel->Refresh())
        for (int col = 0; col < FModel->columnCount(); ++col)
            view->setColumnWidth(col, grid->ColumnWidth(col));
    if (view->verticalScrollBar()->value() != grid->TopRow())
        view->verticalScrollBar()->setValue(grid->TopRow());
    ApplyCurrent();
    ReportViewLater();
}

void TQtGridPeer::ApplyCurrent()
{
    TCustomGrid* grid = Grid();
    QTableView* view = View();
    const int row = grid->Row();
    if (row < 0 || row >= FModel->rowCount()) {
        view->selectionModel()->clear();
        return;
    }
    ApplyCurrentColor(row);
    const QModelIndex index = FModel->index(row, std::clamp(grid->Col(), 0, std::max(0, FModel->columnCount() - 1)));
    if (view->currentIndex() != index || !view->selectionModel()->isSelected(index))
        view->selectionModel()->setCurrentIndex(index,
            QItemSelectionModel::ClearAndSelect
                | (grid->Options().Contains(goRowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    if (row < grid->TopRow() || view->verticalScrollBar()->value() != grid->TopRow())
        view->scrollTo(index);
}

void TQtGridPeer::ApplyCurrentColor(int row)
{
    // A grid that gives its current row a colour of its own shows it there in place of the
    // selection colour.
    const QColor own = QtColor(Grid()->RowColor(row));
    const bool distinct = own.isValid() && own != QtColor(Grid()->Color());
    const QPalette standard = QApplication::palette();
    const QColor highlight = distinct ? own : standard.color(QPalette::Active, QPalette::Highlight);
    const QColor text = distinct ? (own.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black))
                                 : standard.color(QPalette::Active, QPalette::HighlightedText);
    QPalette palette = View()->palette();
    if (palette.color(QPalette::Active, QPalette::Highlight) == highlight
        && palette.color(QPalette::Active, QPalette::HighlightedText) == text)
        return;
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
    view->setShowGrid(options.Contains(goVertLine) || options.Contains(goHorzLine));
    view->horizontalHeader()->setSectionResizeMode(
        options.Contains(goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    view->horizontalHeader()->setSectionsMovable(false);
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
    if (FReportPending)
        return;
    FReportPending = true;
    QTimer::singleShot(0, this, [this] {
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
    int first = rows > 0 ? view->rowAt(0) : -1;
    int last = rows > 0 ? view->rowAt(view->viewport()->height() - 1) : -1;
    if (first < 0 && rows > 0)
        first = 0;
    if (last < 0 && rows > 0)
        last = rows - 1;
    if (first == FReportedFirst && last == FReportedLast)
        return;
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
        return TKeyRoute::Model;
    default:
        return TQtPeer::KeyRoute(qtKey, modifiers);
    }
}
