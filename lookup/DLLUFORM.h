/*
 * Exposes the form class, the state its event handlers share and the two functions that start a
 * lookup. A caller uses CapturarLookUp for a button or EjecutarCaptura with separate parts; both
 * work on the single Captura form and return after the dialog has closed. The accessors let other
 * code look at the current lookup without changing it.
 */
#pragma once
// The generic lookup dialog: runs a lookup button's query on the application server, lets the user
// find and pick a row, and copies chosen columns of that row into fields of the record being edited.
#include "vcl/Forms.h"

// Pointers are enough here, so code that uses the controls must include their own headers.
class TPanel;
class TBitBtn;
class TSpeedButton;
class TLabel;
class TEdit;
class TImage;
class TDataSource;
class TDataSet;
class TField;
class TCustomRemoteServer;
class SClientDataSet;
class TYNDBQbe;
class TYnCmbCodigo;
class TYNavegador;
class TYelvanDBgrid;
class TYPField;

// The control pointers are null until BuildLayout, called from the constructor, creates the
// controls.
class TCaptura : public TForm {
public:
    explicit TCaptura(TComponent* AOwner);
    ~TCaptura() override;

    TPanel* Panel2 = nullptr;
    TBitBtn* BitBtnAceptar = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TYNDBQbe* YNDBQbe1 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TPanel* sistemas = nullptr;
    TLabel* LblVersion = nullptr;
    TDataSource* Datos1 = nullptr;
    TYnCmbCodigo* CmbCampos = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* edtBusqueda = nullptr;
    TLabel* Label4 = nullptr;
    TEdit* edtValor = nullptr;
    TLabel* Label5 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TLabel* LblNmVersion = nullptr;
    TImage* ImgYelvan = nullptr;
    SClientDataSet* CdsTmp = nullptr;
    TYNavegador* YNavegador1 = nullptr;
    TYelvanDBgrid* DBGrid1 = nullptr;

    void FormShow(TObject* Sender);
    void CdsTmpAfterOpen(TDataSet* DataSet);
    void CmbCamposClick(TObject* Sender);
    void edtBusquedaChange(TObject* Sender);
    void edtBusquedaKeyPress(TObject* Sender, char16_t& Key);
    void SpeedButton1Click(TObject* Sender);
    void BitBtnAceptarClick(TObject* Sender);
    void Datos1DataChange(TObject* Sender, TField* Field);
    void DBGrid1DblClick(TObject* Sender);

    // What the current capture describes, for reading only.
    bool BoAbrir() const { return FBoAbrir; }
    const TStringList* Valores() const { return FValores; }
    const TStringList* Variables() const { return FVariables; }
    const TStringList* Destino() const { return FDestino; }
    TDataSet* DataSetDestino() const { return FDataSet; }

private:
    // The two functions are friends because they load the private fields before the form is shown.
    friend bool CapturarLookUp(TYPField* boton);
    friend bool EjecutarCaptura(TCustomRemoteServer* Conexion, TDataSet* DataSet, TStringList* SQL,
        TStringList* Variables, TStringList* Destino, TStringList* Valores, TStringList* Titulos, const String& Titulo);
    void BuildLayout();

    bool FBoAbrir = false;
    // Filled on accepting and copied to the caller's list after the dialog ends.
    TStringList* FValores = nullptr;
    TStringList* FVariables = nullptr;
    TStringList* FDestino = nullptr;
    // Not owned. Null means the lookup returns values without writing fields.
    TDataSet* FDataSet = nullptr;
};

extern TCaptura* Captura;
extern bool gBoDblClick;
extern TStringList* gSlTitulos;
extern TYPField* gPFieldActual;
extern String gStUltimaBusqueda;

// The button must not be null, as its properties are read directly. True means the row was
// accepted.
bool CapturarLookUp(TYPField* boton);
bool EjecutarCaptura(TCustomRemoteServer* Conexion, TDataSet* DataSet, TStringList* SQL, TStringList* Variables,
    TStringList* Destino, TStringList* Valores, TStringList* Titulos, const String& Titulo);
