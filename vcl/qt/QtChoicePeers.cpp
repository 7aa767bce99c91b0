/*
 * Keeps combo boxes and month calendars in step with the model. User actions arrive as Qt signals,
 * go to the model through PeerAction, and the model's answer is then written back to the widget.
 * Changes made by the model come in through Apply, which runs the matching Apply step inside a
 * TApplyScope so that signals raised by the update are ignored. KeyRoute decides for each key
 * whether Qt, the model or both in turn handle it.
 */
#include "vcl/qt/QtChoicePeers.h"

#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtConvert.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>

TQtComboBoxPeer::TQtComboBoxPeer(TCustomComboBox* combo, QWidget* parent)
    : TQtPeer(combo, new QComboBox(parent))
{
    Box()->setFocusPolicy(Qt::StrongFocus);
    // Without this, Return in the edit part would add the typed text to Qt's list, which must
    // mirror the model's Items.
    Box()->setInsertPolicy(QComboBox::NoInsert);
    // Qt emits activated for a user's choice only, even when the same item is picked again, and
    // not for setCurrentIndex.
    QObject::connect(Box(), &QComboBox::activated, this, [this](int index) {
        if (Applying())
            return;
        PeerAction(this, [index](TControl* c) { static_cast<TCustomComboBox*>(c)->UserSelect(index); });
        if (Control()) {
            TApplyScope scope(this);
            ApplyItemIndex();
        }
    });
}

TCustomComboBox* TQtComboBoxPeer::Combo() const
{
    return static_cast<TCustomComboBox*>(Control());
}

QComboBox* TQtComboBoxPeer::Box() const
{
    return static_cast<QComboBox*>(Widget());
}

void TQtComboBoxPeer::Apply(TWidgetChange what)
{
    if (!Control() || !Widget())
        return;
    TApplyScope scope(this);
    switch (what) {
    case TWidgetChange::Items:
        ApplyItems();
        return;
    case TWidgetChange::ItemIndex:
        ApplyItemIndex();
        return;
    default:
        TQtPeer::Apply(what);
    }
}

// Rebuilds the list only when it differs from the model's, as clear() drops the current item and
// the edit text. Adding to an empty box makes Qt select item 0, so the model's index, perhaps -1,
// must be applied afterwards.
void TQtComboBoxPeer::ApplyItems()
{
    const QStringList items = Combo()->Items()->List().ToQStringList();
    QStringList shown;
    for (int i = 0; i < Box()->count(); ++i)
        shown << Box()->itemText(i);
    if (shown != items) {
        Box()->clear();
        Box()->addItems(items);
    }
    ApplyItemIndex();
}

void TQtComboBoxPeer::ApplyItemIndex()
{
    const int index = Combo()->ItemIndex();
    if (Box()->currentIndex() != index)
        Box()->setCurrentIndex(index);
    // Changing the index makes Qt replace the edit text with the item's, or empty it for -1.
    // Applying the model's text last keeps, for example, a typed text that matches no item.
    ApplyText();
}

void TQtComboBoxPeer::ApplyText()
{
    // An equal text is left alone, because setting it would move the cursor to the end.
    if (Box()->isEditable() && Box()->currentText() != Combo()->Text())
        Box()->setEditText(Combo()->Text());
}

void TQtComboBoxPeer::ApplyStyle()
{
    const TComboBoxStyle style = Combo()->Style();
    const bool editable = style == csDropDown || style == csSimple;
    if (Box()->isEditable() != editable) {
        Box()->setEditable(editable);
        // Qt makes a new line edit each time the box becomes editable and deletes it when it stops
        // being so, so the connection has to be made anew.
        ConnectEditor();
    }
    // A DropDownCount of 0 or -3 becomes 1, so the list shows at least one row.
    Box()->setMaxVisibleItems(std::max(1, Combo()->DropDownCount()));
    ApplyItemIndex();
}

void TQtComboBoxPeer::ConnectEditor()
{
    QLineEdit* editor = Box()->lineEdit();
    if (!editor)
        return;
    // Typed keys go through the model; a paste comes back here as a whole new text.
    QObject::connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Applying())
            return;
        PeerAction(this, [&](TControl* c) { static_cast<TCustomComboBox*>(c)->UserSetText(text); });
        if (Control()) {
            TApplyScope scope(this);
            ApplyText();
        }
    });
}

TKeyRoute TQtComboBoxPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers modifiers) const
{
    // While the list is open, all keys belong to Qt, so that it can move through the items, accept
    // or close.
    if (Box()->view() && Box()->view()->isVisible())
        return TKeyRoute::Qt;
    switch (qtKey) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        return TKeyRoute::Qt;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return Box()->isEditable() ? TKeyRoute::Qt : TKeyRoute::ModelThenQt;
    case Qt::Key_Space:
        // In an editable box a space is typed text; otherwise Qt uses the key to open the list.
        return Box()->isEditable() ? TKeyRoute::Model : TKeyRoute::Qt;
    default:
        break;
    }
    // Shift is not among these, so a capital letter still takes the typing route below.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TKeyRoute::ModelThenQt;
    // Letters pick an item or go into the edit part, as the model decides.
    return TKeyRoute::Model;
}

TQtCalendarPeer::TQtCalendarPeer(TMonthCalendar* calendar, QWidget* parent)
    : TQtPeer(calendar, new QCalendarWidget(parent))
{
    QCalendarWidget* qt = QtCalendar();
    qt->setGridVisible(true);
    qt->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    qt->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(qt, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (Applying())
            return;
        PeerAction(this, [date](TControl* c) { static_cast<TMonthCalendar*>(c)->UserSelectDate(DateOfQtDate(date)); });
        if (Control()) {
            TApplyScope scope(this);
            ApplyDate();
        }
    });
    QObject::connect(qt, &QCalendarWidget::activated, this, [this](QDate) {
        if (!Applying())
            PeerAction(this, [](TControl* c) { c->UserDblClick(); });
    });
    // Moving through the days with the keys changes the date without a click.
    QObject::connect(qt, &QCalendarWidget::selectionChanged, this, [this] {
        if (Applying())
            return;
        const QDate date = QtCalendar()->selectedDate();
        PeerAction(this, [date](TControl* c) { static_cast<TMonthCalendar*>(c)->SetDate(DateOfQtDate(date)); });
    });
}

TMonthCalendar* TQtCalendarPeer::Calendar() const
{
    return static_cast<TMonthCalendar*>(Control());
}

QCalendarWidget* TQtCalendarPeer::QtCalendar() const
{
    return static_cast<QCalendarWidget*>(Widget());
}

void TQtCalendarPeer::Apply(TWidgetChange what)
{
    if (what == TWidgetChange::Date && Control() && Widget()) {
        TApplyScope scope(this);
        ApplyDate();
        return;
    }
    TQtPeer::Apply(what);
}

void TQtCalendarPeer::ApplyDate()
{
    // A date that is already selected is not set again.
    const QDate date = QtDate(Calendar()->Date());
    if (QtCalendar()->selectedDate() != date)
        QtCalendar()->setSelectedDate(date);
}

// Tab, Escape and Enter go to the model instead of being used up by the calendar. All other keys,
// the arrows among them, go to Qt, and the day they select returns through selectionChanged.
// Modifiers make no difference.
TKeyRoute TQtCalendarPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers) const
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TKeyRoute::Model;
    default:
        return TKeyRoute::Qt;
    }
}
