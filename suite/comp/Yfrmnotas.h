#pragma once
// The notes window: the note of one company and program, read from and saved to the server.
#include "vcl/Forms.h"

class TMemo;
class TButton;
class TClientDataSet;
class TCustomRemoteServer;

class TFrmYNotas : public TForm {
public:
    explicit TFrmYNotas(TComponent* AOwner);

    TMemo* MemNotas = nullptr;
    TButton* BtnGuardar = nullptr;
    TButton* BtnCerrar = nullptr;
    TClientDataSet* CdsNotas = nullptr;

    // Reads the note (none yet: an empty memo).
    void Cargar(TCustomRemoteServer* server, int empresa, const String& programa, const String& usuario);
    // Writes the memo's text as the note and applies it; an error passes out and the window stays.
    void Guardar();

    // The memo holds text not saved, or the server refused the last save.
    bool Pendiente() const;

    void BtnGuardarClick(TObject* Sender);
    // Leaving with something pending asks whether to save it first.
    void FormCloseQuery(TObject* Sender, bool& CanClose);

private:
    String FGuardado;  // the note's text as the memo shows it, when it was read or last saved
    int FEmpresa = 0;
    String FPrograma;
    String FUsuario;
};
