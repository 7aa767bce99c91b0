#pragma once
// The page the preview shows: one prepared page at a zoom, as large as it is on screen at 96 dots
// per inch. The model only sizes it; the back-end's peer paints the page (report/qt on Qt).
#include "report/PreparedPages.h"
#include "vcl/Control.h"

class TfrxPreviewPage : public TGraphicControl {
public:
    explicit TfrxPreviewPage(TComponent* AOwner);

    // The page shown; nothing while HasPage is false.
    const TfrxPreparedPage& Page() const { return FPage; }
    bool HasPage() const { return FHasPage; }
    double Zoom() const { return FZoom; }  // 1.0 is 100 %
    // Takes a copy of the page, sizes itself to it and has it painted anew.
    void SetPage(const TfrxPreparedPage& page, double zoom);
    void ClearPage();

private:
    TfrxPreparedPage FPage;
    bool FHasPage = false;
    double FZoom = 1.0;
};
