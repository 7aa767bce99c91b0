/*
 * Draws prepared pages through QPainter, turning millimetres into device pixels with the device's
 * logical resolution. PaintPages sets the paper of each sheet, starts the painter once and hands
 * every page to PaintPage, which draws the items in stored order, so later ones cover earlier
 * ones. PaintPage puts the painter's state back when it ends, so no font, pen or clip carries over
 * to the next page.
 */
#include "report/qt/PagePainter.h"

#include "report/qt/QtMeasurer.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

QColor ToQColor(TColor color)
{
    // Red sits in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue; bits above the low 24
    // are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace

QPageLayout PageLayoutOf(const TfrxPreparedPage& page)
{
    // QPageSize takes the upright sheet and the orientation turns it: a 297 x 210 page becomes
    // size 210 x 297 with Landscape.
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

    // Fonts and pens are set only when they change: most items of a page share a few of them.
    const TfrxFont* font = nullptr;
    QPen pen;
    // Needed because a wanted pen may equal the default QPen in pen while the painter still holds
    // another one.
    bool penSet = false;
    auto usePen = [&](const QPen& wanted) {
        if (!penSet || pen != wanted) {
            pen = wanted;
            penSet = true;
            painter.setPen(pen);
        }
    };
    auto useFont = [&](const TfrxFont& wanted) {
        // The address is tried first, so items sharing one font object skip the comparison of its
        // fields.
        if (!font || (font != &wanted && *font != wanted))
            painter.setFont(ReportQFont(wanted));
        font = &wanted;
    };

    const TfrxPageItems items = page.PageItems();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setBrush(Qt::NoBrush);
    for (const TfrxPageItem& item : *items) {
        switch (item.Kind) {
        case TfrxItemKind::ikFill:
            painter.fillRect(rect(item.Box), ToQColor(item.Color()));
            break;
        case TfrxItemKind::ikFrame: {
            const TfrxFrame& frame = item.Frame();
            QPen line(ToQColor(frame.Color));
            // The width goes from design pixels through millimetres to device pixels: at 1200 dpi
            // a frame of 1 is 0.2646 mm, or 12.5 pixels.
            line.setWidthF(PxToMm(frame.Width) * sx);
            // Square ends and mitred corners: the four sides overlap at the corners as they would
            // drawn one by one.
            line.setCapStyle(Qt::SquareCap);
            line.setJoinStyle(Qt::MiterJoin);
            usePen(line);
            const TfrxRectMm& b = item.Box;
            if (frame.All()) {
                painter.drawRect(rect(b));
                break;
            }
            auto side = [&](double x1, double y1, double x2, double y2) {
                painter.drawLine(QPointF(x1 * sx, y1 * sy), QPointF(x2 * sx, y2 * sy));
            };
            if (frame.Top)
                side(b.Left, b.Top, b.Right(), b.Top);
            if (frame.Bottom)
                side(b.Left, b.Bottom(), b.Right(), b.Bottom());
            if (frame.Left)
                side(b.Left, b.Top, b.Left, b.Bottom());
            if (frame.Right)
                side(b.Right(), b.Top, b.Right(), b.Bottom());
            break;
        }
        case TfrxItemKind::ikText: {
            if (item.Lines.empty())
                break;
            useFont(item.Font());
            usePen(QPen(ToQColor(item.Font().Color)));
            // Font and pen are set before this save, so the restore below brings back the same
            // ones that font and pen remember. Setting them after it would leave those two out of
            // step with the painter.
            if (item.Clipped) {
                painter.save();
                painter.setClipRect(rect(item.Box));
            }
            const String& chars = item.Characters();
            // fromRawData copies nothing: each line is a view into chars, which must outlive the
            // call. The point given to drawText is the left end of the baseline, not the top of
            // the line.
            for (const TfrxTextLine& line : item.Lines)
                painter.drawText(QPointF(line.X * sx, line.Baseline * sy),
                    QString::fromRawData(chars.constData() + line.Start, line.Length));
            if (item.Clipped)
                painter.restore();
            break;
        }
        case TfrxItemKind::ikPicture: {
            const QImage image = QImage::fromData(item.Picture());
            // A picture that cannot be decoded is left out and the rest of the page still prints.
            if (image.isNull())
                break;
            if (item.Clipped) {
                painter.save();
                // The image is scaled to its target, which may reach beyond the box; the clip
                // keeps only the part inside.
                painter.setClipRect(rect(item.Box));
            }
            painter.drawImage(rect(item.Target()), image);
            if (item.Clipped)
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
    // The first sheet's paper has to be set before begin, which opens that sheet; later ones are
    // set before newPage for the same reason.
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
