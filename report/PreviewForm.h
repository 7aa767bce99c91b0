#pragma once
// The preview window: the prepared pages of a report one at a time, with zoom, page navigation,
// printing and export to PDF. A form of the component model, shown modally by the report; what
// its buttons raise goes to Application->HandleException like any other handler's error.
#include "vcl/Forms.h"

class TLabel;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TfrxPDFExport;
class TfrxPreviewPage;
class TfrxReport;

class TfrxPreviewForm : public TForm {
public:
    TfrxPreviewForm(TComponent* AOwner, TfrxReport& report);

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

    // What the buttons do; these raise what printing or writing raises.
    void Print();
    void ExportToPdf(const String& fileName);

    // The buttons the report's preview options leave out are nullptr.
    TPanel* pnlToolBar = nullptr;
    TSpeedButton* btnPrint = nullptr;
    TSpeedButton* btnExportPdf = nullptr;
    TSpeedButton* btnZoomOut = nullptr;
    TLabel* lblZoom = nullptr;
    TSpeedButton* btnZoomIn = nullptr;
    TSpeedButton* btnFirst = nullptr;
    TSpeedButton* btnPrior = nullptr;
    TLabel* lblPage = nullptr;
    TSpeedButton* btnNext = nullptr;
    TSpeedButton* btnLast = nullptr;
    TSpeedButton* btnClose = nullptr;
    TScrollBox* sbxPage = nullptr;
    TfrxPreviewPage* PageView = nullptr;

private:
    TSpeedButton* AddButton(
        const char* name, const String& caption, const String& hint, int width, std::function<void()> action);
    TLabel* AddLabel(const char* name, int width);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void AskAndExport();
    TfrxPDFExport* PdfFilter();
    void Render();
    void CentrePage();

    TfrxReport& FReport;
    TfrxPDFExport* FOwnPdf = nullptr;
    int FPageIndex = -1;
    double FZoom = 1.0;
    int FNextLeft = 4;
};
