#pragma once
// The notes button: a note per company and program, kept on the application server and shown in
// a modal window titled TituloForma.
#include "db/RemoteServer.h"
#include "vcl/Buttons.h"

class TYNotas : public TSpeedButton {
public:
    explicit TYNotas(TComponent* AOwner);
    ~TYNotas() override;

    const String& TituloForma() const { return FTituloForma; }
    void SetTituloForma(const String& titulo) { FTituloForma = titulo; }
    TCustomRemoteServer* RemoteServer() const { return FRemoteServer; }
    void SetRemoteServer(TCustomRemoteServer* server);
    const String& Programa() const { return FPrograma; }
    void SetPrograma(const String& programa) { FPrograma = programa; }
    int Empresa() const { return FEmpresa; }
    void SetEmpresa(int empresa) { FEmpresa = empresa; }
    // Stamped on a saved note; without one, the login user of the connection.
    String Usuario() const;
    void SetUsuario(const String& usuario) { FUsuario = usuario; }

    // After OnClick, shows the notes window.
    void Click() override;

private:
    String FTituloForma;
    TComponentReference<TCustomRemoteServer> FRemoteServer {this};
    String FPrograma;
    int FEmpresa = 0;
    String FUsuario;
};
