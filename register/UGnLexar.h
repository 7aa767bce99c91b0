/*
 * Declares the window as raw pointers to its controls plus the handlers that BuildLayout connects
 * to them. The constructor runs BuildLayout once, and from then on the handlers may use the
 * pointers. FormCreate comes later and attaches the data, so code that needs an open register
 * belongs there or in a later event. The lookups write into the record being edited, while the
 * search page works through the base form's query component.
 */
#pragma once
// The module's main window: the suite's maintenance form with the norm record page, the keyword
// search page, the four code lookups, the help keys of their labels and the report commands.
#include "suite/base/Ufrmmaestro.h"

class TYInfoAyuda;
class TPageControl;
class TTabSheet;
class TLabel;
class TYPField;
class TDBEdit;
class TDBMemo;
class TYnFecha;
class TGroupBox;
class TEdit;
class TCheckBox;
class TBitBtn;
class TPanel;
class TAdjButton;

class TFrmGnLexar : public TfrmFormaMaestro {
public:
    explicit TFrmGnLexar(TComponent* AOwner);

    // The controls are created with the form as their owner, which frees them; do not delete them
    // through these pointers.
    TYInfoAyuda* YInfoAyuda1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* tsD = nullptr;
    TTabSheet* tsB = nullptr;
    TLabel* Label1 = nullptr;  // "Secuencial"
    TLabel* Label2 = nullptr;  // "Descripción"
    TLabel* Label3 = nullptr;  // "Número"
    TLabel* Label4 = nullptr;  // "Fecha"
    TLabel* Label5 = nullptr;  // "Norma que lo modifica"
    TLabel* Label6 = nullptr;  // "Observaciones y afectaciones"
    TLabel* lblCodProtSM = nullptr;
    // Fills COD_TMAR with a row of type "T".
    TYPField* YPFNmTmarc = nullptr;
    TLabel* Label7 = nullptr;  // "Entidad"
    TDBEdit* DBEdtCodFluj = nullptr;
    TDBEdit* DBEdtNomFluj = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TDBEdit* DBEdtCOD_TMAR = nullptr;
    TDBEdit* DBEdit6 = nullptr;
    TDBEdit* DBEdtDesCodMarc = nullptr;
    TYnFecha* YnFecha1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label8 = nullptr;  // "Palabra Clave"
    TEdit* edtPalabra = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TCheckBox* ChkTipolo = nullptr;
    TCheckBox* ChkModulo = nullptr;
    TBitBtn* BitBtnBuscar = nullptr;
    TLabel* LblCLA_TMAR = nullptr;
    // Reads the same table as YPFNmTmarc, but rows of type "C", and puts the chosen COD_TMAR into
    // CLA_TMAR.
    TYPField* YPFClaTmar = nullptr;
    TDBEdit* DBEdtCLA_TMAR = nullptr;
    TDBEdit* DBEdtDesClaMarc = nullptr;
    TGroupBox* GrpVige = nullptr;
    TLabel* LblVIG_INIC = nullptr;
    TYnFecha* YnFecha2 = nullptr;
    TDBEdit* DBEdtVIG_INIC = nullptr;
    TLabel* LblVIG_FINA = nullptr;
    TYnFecha* YnFecha3 = nullptr;
    TDBEdit* DBEdtVIG_FINA = nullptr;
    TLabel* LblCOD_MODU = nullptr;
    TYPField* YPFCOD_MODU = nullptr;
    TDBEdit* DBEdtCOD_MODU = nullptr;
    TDBEdit* DBEdtDtfNomModu = nullptr;
    TLabel* LblCOD_PROG = nullptr;
    TYPField* YPFCOD_PROG = nullptr;
    TDBEdit* DBEdtCOD_PROG = nullptr;
    TDBEdit* DBEdtDtfNomProg = nullptr;
    TPanel* PnlAjuntos = nullptr;
    TLabel* Label9 = nullptr;  // "Visualizar y/o Adjuntar Archivos"
    TAdjButton* AdjButton = nullptr;
    // Enabled after a search, and off again once clicked.
    TBitBtn* BitBtnLimpiar = nullptr;

    String CodiUsua();

    void FormCreate(TObject* Sender) override;
    void cmbEmpresaChange(TObject* Sender) override;
    void SpeedButton4Click(TObject* Sender) override;
    void PageControl1Change(TObject* Sender);
    void dtsFrmStateChange(TObject* Sender);
    // Also handles the clicks of ChkTipolo and ChkModulo, since both affect whether a search is
    // possible.
    void edtPalabraChange(TObject* Sender);
    void edtPalabraKeyPress(TObject* Sender, char16_t& Key);
    void BitBtnBuscarClick(TObject* Sender);
    void BitBtnLimpiarClick(TObject* Sender);
    void YPFNmTmarcClick(TObject* Sender);
    void YPFClaTmarClick(TObject* Sender);
    void YPFCOD_MODUClick(TObject* Sender);
    void YPFCOD_PROGClick(TObject* Sender);
    // Called by the button's AssignSQL event and, directly, by the click handler.
    void YPFNmTmarcAssignSQL(TObject* Sender);
    void YPFClaTmarAssignSQL(TObject* Sender);
    void BtnReporteClick(TObject* Sender);
    void PrepararPgina1Click(TObject* Sender);

private:
    void BuildLayout();
    // Keeps the search button in step with the keyword and the boxes.
    void HabilitarBusqueda();
};

extern TFrmGnLexar* FrmGnLexar;
