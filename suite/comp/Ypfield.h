#pragma once
// The lookup button: it describes one lookup (query, columns to take, fields to fill, captions)
// for the capture dialog, which reads it; its owner's handlers fill the query and run the capture.
#include "db/DataSet.h"
#include "db/RemoteServer.h"
#include "vcl/Buttons.h"

#include <memory>

class TYPField : public TSpeedButton {
public:
    explicit TYPField(TComponent* AOwner);
    ~TYPField() override;

    // Query columns to take, and the target fields, line by line parallel.
    TStringList* Variables() const { return FVariables.get(); }
    TStringList* Destino() const { return FDestino.get(); }
    // Column titles of the dialog.
    TStringList* Titulos() const { return FTitulos.get(); }
    // The values taken from the row the user accepted.
    TStringList* Valores() const { return FValores.get(); }
    // The lookup query.
    TStringList* SQL() const { return FSQL.get(); }

    const String& Titulo() const { return FTitulo; }
    void SetTitulo(const String& titulo) { FTitulo = titulo; }
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    // Kept for the suite's layouts; the connection decides where the query runs.
    const String& DataBaseName() const { return FDataBaseName; }
    void SetDataBaseName(const String& name) { FDataBaseName = name; }
    // Where the lookup query runs; without one set, the target dataset's own server.
    TCustomRemoteServer* Conexion() const;
    void SetConexion(TCustomRemoteServer* conexion);
    const String& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const String& field) { FLookUpField = field; }
    const String& LookUpValue() const { return FLookUpValue; }
    void SetLookUpValue(const String& value) { FLookUpValue = value; }

    // Raised by the owner's handlers, never by the button itself.
    TNotifyEvent AssignSQL;

private:
    std::unique_ptr<TStringList> FVariables;
    std::unique_ptr<TStringList> FDestino;
    std::unique_ptr<TStringList> FTitulos;
    std::unique_ptr<TStringList> FValores;
    std::unique_ptr<TStringList> FSQL;
    String FTitulo;
    TComponentReference<TDataSet> FDataSet {this};
    String FDataBaseName;
    TComponentReference<TCustomRemoteServer> FConexion {this};
    String FLookUpField;
    String FLookUpValue;
};
