/*
 * Builds SQL conditions from typed values and re-runs a dataset's query with them. SetDataset
 * stores the base query; Click collects the usable fields, shows the dialog and passes its
 * condition to Yquery, which always appends to the base text, so conditions replace each other
 * instead of piling up. ArmarCondicion joins the terms that Termino makes for each field, and the
 * dialog calls it too, to check values before closing. The helpers in the anonymous namespace
 * classify fields, split operators and read or write dates. SetDataset has to come before any
 * query.
 */
#include "suite/comp/Ydbqbe.h"

#include "db/ClientDataSet.h"
#include "db/Field.h"
#include "rtl/DateTime.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Yfrmqbe.h"
#include "vcl/Dialogs.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Only plain column names (optionally table.column) are written into the condition.
bool EsIdentificador(const String& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(name).hasMatch();
}

// Prefers the field's origin, which can carry the table name, and falls back to the field name
// when the origin is empty or is not a plain identifier. The fallback itself is not checked here;
// CamposConsulta does that.
String Columna(const TField* field)
{
    return EsIdentificador(field->Origin()) ? field->Origin() : field->FieldName();
}

enum class TClase { Ninguna, Texto, Entero, Real, Fecha };

// Decides how Termino compares a field. Types that fall to Ninguna are never offered by
// CamposConsulta.
TClase ClaseDe(const TField* field)
{
    switch (field->DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
        return TClase::Texto;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return TClase::Entero;
    case TFieldType::ftFloat:
        return TClase::Real;
    case TFieldType::ftDateTime:
        return TClase::Fecha;
    default:
        return TClase::Ninguna;
    }
}

// Splits a leading comparison operator off the value; "=" when there is none.
String Operador(String& valor)
{
    // The two-character operators must be tried first: with "<" ahead of "<=", the input "<=5"
    // would split into "<" and "=5", which is no number. The operator is cut from the caller's
    // string.
    for (const char* op : {"<=", ">=", "<>", "<", ">", "="}) {
        const String o = QString::fromLatin1(op);
        if (valor.startsWith(o)) {
            valor = Trim(valor.mid(o.size()));
            return o;
        }
    }
    return QStringLiteral("=");
}

// The order in which day, month and year stand in a date format ("dd/MM/yyyy" gives d, m, y).
std::vector<QChar> OrdenFecha(const String& formato)
{
    const String f = formato.toLower();
    std::vector<std::pair<qsizetype, QChar>> partes;
    for (QChar c : {QChar(u'd'), QChar(u'm'), QChar(u'y')}) {
        const qsizetype at = f.indexOf(c);
        // A format that lacks one of the three letters is read as day, month, year.
        if (at < 0)
            return {u'd', u'm', u'y'};
        partes.emplace_back(at, c);
    }
    // Sorting by position gives the order: "MM/dd/yyyy" finds m at 0, d at 3 and y at 6, so m, d,
    // y.
    std::sort(partes.begin(), partes.end());
    return {partes[0].second, partes[1].second, partes[2].second};
}

// Three numbers separated by / - . or blanks, in the format's order; a year of one or two digits
// falls within the process's century window.
bool LeerFecha(const String& texto, const String& formato, TDateTime& fecha)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})[/\\-. ]+(\\d{1,4})[/\\-. ]+(\\d{1,4})$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return false;
    const std::vector<QChar> orden = OrdenFecha(formato);
    int dia = 0, mes = 0, anio = 0;
    for (int i = 0; i < 3; ++i) {
        const int n = m.captured(i + 1).toInt();
        if (orden[size_t(i)] == u'd')
            dia = n;
        else if (orden[size_t(i)] == u'm')
            mes = n;
        else if (m.captured(i + 1).size() <= 2) {
            int actual = 0, mm = 0, dd = 0;
            DecodeDate(Date(), actual, mm, dd);
            // The window is the hundred years starting at desde. With the current year 2024 and a
            // window of 50, desde is 1974: a typed 30 gives 1974 + 56 = 2030, and 80 gives 1974 +
            // 6 = 1980. The extra + 100 is needed because the remainder of a negative number is
            // negative in C++.
            const int desde = actual - FormatSettings.TwoDigitYearCenturyWindow;
            anio = desde + ((n - desde) % 100 + 100) % 100;
        } else
            anio = n;
    }
    // The pattern limits only the number of digits, so an impossible date such as 31/02 is caught
    // here and reported as false.
    try {
        fecha = EncodeDate(anio, mes, dia);
    } catch (const EConvertError&) {
        return false;
    }
    return true;
}

// A date-time as the databases read it in a literal.
String LiteralFecha(TDateTime fecha)
{
    int y = 0, mo = 0, d = 0;
    DecodeDate(fecha, y, mo, d);
    return QuotedStr(QString::asprintf("%04d-%02d-%02d 00:00:00.000", y, mo, d));
}

}  // namespace

TYNDBQbe::TYNDBQbe(TComponent* AOwner)
    : TSpeedButton(AOwner)
{
    SetStockFace(this, QStringLiteral("view-filter"), QStringLiteral("Q"), 22);
}

TYNDBQbe::~TYNDBQbe() = default;

void TYNDBQbe::SetDataset(TDataSet* dataset)
{
    FDataset = dataset;
    FBase.clear();
    FUltimos.clear();
    if (!dataset)
        return;
    if (auto* cds = dynamic_cast<TClientDataSet*>(dataset)) {
        // Whatever the command text holds now becomes the fixed part of every later query. Binding
        // again while a condition is in the text would make that condition part of the base.
        FBase = cds->CommandText();
        if (FBase.isEmpty())
            if (auto* scds = dynamic_cast<SClientDataSet*>(dataset))
                FBase = scds->SQL()->Text();
    }
}

void TYNDBQbe::Inicializar(bool abrir)
{
    FUltimos.clear();
    if (abrir)
        Yquery(String());
}

void TYNDBQbe::Yquery(const String& condicion)
{
    if (!FDataset)
        throw Exception(
            QStringLiteral("El componente ") + Name() + QStringLiteral(" no tiene un conjunto de datos asociado."));
    auto* cds = dynamic_cast<TClientDataSet*>(FDataset.Get());
    // Without a command text to extend, a blank condition can still be honoured by reopening; any
    // other is refused.
    if (!cds) {
        if (!Trim(condicion).isEmpty())
            throw Exception(QStringLiteral("El conjunto de datos ") + FDataset->Name()
                + QStringLiteral(" no tiene una consulta a la que agregar la condición."));
        FDataset->Close();
        FDataset->Open();
        return;
    }
    // Reopening drops what is being edited and what the server has not received yet.
    if (cds->InEditMode() || cds->ChangeCount() > 0)
        throw Exception(QStringLiteral("Guarde o cancele los cambios del registro antes de consultar."));
    // The text and the open state are read before Close, because the recovery below needs both.
    const String anterior = cds->CommandText();
    const bool estabaAbierto = cds->Active();
    cds->Close();
    cds->SetCommandText(FBase + condicion);
    try {
        cds->Open();
    } catch (...) {
        // An open that failed in its after-open step leaves rows behind that do not match the text.
        try {
            cds->Close();
            cds->SetCommandText(anterior);
            if (estabaAbierto)
                cds->Open();
        } catch (...) {
            // The first error is the one the user must see; the former rows are a courtesy.
        }
        throw;
    }
}

std::vector<TField*> TYNDBQbe::CamposConsulta() const
{
    std::vector<TField*> campos;
    if (!FDataset)
        return campos;
    // The column name goes into the SQL unquoted, so a field whose name is not a plain identifier
    // is left out.
    for (TField* f : FDataset->FieldList())
        if (f->FieldKind() == fkData && f->Visible() && ClaseDe(f) != TClase::Ninguna && EsIdentificador(Columna(f)))
            campos.push_back(f);
    return campos;
}

bool TYNDBQbe::ConCondicion() const
{
    auto* cds = dynamic_cast<const TClientDataSet*>(FDataset.Get());
    // A closed dataset counts too, so accepting an empty dialog opens it. For a dataset that is
    // not a TClientDataSet the answer is false.
    return cds && (!cds->Active() || cds->CommandText() != FBase);
}

bool TYNDBQbe::ConsultaConWhere() const
{
    return Tag() == 1 || UpperCase(FBase).contains(QStringLiteral("WHERE"));
}

String TYNDBQbe::FormatoLectura() const
{
    if (FConvertirFechas && !Trim(FFormatoFecha).isEmpty())
        return FFormatoFecha;
    return FormatSettings.ShortDateFormat;
}

// Turns one typed value into one SQL comparison, or an empty string when it is blank. The field
// must be of a kind ClaseDe knows, since anything that is not text or a number is read as a date.
String TYNDBQbe::Termino(TField* field, const String& typed) const
{
    String valor = Trim(typed);
    if (valor.isEmpty())
        return String();
    const String columna = Columna(field);
    const TClase clase = ClaseDe(field);
    if (clase == TClase::Texto) {
        // Text is matched as a prefix, and FPermiteFiltro plays no part: "ana" gives UPPER(col)
        // LIKE 'ANA%', or col LIKE 'ana%' without the upper-casing. QuotedStr doubles any quote
        // inside the value.
        if (FSQLUpperCase)
            return QStringLiteral("UPPER(") + columna + QStringLiteral(") LIKE ") + QuotedStr(UpperCase(valor) + u'%');
        return columna + QStringLiteral(" LIKE ") + QuotedStr(valor + u'%');
    }

    // Operador shortens valor, so the full input is kept for the error messages. With
    // FPermiteFiltro off the operator stays in valor, and ">5" is refused as a number.
    const String texto = valor;
    const String op = FPermiteFiltro ? Operador(valor) : QStringLiteral("=");
    if (clase == TClase::Entero || clase == TClase::Real) {
        bool ok = false;
        String numero;
        if (clase == TClase::Entero) {
            // An integer beyond 64 bits also clears ok and is refused.
            const qlonglong n = valor.toLongLong(&ok);
            numero = QString::number(n);
        } else {
            double d = 0;
            ok = TryStrToFloat(valor, d) && std::isfinite(d);
            // Seventeen significant digits carry a double without loss, and QString::number writes
            // a decimal point whatever separator the user typed.
            numero = QString::number(d, 'g', 17);
        }
        if (!ok)
            throw EConvertError(QStringLiteral("\"") + texto + QStringLiteral("\" no es un número válido para ")
                + field->DisplayLabel() + u'.');
        return columna + u' ' + op + u' ' + numero;
    }

    TDateTime fecha;
    if (!LeerFecha(valor, FormatoLectura(), fecha))
        throw EConvertError(QStringLiteral("\"") + texto + QStringLiteral("\" no es una fecha válida para ")
            + field->DisplayLabel() + QStringLiteral(" (formato ") + FormatoLectura() + QStringLiteral(")."));
    // A day matches whatever time of day the column holds.
    const String desde = LiteralFecha(fecha);
    // Midnight of the next day, the exclusive end of the typed day. For 15/03/2024, desde is
    // 2024-03-15 and hasta 2024-03-16, so "<=" becomes "< hasta" and ">" becomes ">= hasta"; both
    // treat 18:30 on the 15th as part of that day.
    const String hasta = LiteralFecha(TDateTime(fecha.Value + 1));
    if (op == QStringLiteral("<"))
        return columna + QStringLiteral(" < ") + desde;
    if (op == QStringLiteral("<="))
        return columna + QStringLiteral(" < ") + hasta;
    if (op == QStringLiteral(">"))
        return columna + QStringLiteral(" >= ") + hasta;
    if (op == QStringLiteral(">="))
        return columna + QStringLiteral(" >= ") + desde;
    // The parentheses keep the OR together when ArmarCondicion joins this term to others with AND.
    if (op == QStringLiteral("<>"))
        return u'(' + columna + QStringLiteral(" < ") + desde + QStringLiteral(" OR ") + columna
            + QStringLiteral(" >= ") + hasta + u')';
    return u'(' + columna + QStringLiteral(" >= ") + desde + QStringLiteral(" AND ") + columna + QStringLiteral(" < ")
        + hasta + u')';
}

String TYNDBQbe::ArmarCondicion(const std::vector<std::pair<TField*, String>>& valores) const
{
    QStringList terminos;
    for (const auto& [field, valor] : valores) {
        const String t = Termino(field, valor);
        if (!t.isEmpty())
            terminos << t;
    }
    if (terminos.isEmpty())
        return String();
    // The leading space matters because Yquery appends the result directly to the base text.
    // Values "ana" for NOMBRE and "5" for EDAD give " WHERE NOMBRE LIKE 'ana%' AND EDAD = 5", or
    // the same starting with " AND " when the base has its WHERE.
    return (ConsultaConWhere() ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "))
        + terminos.join(QStringLiteral(" AND "));
}

void TYNDBQbe::Click()
{
    // OnClick runs inside this call, so the dataset is tested afterwards, in case the handler
    // changed it.
    TSpeedButton::Click();
    if (!FDataset)
        return;
    const std::vector<TField*> campos = CamposConsulta();
    if (campos.empty()) {
        ShowMessage(QStringLiteral("No hay campos para consultar."));
        return;
    }
    std::unique_ptr<TFrmYQbe> dialogo(new TFrmYQbe(nullptr, this, campos, FUltimos));
    if (dialogo->ShowModal() != mrOk)
        return;
    const std::vector<std::pair<TField*, String>> valores = dialogo->Valores();
    const String condicion = dialogo->Condicion();
    // The values and the condition are copies, so the dialog, which holds field pointers, can go
    // before the dataset reopens.
    dialogo.reset();
    // Every box empty takes away the condition that narrows the rows; it runs the query again
    // without one only with Refrescar.
    if (condicion.isEmpty() && !FRefrescar && !ConCondicion())
        return;
    // The fields may go when the dataset reopens: keep the values by name.
    std::map<String, String> ultimos;
    for (const auto& [field, valor] : valores)
        ultimos[field->FieldName()] = valor;
    Yquery(condicion);
    // Stored only once Yquery has succeeded; after a failed query the next dialog still shows the
    // values of the last one that worked.
    FUltimos = std::move(ultimos);
}
