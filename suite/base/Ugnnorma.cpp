/*
 * Defines the globals that the host and modules share, and ties the lifetime of the gSlParams list
 * to this package.
 */
#include "Ugnnorma.h"

#include <memory>

String gStParSrv;
String gStParUsu;
String gStParPas;
String gStParEmp;
String gStParHpv;
String gStAliasCnx;
String gStProtocolo;
String gStServerGUID;
String gStServerName;
String gStServerGUIDNet;
String gStServerNameNet;
String gStPublicKeyToken;
String gStVersionCliente;
String gStFechaCliente;
WideString gStNombProg;
String gStCodiUsua;
String gStPassUsua;
String gStCodiEmpr;
String gStTipoUsuario;
TStringList* gSlParams = nullptr;

namespace {
// Frees the last list when the package is unloaded.
struct ParamsListOwner {
    ~ParamsListOwner()
    {
        delete gSlParams;
        gSlParams = nullptr;
    }
} paramsListOwner;
}  // namespace

void SetParamsList(TStringList* list)
{
    // The old list is freed on return, after gSlParams points to the new one, so list must not be
    // the one already held; nullptr just empties the global.
    std::unique_ptr<TStringList> old(gSlParams);
    gSlParams = list;
}
