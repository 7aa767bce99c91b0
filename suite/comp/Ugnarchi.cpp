/*
 * Lists the files tied to one ADJ_GUID and lets the user attach, open, save or delete them. Cargar
 * must run first: it stores the options and GUID, opens CdsAdjuntos for that GUID and fills the
 * grid. From then on grid row i stands for dataset record i + 1, and actions on an existing file
 * go through SeleccionarActual to move the dataset to the chosen row. Changes are posted and
 * applied at once, undone if the server refuses, and followed by Listar, which rebuilds the grid
 * and the buttons' state.
 */
#include "suite/comp/Ugnarchi.h"

#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

// Null until a form is assigned; the attachments button makes a temporary form of its own while it
// is.
TFrmGnArchi* FrmGnArchi = nullptr;

namespace {

// Shared by all instances of the form, as is the list of opened files below.
TAbrirDocumento gAbrirDocumento;

TStringList& Abiertos()
{
    static TStringList abiertos;
    return abiertos;
}

// Cuts text to the field's size so that a long value is shortened before it is stored: with size
// 50, a 60-character name keeps its first 50. A size of 0 means no cut.
String Ajustado(const TField* field, const String& text)
{
    return field->Size() > 0 ? text.left(field->Size()) : text;
}

TButton* Boton(TFrmGnArchi* form, const char* name, const char* caption, const char* icon, int left, int top)
{
    auto* b = new TBitBtn(form);
    LoadStockGlyph(b, QString::fromLatin1(icon));
    b->SetName(QString::fromLatin1(name));
    b->SetParent(form);
    b->SetBounds(left, top, 106, 27);
    b->SetCaption(QString::fromUtf8(caption));
    return b;
}

}  // namespace

TFrmGnArchi::TFrmGnArchi(TComponent* AOwner)
    : TForm(AOwner)
{
    SetName(QStringLiteral("FrmGnArchi"));
    SetCaption(QStringLiteral("Archivos Adjuntos"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(800);
    SetClientHeight(320);

    // The controls, dialogs and dataset are created with the form as owner, which frees them; the
    // pointers kept in the form must not be deleted.
    LblArchivos = new TLabel(this);
    LblArchivos->SetName(QStringLiteral("LblArchivos"));
    LblArchivos->SetParent(this);
    LblArchivos->SetBounds(8, 8, 300, 13);
    LblArchivos->SetCaption(QStringLiteral("Archivos del registro"));

    GrdArchivos = new TStringGrid(this);
    GrdArchivos->SetName(QStringLiteral("GrdArchivos"));
    GrdArchivos->SetParent(this);
    GrdArchivos->SetBounds(8, 26, 670, 286);
    GrdArchivos->SetOptions(GrdArchivos->Options() + TGridOptions(goRowSelect));
    GrdArchivos->SetColCount(4);
    GrdArchivos->SetColumnTitle(0, QStringLiteral("N°"));
    GrdArchivos->SetColumnTitle(1, QStringLiteral("Archivo"));
    GrdArchivos->SetColumnTitle(2, QStringLiteral("Usuario"));
    GrdArchivos->SetColumnTitle(3, QStringLiteral("Fecha"));
    // Wide enough for a whole file name and a date with its time.
    const int anchos[] = {36, 420, 70, 136};
    for (int col = 0; col < 4; ++col)
        GrdArchivos->SetColWidths(col, anchos[col]);
    GrdArchivos->SetTabOrder(0);
    GrdArchivos->OnDblClick = [this](TObject* s) { BtnAbrirClick(s); };

    BtnAdjuntar = Boton(this, "BtnAdjuntar", "&Adjuntar...", "mail-attachment", 686, 26);
    BtnAbrir = Boton(this, "BtnAbrir", "A&brir", "document-open", 686, 60);
    BtnGuardar = Boton(this, "BtnGuardar", "&Guardar como...", "document-save-as", 686, 94);
    BtnEliminar = Boton(this, "BtnEliminar", "&Eliminar", "edit-delete", 686, 128);
    BtnCerrar = Boton(this, "BtnCerrar", "&Cerrar", "window-close", 686, 285);
    // Escape and a click both end the modal form with mrClose, so this button needs no handler.
    BtnCerrar->SetCancel(true);
    BtnCerrar->SetModalResult(mrClose);
    BtnAdjuntar->OnClick = [this](TObject* s) { BtnAdjuntarClick(s); };
    BtnAbrir->OnClick = [this](TObject* s) { BtnAbrirClick(s); };
    BtnGuardar->OnClick = [this](TObject* s) { BtnGuardarClick(s); };
    BtnEliminar->OnClick = [this](TObject* s) { BtnEliminarClick(s); };

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetTitle(QStringLiteral("Adjuntar archivo"));
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetTitle(QStringLiteral("Guardar archivo adjunto"));

    CdsAdjuntos = new TClientDataSet(this);
    CdsAdjuntos->SetName(QStringLiteral("CdsAdjuntos"));
    CdsAdjuntos->SetProviderName(QStringLiteral("DtsPGnAdjun"));
    // Created once here because Cargar looks the parameter up by name each time it sets the GUID.
    CdsAdjuntos->Params().CreateParam(TFieldType::ftString, QStringLiteral("P_ADJ_GUID"));
    // The dataset is still closed, so the four action buttons start disabled until Cargar opens
    // it.
    Habilitar();
}

// Defined here, where QTemporaryDir is a complete type, because the header only declares it and
// the unique_ptr must be able to delete it.
TFrmGnArchi::~TFrmGnArchi() = default;

void TFrmGnArchi::SetAbrirDocumento(TAbrirDocumento hook)
{
    gAbrirDocumento = std::move(hook);
}

const TStringList& TFrmGnArchi::DocumentosAbiertos()
{
    return Abiertos();
}

// With no separator both searches give -1, so the cut starts at 0 and keeps the whole name. For
// example, "docs/inf:1.pdf" becomes "inf:1.pdf" and then "inf_1.pdf".
String TFrmGnArchi::NombreSeguro(const String& nombre)
{
    // Only the last part of whatever path the name holds, in either separator.
    String base = nombre.mid(std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\')) + 1);
    String limpio;
    for (QChar c : base)
        limpio += (c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u' ' || c == u'(' || c == u')')
            ? c
            : QChar(u'_');
    // Stripping leading dots keeps "." and ".." from surviving as folder references: ".." ends up
    // empty and is returned as "adjunto".
    while (limpio.startsWith(u'.') || limpio.startsWith(u' '))
        limpio.remove(0, 1);
    limpio = limpio.trimmed().left(120);
    return limpio.isEmpty() ? QStringLiteral("adjunto") : limpio;
}

void TFrmGnArchi::Cargar(TCustomRemoteServer* server, const String& guid, const TOpcionesAdjuntos& opciones)
{
    FOpciones = opciones;
    FGuid = guid;
    // Closed before the server and parameter change, so that Open asks the new server for the new
    // GUID's files.
    CdsAdjuntos->Close();
    CdsAdjuntos->SetRemoteServer(server);
    CdsAdjuntos->Params().ParamByName(QStringLiteral("P_ADJ_GUID"))->SetAsString(guid);
    CdsAdjuntos->Open();
    if (TField* contenido = CdsAdjuntos->FindField(QStringLiteral("CON_ARCH")))
        contenido->SetVisible(false);
    OpenDialog1->SetFilter(opciones.Filter);
    SaveDialog1->SetFilter(opciones.Filter);
    Listar(0);
}

TModalResult TFrmGnArchi::Mostrar(TCustomRemoteServer* server, const String& guid, const TOpcionesAdjuntos& opciones)
{
    Cargar(server, guid, opciones);
    return ShowModal();
}

// Rebuilds the whole grid from the dataset and selects fila, limited to the rows that exist. The
// walk moves the dataset's cursor, so callers must take any record position they need beforehand.
void TFrmGnArchi::Listar(int fila)
{
    const int n = CdsAdjuntos->Active() ? CdsAdjuntos->RecordCount() : 0;
    GrdArchivos->SetRowCount(n);
    int i = 0;
    if (n > 0)
        for (CdsAdjuntos->First(); !CdsAdjuntos->Eof(); CdsAdjuntos->Next(), ++i) {
            GrdArchivos->SetCells(0, i, CdsAdjuntos->FieldByName(QStringLiteral("NUM_ADJU"))->AsString());
            GrdArchivos->SetCells(1, i, CdsAdjuntos->FieldByName(QStringLiteral("NOM_ARCH"))->AsString());
            GrdArchivos->SetCells(2, i, CdsAdjuntos->FieldByName(QStringLiteral("ACT_USUA"))->AsString());
            GrdArchivos->SetCells(3, i, CdsAdjuntos->FieldByName(QStringLiteral("ACT_HORA"))->AsString());
        }
    // An empty grid gets -1 because clamp needs an upper bound no lower than 0. After deleting the
    // last of three files, fila is 2 and n is 2, so row 1 is selected.
    GrdArchivos->SetRow(n == 0 ? -1 : std::clamp(fila, 0, n - 1));
    LblArchivos->SetCaption(
        IntToStr(n) + (n == 1 ? QStringLiteral(" archivo adjunto") : QStringLiteral(" archivos adjuntos")));
    Habilitar();
}

// Adjuntar needs just an open dataset and the right to modify, so it works on a record without
// files; the other three need at least one file.
void TFrmGnArchi::Habilitar()
{
    const bool hay = CdsAdjuntos->Active() && !CdsAdjuntos->IsEmpty();
    BtnAdjuntar->SetEnabled(FOpciones.Modificar && CdsAdjuntos->Active());
    BtnAbrir->SetEnabled(hay);
    BtnGuardar->SetEnabled(hay);
    BtnEliminar->SetEnabled(hay && FOpciones.Modificar);
}

bool TFrmGnArchi::SeleccionarActual()
{
    if (!CdsAdjuntos->Active() || CdsAdjuntos->IsEmpty())
        return false;
    const int fila = GrdArchivos->Row();
    if (fila < 0 || fila >= CdsAdjuntos->RecordCount())
        return false;
    // Grid rows count from 0 and records from 1, so row 2 is record 3.
    CdsAdjuntos->SetRecNo(fila + 1);
    return true;
}

// Reads whichever record the dataset is on, as NombreActual does, so SeleccionarActual must have
// succeeded first.
QByteArray TFrmGnArchi::Contenido() const
{
    return CdsAdjuntos->FieldByName(QStringLiteral("CON_ARCH"))->AsVariant().AsBytes();
}

String TFrmGnArchi::NombreActual() const
{
    return CdsAdjuntos->FieldByName(QStringLiteral("NOM_ARCH"))->AsString();
}

void TFrmGnArchi::Adjuntar(const String& path)
{
    if (!FOpciones.Modificar)
        throw Exception(QStringLiteral("No tiene permiso para adjuntar archivos."));
    // With a maximum of 3, a third file is accepted and a fourth refused.
    if (FOpciones.MaximoArchivos > 0 && CdsAdjuntos->RecordCount() >= FOpciones.MaximoArchivos)
        throw Exception(QStringLiteral("El registro ya tiene el máximo de ") + IntToStr(FOpciones.MaximoArchivos)
            + QStringLiteral(" archivos adjuntos."));
    QFile archivo(path);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Exception(
            QStringLiteral("No se pudo leer el archivo ") + path + QStringLiteral(": ") + archivo.errorString());
    // The whole file is read into memory before Append, so an unreadable file leaves the dataset
    // untouched.
    const QByteArray bytes = archivo.readAll();
    archivo.close();

    CdsAdjuntos->Append();
    try {
        CdsAdjuntos->FieldByName(QStringLiteral("ADJ_GUID"))->SetAsString(FGuid);
        // The server gives the next number of the record.
        CdsAdjuntos->FieldByName(QStringLiteral("NUM_ADJU"))->SetAsInteger(0);
        TField* nombre = CdsAdjuntos->FieldByName(QStringLiteral("NOM_ARCH"));
        nombre->SetAsString(Ajustado(nombre, QFileInfo(path).fileName()));
        CdsAdjuntos->FieldByName(QStringLiteral("CON_ARCH"))->SetAsVariant(Variant(bytes));
        TField* usuario = CdsAdjuntos->FieldByName(QStringLiteral("ACT_USUA"));
        usuario->SetAsString(Ajustado(usuario, FOpciones.Usuario));
        CdsAdjuntos->FieldByName(QStringLiteral("ACT_HORA"))->SetAsDateTime(Now());
        CdsAdjuntos->Post();
        CdsAdjuntos->ApplyUpdates(0);
    } catch (...) {
        // A failure in a field or in Post leaves the row in insert state, to be cancelled here;
        // one already posted but refused by the server is removed by CancelUpdates.
        if (CdsAdjuntos->State() == dsInsert)
            CdsAdjuntos->Cancel();
        CdsAdjuntos->CancelUpdates();
        Listar(GrdArchivos->Row());
        throw;
    }
    // The argument is worked out before Listar starts its walk, so the new file's row is the one
    // selected.
    Listar(CdsAdjuntos->RecNo() - 1);
}

void TFrmGnArchi::Eliminar()
{
    if (!FOpciones.Modificar)
        throw Exception(QStringLiteral("No tiene permiso para eliminar archivos."));
    if (!SeleccionarActual())
        return;
    // Kept for both outcomes: after success it selects the file that moved up into the gap, after
    // a refusal the restored file.
    const int fila = GrdArchivos->Row();
    CdsAdjuntos->Delete();
    try {
        CdsAdjuntos->ApplyUpdates(0);
    } catch (...) {
        CdsAdjuntos->CancelUpdates();
        Listar(fila);
        throw;
    }
    Listar(fila);
}

void TFrmGnArchi::GuardarEn(const String& path)
{
    if (!SeleccionarActual())
        return;
    const QByteArray bytes = Contenido();
    QFile archivo(path);
    // Writes are buffered, so a full disk may show up only at the flush; a short write counts as a
    // failure too.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || archivo.write(bytes) != bytes.size()
        || !archivo.flush())
        throw Exception(
            QStringLiteral("No se pudo escribir el archivo ") + path + QStringLiteral(": ") + archivo.errorString());
}

// The temporary folder is made on the first opening and kept by the form, so the file outlasts
// this call; the folder is removed along with the form. Opening the same file again overwrites its
// earlier copy.
String TFrmGnArchi::Abrir()
{
    if (!SeleccionarActual())
        return String();
    // An invalid folder is tried again on the next opening, so one failure does not disable the
    // button for good.
    if (!FTemporal || !FTemporal->isValid())
        FTemporal = std::make_unique<QTemporaryDir>();
    if (!FTemporal->isValid())
        throw Exception(QStringLiteral("No se pudo crear una carpeta temporal para abrir el archivo."));
    // The number keeps two files of the same name apart.
    const String path = FTemporal->filePath(
        CdsAdjuntos->FieldByName(QStringLiteral("NUM_ADJU"))->AsString() + u'_' + NombreSeguro(NombreActual()));
    // Selects the row again before writing; the path was built from that same row.
    GuardarEn(path);
    if (gAbrirDocumento) {
        if (!gAbrirDocumento(path))
            throw Exception(QStringLiteral("No se pudo abrir el archivo ") + NombreActual() + u'.');
    } else {
        Abiertos().Add(path);
    }
    return path;
}

void TFrmGnArchi::BtnAdjuntarClick(TObject*)
{
    // Cleared so that the dialog does not offer the file attached last time.
    OpenDialog1->SetFileName(String());
    if (OpenDialog1->Execute())
        Adjuntar(OpenDialog1->FileName());
}

void TFrmGnArchi::BtnAbrirClick(TObject*)
{
    Abrir();
}

void TFrmGnArchi::BtnGuardarClick(TObject*)
{
    // The record must be selected before its name can be proposed in the dialog.
    if (!SeleccionarActual())
        return;
    SaveDialog1->SetFileName(NombreSeguro(NombreActual()));
    if (SaveDialog1->Execute())
        GuardarEn(SaveDialog1->FileName());
}

void TFrmGnArchi::BtnEliminarClick(TObject*)
{
    // Selecting first makes the question name the file that Eliminar will delete.
    if (!SeleccionarActual())
        return;
    if (MessageDlg(QStringLiteral("¿Desea eliminar el archivo \"") + NombreActual() + QStringLiteral("\"?"),
            mtConfirmation, mbYesNo, 0)
        == mrYes)
        Eliminar();
}
