/*
 * Shows the model's labels and images in Qt widgets; in this code values flow only from the model
 * to the widget. For labels, text, font and style changes all lead back to the bounds, because
 * each can alter the room an auto-sized label needs. For images, the peer gathers the picture and
 * its placement flags into one look, and the widget keeps that copy and paints from it without
 * asking the model.
 */
#include "vcl/qt/QtDisplayPeers.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtConvert.h"

#include <QLabel>
#include <QPainter>

TQtLabelPeer::TQtLabelPeer(TCustomLabel* label, QWidget* parent)
    : TQtPeer(label, new QLabel(parent))
{
    QtLabel()->setTextFormat(Qt::PlainText);
    QtLabel()->setFocusPolicy(Qt::NoFocus);
}

TCustomLabel* TQtLabelPeer::Label() const
{
    return static_cast<TCustomLabel*>(Control());
}

QLabel* TQtLabelPeer::QtLabel() const
{
    return static_cast<QLabel*>(Widget());
}

void TQtLabelPeer::ApplyBounds()
{
    TQtPeer::ApplyBounds();
    TCustomLabel* label = Label();
    // A wrapped label keeps the model's size, since its text adapts to the width.
    if (!label->AutoSize() || label->WordWrap())
        return;
    // The model cannot measure text: an auto-sized label grows to it here, from where it stands.
    const QSize needed = QtLabel()->sizeHint();
    // The label only grows. The result is not written back to the model, so repeated calls start
    // from the same bounds and do not add up.
    const int width = std::max(label->Width(), needed.width());
    const int height = std::max(label->Height(), needed.height());
    // Right-justified text keeps its right edge: with Left 100, Width 40 and 55 needed, the label
    // moves to 85 and still ends at 140.
    const int left = label->Alignment() == taRightJustify ? label->Left() + label->Width() - width : label->Left();
    Widget()->setGeometry(left, label->Top(), width, height);
}

void TQtLabelPeer::ApplyText()
{
    const String caption = Label()->ShowAccelChar() ? StripAccelerator(Label()->Caption()) : Label()->Caption();
    // The text has to be set before ApplyBounds, which measures the widget's current content.
    QtLabel()->setText(caption);
    if (Label()->AutoSize())
        ApplyBounds();
}

void TQtLabelPeer::ApplyStyle()
{
    TCustomLabel* label = Label();
    Qt::Alignment align;
    switch (label->Alignment()) {
    case taLeftJustify:
        align = Qt::AlignLeft;
        break;
    case taRightJustify:
        align = Qt::AlignRight;
        break;
    case taCenter:
        align = Qt::AlignHCenter;
        break;
    }
    switch (label->Layout()) {
    case tlTop:
        align |= Qt::AlignTop;
        break;
    case tlCenter:
        align |= Qt::AlignVCenter;
        break;
    case tlBottom:
        align |= Qt::AlignBottom;
        break;
    }
    QtLabel()->setAlignment(align);
    QtLabel()->setWordWrap(label->WordWrap());
    ApplyColor();
    // Comes last, because it may measure the label and the word wrap must already be in place.
    ApplyText();
}

void TQtLabelPeer::ApplyFont()
{
    TQtPeer::ApplyFont();
    if (Label()->AutoSize())
        ApplyBounds();
}

void TQtLabelPeer::ApplyColor()
{
    const QColor color = QtColor(Label()->Color());
    // A transparent label, or one in its parent's colour, shows what lies beneath.
    const bool fill = color.isValid() && !Label()->Transparent() && !Label()->ParentColor();
    if (fill)
        SetColorRole(QPalette::Window, color);
    // Without a fill the palette keeps its former colour, but the background is no longer painted
    // with it.
    Widget()->setAutoFillBackground(fill);
}

void TQtImageWidget::SetLook(const TLook& look)
{
    FLook = look;
    update();
}

void TQtImageWidget::paintEvent(QPaintEvent*)
{
    if (FLook.Pixmap.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretch fills the widget, or with Proportional the largest size of the same shape, enlarging
    // if needed. Proportional alone only shrinks. In a 100 by 100 widget, a 200 by 100 picture
    // becomes 100 by 50 either way, but a 50 by 25 one grows to 100 by 50 only with Stretch.
    QSize size = FLook.Pixmap.size();
    if (FLook.Stretch) {
        size = FLook.Proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    } else if (FLook.Proportional && (size.width() > width() || size.height() > height())) {
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    }
    QPoint at(0, 0);
    // A picture larger than the widget gets a negative offset, so it is cut equally on both sides:
    // 200 in 100 starts at -50.
    if (FLook.Center)
        at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(QRect(at, size), FLook.Pixmap);
}

TQtImagePeer::TQtImagePeer(TImage* image, QWidget* parent)
    : TQtPeer(image, new TQtImageWidget(parent))
{
}

void TQtImagePeer::Apply(TWidgetChange what)
{
    // The picture is part of the look, so a new one takes the same path as a style change.
    if (what == TWidgetChange::Picture && Control() && Widget()) {
        ApplyStyle();
        return;
    }
    TQtPeer::Apply(what);
}

void TQtImagePeer::ApplyStyle()
{
    auto* image = static_cast<TImage*>(Control());
    TQtImageWidget::TLook look;
    // The picture is decoded again on each call, even when only a flag has changed.
    look.Pixmap = QtPixmap(*image->Picture());
    look.Stretch = image->Stretch();
    look.Center = image->Center();
    look.Proportional = image->Proportional();
    static_cast<TQtImageWidget*>(Widget())->SetLook(look);
}
