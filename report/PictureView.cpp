#include "report/PictureView.h"

#include "report/ReportDataSet.h"

TfrxPictureView::TfrxPictureView(TComponent* AOwner) : TfrxView(AOwner) {}

TfrxPictureView::~TfrxPictureView()
{
    SetDataSet(nullptr);
}

void TfrxPictureView::SetDataSet(TfrxDataSet* dataSet)
{
    if (FDataSet == dataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->FreeNotification(this);
}

void TfrxPictureView::Notification(TComponent* AComponent, TOperation Operation)
{
    TfrxView::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDataSet)
        FDataSet = nullptr;
}
