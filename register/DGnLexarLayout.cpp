// The data module's stored layout: its datasets, their fields and parameters, and bound handlers.
#include "register/DGnLexar.h"

#include "db/StdFields.h"
#include "register/DGnLexarReport.h"
#include "report/DBDataset.h"
#include "report/PDFExport.h"
#include "report/Report.h"
#include "suite/comp/Usclientdataset.h"
#include "vcl/Dialogs.h"

namespace {
// Describes one field for AddField. A null Label leaves the display label alone, and a Size of 0
// leaves the size alone, as integer, date and memo fields need.
struct FieldSpec {
    const char* Name;
    const char* Label;
    bool Required = false;
    int Size = 0;
};

// Creates a field owned by the module and attaches it to the dataset. The component name joins
// prefix and field name: "QryGnLexar" and "COD_TMAR" give "QryGnLexarCOD_TMAR". The order of calls
// sets the field's index in the dataset, which the origin loop in BuildLayout and the list of
// missing fields both follow.
template <class F>
F* AddField(
    TComponent* owner, TDataSet* dataSet, const QString& prefix, const FieldSpec& spec, TFieldKind kind = fkData)
{
    auto* field = new F(owner);
    const QString name = QString::fromLatin1(spec.Name);
    field->SetName(prefix + name);
    field->SetFieldName(name);
    field->SetFieldKind(kind);
    if (spec.Label)
        field->SetDisplayLabel(QString::fromUtf8(spec.Label));
    field->SetRequired(spec.Required);
    if (spec.Size)
        field->SetSize(spec.Size);
    // Attached last, once name, kind and size are settled, so the dataset receives a fully
    // described field.
    field->SetDataSet(dataSet);
    return field;
}

// For fixed-length character columns; it takes no kind, so these are always data fields.
TStringField* AddFixed(TComponent* owner, TDataSet* dataSet, const QString& prefix, const FieldSpec& spec)
{
    auto* field = AddField<TStringField>(owner, dataSet, prefix, spec);
    field->SetFixedChar(true);
    return field;
}

// Gives every dataset the same start: company 0 and audit fields off, which QryGnPayel and
// QryGnTmarc then turn on. The remote server is not set here; it arrives through the fixups at the
// end of BuildLayout.
SClientDataSet* AddDataSet(TComponent* owner, const char* name, const char* provider)
{
    auto* ds = new SClientDataSet(owner);
    ds->SetName(QString::fromLatin1(name));
    ds->SetProviderName(QString::fromLatin1(provider));
    ds->SetCompany(0);
    ds->SetSAuditFields(false);
    return ds;
}
}  // namespace

// Builds in dependency order: datasets and fields first, then the handlers that use them, then the
// report that reads them, and last the links to the main form. Moving a handler or the report
// ahead of its fields would hand it null pointers.
void TDtmGnLexar::BuildLayout()
{
    SetName(QStringLiteral("DtmGnLexar"));

    const QString payel = QStringLiteral("QryGnPayel");
    QryGnPayel = AddDataSet(this, "QryGnPayel", "DtsPGnPayel");
    QryGnPayel->SetSAuditFields(true);
    // The parameter is created here without a value; it has to be filled before the dataset is
    // opened.
    QryGnPayel->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_EMPR"));
    QryGnPayelUSA_RFTP = AddFixed(this, QryGnPayel, payel, {"USA_RFTP", nullptr, false, 1});
    QryGnPayelFTP_RUTA = AddField<TStringField>(this, QryGnPayel, payel, {"FTP_RUTA", nullptr, false, 255});
    QryGnPayelFTP_USUA = AddField<TStringField>(this, QryGnPayel, payel, {"FTP_USUA", nullptr, false, 50});
    QryGnPayelFTP_PASS = AddField<TStringField>(this, QryGnPayel, payel, {"FTP_PASS", nullptr, false, 100});
    QryGnPayelARC_PHAT = AddField<TStringField>(this, QryGnPayel, payel, {"ARC_PHAT", nullptr, false, 255});
    QryGnPayelPES_ARCH = AddField<TIntegerField>(this, QryGnPayel, payel, {"PES_ARCH", nullptr});
    QryGnPayelFTP_PUER = AddField<TIntegerField>(this, QryGnPayel, payel, {"FTP_PUER", nullptr});
    QryGnPayelFTP_HOST = AddField<TStringField>(this, QryGnPayel, payel, {"FTP_HOST", nullptr, false, 255});

    const QString tmarc = QStringLiteral("QryGnTmarc");
    QryGnTmarc = AddDataSet(this, "QryGnTmarc", "DtsPGnTmarc");
    QryGnTmarc->SetSAuditFields(true);
    // BuscarTmarc finds these three by name, so a renamed parameter must change there too.
    QryGnTmarc->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_EMPR"));
    QryGnTmarc->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_TMAR"));
    QryGnTmarc->Params().CreateParam(TFieldType::ftString, QStringLiteral("P_TIP_OLOG"));
    QryGnTmarcCOD_EMPR = AddField<TSmallintField>(this, QryGnTmarc, tmarc, {"COD_EMPR", nullptr, true});
    QryGnTmarcCOD_TMAR = AddField<TSmallintField>(this, QryGnTmarc, tmarc, {"COD_TMAR", nullptr, true});
    QryGnTmarcDES_TMAR = AddField<TStringField>(this, QryGnTmarc, tmarc, {"DES_TMAR", nullptr, true, 60});

    QryGnModul = AddDataSet(this, "QryGnModul", "DtsPGnModul");
    QryGnModul->Params().CreateParam(TFieldType::ftSmallint, QStringLiteral("P_COD_MODU"));
    QryGnProgr = AddDataSet(this, "QryGnProgr", "DtsPGnProgr");
    QryGnProgr->Params().CreateParam(TFieldType::ftString, QStringLiteral("P_COD_PROG"));
    QryGnModulNOM_MODU = AddFixed(this, QryGnModul, QStringLiteral("QryGnModul"), {"NOM_MODU", nullptr, true, 40});
    // The 40 characters match the calculated DtfNomProg that this name is copied into, as NOM_MODU
    // matches DtfNomModu.
    QryGnProgrNOM_PROG = AddFixed(this, QryGnProgr, QStringLiteral("QryGnProgr"), {"NOM_PROG", nullptr, true, 40});
    // Created after the others, so it takes the last index in QryGnPayel, 8.
    QryGnPayelUSA_BASD = AddFixed(this, QryGnPayel, payel, {"USA_BASD", nullptr, false, 1});
    // Turns an empty result into an exception at the moment of opening.
    QryGnPayel->AfterOpen = [this](TDataSet* ds) { QryGnPayelAfterOpen(ds); };

    frxRGnLexar = new TfrxReport(this);
    frxRGnLexar->SetName(QStringLiteral("frxRGnLexar"));
    DBGnEmpre = new TfrxDBDataset(this);
    DBGnEmpre->SetName(QStringLiteral("DBGnEmpre"));
    DBGnLexar = new TfrxDBDataset(this);
    DBGnLexar->SetName(QStringLiteral("DBGnLexar"));
    frxPDFExport1 = new TfrxPDFExport(this);
    frxPDFExport1->SetName(QStringLiteral("frxPDFExport1"));
    PrinterSetupDialog1 = new TPrinterSetupDialog(this);
    PrinterSetupDialog1->SetName(QStringLiteral("PrinterSetupDialog1"));

    const QString lexar = QStringLiteral("QryGnLexar");
    QryGnLexar = AddDataSet(this, "QryGnLexar", "DtsPGnLexar");
    // The select has no filter of its own, so it names every row and column of the table.
    QryGnLexar->SetCommandText(QStringLiteral("SELECT * FROM GN_LEXAR\r\n"));
    QryGnLexar->SQL()->SetText(QStringLiteral("SELECT * FROM GN_LEXAR"));
    QryGnLexar->SetSMainTable(QStringLiteral("GN_LEXAR"));
    // From here the order of creation matters. ACT_USUA gets index 0 and NOM_ENTI index 17, and
    // the origin loop below covers exactly those 18 data columns. A data column inserted among
    // them needs a higher loop limit, or NOM_ENTI would lose its origin.
    QryGnLexarACT_USUA = AddField<TStringField>(this, QryGnLexar, lexar, {"ACT_USUA", "Usuario", true, 8});
    QryGnLexarACT_HORA = AddField<TDateTimeField>(this, QryGnLexar, lexar, {"ACT_HORA", "Fecha", true});
    QryGnLexarACT_ESTA = AddFixed(this, QryGnLexar, lexar, {"ACT_ESTA", "Operación", true, 1});
    QryGnLexarCAS_CONT = AddField<TIntegerField>(this, QryGnLexar, lexar, {"CAS_CONT", "Secuencial WorkFlow"});
    QryGnLexarCOD_EMPR = AddField<TSmallintField>(this, QryGnLexar, lexar, {"COD_EMPR", "Empresa", true});
    QryGnLexarRMT_MARC = AddField<TIntegerField>(this, QryGnLexar, lexar, {"RMT_MARC", "Secuencial", true});
    QryGnLexarDES_MARC = AddField<TStringField>(this, QryGnLexar, lexar, {"DES_MARC", "Descripción", true, 60});
    QryGnLexarNUM_MARC = AddField<TStringField>(this, QryGnLexar, lexar, {"NUM_MARC", "Número", true, 40});
    QryGnLexarCOD_TMAR = AddField<TSmallintField>(this, QryGnLexar, lexar, {"COD_TMAR", "Tipo", true});
    QryGnLexarCLA_TMAR = AddField<TSmallintField>(this, QryGnLexar, lexar, {"CLA_TMAR", "Clasificación", true});
    QryGnLexarFEC_MARC = AddField<TDateTimeField>(this, QryGnLexar, lexar, {"FEC_MARC", "Fecha", true});
    QryGnLexarVIG_INIC = AddField<TDateTimeField>(this, QryGnLexar, lexar, {"VIG_INIC", "Vigencia Inicial", true});
    // Not required, so a norm may have no end date; ValidaVigencia then skips the range check.
    QryGnLexarVIG_FINA = AddField<TDateTimeField>(this, QryGnLexar, lexar, {"VIG_FINA", "Vigencia Final"});
    QryGnLexarCOD_MODU = AddField<TSmallintField>(this, QryGnLexar, lexar, {"COD_MODU", "Módulo"});
    // Optional like the module, and cleared whenever the module changes.
    QryGnLexarCOD_PROG = AddFixed(this, QryGnLexar, lexar, {"COD_PROG", "Tipología", false, 8});
    QryGnLexarMOD_MARC
        = AddField<TStringField>(this, QryGnLexar, lexar, {"MOD_MARC", "Norma que lo modifica", false, 60});
    QryGnLexarOBS_ERVA = AddField<TMemoField>(this, QryGnLexar, lexar, {"OBS_ERVA", "Observaciones"});
    QryGnLexarNOM_ENTI = AddField<TStringField>(this, QryGnLexar, lexar, {"NOM_ENTI", "Entidad", false, 80});
    // The first field past the origin loop, at index 18. It is a lookup and not a calculated
    // field, so QryGnLexarCalcFields does not fill it.
    QryGnLexarDtfNmbEmpresa
        = AddField<TStringField>(this, QryGnLexar, lexar, {"DtfNmbEmpresa", "Nombre Empresa", false, 100}, fkLookup);
    // The 60 characters match DES_TMAR, the source of both this name and the classification's.
    QryGnLexarDtfDesTmar
        = AddField<TStringField>(this, QryGnLexar, lexar, {"DtfDesTmar", "Nombre Tipo", false, 60}, fkCalculated);
    QryGnLexarDtfDesClaTmar = AddField<TStringField>(
        this, QryGnLexar, lexar, {"DtfDesClaTmar", "Nombre Clasificación", false, 60}, fkCalculated);
    QryGnLexarDtfNomModu
        = AddField<TStringField>(this, QryGnLexar, lexar, {"DtfNomModu", "Nombre Módulo", false, 40}, fkCalculated);
    QryGnLexarDtfNomProg
        = AddField<TStringField>(this, QryGnLexar, lexar, {"DtfNomProg", "Nombre Tipología", false, 40}, fkCalculated);
    QryGnLexarADJ_GUID = AddField<TStringField>(this, QryGnLexar, lexar, {"ADJ_GUID", nullptr, false, 36});
    // Kept in the dataset but hidden from controls that list its visible fields.
    QryGnLexarADJ_GUID->SetVisible(false);

    // The data columns name their query column as origin; ADJ_GUID and the computed ones do not.
    for (int i = 0; i < 18; ++i)
        QryGnLexar->Fields(i)->SetOrigin(QryGnLexar->Fields(i)->FieldName());
    // These two form the key by which an update finds its row. The other fields keep their default
    // flags.
    QryGnLexarCOD_EMPR->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    QryGnLexarRMT_MARC->SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);

    // Matches the record's COD_EMPR with COD_EMPR in the company list and returns NOM_EMPR. The
    // list itself is attached by the last fixup.
    QryGnLexarDtfNmbEmpresa->SetKeyFields(QStringLiteral("COD_EMPR"));
    QryGnLexarDtfNmbEmpresa->SetLookupKeyFields(QStringLiteral("COD_EMPR"));
    QryGnLexarDtfNmbEmpresa->SetLookupResultField(QStringLiteral("NOM_EMPR"));

    // On an insert OnNewRecord runs before AfterInsert, so the defaults are in the record before
    // focus moves to the type.
    QryGnLexar->OnNewRecord = [this](TDataSet* ds) { QryGnLexarNewRecord(ds); };
    QryGnLexar->AfterInsert = [this](TDataSet* ds) { QryGnLexarAfterInsert(ds); };
    QryGnLexar->AfterEdit = [this](TDataSet* ds) { QryGnLexarAfterEdit(ds); };
    QryGnLexar->BeforePost = [this](TDataSet* ds) { QryGnLexarBeforePost(ds); };
    QryGnLexar->OnCalcFields = [this](TDataSet* ds) { QryGnLexarCalcFields(ds); };
    // An exception raised in any of these validators refuses the value being entered.
    QryGnLexarVIG_INIC->OnValidate = [this](TField* f) { QryGnLexarVIG_INICValidate(f); };
    QryGnLexarVIG_FINA->OnValidate = [this](TField* f) { QryGnLexarVIG_FINAValidate(f); };
    QryGnLexarCOD_TMAR->OnValidate = [this](TField* f) { QryGnLexarCOD_TMARValidate(f); };
    QryGnLexarCLA_TMAR->OnValidate = [this](TField* f) { QryGnLexarCLA_TMARValidate(f); };
    // This validator also writes to COD_PROG, so the two fields cannot be handled apart.
    QryGnLexarCOD_MODU->OnValidate = [this](TField* f) { QryGnLexarCOD_MODUValidate(f); };
    QryGnLexarCOD_PROG->OnValidate = [this](TField* f) { QryGnLexarCOD_PROGValidate(f); };

    // Set before the report is built, whose master band takes its rows from DBGnLexar. DBGnEmpre
    // still has no dataset at this point; the builder just names and registers it.
    DBGnLexar->SetDataSet(QryGnLexar);
    BuildGnLexarReport(frxRGnLexar, DBGnEmpre, DBGnLexar);
    BuildGnLexarPdfExport(frxRGnLexar, frxPDFExport1);
    // Supplies the user code and program name that the page footer asks for.
    frxRGnLexar->OnGetValue = [this](const String& name, Variant& value) { frxRGnLexarGetValue(name, value); };

    // The connection and the company list belong to the main form, created after this module.
    for (SClientDataSet* ds : {QryGnPayel, QryGnTmarc, QryGnModul, QryGnProgr, QryGnLexar})
        RegisterFixup(this, QStringLiteral("FrmGnLexar.DCOMCnction"),
            [ds](TComponent* c) { ds->SetRemoteServer(As<TCustomRemoteServer>(c)); });
    // One company list feeds both the company name of each record and the report's heading. Until
    // the main form supplies it, the lookup field and DBGnEmpre have no source.
    RegisterFixup(this, QStringLiteral("FrmGnLexar.CdsGnEmpre"), [this](TComponent* c) {
        QryGnLexarDtfNmbEmpresa->SetLookupDataSet(As<TDataSet>(c));
        DBGnEmpre->SetDataSet(As<TDataSet>(c));
    });
}
