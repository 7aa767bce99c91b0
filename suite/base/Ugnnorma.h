#pragma once
// The suite's base globals, shared by the host, the base package and every module in the process.
#include "rtl/Classes.h"

// From the host's open call.
extern String gStParSrv;
extern String gStParUsu;
extern String gStParPas;
extern String gStParEmp;
extern String gStParHpv;
extern String gStAliasCnx;
extern String gStProtocolo;
// The open module's server identities.
extern String gStServerGUID;
extern String gStServerName;
extern String gStServerGUIDNet;
extern String gStServerNameNet;
extern String gStPublicKeyToken;
extern String gStVersionCliente;
extern String gStFechaCliente;
// The program code of the open module.
extern WideString gStNombProg;
// The logged-in user, filled by the base form.
extern String gStCodiUsua;
extern String gStPassUsua;
extern String gStCodiEmpr;
extern String gStTipoUsuario;
// The tokens of the host's extra conditions; nullptr until the first non-blank extra conditions.
extern TStringList* gSlParams;

// Puts a new list into gSlParams and frees the one it held: the package owns the list it points to.
void SetParamsList(TStringList* list);
