#include "suite/base/Ufrmmaestro.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "suite/base/Ugnnorma.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Usdcomconnection.h"
#include "suite/comp/Uynavegador.h"
#include "suite/comp/Ydbqbe.h"
#include "suite/comp/Yncmcod.h"
#include "suite/comp/Ynotas.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {
// Runs the handler the dataset had first, then ours, so that the module's own handlers keep working.
void Encadenar(TDataSetNotifyEvent& evento, std::function<void(TDataSet*)> propio)
{
    evento = [previo = std::move(evento), propio = std::move(propio)](TDataSet* ds) {
        if (previo)
            previo(ds);
        propio(ds);
    };
}

// Every post and every delete reaches the server at once, whatever caused it. While the server refuses a
// change, the register does not move off it: each move tries the change again and stops with the server's
// message. A delete stays free to go, since it replaces what the server refused about that record.
void AplicarAlGrabar(TClientDataSet* cds)
{
    struct TEstado {
        bool Borrando = false;
        bool LimpioAlBorrar = false;
    };
    auto estado = std::make_shared<TEstado>();
    Encadenar(cds->AfterPost, [cds](TDataSet*) { cds->ApplyUpdates(0); });
    Encadenar(cds->BeforeDelete, [cds, estado](TDataSet*) {
        estado->Borrando = true;
        estado->LimpioAlBorrar = cds->ChangeCount() == 0;
    });
    Encadenar(cds->AfterDelete, [cds, estado](TDataSet*) {
        try {
            cds->ApplyUpdates(0);
        } catch (...) {
            // The server kept the record: show it again, unless other refused changes share the log.
            if (estado->LimpioAlBorrar)
                cds->CancelUpdates();
            throw;
        }
    });
    Encadenar(cds->BeforeScroll, [cds, estado](TDataSet*) {
        if (std::exchange(estado->Borrando, false))
            return;
        if (cds->State() == dsBrowse && cds->ChangeCount() > 0)
            cds->ApplyUpdates(0);
    });
}
}  // namespace

TfrmFormaMaestro::TfrmFormaMaestro(TComponent* AOwner)
    : TForm(AOwner)
{
    BuildLayout();
}

TfrmFormaMaestro::~TfrmFormaMaestro() = default;

TControl* TfrmFormaMaestro::ControlPostBusqueda() const
{
    return YNvgdrFrm ? YNvgdrFrm->Button(nbFirst) : nullptr;
}

void TfrmFormaMaestro::Conectar()
{
    TServerConnectParams params;
    params.Protocol = gStProtocolo;
    params.Server = gStParSrv;
    params.Alias = gStAliasCnx;
    params.User = gStParUsu;
    params.Password = gStParPas;
    DCOMCnction->SetConnectParams(params);
    DCOMCnction->Open();
}

void TfrmFormaMaestro::CargarEmpresas()
{
    CdsGnEmpre->Close();
    CdsGnEmpre->Open();
    cmbEmpresa->Items()->Clear();
    cmbEmpresa->Codigos()->Clear();
    int elegida = -1;
    for (CdsGnEmpre->First(); !CdsGnEmpre->Eof(); CdsGnEmpre->Next()) {
        const String codigo = CdsGnEmpre->FieldByName(QStringLiteral("COD_EMPR"))->AsString();
        cmbEmpresa->Items()->Add(
            codigo + QStringLiteral(" - ") + CdsGnEmpre->FieldByName(QStringLiteral("NOM_EMPR"))->AsString());
        cmbEmpresa->Codigos()->Add(codigo);
        if (codigo == Trim(gStCodiEmpr))
            elegida = cmbEmpresa->Codigos()->Count() - 1;
    }
    // A company the host names but the server does not know falls back to the first one.
    cmbEmpresa->SetItemIndex(elegida >= 0 ? elegida : (cmbEmpresa->Items()->Count() > 0 ? 0 : -1));
}

void TfrmFormaMaestro::VigilarRegistro()
{
    TDataSet* registro = dtsFrm->DataSet();
    if (registro == FRegistroVigilado)
        return;
    FRegistroVigilado = registro;
    if (auto* cds = dynamic_cast<TClientDataSet*>(registro))
        AplicarAlGrabar(cds);
}

void TfrmFormaMaestro::AbrirRegistro()
{
    auto* registro = dynamic_cast<SClientDataSet*>(dtsFrm->DataSet());
    if (!registro)
        return;
    String base = Trim(registro->SQL()->Text());
    if (base.isEmpty())
        base = Trim(registro->CommandText());
    registro->Close();
    registro->SetCommandText(base + QStringLiteral(" WHERE COD_EMPR = ") + IntToStr(Application->Tag()));
    DBQbe1->SetDataset(registro);
    registro->Open();
}

void TfrmFormaMaestro::FormCreate(TObject* Sender)
{
    Conectar();
    gStCodiUsua = gStParUsu;
    gStPassUsua = gStParPas;
    gStCodiEmpr = gStParEmp;
    auto* usuario = new SClientDataSet(nullptr);
    std::unique_ptr<SClientDataSet> usuarioOwner(usuario);
    usuario->SetProviderName(QStringLiteral("DtsPGnUsuar"));
    usuario->SetRemoteServer(DCOMCnction);
    usuario->Params().CreateParam(TFieldType::ftString, QStringLiteral("P_COD_USUA"))->SetAsString(gStCodiUsua);
    usuario->Open();
    gStTipoUsuario = usuario->IsEmpty() ? String() : usuario->FieldByName(QStringLiteral("TIP_USUA"))->AsString();

    CargarEmpresas();
    NotasYelvan->SetRemoteServer(DCOMCnction);
    NotasYelvan->SetPrograma(gStNombProg);
    VigilarRegistro();
    // A company without everything it needs is reported, not a reason to refuse the window.
    try {
        CambiarEmpresa(cmbEmpresa);
    } catch (...) {
        Application->HandleException(this);
    }
}

void TfrmFormaMaestro::cmbEmpresaChange(TObject* Sender)
{
    const String codigo = cmbEmpresa->Codigo();
    Application->SetTag(codigo.isEmpty() ? 0 : StrToInt(codigo));
    FEmpresaActual = codigo;
    NotasYelvan->SetEmpresa(static_cast<int>(Application->Tag()));
    if (CdsGnEmpre->Active())
        CdsGnEmpre->Locate(QStringLiteral("COD_EMPR"), Variant(static_cast<int32_t>(Application->Tag())), 0);
    AbrirRegistro();
}

void TfrmFormaMaestro::CambiarEmpresa(TObject* Sender)
{
    FEmpresaLista = false;
    cmbEmpresaChange(Sender);
    FEmpresaLista = true;
}

void TfrmFormaMaestro::cmbEmpresaClick(TObject* Sender)
{
    // The company in place stays as it is; one whose change failed part-way is tried again.
    if (cmbEmpresa->Codigo() == FEmpresaActual && FEmpresaLista)
        return;
    bool seguir = false;
    try {
        seguir = ResolverCambios();
    } catch (...) {
        cmbEmpresa->SetCodigo(FEmpresaActual);
        throw;
    }
    if (!seguir) {
        cmbEmpresa->SetCodigo(FEmpresaActual);
        return;
    }
    CambiarEmpresa(Sender);
}

bool TfrmFormaMaestro::ResolverCambios()
{
    TDataSet* ds = dtsFrm->DataSet();
    auto* cds = dynamic_cast<TClientDataSet*>(ds);
    const bool editando = ds && ds->InEditMode();
    if (!editando && !(cds && cds->ChangeCount() > 0))
        return true;
    switch (MessageDlg(QStringLiteral("¿Desea guardar los cambios?"), mtConfirmation, mbYesNoCancel, 0)) {
    case mrYes:
        if (editando)
            ds->Post();
        if (cds && cds->ChangeCount() > 0)
            cds->ApplyUpdates(0);
        return true;
    case mrNo:
        if (cds)
            cds->CancelUpdates();
        else
            ds->Cancel();
        return true;
    default:
        return false;
    }
}

void TfrmFormaMaestro::SpeedButton4Click(TObject* Sender)
{
    TDataSet* ds = dtsFrm->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    ds->CheckBrowseMode();
    // A copy of the record: every data field but the company, the audit columns and the attachments.
    std::vector<std::pair<TField*, Variant>> valores;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        const String nombre = f->FieldName();
        if (f->FieldKind() != fkData || nombre == QStringLiteral("COD_EMPR") || nombre == QStringLiteral("ADJ_GUID")
            || nombre.startsWith(QStringLiteral("ACT_")))
            continue;
        valores.emplace_back(f, f->AsVariant());
    }
    ds->Append();
    for (auto& [f, v] : valores)
        if (!v.IsNull())
            f->SetAsVariant(v);
}

void TfrmFormaMaestro::FormClose(TObject*, TCloseAction& Action)
{
    Action = caHide;
}

void TfrmFormaMaestro::FormCloseQuery(TObject*, bool& CanClose)
{
    // A refused save is reported here and keeps the window, whoever asked it to close.
    try {
        CanClose = ResolverCambios();
    } catch (...) {
        CanClose = false;
        Application->HandleException(this);
    }
}

void TfrmFormaMaestro::FormDestroy(TObject*)
{
}

void TfrmFormaMaestro::CambiarTamano(int32_t ancho, int32_t alto)
{
    SetBounds(Left(), Top(), ancho, alto);
}

void TfrmFormaMaestro::CambiarAltura(int32_t alto)
{
    SetBounds(Left(), Top(), Width(), alto);
}

void TfrmFormaMaestro::Loaded()
{
    TForm::Loaded();
    FDiseno.Rejilla = PnlGrdFrm->Height();
    FDiseno.Caja = ScBFrm->Height();
    FDiseno.HuecoCaja = ScBFrm->Top() - (PnlGrdFrm->Top() + PnlGrdFrm->Height());
    FDiseno.HuecoAuditor = pnlAuditor->Top() - (ScBFrm->Top() + ScBFrm->Height());
}

void TfrmFormaMaestro::ReparteAltura()
{
    // The audit line has followed the bottom already; the grid and the scroll box share what lies
    // above it.
    const int alto = pnlAuditor->Top() - FDiseno.HuecoAuditor - PnlGrdFrm->Top();
    const int caja = std::clamp(alto - FDiseno.Rejilla - FDiseno.HuecoCaja, 0, FDiseno.Caja);
    const int rejilla = std::max(0, alto - caja - FDiseno.HuecoCaja);
    PnlGrdFrm->SetHeight(rejilla);
    ScBFrm->SetBounds(ScBFrm->Left(), PnlGrdFrm->Top() + rejilla + FDiseno.HuecoCaja, ScBFrm->Width(), caja);
}

void TfrmFormaMaestro::ZvAsignarRptPreview(const std::vector<TComponent*>& componentes)
{
    FComponentesReporte.Assign(componentes);
}
