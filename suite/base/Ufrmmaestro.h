#pragma once
// The suite's standard maintenance window: company selector, register grid, navigator, query by
// example, notes, report commands, audit line and the connection to the module's application server.
#include "vcl/Forms.h"

#include <vector>

class TMainMenu;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TLabel;
class TImage;
class TScrollBox;
class TDataSource;
class TDataSet;
class TDBEdit;
class SDCOMConnection;
class SClientDataSet;
class TYNavegador;
class TYNDBQbe;
class TYNotas;
class TYnCmbCodigo;
class TYelvanDBgrid;

class TfrmFormaMaestro : public TForm {
public:
    explicit TfrmFormaMaestro(TComponent* AOwner);
    ~TfrmFormaMaestro() override;

    TMainMenu* MMnFrm = nullptr;
    TMenuItem* Archivo1 = nullptr;
    TMenuItem* Imprimir1 = nullptr;
    TMenuItem* Imprimir3 = nullptr;
    TMenuItem* PrepararPgina1 = nullptr;
    TMenuItem* Salir1 = nullptr;
    TPanel* GridPanel1 = nullptr;
    TPanel* PnlMenu = nullptr;
    TYNavegador* YNvgdrFrm = nullptr;
    TYNDBQbe* DBQbe1 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* spbReporte = nullptr;
    TSpeedButton* spbPreview = nullptr;
    TYNotas* NotasYelvan = nullptr;
    TLabel* LblEmpresa = nullptr;
    TYnCmbCodigo* cmbEmpresa = nullptr;
    TPanel* PnlYelvan = nullptr;
    TImage* ImgYelvan = nullptr;
    TLabel* LblYelvan = nullptr;
    TPanel* PnlFrmPrncpal = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* PnlGrdFrm = nullptr;
    TYelvanDBgrid* DBGFrm = nullptr;
    TScrollBox* ScBFrm = nullptr;
    TPanel* pnlAuditor = nullptr;
    TLabel* LblAuditor = nullptr;
    TDBEdit* DBEUsuario = nullptr;
    TPanel* PnlStatus = nullptr;
    TDataSource* dtsFrm = nullptr;
    SDCOMConnection* DCOMCnction = nullptr;
    SClientDataSet* CdsGnEmpre = nullptr;

    // The report triggers that print directly; every other trigger previews.
    TComponent* ImpresionDirecta1 = nullptr;
    TComponent* ImpresionDirecta2 = nullptr;
    // Clicked after a keyword search: the navigator's first-record button, back to the top.
    TControl* ControlPostBusqueda() const;

    // Handlers a derived form may replace; each replacement runs the base one itself.
    virtual void FormCreate(TObject* Sender);
    virtual void cmbEmpresaChange(TObject* Sender);
    virtual void SpeedButton4Click(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormCloseQuery(TObject* Sender, bool& CanClose);
    virtual void FormDestroy(TObject* Sender);
    // The user picked an entry of the company selector: the company changes only when it is another one and
    // nothing pending stands in the way.
    void cmbEmpresaClick(TObject* Sender);

    // Before the register is left (company change, close): asks whether to save what is being edited or
    // what the server refused. True to go on (saved, dropped, or nothing pending); false when the user
    // cancels. A save the server refuses raises with its message and keeps the changes.
    bool ResolverCambios();

    // The first value is the width, the second the height.
    void CambiarTamano(int32_t ancho, int32_t alto);
    void CambiarAltura(int32_t alto);
    // The components whose reports the suite's preview serves.
    void ZvAsignarRptPreview(const std::vector<TComponent*>& componentes);
    const std::vector<TComponent*>& ComponentesReporte() const { return FComponentesReporte.Items(); }

protected:
    void Loaded() override;

private:
    void BuildLayout();
    void ReparteAltura();
    void Conectar();
    void CargarEmpresas();
    void AbrirRegistro();
    void VigilarRegistro();
    void CambiarEmpresa(TObject* Sender);

    TComponentReferenceList<TComponent> FComponentesReporte {this};
    TDataSet* FRegistroVigilado = nullptr;
    String FEmpresaActual;  // the company whose register is open
    bool FEmpresaLista = false;  // and its change went through whole
    // The layout's heights, which ReparteAltura keeps at the design size.
    struct TAlturasDiseno {
        int Rejilla = 0;  // the grid's panel
        int Caja = 0;  // the scroll box
        int HuecoCaja = 0;  // between the grid's panel and the scroll box
        int HuecoAuditor = 0;  // between the scroll box and the audit line
    } FDiseno;
};
