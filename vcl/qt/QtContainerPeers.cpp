/*
 * Shows the model's containers as Qt widgets: panels, group boxes, scroll boxes and tab sheets,
 * with a bare widget for unknown graphic controls. Panels gather their properties into one look
 * that the widget keeps and paints by itself. A scroll box places its children on an inner content
 * widget, whose size is worked out again whenever its bounds change or ChildPlaced is called. A
 * tab sheet has no text of its own to show and passes a new caption on to its page control's peer.
 */
#include "vcl/qt/QtContainerPeers.h"

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtConvert.h"
#include "vcl/qt/QtWidgetSet.h"

#include <QGroupBox>
#include <QPainter>
#include <QScrollArea>

TQtContainerPeer::TQtContainerPeer(TControl* control, QWidget* widget)
    : TQtPeer(control, widget)
{
}

// Keeps a copy, so painting never reads the model; update() only schedules the repaint.
void TQtPanelWidget::SetLook(const TLook& look)
{
    FLook = look;
    update();
}

// Works from the edge inwards, with r as the space still free: single border, outer bevel, border
// width, inner bevel, caption. With a single border, both bevels, BevelWidth 1 and BorderWidth 3,
// each side loses 1 + 1 + 3 + 1 = 6 pixels, so a panel 100 wide leaves 88 for the caption.
void TQtPanelWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    const QColor light = QtColor(clBtnHighlight);
    const QColor dark = QtColor(clBtnShadow);
    auto frame = [&](int cut) {
        if (cut == bvNone)
            return;
        // Raised means light at the top and left and dark at the bottom and right. Any cut other
        // than bvNone and bvRaised is drawn the other way round, as sunken.
        const bool raised = cut == bvRaised;
        for (int i = 0; i < FLook.BevelWidth && r.width() > 1 && r.height() > 1; ++i) {
            painter.setPen(raised ? light : dark);
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(raised ? dark : light);
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
    };
    if (FLook.SingleBorder) {
        painter.setPen(QtColor(clWindowFrame));
        // drawRect with a one-pixel pen covers one pixel more than the given width and height, so
        // the rectangle is made smaller to stay inside the widget.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    frame(FLook.BevelOuter);
    r.adjust(FLook.BorderWidth, FLook.BorderWidth, -FLook.BorderWidth, -FLook.BorderWidth);
    frame(FLook.BevelInner);
    if (FLook.Caption.isEmpty())
        return;
    Qt::Alignment align = Qt::AlignVCenter;
    switch (FLook.Alignment) {
    case taLeftJustify:
        align |= Qt::AlignLeft;
        break;
    case taRightJustify:
        align |= Qt::AlignRight;
        break;
    default:
        align |= Qt::AlignHCenter;
        break;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(r, int(align), FLook.Caption);
}

TQtPanelPeer::TQtPanelPeer(TCustomPanel* panel, QWidget* parent)
    : TQtContainerPeer(panel, new TQtPanelWidget(parent))
{
}

void TQtPanelPeer::ApplyStyle()
{
    auto* panel = static_cast<TCustomPanel*>(Control());
    TQtPanelWidget::TLook look;
    look.BevelInner = panel->BevelInner();
    look.BevelOuter = panel->BevelOuter();
    look.BevelWidth = panel->BevelWidth();
    look.BorderWidth = panel->BorderWidth();
    look.SingleBorder = panel->BorderStyle() == bsSingle;
    look.Alignment = panel->Alignment();
    // The caption is painted as plain text, where an accelerator mark would show up as a
    // character.
    look.Caption = StripAccelerator(panel->Caption());
    static_cast<TQtPanelWidget*>(Widget())->SetLook(look);
}

TQtGroupBoxPeer::TQtGroupBoxPeer(TGroupBox* box, QWidget* parent)
    : TQtPeer(box, new QGroupBox(parent))
{
}

void TQtGroupBoxPeer::ApplyText()
{
    static_cast<QGroupBox*>(Widget())->setTitle(Control()->Caption());
}

TQtScrollBoxPeer::TQtScrollBoxPeer(TScrollBox* box, QWidget* parent)
    : TQtPeer(box, new QScrollArea(parent))
    , FContent(new QWidget)
{
    // The content keeps the size ChildPlaced gives it; a resizable one would be fitted to the
    // viewport by Qt.
    Area()->setWidgetResizable(false);
    // The scroll area takes ownership of the content here, so FContent must not be deleted
    // separately.
    Area()->setWidget(FContent);
    FContent->setAutoFillBackground(true);
}

QScrollArea* TQtScrollBoxPeer::Area() const
{
    return static_cast<QScrollArea*>(Widget());
}

// Tells whether a Qt widget belongs to the scroll box itself: the frame, the viewport or the
// content, but not a child control's widget.
bool TQtScrollBoxPeer::IsPart(const QWidget* target) const
{
    return target == Widget() || target == Area()->viewport() || target == FContent;
}

void TQtScrollBoxPeer::ApplyBounds()
{
    TQtPeer::ApplyBounds();
    ChildPlaced();
}

// Makes the content as large as the client area, or larger if a visible child reaches beyond it.
// In a client area of 200 by 100, a child at Left 150 with Width 80 gives a width of 230, so there
// is something to scroll sideways. Hidden children do not count.
void TQtScrollBoxPeer::ChildPlaced()
{
    auto* box = static_cast<TWinControl*>(Control());
    if (!box)
        return;
    int right = box->ClientWidth();
    int bottom = box->ClientHeight();
    for (int i = 0; i < box->ControlCount(); ++i) {
        const TControl* c = box->Controls(i);
        if (c->Visible()) {
            right = std::max(right, c->Left() + c->Width());
            bottom = std::max(bottom, c->Top() + c->Height());
        }
    }
    FContent->resize(right, bottom);
}

void TQtScrollBoxPeer::ApplyColor()
{
    const QColor color = QtColor(Control()->Color());
    // A colour with no valid Qt counterpart leaves the present palette as it is.
    if (!color.isValid())
        return;
    QPalette palette = FContent->palette();
    palette.setColor(QPalette::Window, color);
    FContent->setPalette(palette);
    // The viewport gets the same colour, as it shows wherever the content does not cover it.
    Area()->viewport()->setPalette(palette);
}

void TQtScrollBoxPeer::ApplyStyle()
{
    auto* box = static_cast<TScrollBox*>(Control());
    Area()->setFrameStyle(box->BorderStyle() == bsNone ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
    const Qt::ScrollBarPolicy policy = box->AutoScroll() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    Area()->setHorizontalScrollBarPolicy(policy);
    Area()->setVerticalScrollBarPolicy(policy);
}

TQtTabSheetPeer::TQtTabSheetPeer(TControl* sheet, QWidget* parent)
    : TQtContainerPeer(sheet, new QWidget(parent))
{
}

// Has the page control's peer refresh its tabs. Nothing happens while the sheet has no page
// control or that control has no peer.
void TQtTabSheetPeer::ApplyText()
{
    auto* sheet = static_cast<TTabSheet*>(Control());
    auto* set = TQtWidgetSet::Instance();
    if (TQtPeer* pages = set && sheet->PageControl() ? set->PeerOf(sheet->PageControl()) : nullptr)
        pages->Apply(TWidgetChange::Items);
}

void TQtTabSheetPeer::ApplyVisible()
{
    TQtContainerPeer::ApplyVisible();
    // Pages overlap one another, so the one made visible has to come to the front.
    if (Control()->Visible())
        Widget()->raise();
}

TQtGraphicPeer::TQtGraphicPeer(TControl* control, QWidget* parent)
    : TQtPeer(control, new QWidget(parent))
{
}
