/*
 * Only passes the owner on; the settings start from their member initialisers.
 */
#include "report/MemoView.h"

TfrxMemoView::TfrxMemoView(TComponent* AOwner)
    : TfrxView(AOwner)
{
}
