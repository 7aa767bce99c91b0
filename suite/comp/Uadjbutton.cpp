/*
 * Turns a click into the attachments form for the dataset's current record. The click first
 * obtains the record's ADJ_GUID, creating and saving one if the field is blank, then copies the
 * button's settings into an options struct and hands both to the form with the server. An empty
 * GUID means the user has already been told why, so the click ends quietly.
 */
#include "suite/comp/Uadjbutton.h"

#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "suite/comp/Ugnarchi.h"
#include "vcl/Dialogs.h"

#include <QUuid>
#include <memory>

TAdjButton::TAdjButton(TComponent* AOwner)
    : TSpeedButton(AOwner)
{
    SetFlat(true);
    SetHint(QStringLiteral("Archivos adjuntos"));
    SetShowHint(true);
    SetStockFace(this, QStringLiteral("mail-attachment"), QStringLiteral("+"), 16);
}

TAdjButton::~TAdjButton() = default;

void TAdjButton::SetRemoteServer(TCustomRemoteServer* server)
{
    FRemoteServer = server;
}

void TAdjButton::SetDataset(TDataSet* dataset)
{
    FDataset = dataset;
}

// An explicit server wins over the dataset's own; nullptr comes back when neither is set or the
// dataset is not a client dataset.
TCustomRemoteServer* TAdjButton::Servidor() const
{
    if (FRemoteServer)
        return FRemoteServer;
    if (auto* cds = dynamic_cast<TClientDataSet*>(FDataset.Get()))
        return cds->RemoteServer();
    return nullptr;
}

String TAdjButton::Usuario() const
{
    if (!FUsuario.isEmpty())
        return FUsuario;
    if (auto* conexion = dynamic_cast<TDispatchConnection*>(Servidor()))
        return conexion->ConnectParams().User;
    return String();
}

String TAdjButton::GuidDelRegistro()
{
    TDataSet* ds = FDataset;
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        ShowMessage(QStringLiteral("No hay un registro al que adjuntar archivos."));
        return String();
    }
    // Posting the GUID here would also post the user's unfinished edits, so a record being edited
    // or inserted is turned away.
    if (ds->State() != dsBrowse) {
        ShowMessage(QStringLiteral("Guarde o cancele los cambios del registro antes de ver sus archivos adjuntos."));
        return String();
    }
    TField* campo = ds->FindField(QStringLiteral("ADJ_GUID"));
    if (!campo) {
        ShowMessage(QStringLiteral("El registro no tiene el campo ADJ_GUID para sus archivos adjuntos."));
        return String();
    }
    const String actual = Trim(campo->AsString());
    if (!actual.isEmpty())
        return actual;
    if (FFieldsManual) {
        ShowMessage(QStringLiteral("El registro aún no tiene identificador de archivos adjuntos."));
        return String();
    }

    // Written without braces, as 36 characters, and stored in the record before the form opens, so
    // that files never hang from a GUID the record lacks.
    const String guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto* cds = dynamic_cast<TClientDataSet*>(ds);
    // Only a change log that held nothing else can be undone whole when the server refuses.
    const bool sinCambios = cds && cds->ChangeCount() == 0;
    try {
        ds->Edit();
        campo->SetAsString(guid);
        ds->Post();
        if (cds)
            cds->ApplyUpdates(0);
    } catch (const Exception& e) {
        // Still in dsEdit means the failure came before the post was done, so the open edit is
        // dropped first.
        if (ds->State() == dsEdit)
            ds->Cancel();
        // With earlier changes pending the log is left alone, because CancelUpdates would discard
        // those as well.
        if (sinCambios)
            cds->CancelUpdates();
        ShowMessage(e.Message());
        return String();
    }
    return guid;
}

void TAdjButton::Click()
{
    TSpeedButton::Click();
    // Tested before the GUID is asked for, so a refused click leaves the record unchanged.
    if (FTipoAlmacenamiento != 0) {
        ShowMessage(QStringLiteral("El tipo de almacenamiento de adjuntos ") + IntToStr(FTipoAlmacenamiento)
            + QStringLiteral(" no está disponible."));
        return;
    }
    const String guid = GuidDelRegistro();
    if (guid.isEmpty())
        return;
    TOpcionesAdjuntos opciones;
    opciones.Filter = FFilter;
    opciones.Modificar = FModAdjuntos;
    opciones.MaximoArchivos = FMaximoArchivos;
    opciones.Usuario = Usuario();
    // The process's form is the one to show; a host that made none still gets one for this click.
    std::unique_ptr<TFrmGnArchi> propia;
    // Mostrar is modal, so a form made here lives until the user closes it and is then freed by
    // propia.
    TFrmGnArchi* forma = FrmGnArchi;
    if (!forma) {
        propia = std::make_unique<TFrmGnArchi>(nullptr);
        forma = propia.get();
    }
    forma->Mostrar(Servidor(), guid, opciones);
}
