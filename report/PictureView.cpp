/*
 * Sets the picture's dataset reference, and clears it through the same setter on destruction.
 */
#include "report/PictureView.h"

#include "report/ReportDataSet.h"

TfrxPictureView::TfrxPictureView(TComponent* AOwner)
    : TfrxView(AOwner)
{
}

TfrxPictureView::~TfrxPictureView()
{
    SetDataSet(nullptr);
}

void TfrxPictureView::SetDataSet(TfrxDataSet* dataSet)
{
    FDataSet = dataSet;
}
