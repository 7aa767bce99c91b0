#pragma once
// The attachments button: shows the suite's attachments form for the current record of Dataset,
// whose ADJ_GUID ties the record to its files (a record without one gets one first).
#include "db/DataSet.h"
#include "db/RemoteServer.h"
#include "vcl/Buttons.h"

class TAdjButton : public TSpeedButton {
public:
    explicit TAdjButton(TComponent* AOwner);
    ~TAdjButton() override;

    const String& Table() const { return FTable; }
    void SetTable(const String& table) { FTable = table; }
    const String& Programa() const { return FPrograma; }
    void SetPrograma(const String& programa) { FPrograma = programa; }
    // The owner keeps ADJ_GUID itself: the button never writes into the record.
    bool FieldsManual() const { return FFieldsManual; }
    void SetFieldsManual(bool value) { FFieldsManual = value; }
    int Empresa() const { return FEmpresa; }
    void SetEmpresa(int empresa) { FEmpresa = empresa; }
    // The suite's rights on the record's table, kept with the layout; ModAdjuntos decides here.
    int Insert() const { return FInsert; }
    void SetInsert(int value) { FInsert = value; }
    int Update() const { return FUpdate; }
    void SetUpdate(int value) { FUpdate = value; }
    int Delete() const { return FDelete; }
    void SetDelete(int value) { FDelete = value; }
    // Files may be attached and deleted; otherwise they are only listed, opened and saved.
    bool ModAdjuntos() const { return FModAdjuntos; }
    void SetModAdjuntos(bool value) { FModAdjuntos = value; }
    // 0: the files are kept in the database, the only storage offered.
    int TipoAlmacenamiento() const { return FTipoAlmacenamiento; }
    void SetTipoAlmacenamiento(int value) { FTipoAlmacenamiento = value; }
    // 0: no limit.
    int MaximoArchivos() const { return FMaximoArchivos; }
    void SetMaximoArchivos(int value) { FMaximoArchivos = value; }
    // The file dialog's filter, "Todos los archivos|*.*".
    const String& Filter() const { return FFilter; }
    void SetFilter(const String& filter) { FFilter = filter; }
    // Where the files are kept; without one, the server of Dataset.
    TCustomRemoteServer* RemoteServer() const { return FRemoteServer; }
    void SetRemoteServer(TCustomRemoteServer* server);
    TDataSet* Dataset() const { return FDataset; }
    void SetDataset(TDataSet* dataset);
    // Stamped on attached files; without one, the login user of the connection.
    String Usuario() const;
    void SetUsuario(const String& usuario) { FUsuario = usuario; }

    // The record's ADJ_GUID, giving it a new one (posted and applied) when it has none; empty,
    // after a message, when that fails or the record cannot have files now.
    String GuidDelRegistro();
    // After OnClick, shows the attachments form for the current record.
    void Click() override;

private:
    TCustomRemoteServer* Servidor() const;

    String FTable;
    String FPrograma;
    bool FFieldsManual = false;
    int FEmpresa = 0;
    int FInsert = 0;
    int FUpdate = 0;
    int FDelete = 0;
    bool FModAdjuntos = true;
    int FTipoAlmacenamiento = 0;
    int FMaximoArchivos = 0;
    String FFilter = QStringLiteral("Todos los archivos|*.*");
    TComponentReference<TCustomRemoteServer> FRemoteServer {this};
    TComponentReference<TDataSet> FDataset {this};
    String FUsuario;
};
