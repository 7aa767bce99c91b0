/*
 * Carries a control's properties over to its Qt widget and passes clicks back to the control. Init
 * applies the properties once in a fixed order, and later changes arrive one at a time through
 * Apply, which hands each to a virtual step that derived peers replace. Every application runs
 * inside a counted scope, so that signal handlers can tell a change made by the model from one
 * made by the user. Placing, reparenting and stacking also look up other controls' peers through
 * the widget set.
 */
#include "vcl/qt/QtPeer.h"

#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtWidgetSet.h"

// The peer is a child of its widget and is destroyed along with it.
TQtPeer::TQtPeer(TControl* control, QWidget* widget)
    : QObject(widget)
    , FControl(control)
    , FWidget(widget)
{
}

// The widget may be destroyed without DestroyHandle, for example with its Qt parent, so the peer
// takes itself out of the maps here.
TQtPeer::~TQtPeer()
{
    if (auto* set = TQtWidgetSet::Instance())
        set->Forget(this);
}

// The order matters: items come before the index that points into them, and Visible comes last so
// that the widget appears with everything else in place. The outer scope keeps Applying() true
// between the steps as well; each Apply nests one level deeper.
void TQtPeer::Init()
{
    TApplyScope scope(this);
    static const TWidgetChange kOrder[] = {
        TWidgetChange::Style,
        TWidgetChange::Menu,
        TWidgetChange::Font,
        TWidgetChange::Color,
        TWidgetChange::Items,
        TWidgetChange::Text,
        TWidgetChange::ItemIndex,
        TWidgetChange::Checked,
        TWidgetChange::ReadOnly,
        TWidgetChange::Picture,
        TWidgetChange::Date,
        TWidgetChange::Rows,
        TWidgetChange::ActivePage,
        TWidgetChange::Hint,
        TWidgetChange::Cursor,
        TWidgetChange::Enabled,
        TWidgetChange::Bounds,
        TWidgetChange::Selection,
        TWidgetChange::Visible,
    };
    for (TWidgetChange what : kOrder)
        Apply(what);
}

void TQtPeer::Apply(TWidgetChange what)
{
    // The control is null after Detach, and the guarded widget pointer is null once Qt has
    // destroyed the widget.
    if (!FControl || !FWidget)
        return;
    TApplyScope scope(this);
    switch (what) {
    case TWidgetChange::Bounds:
        ApplyBounds();
        break;
    case TWidgetChange::Text:
        ApplyText();
        break;
    case TWidgetChange::Enabled:
        ApplyEnabled();
        break;
    case TWidgetChange::Visible:
        ApplyVisible();
        break;
    case TWidgetChange::Color:
        ApplyColor();
        break;
    case TWidgetChange::Font:
        ApplyFont();
        break;
    case TWidgetChange::Style:
        ApplyStyle();
        break;
    case TWidgetChange::Parent:
        ApplyParent();
        break;
    case TWidgetChange::ZOrder:
        if (FControl->Parent())
            Restack(FControl->Parent());
        break;
    case TWidgetChange::Focus:
        ApplyFocus();
        break;
    case TWidgetChange::Hint: {
        // "short|long": the widget shows the short part.
        const String hint = FControl->Hint().section(u'|', 0, 0);
        FWidget->setToolTip(FControl->ShowHint() ? hint : String());
        break;
    }
    case TWidgetChange::Cursor:
        if (FControl->Cursor() == crDefault)
            FWidget->unsetCursor();
        else
            FWidget->setCursor(QtCursorShape(FControl->Cursor()));
        break;
    case TWidgetChange::Repaint:
        FWidget->update();
        break;
    // Kinds without a case here concern only some controls; their peers override Apply to handle
    // them.
    default:
        break;
    }
}

void TQtPeer::ApplyBounds()
{
    FWidget->setGeometry(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
    auto* set = TQtWidgetSet::Instance();
    // The parent's peer hears of every placement, so that a container which sizes its content to
    // its children can follow.
    if (TQtPeer* parent = set && FControl->Parent() ? set->PeerOf(FControl->Parent()) : nullptr)
        parent->ChildPlaced();
}

void TQtPeer::ApplyEnabled()
{
    FWidget->setEnabled(FControl->Enabled());
}

void TQtPeer::ApplyVisible()
{
    FWidget->setVisible(FControl->Visible());
}

// Works on a copy of the widget's palette, so other roles stay as they are. ApplyFont passes false
// for disabledToo, which leaves disabled text in the colour it had.
void TQtPeer::SetColorRole(QPalette::ColorRole role, const QColor& color, bool disabledToo)
{
    QPalette palette = FWidget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    if (disabledToo)
        palette.setColor(QPalette::Disabled, role, color);
    FWidget->setPalette(palette);
}

void TQtPeer::ApplyColor()
{
    const QPalette::ColorRole role = BackgroundRole();
    const QColor color = QtColor(FControl->Color());
    // With no role or no valid colour the palette is left alone.
    if (role == QPalette::NoRole || !color.isValid())
        return;
    SetColorRole(role, color);
    if (FillsBackground()) {
        FWidget->setBackgroundRole(role);
        FWidget->setAutoFillBackground(true);
    }
}

void TQtPeer::ApplyFont()
{
    FWidget->setFont(QtFont(*FControl->Font()));
    const QColor color = QtColor(FControl->Font()->Color());
    if (color.isValid())
        SetColorRole(TextRole(), color, false);
}

// Does nothing when the new parent has no peer, as there is no widget to move into. Qt hides a
// widget when its parent is set, so visibility has to be applied again, and bounds and stacking
// are renewed for the new surroundings.
void TQtPeer::ApplyParent()
{
    TWinControl* parent = FControl->Parent();
    auto* set = TQtWidgetSet::Instance();
    TQtPeer* parentPeer = parent && set ? set->PeerOf(parent) : nullptr;
    if (!parentPeer)
        return;
    FWidget->setParent(parentPeer->ClientWidget());
    ApplyBounds();
    ApplyVisible();
    Restack(parent);
}

void TQtPeer::ApplyFocus()
{
    if (QWidget* target = FocusWidget(); target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

// Tab, Return and Escape go to the model alone, so Qt does not act on them as well.
TKeyRoute TQtPeer::KeyRoute(int qtKey, Qt::KeyboardModifiers) const
{
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return TKeyRoute::Model;
    default:
        return TKeyRoute::ModelThenQt;
    }
}

// Takes characters from 32 up except 127 (delete), plus backspace (8), return (13) and escape
// (27). Other control characters are refused, such as 9 for Tab or 1 for Ctrl+A.
bool TQtPeer::TakesChar(char16_t c) const
{
    return (c >= 32 && c != 127) || c == 8 || c == 13 || c == 27;
}

void TQtPeer::MouseClicked()
{
    PeerAction(this, [](TControl* c) { c->UserClick(); });
}

void TQtPeer::MouseDoubleClicked()
{
    PeerAction(this, [](TControl* c) { c->UserDblClick(); });
}

// Each raise() puts a widget on top of its siblings, so the last one raised ends up highest. The
// first pass takes graphic controls and the second window controls: label, button, image in the
// model's order become label, image, button from bottom to top.
void TQtPeer::Restack(TWinControl* parent)
{
    auto* set = TQtWidgetSet::Instance();
    if (!set)
        return;
    for (const bool windowed : {false, true}) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if ((dynamic_cast<TWinControl*>(c) != nullptr) != windowed)
                continue;
            // Controls that have no peer or widget yet are passed over; CreateHandle restacks the
            // parent again when they get one.
            if (TQtPeer* peer = set->PeerOf(c); peer && peer->Widget())
                peer->Widget()->raise();
        }
    }
}
