/*
 * Loads a module with dlopen, asks it for its export directory and makes each call through an
 * address found there. Fn goes through Require, so a missing export becomes an EZmodLoadError and
 * not a call through a null pointer. The constructor and destructor hold the library open for the
 * life of the object, and addresses from the directory must not be used after that.
 */
#include "host/ZmodLoader.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {
struct BstrDeleter {
    void operator()(char16_t* s) const { SysFreeString(s); }
};
using BstrPtr = std::unique_ptr<char16_t, BstrDeleter>;

// Passes the length explicitly, so the text does not depend on a terminating null.
BstrPtr Alloc(const std::u16string& s)
{
    return BstrPtr(SysAllocStringLen(s.data(), static_cast<uint32_t>(s.size())));
}

// Takes over the string the module returned. The copy is built before owned goes out of scope and
// frees the original, and null gives an empty text.
std::u16string TakeBstr(BSTR s)
{
    BstrPtr owned(s);
    return s ? std::u16string(s, SysStringLen(s)) : std::u16string();
}
}  // namespace

TZmodModule::TZmodModule(const std::string& path)
{
    // RTLD_NOW makes an unresolved function fail here and not at a later call. RTLD_LOCAL keeps
    // the module's symbols out of the lookups of libraries loaded afterwards.
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        throw EZmodLoadError(std::string("cannot load module: ") + dlerror());
    auto get = reinterpret_cast<GetExportDirectoryFn>(dlsym(FHandle, "GetExportDirectory"));
    if (!get) {
        // The destructor does not run when a constructor throws, so the library is released by
        // hand.
        dlclose(FHandle);
        throw EZmodLoadError("not a suite module (no export directory): " + path);
    }
    FDirectory = get();
}

// Just unloads the library. YOpUnLoadDll is not called from here, so Close has to come first.
TZmodModule::~TZmodModule()
{
    if (FHandle)
        dlclose(FHandle);
}

void* TZmodModule::Export(const char* name) const
{
    for (uint32_t i = 0; i < FDirectory->Count; ++i)
        if (std::strcmp(FDirectory->Exports[i].Name, name) == 0)
            return FDirectory->Exports[i].Address;
    return nullptr;
}

void* TZmodModule::Export(uint32_t ordinal) const
{
    // Compares the ordinal stored in the entry, not its position in the array.
    for (uint32_t i = 0; i < FDirectory->Count; ++i)
        if (FDirectory->Exports[i].Ordinal == ordinal)
            return FDirectory->Exports[i].Address;
    return nullptr;
}

void* TZmodModule::Require(const char* name) const
{
    void* p = Export(name);
    if (!p)
        throw EZmodLoadError(std::string("the module has no export ") + name);
    return p;
}

uintptr_t TZmodModule::Open(const TModuleOpenParams& p)
{
    // These owners free the strings when Open returns, so the pointers are good just for the
    // length of the call.
    auto protocolo = Alloc(p.Protocolo), alias = Alloc(p.Alias), servidor = Alloc(p.Servidor),
         usuario = Alloc(p.Usuario), password = Alloc(p.Password), empresa = Alloc(p.Empresa),
         condiciones = Alloc(p.Condiciones), version = Alloc(p.Version);
    return Fn<YOpLoadDllFn>("YOpLoadDll")(0, protocolo.get(), alias.get(), servidor.get(), usuario.get(),
        password.get(), empresa.get(), condiciones.get(), version.get());
}

uintptr_t TZmodModule::OpenW(const TModuleOpenParams& p)
{
    // Lends the caller's own buffers, with no allocation. They are read as null-terminated text,
    // so an embedded null would end a value early.
    return Fn<YOpLoadDllWFn>("YOpLoadDllW")(0, p.Protocolo.c_str(), p.Alias.c_str(), p.Servidor.c_str(),
        p.Usuario.c_str(), p.Password.c_str(), p.Empresa.c_str(), p.Condiciones.c_str(), p.Version.c_str());
}

void TZmodModule::Close()
{
    Fn<YOpUnLoadDllFn>("YOpUnLoadDll")();
}
void TZmodModule::Resize(int32_t first, int32_t second)
{
    Fn<CambiarTamanoFn>("CambiarTamano")(first, second);
}
void TZmodModule::SetHeight(int32_t height)
{
    Fn<CambiarAlturaFn>("CambiarAltura")(height);
}

std::u16string TZmodModule::ServerGuidNet() const
{
    return TakeBstr(Fn<GetServerTextFn>("getServerGuidNet")());
}
std::u16string TZmodModule::ServerNameNet() const
{
    return TakeBstr(Fn<GetServerTextFn>("getServerNameNet")());
}
std::u16string TZmodModule::ServerPublicToken() const
{
    return TakeBstr(Fn<GetServerTextFn>("getServerPublicT")());
}

std::string DefaultModulePath()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without the link the bare file name is returned, which dlopen looks for on the library
    // search path. Otherwise /opt/x/bin/leyario-host gives /opt/x/lib/CGnLexar.zmod.
    if (ec)
        return "CGnLexar.zmod";
    return (exe.parent_path().parent_path() / "lib" / "CGnLexar.zmod").string();
}
