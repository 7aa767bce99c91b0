#pragma once
// Paints prepared pages with QPainter. The painter's device gives the resolution: millimetres are
// turned into its pixels and fonts are sized in points, which it scales by its own dots per inch.
#include "report/PreparedPages.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// The paper of a prepared page as Qt describes it, with no margins.
QPageLayout PageLayoutOf(const TfrxPreparedPage& page);

void PaintPage(QPainter& painter, const TfrxPreparedPage& page);

// Paints every page on a PDF writer or a printer, one sheet each, setting each sheet's paper.
// The painter must not be active yet; it is ended on return.
void PaintPages(QPagedPaintDevice& device, QPainter& painter, const TfrxPreparedPages& pages);
