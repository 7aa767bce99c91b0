#pragma once
// The suite's attachments form, one per process, shared by every module: the files of one record,
// kept in the database and tied to the record by its ADJ_GUID.
#include "vcl/Forms.h"

#include <functional>
#include <memory>

class TButton;
class TLabel;
class TStringGrid;
class TOpenDialog;
class TSaveDialog;
class TClientDataSet;
class TCustomRemoteServer;
class QTemporaryDir;

struct TOpcionesAdjuntos {
    String Filter = QStringLiteral("Todos los archivos|*.*");
    bool Modificar = true;  // files may be attached and deleted
    int MaximoArchivos = 0;  // 0: no limit
    String Usuario;  // stamped on attached files
};

// Opens a file with the desktop's handler; false when it could not.
using TAbrirDocumento = std::function<bool(const String& path)>;

class TFrmGnArchi : public TForm {
public:
    explicit TFrmGnArchi(TComponent* AOwner);
    ~TFrmGnArchi() override;

    TLabel* LblArchivos = nullptr;
    TStringGrid* GrdArchivos = nullptr;
    TButton* BtnAdjuntar = nullptr;
    TButton* BtnAbrir = nullptr;
    TButton* BtnGuardar = nullptr;
    TButton* BtnEliminar = nullptr;
    TButton* BtnCerrar = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TClientDataSet* CdsAdjuntos = nullptr;

    // Reads the files tied to guid.
    void Cargar(TCustomRemoteServer* server, const String& guid, const TOpcionesAdjuntos& opciones);
    // Cargar, then the form modally.
    TModalResult Mostrar(TCustomRemoteServer* server, const String& guid, const TOpcionesAdjuntos& opciones);
    const String& Guid() const { return FGuid; }

    // The file of the grid's current row, as a row of CdsAdjuntos (false when there is none).
    bool SeleccionarActual();
    // Each change is applied to the server at once; an error passes out and nothing stays pending.
    void Adjuntar(const String& path);
    void Eliminar();
    // Writes the current file's bytes to path.
    void GuardarEn(const String& path);
    // Writes the current file to a temporary folder and hands it to the desktop's handler;
    // returns the temporary file.
    String Abrir();

    void BtnAdjuntarClick(TObject* Sender);
    void BtnAbrirClick(TObject* Sender);
    void BtnGuardarClick(TObject* Sender);
    void BtnEliminarClick(TObject* Sender);

    // The back-end's way to open files; without one, opened files are only recorded.
    static void SetAbrirDocumento(TAbrirDocumento hook);
    static const TStringList& DocumentosAbiertos();
    // A file name from the database made safe as a plain file name in a folder of ours.
    static String NombreSeguro(const String& nombre);

private:
    void Listar(int fila);
    void Habilitar();
    QByteArray Contenido() const;
    String NombreActual() const;

    TOpcionesAdjuntos FOpciones;
    String FGuid;
    std::unique_ptr<QTemporaryDir> FTemporal;
};

extern TFrmGnArchi* FrmGnArchi;
