/*
 * Opens, resizes and closes the module's set of forms for a host, through functions with C
 * linkage. Both load calls convert their texts to String and meet in Abrir, which closes a set
 * that is still open, fills the shared session globals, creates the forms and returns the main
 * form's handle. The resize calls go through gFrmPrincipal and do nothing while it is null, as it
 * is before a load and after an unload. The server identity calls and the export directory read
 * constants and need no open set.
 */
#include "CGnLexar/CGnLexar.h"

#include "appserver/GnLexarServerId.h"
#include "lookup/DLLUFORM.h"
#include "register/DGnLexar.h"
#include "register/UGnLexar.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Forms.h"

// A second pointer to FrmGnLexar, not an owner: YOpUnLoadDll frees the form through FrmGnLexar and
// then just clears this one.
TFrmGnLexar* gFrmPrincipal = nullptr;

namespace {
const char16_t kServerGUIDNet[] = u"{A4AF2514-CA95-4C50-B51F-8CBBDBA3482E}";
const char16_t kServerNameNet[] = u"YGnLexarBD.YGnLexar";
// The public key token of the module's .NET server assembly.
const char16_t kPublicKeyToken[] = u"5c1e9a7f03b2d486";

struct TOpenTexts {
    String Protocolo, Alias, Servidor, Usuario, Password, Empresa, Condiciones, Version;
};

// The attachments form that this module's open created. The shared reference FrmGnArchi may since
// hold another module's form, which is that module's to free; and another module may free ours.
class TArchiPropio : public TComponent {
public:
    // The tracker has no owner component, so it lives until LiberarArchiPropio frees it.
    explicit TArchiPropio(TFrmGnArchi* form)
        : TComponent(nullptr)
    {
        FForm = form;
    }
    TFrmGnArchi* Form() const { return FForm; }

private:
    TComponentReference<TFrmGnArchi> FForm {this};
};
// Stays set from CrearFormas until LiberarArchiPropio, even if the form itself was freed
// elsewhere, so Abrir can still tell that a set was opened.
TArchiPropio* gArchiPropio = nullptr;

void LiberarArchiPropio()
{
    // The form pointer is read first because the tracker that holds it is destroyed on the next
    // line.
    TFrmGnArchi* form = gArchiPropio ? gArchiPropio->Form() : nullptr;
    FreeAndNil(gArchiPropio);
    if (!form)
        return;
    // The shared reference is cleared only while it still points at this module's form; a
    // reference to another module's form stays as it is.
    if (FrmGnArchi == form)
        FrmGnArchi = nullptr;
    form->Free();
}

void CrearFormas()
{
    Application->CreateForm(DtmGnLexar);
    Application->CreateForm(FrmGnLexar);
    Application->CreateForm(FrmGnArchi);
    // Recorded right after the creation, while FrmGnArchi still names the form made here.
    gArchiPropio = new TArchiPropio(FrmGnArchi);
    Application->CreateForm(Captura);
    gFrmPrincipal = FrmGnLexar;
}

uintptr_t Abrir(const TOpenTexts& t)
{
    // A second open without a close would orphan the first set under Application. Only this
    // module's own objects count: the shared attachments form may belong to another module.
    if (DtmGnLexar || FrmGnLexar || gArchiPropio || Captura)
        YOpUnLoadDll();

    gStParSrv = t.Servidor;
    gStParUsu = t.Usuario;
    gStParPas = t.Password;
    gStParEmp = t.Empresa;
    gStParHpv = t.Condiciones;
    gStAliasCnx = t.Alias;
    // The call rewrites gStParHpv in place. For COD 5 "AND X = 1", the entries COD and 5 go to the
    // parameter list and gStParHpv keeps AND X = 1.
    if (!Trim(gStParHpv).isEmpty())
        SepararParametrosHpv(gStParHpv);
    gStProtocolo = t.Protocolo;
    gStServerGUID = String::fromUtf16(GnLexarServerGUID);
    gStServerName = String::fromUtf16(GnLexarServerProgID);
    gStServerGUIDNet = String::fromUtf16(kServerGUIDNet);
    gStServerNameNet = String::fromUtf16(kServerNameNet);
    gStPublicKeyToken = String::fromUtf16(kPublicKeyToken);
    // Only the first ";" separates: anything after a second one stays in the date.
    const qsizetype sep = t.Version.indexOf(u';');
    // For 10;20;30 sep is 2, so the version is 10 and the date 20;30. Without a ";" the whole text
    // is the version and the date is empty.
    gStVersionCliente = sep < 0 ? t.Version : t.Version.left(sep);
    gStFechaCliente = sep < 0 ? String() : t.Version.mid(sep + 1);

    CrearFormas();
    return static_cast<uintptr_t>(gFrmPrincipal->Handle());
}

// Hands the text back both ways, through var when it is not null and as the result. The pointer
// refers to a constant of this module, so the caller must not free it.
const char16_t* Publish(const char16_t** var, const char16_t* text)
{
    if (var)
        *var = text;
    return text;
}
}  // namespace

extern "C" {

uintptr_t YOpLoadDll(int32_t, BSTR protocolo, BSTR alias, BSTR servidor, BSTR usuario, BSTR password, BSTR empresa,
    BSTR condiciones, BSTR version)
{
    return Abrir({BstrToString(protocolo), BstrToString(alias), BstrToString(servidor), BstrToString(usuario),
        BstrToString(password), BstrToString(empresa), BstrToString(condiciones), BstrToString(version)});
}

uintptr_t YOpLoadDllW(int32_t, const char16_t* protocolo, const char16_t* alias, const char16_t* servidor,
    const char16_t* usuario, const char16_t* password, const char16_t* empresa, const char16_t* condiciones,
    const char16_t* version)
{
    return Abrir({PWideCharToString(protocolo), PWideCharToString(alias), PWideCharToString(servidor),
        PWideCharToString(usuario), PWideCharToString(password), PWideCharToString(empresa),
        PWideCharToString(condiciones), PWideCharToString(version)});
}

// Each step tests its own object, so a call with nothing open changes nothing. The forms go before
// the data module, in roughly the reverse of the order in CrearFormas.
void YOpUnLoadDll(void)
{
    if (FrmGnLexar) {
        FrmGnLexar->Close();
        FreeAndNil(FrmGnLexar);
    }
    gFrmPrincipal = nullptr;
    LiberarArchiPropio();
    if (Captura)
        FreeAndNil(Captura);
    if (DtmGnLexar)
        FreeAndNil(DtmGnLexar);
}

void CambiarTamano(int32_t ancho, int32_t alto)
{
    if (gFrmPrincipal)
        gFrmPrincipal->CambiarTamano(ancho, alto);
}

void CambiarTamanoW(const char16_t* ancho, const char16_t* alto)
{
    UStrRef primero(ancho);
    UStrRef segundo(alto);
    // Both texts are converted before the form is touched, so a text that StrToInt rejects leaves
    // the size unchanged.
    const int32_t a = StrToInt(primero.ToString());
    const int32_t b = StrToInt(segundo.ToString());
    CambiarTamano(a, b);
}

void CambiarAltura(int32_t alto)
{
    if (gFrmPrincipal)
        gFrmPrincipal->CambiarAltura(alto);
}

BSTR getServerGuidNet(void)
{
    // Allocates a new string on each call, which the caller releases with SysFreeString; the W
    // variants return a pointer to the constant instead.
    return SysAllocString(kServerGUIDNet);
}
BSTR getServerNameNet(void)
{
    return SysAllocString(kServerNameNet);
}
BSTR getServerPublicT(void)
{
    return SysAllocString(kPublicKeyToken);
}
const char16_t* getServerGuidNetW(const char16_t** var)
{
    return Publish(var, kServerGUIDNet);
}
const char16_t* getServerNameNetW(const char16_t** var)
{
    return Publish(var, kServerNameNet);
}
const char16_t* getServerPublicTW(const char16_t** var)
{
    return Publish(var, kPublicKeyToken);
}

const ZmodExportDirectory* GetExportDirectory(void)
{
    // Static, because the host keeps using the returned pointers after the call ends.
    static const ZmodExport exports[] = {
        {1, "CambiarTamanoW", reinterpret_cast<void*>(&CambiarTamanoW)},
        {2, "CambiarTamano", reinterpret_cast<void*>(&CambiarTamano)},
        {3, "CambiarAltura", reinterpret_cast<void*>(&CambiarAltura)},
        {4, "getServerPublicTW", reinterpret_cast<void*>(&getServerPublicTW)},
        {5, "getServerNameNetW", reinterpret_cast<void*>(&getServerNameNetW)},
        {6, "getServerGuidNetW", reinterpret_cast<void*>(&getServerGuidNetW)},
        {7, "YOpLoadDllW", reinterpret_cast<void*>(&YOpLoadDllW)},
        {8, "getServerPublicT", reinterpret_cast<void*>(&getServerPublicT)},
        {9, "getServerNameNet", reinterpret_cast<void*>(&getServerNameNet)},
        {10, "getServerGuidNet", reinterpret_cast<void*>(&getServerGuidNet)},
        {11, "YOpUnLoadDll", reinterpret_cast<void*>(&YOpUnLoadDll)},
        {12, "YOpLoadDll", reinterpret_cast<void*>(&YOpLoadDll)},
    };
    // The count is written by hand and has to change together with the table above.
    static const ZmodExportDirectory directory {"CGnLexar.zmod", 12, exports};
    return &directory;
}
}
