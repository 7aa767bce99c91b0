#pragma once
// The preview window: the prepared pages of a report one at a time, with zoom, page navigation,
// printing and export to PDF. Shown modally by the report.
#include "rtl/SysUtils.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class TfrxPDFExport;
class TfrxReport;

class TfrxPreviewForm : public QDialog {
public:
    explicit TfrxPreviewForm(TfrxReport& report, QWidget* parent = nullptr);
    ~TfrxPreviewForm() override;

    TfrxReport& Report() const { return FReport; }
    int PageCount() const;
    int PageNo() const { return FPageIndex + 1; }  // 1-based; 0 when there are no pages
    void SetPageNo(int pageNo);
    void First() { SetPageNo(1); }
    void Prior() { SetPageNo(PageNo() - 1); }
    void Next() { SetPageNo(PageNo() + 1); }
    void Last() { SetPageNo(PageCount()); }

    double Zoom() const { return FZoom; }  // 1.0 is 100 %
    void SetZoom(double zoom);
    void ZoomIn() { SetZoom(FZoom * 1.25); }
    void ZoomOut() { SetZoom(FZoom / 1.25); }
    // The page shown, as painted at the current zoom.
    const QImage& PageImage() const { return FImage; }

    // What the buttons do; these raise what printing or writing raises.
    void Print();
    void ExportToPdf(const String& fileName);

    // Runs once each preview is on screen and its modal loop is running: tests look at the
    // preview and close it from here.
    static std::function<void(TfrxPreviewForm&)> OnShow;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolButton* AddButton(const char* name, const String& text, const String& tip, std::function<void()> action);
    void Guarded(const std::function<void()>& action);
    void AskAndExport();
    TfrxPDFExport* PdfFilter();
    void Render();

    TfrxReport& FReport;
    TfrxPDFExport* FOwnPdf = nullptr;
    int FPageIndex = -1;
    double FZoom = 1.0;
    bool FShown = false;
    QImage FImage;
    QScrollArea* FScroll = nullptr;
    QLabel* FView = nullptr;
    QLabel* FPageLabel = nullptr;
    QLabel* FZoomLabel = nullptr;
    QWidget* FToolBar = nullptr;
};
