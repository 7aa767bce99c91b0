#pragma once
// The module's exported entry points, with C linkage, as the host calls them.
#include "CGnLexar/zmod.h"
#include "rtl/OleStr.h"

#include <cstdint>

extern "C" {
uintptr_t YOpLoadDll(int32_t reserved, BSTR protocolo, BSTR alias, BSTR servidor, BSTR usuario, BSTR password,
    BSTR empresa, BSTR condiciones, BSTR version);
uintptr_t YOpLoadDllW(int32_t reserved, const char16_t* protocolo, const char16_t* alias, const char16_t* servidor,
    const char16_t* usuario, const char16_t* password, const char16_t* empresa, const char16_t* condiciones,
    const char16_t* version);
void YOpUnLoadDll(void);
void CambiarTamano(int32_t ancho, int32_t alto);
void CambiarTamanoW(const char16_t* ancho, const char16_t* alto);
void CambiarAltura(int32_t alto);
BSTR getServerGuidNet(void);
BSTR getServerNameNet(void);
BSTR getServerPublicT(void);
const char16_t* getServerGuidNetW(const char16_t** var);
const char16_t* getServerNameNetW(const char16_t** var);
const char16_t* getServerPublicTW(const char16_t** var);

// A shared object has no export directory of its own; this one lets a host resolve the exports by
// name or by ordinal.
const ZmodExportDirectory* GetExportDirectory(void);
}

class TFrmGnLexar;
// The library's own reference to the main form, set once all four objects exist.
extern TFrmGnLexar* gFrmPrincipal;

// Splits the extra conditions into gSlParams and leaves the first "AND" entry in text.
void SepararParametrosHpv(String& text);
