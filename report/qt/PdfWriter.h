#pragma once
// Writes prepared pages to a PDF file, one page per sheet at each page's paper size, with the
// document's title, author and subject in its information dictionary and its XMP metadata.
#include "report/ReportPainter.h"

// Raises Exception when the file cannot be written.
void WritePdf(const TfrxPreparedPages& pages, const TfrxPdfInfo& info, const String& fileName);
// The same document as bytes.
QByteArray PdfBytes(const TfrxPreparedPages& pages, const TfrxPdfInfo& info);
