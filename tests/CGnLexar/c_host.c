/* A host written in C: loads the module, resolves its exports by name and by ordinal, allocates
   its strings through the runtime, opens and closes the module, and frees what it got back. */
#include "CGnLexar/zmod.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;
/* A failed check is counted and the run goes on, so one run reports several failures. The do-while
   form makes the macro a single statement that is valid after an if without braces. */
#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                                   \
            failures++;                                                                                                \
        }                                                                                                              \
    } while (0)

/* Searches by the stored number instead of using it as an index, so the order of the table does
   not matter; NULL when no entry has it. */
static void* by_ordinal(const ZmodExportDirectory* dir, uint32_t ordinal)
{
    for (uint32_t i = 0; i < dir->Count; i++)
        if (dir->Exports[i].Ordinal == ordinal)
            return dir->Exports[i].Address;
    return NULL;
}

/* Also requires a zero after the last character, so the text must be readable at index len. */
static int equals_ascii(const char16_t* s, uint32_t len, const char* expected)
{
    if (len != strlen(expected))
        return 0;
    for (uint32_t i = 0; i < len; i++)
        if (s[i] != (char16_t)expected[i])
            return 0;
    return s[len] == 0;
}

/* The buffer takes at most 128 characters. It needs no terminator because the length is passed
   along, and the caller frees the result. */
static BSTR bstr(const char* ascii)
{
    char16_t buf[128];
    size_t n = strlen(ascii);
    for (size_t i = 0; i < n; i++)
        buf[i] = (char16_t)ascii[i];
    return SysAllocStringLen(buf, (uint32_t)n);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s MODULE\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW);
    if (!lib) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    GetExportDirectoryFn get = (GetExportDirectoryFn)dlsym(lib, "GetExportDirectory");
    CHECK(get != NULL);
    const ZmodExportDirectory* dir = get();
    CHECK(strcmp(dir->ModuleName, "CGnLexar.zmod") == 0);
    CHECK(dir->Count == 12);

    const char* guid = "{A4AF2514-CA95-4C50-B51F-8CBBDBA3482E}";
    GetServerTextFn guidNet = (GetServerTextFn)by_ordinal(dir, 10);
    CHECK(guidNet == (GetServerTextFn)dlsym(lib, "getServerGuidNet"));
    BSTR g = guidNet();
    CHECK(equals_ascii(g, SysStringLen(g), guid));
    SysFreeString(g);

    GetServerTextWFn guidNetW = (GetServerTextWFn)by_ordinal(dir, 6);
    const char16_t* held = NULL;
    /* This variant hands back a pointer through its argument and as its result, while the plain
       one returns a BSTR that the host frees. */
    const char16_t* returned = guidNetW(&held);
    CHECK(held == returned);
    /* No length comes with this pointer, so the 38 characters of a GUID in braces are given
       directly. */
    CHECK(equals_ascii(returned, 38, guid));

    BSTR token = ((GetServerTextFn)by_ordinal(dir, 8))();
    CHECK(SysStringLen(token) == 16);
    SysFreeString(token);

    YOpLoadDllFn open = (YOpLoadDllFn)by_ordinal(dir, 12);
    /* The order is protocol, alias, server, user, password, company, conditions and version. */
    BSTR args[8] = {bstr("sqlite"), bstr(""), bstr(":memory:"), bstr("ADMIN"), bstr("secret"), bstr("1"), bstr("A B"),
        bstr("1.0;2026-12-27")};
    uintptr_t handle = open(7, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7]);
    CHECK(handle != 0);
    /* The host still owns its arguments after the open and frees them while the module stays open. */
    for (int i = 0; i < 8; i++)
        SysFreeString(args[i]);

    const char16_t* w = UStrNew(u"800", 3);
    const char16_t* h = UStrNew(u"600", 3);
    ((CambiarTamanoWFn)by_ordinal(dir, 1))(w, h);
    /* The host's own references remain after the call and must be dropped here. */
    UStrRelease(w);
    UStrRelease(h);

    ((YOpUnLoadDllFn)by_ordinal(dir, 11))();
    ((YOpUnLoadDllFn)dlsym(lib, "YOpUnLoadDll"))();
    /* Addresses taken from the library may be invalid after this, so both unload calls come first. */
    dlclose(lib);

    /* The whole run counts as one test: three failed checks still print "0 passed, 1 failed". */
    printf("%d passed, %d failed\n", failures ? 0 : 1, failures ? 1 : 0);
    return failures ? 1 : 0;
}
