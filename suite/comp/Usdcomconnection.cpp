/*
 * Hands the owner to TDCOMConnection and adds no behaviour.
 */
#include "suite/comp/Usdcomconnection.h"

SDCOMConnection::SDCOMConnection(TComponent* AOwner)
    : TDCOMConnection(AOwner)
{
}
