/*
 * Collects the views a band owns and ties the data band to the dataset it repeats over.
 */
#include "report/Bands.h"

#include "report/ReportDataSet.h"

TfrxBand::TfrxBand(TComponent* AOwner)
    : TfrxComponent(AOwner)
{
}

std::vector<TfrxView*> TfrxBand::Objects() const
{
    std::vector<TfrxView*> views;
    // Components of other kinds are skipped; the views keep their relative order.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* view = dynamic_cast<TfrxView*>(Components(i)))
            views.push_back(view);
    return views;
}

TfrxMasterData::TfrxMasterData(TComponent* AOwner)
    : TfrxBand(AOwner)
{
}

TfrxMasterData::~TfrxMasterData()
{
    SetDataSet(nullptr);
}

void TfrxMasterData::SetDataSet(TfrxDataSet* dataSet)
{
    FDataSet = dataSet;
}
