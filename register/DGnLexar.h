/*
 * Declares the object that carries the norm register's data and rules, with its components exposed
 * as public pointers. They start null and are filled once by BuildLayout, called from the
 * constructor, which also ties the public handlers to their events. The private search methods
 * serve both validation and the calculated names.
 */
#pragma once
// The register's data module: the norm dataset with its record rules, the lookup datasets that
// validate and describe its codes, the general parameters of the company, and the norms report.
#include "rtl/DateTime.h"
#include "vcl/Forms.h"

// Pointers and references need no full types, so a source file that uses these members includes
// the matching headers itself.
class SClientDataSet;
class TField;
class TDataSet;
class TStringField;
class TSmallintField;
class TIntegerField;
class TDateTimeField;
class TMemoField;
class TPrinterSetupDialog;
class TfrxReport;
class TfrxDBDataset;
class TfrxPDFExport;
class Variant;

class TDtmGnLexar : public TDataModule {
public:
    explicit TDtmGnLexar(TComponent* AOwner);

    // Needs P_COD_EMPR set before it is opened; opening it raises an exception when no row comes
    // back.
    SClientDataSet* QryGnPayel = nullptr;
    TStringField* QryGnPayelUSA_RFTP = nullptr;
    TStringField* QryGnPayelFTP_RUTA = nullptr;
    TStringField* QryGnPayelFTP_USUA = nullptr;
    TStringField* QryGnPayelFTP_PASS = nullptr;
    TStringField* QryGnPayelARC_PHAT = nullptr;
    TIntegerField* QryGnPayelPES_ARCH = nullptr;
    TIntegerField* QryGnPayelFTP_PUER = nullptr;
    TStringField* QryGnPayelFTP_HOST = nullptr;
    // Serves types and classifications alike, so its row belongs to whichever search ran last.
    SClientDataSet* QryGnTmarc = nullptr;
    TSmallintField* QryGnTmarcCOD_EMPR = nullptr;
    TSmallintField* QryGnTmarcCOD_TMAR = nullptr;
    TStringField* QryGnTmarcDES_TMAR = nullptr;
    SClientDataSet* QryGnModul = nullptr;
    SClientDataSet* QryGnProgr = nullptr;
    TStringField* QryGnModulNOM_MODU = nullptr;
    TStringField* QryGnProgrNOM_PROG = nullptr;
    TStringField* QryGnPayelUSA_BASD = nullptr;
    TfrxReport* frxRGnLexar = nullptr;
    // Has no dataset until the main form's company list is attached by a fixup.
    TfrxDBDataset* DBGnEmpre = nullptr;
    TfrxDBDataset* DBGnLexar = nullptr;
    TfrxPDFExport* frxPDFExport1 = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    // Rows are identified by COD_EMPR and RMT_MARC together.
    SClientDataSet* QryGnLexar = nullptr;
    TStringField* QryGnLexarACT_USUA = nullptr;
    TDateTimeField* QryGnLexarACT_HORA = nullptr;
    TStringField* QryGnLexarACT_ESTA = nullptr;
    TIntegerField* QryGnLexarCAS_CONT = nullptr;
    TSmallintField* QryGnLexarCOD_EMPR = nullptr;
    TIntegerField* QryGnLexarRMT_MARC = nullptr;
    TStringField* QryGnLexarDES_MARC = nullptr;
    TStringField* QryGnLexarNUM_MARC = nullptr;
    TSmallintField* QryGnLexarCOD_TMAR = nullptr;
    TSmallintField* QryGnLexarCLA_TMAR = nullptr;
    TDateTimeField* QryGnLexarFEC_MARC = nullptr;
    TDateTimeField* QryGnLexarVIG_INIC = nullptr;
    TDateTimeField* QryGnLexarVIG_FINA = nullptr;
    TSmallintField* QryGnLexarCOD_MODU = nullptr;
    TStringField* QryGnLexarCOD_PROG = nullptr;
    TStringField* QryGnLexarMOD_MARC = nullptr;
    TMemoField* QryGnLexarOBS_ERVA = nullptr;
    TStringField* QryGnLexarNOM_ENTI = nullptr;
    // A lookup field: COD_EMPR is matched in the company list and NOM_EMPR is shown.
    TStringField* QryGnLexarDtfNmbEmpresa = nullptr;
    // This and the next three are calculated by QryGnLexarCalcFields and are not columns of the
    // table.
    TStringField* QryGnLexarDtfDesTmar = nullptr;
    TStringField* QryGnLexarDtfDesClaTmar = nullptr;
    TStringField* QryGnLexarDtfNomModu = nullptr;
    TStringField* QryGnLexarDtfNomProg = nullptr;
    TStringField* QryGnLexarADJ_GUID = nullptr;

    // The user code stamped into new and edited records and printed by the report.
    String gStCodiUsua;
    String gStNomDocu;

    // Raises an exception when the start is later than the end; it reads nothing from the record.
    void ValidaFecha(TDateTime pFecInic, TDateTime pFecFina);

    void QryGnLexarNewRecord(TDataSet* DataSet);
    void QryGnLexarAfterInsert(TDataSet* DataSet);
    void QryGnLexarAfterEdit(TDataSet* DataSet);
    void QryGnLexarBeforePost(TDataSet* DataSet);
    void QryGnLexarVIG_INICValidate(TField* Sender);
    void QryGnLexarVIG_FINAValidate(TField* Sender);
    void QryGnPayelAfterOpen(TDataSet* DataSet);
    void QryGnLexarCalcFields(TDataSet* DataSet);
    void QryGnLexarCOD_TMARValidate(TField* Sender);
    void QryGnLexarCLA_TMARValidate(TField* Sender);
    void QryGnLexarCOD_MODUValidate(TField* Sender);
    void QryGnLexarCOD_PROGValidate(TField* Sender);
    void frxRGnLexarGetValue(const String& VarName, Variant& Value);

private:
    // Must run before any other member is used, and once per module, since it creates the
    // components.
    void BuildLayout();
    void ValidaVigencia();
    // The three searches return whether a row was found and leave their dataset open on it.
    bool BuscarTmarc(TField* codigo, const String& tipo);
    bool BuscarModulo(TField* modulo);
    bool BuscarPrograma(const String& programa);
};

// The constructor does not assign this pointer, so it stays null until the code that creates the
// module stores it here.
extern TDtmGnLexar* DtmGnLexar;
