/*
 * Shows a prepared page in the preview by painting it into an image that the widget then draws
 * unscaled. A Picture change makes the peer render a new image through PreviewPageImage and hand
 * it to the widget, whose repaint only copies it.
 */
#include "report/qt/QtPreviewPagePeer.h"

#include "report/PreviewPage.h"
#include "report/qt/PagePainter.h"

#include <QPainter>

void TQtPreviewPageWidget::SetImage(QImage image)
{
    FImage = std::move(image);
    update();
}

void TQtPreviewPageWidget::paintEvent(QPaintEvent*)
{
    if (FImage.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), FImage);
}

TQtPreviewPagePeer::TQtPreviewPagePeer(TfrxPreviewPage* page, QWidget* parent)
    : TQtPeer(page, new TQtPreviewPageWidget(parent))
{
}

void TQtPreviewPagePeer::Apply(TWidgetChange what)
{
    // Other changes, and a Picture change without control or widget, go to the base peer.
    if (what == TWidgetChange::Picture && Control() && Widget()) {
        Render();
        return;
    }
    TQtPeer::Apply(what);
}

void TQtPreviewPagePeer::Render()
{
    static_cast<TQtPreviewPageWidget*>(Widget())->SetImage(PreviewPageImage(*static_cast<TfrxPreviewPage*>(Control())));
}

TQtPeer* MakeQtPreviewPagePeer(TControl* control, QWidget* parent)
{
    auto* page = dynamic_cast<TfrxPreviewPage*>(control);
    return page ? new TQtPreviewPagePeer(page, parent) : nullptr;
}

QImage PreviewPageImage(const TfrxPreviewPage& view)
{
    if (!view.HasPage())
        return QImage();
    const TfrxPreparedPage& page = view.Page();
    const double dpi = DesignDpi * view.Zoom();
    // At zoom 1.5 the page has 144 dots per inch, so 210 mm become 1191 pixels.
    const QSize size(qRound(page.Width / MmPerInch * dpi), qRound(page.Height / MmPerInch * dpi));
    QImage image(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, page);
    // Ends painting before the image is handed over.
    painter.end();
    return image;
}
