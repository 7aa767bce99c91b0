#pragma once
// The host's side of a suite module: loads a .zmod with dlopen, resolves its exports through the
// module's export directory (by name or by ordinal) and calls them as the suite's host does.
#include "CGnLexar/zmod.h"

#include <cstdint>
#include <stdexcept>
#include <string>

struct TModuleOpenParams {
    std::u16string Protocolo;
    std::u16string Alias;
    std::u16string Servidor;
    std::u16string Usuario;
    std::u16string Password;
    std::u16string Empresa;
    std::u16string Condiciones;
    std::u16string Version;  // "version;date"
};

class EZmodLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TZmodModule {
public:
    explicit TZmodModule(const std::string& path);  // EZmodLoadError when it cannot be loaded
    ~TZmodModule();
    TZmodModule(const TZmodModule&) = delete;
    TZmodModule& operator=(const TZmodModule&) = delete;

    const ZmodExportDirectory* Directory() const { return FDirectory; }
    void* Export(const char* name) const;  // nullptr when the directory has no such export
    void* Export(uint32_t ordinal) const;

    template <class F> F Fn(const char* name) const { return reinterpret_cast<F>(Require(name)); }

    // Opens through YOpLoadDll, with OLE strings the runtime allocates and the host frees.
    uintptr_t Open(const TModuleOpenParams& p);
    // The same through YOpLoadDllW.
    uintptr_t OpenW(const TModuleOpenParams& p);
    void Close();
    void Resize(int32_t first, int32_t second);
    void SetHeight(int32_t height);

    std::u16string ServerGuidNet() const;
    std::u16string ServerNameNet() const;
    std::u16string ServerPublicToken() const;

private:
    void* Require(const char* name) const;
    void* FHandle = nullptr;
    const ZmodExportDirectory* FDirectory = nullptr;
};

// The module beside the running program: <bin>/../lib/CGnLexar.zmod.
std::string DefaultModulePath();
