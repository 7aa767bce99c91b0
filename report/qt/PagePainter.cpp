#include "report/qt/PagePainter.h"

#include "report/qt/QtMeasurer.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {

QColor ToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

QPageLayout PageLayoutOf(const TfrxPreparedPage& page)
{
    const QSizeF portrait(std::min(page.Width, page.Height), std::max(page.Width, page.Height));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const bool landscape = page.Width > page.Height;
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
        QPageLayout::Millimeter);
}

void PaintPage(QPainter& painter, const TfrxPreparedPage& page)
{
    const double sx = painter.device()->logicalDpiX() / MmPerInch;
    const double sy = painter.device()->logicalDpiY() / MmPerInch;
    auto rect = [&](const TfrxRectMm& r) { return QRectF(r.Left * sx, r.Top * sy, r.Width * sx, r.Height * sy); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TfrxPageItem& item : page.Items) {
        switch (item.Kind) {
        case TfrxItemKind::ikFill:
            painter.fillRect(rect(item.Box), ToQColor(item.Color));
            break;
        case TfrxItemKind::ikLine: {
            QPen pen(ToQColor(item.Color));
            pen.setWidthF(item.Width * sx);
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(item.X1 * sx, item.Y1 * sy), QPointF(item.X2 * sx, item.Y2 * sy));
            break;
        }
        case TfrxItemKind::ikText:
            if (item.Lines.empty())
                break;
            painter.save();
            painter.setClipRect(rect(item.Box));
            painter.setFont(ReportQFont(item.Font));
            painter.setPen(ToQColor(item.Font.Color));
            for (const TfrxTextLine& line : item.Lines)
                painter.drawText(QPointF(line.X * sx, line.Baseline * sy), line.Text);
            painter.restore();
            break;
        case TfrxItemKind::ikPicture: {
            const QImage image = QImage::fromData(item.Picture);
            if (image.isNull())
                break;
            painter.save();
            painter.setClipRect(rect(item.Box));
            painter.drawImage(rect(item.Target), image);
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

void PaintPages(QPagedPaintDevice& device, QPainter& painter, const TfrxPreparedPages& pages)
{
    if (pages.empty())
        return;
    device.setPageLayout(PageLayoutOf(pages.front()));
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("No se puede iniciar la impresión del reporte"));
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            device.setPageLayout(PageLayoutOf(pages[i]));
            device.newPage();
        }
        PaintPage(painter, pages[i]);
    }
    painter.end();
}
