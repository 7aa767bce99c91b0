#include "report/qt/QtReport.h"

#include "report/qt/PdfWriter.h"
#include "report/qt/PrinterOutput.h"
#include "report/qt/QtMeasurer.h"
#include "report/qt/QtPreviewPagePeer.h"
#include "vcl/qt/QtPeerFactory.h"

#include <QGuiApplication>

namespace {
class TQtReportPainter : public IReportPainter {
public:
    std::unique_ptr<ITextMeasurer> NewMeasurer() override { return std::make_unique<TfrxQtMeasurer>(); }
    void WritePdf(const TfrxPreparedPages& pages, const TfrxPdfInfo& info, const String& fileName) override
    {
        ::WritePdf(pages, info, fileName);
    }
    bool PrinterExists(const String& name) override { return QtPrinterExists(name); }
    String DefaultPrinterName() override { return QtDefaultPrinterName(); }
    void Print(const TfrxPreparedPages& pages, const TPrinterSettings& target, const String& title) override
    {
        PrintPages(pages, target, title);
    }
};
}  // namespace

void UseQtReport()
{
    // Fonts, painters and printers need the GUI application, made by whoever runs the program.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Exception(QStringLiteral("El reporte necesita una aplicación gráfica"));
    // Lives as long as the process, like the back-end it paints for.
    static TQtReportPainter* painter = new TQtReportPainter;
    SetReportPainter(painter);
    RegisterQtPeerMaker(&MakeQtPreviewPagePeer);
}
