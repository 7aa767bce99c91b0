#include "report/PreviewForm.h"

#include "report/PDFExport.h"
#include "report/PagePainter.h"
#include "report/Report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

std::function<void(TfrxPreviewForm&)> TfrxPreviewForm::OnShow;

namespace {
constexpr double MinZoom = 0.25;
constexpr double MaxZoom = 4.0;
}  // namespace

TfrxPreviewForm::TfrxPreviewForm(TfrxReport& report, QWidget* parent) : QDialog(parent), FReport(report)
{
    setObjectName(QStringLiteral("frxPreviewForm"));
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(report.Title()));
    setModal(true);
    resize(1100, 800);

    FToolBar = new QWidget(this);
    auto* bar = new QHBoxLayout(FToolBar);
    bar->setContentsMargins(4, 4, 4, 4);
    const TfrxPreviewButtons buttons = report.PreviewOptions().Buttons;
    if (buttons & pbPrint)
        AddButton("btnPrint", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el reporte"),
                  [this] { Guarded([this] { Print(); }); });
    if (buttons & (pbExport | pbExportQuick))
        AddButton("btnExportPdf", QStringLiteral("PDF"), QStringLiteral("Exportar a PDF"),
                  [this] { Guarded([this] { AskAndExport(); }); });
    if (buttons & pbZoom) {
        AddButton("btnZoomOut", QStringLiteral("-"), QStringLiteral("Alejar"), [this] { ZoomOut(); });
        FZoomLabel = new QLabel(FToolBar);
        FZoomLabel->setObjectName(QStringLiteral("lblZoom"));
        bar->addWidget(FZoomLabel);
        AddButton("btnZoomIn", QStringLiteral("+"), QStringLiteral("Acercar"), [this] { ZoomIn(); });
    }
    if (buttons & pbNavigator) {
        AddButton("btnFirst", QStringLiteral("|<"), QStringLiteral("Primera página"), [this] { First(); });
        AddButton("btnPrior", QStringLiteral("<"), QStringLiteral("Página anterior"), [this] { Prior(); });
        FPageLabel = new QLabel(FToolBar);
        FPageLabel->setObjectName(QStringLiteral("lblPage"));
        bar->addWidget(FPageLabel);
        AddButton("btnNext", QStringLiteral(">"), QStringLiteral("Página siguiente"), [this] { Next(); });
        AddButton("btnLast", QStringLiteral(">|"), QStringLiteral("Última página"), [this] { Last(); });
        new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { Next(); });
        new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { Prior(); });
    }
    bar->addStretch();
    if (!(buttons & pbNoClose))
        AddButton("btnClose", QStringLiteral("Cerrar"), QStringLiteral("Cerrar la vista previa"), [this] { reject(); });

    FView = new QLabel;
    FView->setObjectName(QStringLiteral("lblPageView"));
    FView->setAlignment(Qt::AlignCenter);
    FScroll = new QScrollArea(this);
    FScroll->setAlignment(Qt::AlignCenter);
    FScroll->setBackgroundRole(QPalette::Dark);
    FScroll->setWidget(FView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FToolBar);
    layout->addWidget(FScroll, 1);

    FZoom = std::clamp(report.PreviewOptions().Zoom, MinZoom, MaxZoom);
    FPageIndex = PageCount() > 0 ? 0 : -1;
    Render();
}

TfrxPreviewForm::~TfrxPreviewForm()
{
    delete FOwnPdf;
}

QToolButton* TfrxPreviewForm::AddButton(const char* name, const String& text, const String& tip,
                                        std::function<void()> action)
{
    auto* button = new QToolButton(FToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(tip);
    connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
    FToolBar->layout()->addWidget(button);
    return button;
}

// Qt's event loop must not see an exception: it ends here, shown to the user.
void TfrxPreviewForm::Guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        QMessageBox::warning(this, windowTitle(), e.Message());
    }
}

int TfrxPreviewForm::PageCount() const
{
    return static_cast<int>(FReport.PreparedPages().size());
}

void TfrxPreviewForm::SetPageNo(int pageNo)
{
    if (PageCount() == 0)
        return;
    const int index = std::clamp(pageNo, 1, PageCount()) - 1;
    if (index == FPageIndex)
        return;
    FPageIndex = index;
    Render();
}

void TfrxPreviewForm::SetZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == FZoom)
        return;
    FZoom = zoom;
    Render();
}

void TfrxPreviewForm::Render()
{
    if (FZoomLabel)
        FZoomLabel->setText(QStringLiteral("%1 %").arg(qRound(FZoom * 100)));
    if (FPageLabel)
        FPageLabel->setText(QStringLiteral("%1 de %2").arg(PageNo()).arg(PageCount()));
    if (FPageIndex < 0) {
        FImage = QImage();
        FView->clear();
        FView->adjustSize();
        return;
    }
    const TfrxPreparedPage& page = FReport.PreparedPages()[static_cast<size_t>(FPageIndex)];
    const double dpi = 96.0 * FZoom;
    const QSize size(qRound(page.Width / MmPerInch * dpi), qRound(page.Height / MmPerInch * dpi));
    FImage = QImage(size, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    FImage.setDotsPerMeterX(dotsPerMeter);
    FImage.setDotsPerMeterY(dotsPerMeter);
    FImage.fill(Qt::white);
    QPainter painter(&FImage);
    PaintPage(painter, page);
    painter.end();
    FView->setPixmap(QPixmap::fromImage(FImage));
    FView->adjustSize();
}

void TfrxPreviewForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    if (OnShow)
        QTimer::singleShot(0, this, [this] { OnShow(*this); });
}

void TfrxPreviewForm::Print()
{
    FReport.PrintPreparedReport();
}

TfrxPDFExport* TfrxPreviewForm::PdfFilter()
{
    for (TfrxCustomExportFilter* filter : FReport.ExportFilters())
        if (auto* pdf = dynamic_cast<TfrxPDFExport*>(filter))
            return pdf;
    if (!FOwnPdf)
        FOwnPdf = new TfrxPDFExport(nullptr);
    return FOwnPdf;
}

void TfrxPreviewForm::ExportToPdf(const String& fileName)
{
    PdfFilter()->ExportTo(FReport, FReport.PreparedPages(), fileName);
}

void TfrxPreviewForm::AskAndExport()
{
    TfrxPDFExport* pdf = PdfFilter();
    const bool showDialog = pdf->ShowDialog();
    pdf->SetShowDialog(true);
    try {
        pdf->Execute(FReport, FReport.PreparedPages());
    } catch (...) {
        pdf->SetShowDialog(showDialog);
        throw;
    }
    pdf->SetShowDialog(showDialog);
}
