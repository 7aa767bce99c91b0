/*
 * Holds the one module instance, loaded at the first call, and builds default open parameters that
 * a test can alter.
 */
#include "ModuleFixture.h"

TZmodModule& Module()
{
    static std::unique_ptr<TZmodModule> module = std::make_unique<TZmodModule>(LEYARIO_MODULE_PATH);
    return *module;
}

TModuleOpenParams DemoParams()
{
    TModuleOpenParams p;
    p.Protocolo = u"sqlite";
    p.Servidor = u":memory:";
    p.Usuario = u"ADMIN";
    p.Password = u"clave";
    p.Empresa = u"1";
    p.Version = u"1.0;2026-12-27";
    return p;
}
