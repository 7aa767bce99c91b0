/*
 * Creates the SQL string list with the dataset and frees it in the destructor.
 */
#include "suite/comp/Usclientdataset.h"

SClientDataSet::SClientDataSet(TComponent* AOwner)
    : TClientDataSet(AOwner)
    , FSQL(new TStringList)
{
}

SClientDataSet::~SClientDataSet()
{
    delete FSQL;
}
