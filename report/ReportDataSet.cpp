#include "report/ReportDataSet.h"

TfrxDataSet::TfrxDataSet(TComponent* AOwner)
    : TComponent(AOwner)
{
}
