/* The C interface of a suite module (.zmod): what a host written in C needs to load the module,
   resolve its exports by name or ordinal, and allocate and free the strings it passes. */
#ifndef ZMOD_H
#define ZMOD_H

#include <stdint.h>
#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* OLE wide string: pointer to UTF-16 characters, a 32-bit byte length before them, a NUL after. */
typedef char16_t* BSTR;

/* Exported by the runtime package (libyrtl). */
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, uint32_t len);
uint32_t SysStringLen(BSTR s);
void SysFreeString(BSTR s);
/* The runtime's reference-counted strings, as CambiarTamanoW takes them. */
const char16_t* UStrNew(const char16_t* text, int32_t length);
void UStrRelease(const char16_t* s);

typedef struct ZmodExport {
    uint32_t Ordinal;
    const char* Name;
    void* Address;
} ZmodExport;

typedef struct ZmodExportDirectory {
    const char* ModuleName;
    uint32_t Count;
    const ZmodExport* Exports;
} ZmodExportDirectory;

typedef const ZmodExportDirectory* (*GetExportDirectoryFn)(void);

/* The exports' signatures. */
typedef uintptr_t (*YOpLoadDllFn)(int32_t, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR);
typedef uintptr_t (*YOpLoadDllWFn)(int32_t, const char16_t*, const char16_t*, const char16_t*, const char16_t*,
    const char16_t*, const char16_t*, const char16_t*, const char16_t*);
typedef void (*YOpUnLoadDllFn)(void);
typedef void (*CambiarTamanoFn)(int32_t, int32_t);
typedef void (*CambiarTamanoWFn)(const char16_t*, const char16_t*);
typedef void (*CambiarAlturaFn)(int32_t);
typedef BSTR (*GetServerTextFn)(void);
typedef const char16_t* (*GetServerTextWFn)(const char16_t**);

#ifdef __cplusplus
}
#endif
#endif
