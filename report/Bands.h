#pragma once
// Bands: horizontal strips of a page, as wide as its printable area, that hold the objects. Which
// band prints where is the band's kind; a data band's header and footer are the header band just
// before it and the footer band just after it on the page.
#include "report/ReportComponent.h"

#include <vector>

class TfrxDataSet;
class TfrxView;

class TfrxBand : public TfrxComponent {
public:
    explicit TfrxBand(TComponent* AOwner);

    // Grows to hold objects that grew with their content.
    bool Stretched() const { return FStretched; }
    void SetStretched(bool on) { FStretched = on; }
    // The objects in creation order.
    std::vector<TfrxView*> Objects() const;

private:
    bool FStretched = false;
};

// At the top of every page.
class TfrxPageHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
};

// Before the first row of the data band that follows it.
class TfrxHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    // Printed again at the top of each new page on which its data band goes on.
    bool ReprintOnNewPage() const { return FReprintOnNewPage; }
    void SetReprintOnNewPage(bool on) { FReprintOnNewPage = on; }

private:
    bool FReprintOnNewPage = false;
};

// Once per row of its report dataset, first to last.
class TfrxMasterData : public TfrxBand {
public:
    explicit TfrxMasterData(TComponent* AOwner);
    ~TfrxMasterData() override;

    TfrxDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TfrxDataSet* dataSet);

private:
    TComponentReference<TfrxDataSet> FDataSet {this};
};

// After the last row of the data band before it.
class TfrxFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
};

// Once, at the end of the report.
class TfrxReportSummary : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
};

// At the bottom of every page.
class TfrxPageFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
};
