// The lookup dialog's incremental search: one keystroke typed into its search box over many
// lookup rows, beside a plain scan of the same strings with a case-insensitive prefix compare.
#include "appserver/GnLexarServer.h"
#include "bench/BenchSupport.h"
#include "bench/NormDatabase.h"
#include "db/Field.h"
#include "db/RemoteServer.h"
#include "lookup/DLLUFORM.h"
#include "suite/comp/Usclientdataset.h"
#include "suite/comp/Yncmcod.h"
#include "vcl/StdCtrls.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int LookupRows()
{
    return BenchSize("lookup_rows", 100000);
}

const char* const LookupSql = "SELECT CODIGO, NOMBRE FROM BENCH_LOOKUP";

const char* const Kinds[] = {"Acuerdo", "Circular", "Concepto", "Decreto", "Directiva", "Estatuto", "Instrucción",
    "Ley", "Oficio", "Ordenanza", "Reglamento", "Resolución", "Sentencia"};
const char* const Issuers[] = {"Ministerio de Educación Nacional", "Superintendencia Financiera",
    "Dirección de Impuestos y Aduanas Nacionales", "Consejo de Estado", "Congreso de la República"};

// The last rows alone begin with this word, so that a first key typed for them scans the whole
// table; no other name begins with an accented capital.
const char* const LastRowsWord = "Índice";
constexpr int LastRows = 10;
// The longer keys are those of a row this far from the end.
constexpr int LongKeyDistance = 20;

// Zero-padded row numbers: with 100,000 rows only the last code begins with 1.
QString Code(int row, int count)
{
    return QStringLiteral("%1").arg(row + 1, int(QString::number(count).size()), 10, QChar(u'0'));
}

QString Name(int row, int count)
{
    const QString word = QString::fromUtf8(row >= count - LastRows ? LastRowsWord : Kinds[row % std::size(Kinds)]);
    return word + u' ' + QString::number(row + 1) + QStringLiteral(" de ")
        + QString::fromUtf8(Issuers[row % std::size(Issuers)]);
}

void Run(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
}

// Writes the lookup rows into a table of their own in the database file.
void WriteRows(const String& fileName, const std::vector<QString>& codes, const std::vector<QString>& names)
{
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(fileName.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, &sqlite3_close_v2);
    if (opened != SQLITE_OK)
        throw std::runtime_error("cannot open the lookup database");
    Run(db, "CREATE TABLE BENCH_LOOKUP (CODIGO VARCHAR(10) NOT NULL, NOMBRE VARCHAR(100) NOT NULL)");
    Run(db, "BEGIN");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO BENCH_LOOKUP VALUES (?, ?)", -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(stmt, &sqlite3_finalize);
    for (size_t i = 0; i < codes.size(); ++i) {
        const QByteArray code = codes[i].toUtf8(), name = names[i].toUtf8();
        sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    Run(db, "COMMIT");
}

// A keystroke to measure: the text in the search box before it and after it.
struct TKeystroke {
    int Column = 0;  // of the lookup query, and of the field picker
    QString Before, After;
};

enum TSearchCase { CodeFirstKey, CodeLongKey, NameFirstKey, NameLongKey, SearchCaseCount };

// The lookup dialog open on the rows, and the same strings for the raw scan.
struct TSearchContext {
    TNormDatabase Database {1};
    std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
    TCaptura* Form = nullptr;
    std::array<std::vector<QString>, 2> Columns;
    std::array<TKeystroke, SearchCaseCount> Keys;

    TSearchContext()
    {
        const int count = LookupRows();
        for (int row = 0; row < count; ++row) {
            Columns[0].push_back(Code(row, count));
            Columns[1].push_back(Name(row, count));
        }
        WriteRows(Database.FileName(), Columns[0], Columns[1]);

        TDCOMConnection* connection = ConnectServer(Owner.get(), Database.Params());

        // As a capture leaves the dialog once it shows: the query open, one entry per column.
        Form = new TCaptura(Owner.get());
        Form->CdsTmp->SetRemoteServer(connection);
        Form->CdsTmp->SetCommandText(QString::fromLatin1(LookupSql));
        Form->CdsTmp->Open();
        for (int i = 0; i < Form->CdsTmp->FieldCount(); ++i) {
            Form->CmbCampos->Codigos()->Add(Form->CdsTmp->Fields(i)->FieldName());
            Form->CmbCampos->Items()->Add(Form->CdsTmp->Fields(i)->FieldName());
        }
        Form->edtBusqueda->SetText(String());

        // Typed in lower case, as a user types; each first match lies near the end.
        const size_t last = size_t(count - 1), longRow = size_t(std::max(0, count - LongKeyDistance));
        const QString code = Columns[0][longRow], name = Columns[1][longRow];
        const QString nameKey = name.left(name.indexOf(QStringLiteral(" de "))).toLower();
        Keys[CodeFirstKey] = {0, QString(), Columns[0][last].left(1)};
        Keys[CodeLongKey] = {0, code.chopped(1), code};
        Keys[NameFirstKey] = {1, QString(), Columns[1][last].left(1).toLower()};
        Keys[NameLongKey] = {1, nameKey.chopped(1), nameKey};
    }
};

TSearchContext* Shared()
{
    static std::unique_ptr<TSearchContext> context;
    if (!context)
        context = std::make_unique<TSearchContext>();
    return context.get();
}

TSearchContext* Ready(benchmark::State& state)
{
    TSearchContext* context = nullptr;
    Guarded(state, [&] { context = Shared(); });
    return context;
}

int RawFind(const std::vector<QString>& column, const QString& key)
{
    for (size_t row = 0; row < column.size(); ++row)
        if (column[row].startsWith(key, Qt::CaseInsensitive))
            return int(row);
    return -1;
}

void BM_Keystroke_Raw(benchmark::State& state)
{
    TSearchContext* search = Ready(state);
    if (!search)
        return;
    const TKeystroke& key = search->Keys[size_t(state.range(0))];
    const std::vector<QString>& column = search->Columns[size_t(key.Column)];
    int found = -1;
    for (auto _ : state) {
        found = RawFind(column, key.After);
        benchmark::DoNotOptimize(found);
    }
    state.counters["row"] = found;
}

void BM_Keystroke_Module(benchmark::State& state)
{
    TSearchContext* search = Ready(state);
    if (!search)
        return;
    const TKeystroke& key = search->Keys[size_t(state.range(0))];
    TCaptura* form = search->Form;
    form->CmbCampos->SetItemIndex(key.Column);
    for (auto _ : state) {
        if (!Guarded(state, [&] {
                // The box and the dataset as the keystrokes before this one left them.
                state.PauseTiming();
                form->edtBusqueda->SetText(String());
                form->CdsTmp->First();
                if (!key.Before.isEmpty())
                    form->edtBusqueda->UserSetText(key.Before);
                state.ResumeTiming();
                form->edtBusqueda->UserSetText(key.After);
            }))
            break;
    }
    const int found = form->CdsTmp->RecNo() - 1;
    state.counters["row"] = found;
    if (found != RawFind(search->Columns[size_t(key.Column)], key.After))
        std::printf("check: the keystroke %s found row %d, the raw scan another\n", qPrintable(key.After), found);
}

const char* const CaseNames[]
    = {"code column, first key", "code column, longer key", "name column, first key", "name column, longer key"};

const bool Registered = [] {
    for (int c = 0; c < SearchCaseCount; ++c) {
        benchmark::RegisterBenchmark("BM_Keystroke_Raw", BM_Keystroke_Raw)->Arg(c)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Keystroke_Module", BM_Keystroke_Module)->Arg(c)->Unit(benchmark::kMicrosecond);
        const QByteArray title = QByteArrayLiteral("search keystroke, ") + CaseNames[c];
        const QByteArray arg = '/' + QByteArray::number(c);
        AddComparison(title.toStdString(), ("BM_Keystroke_Module" + arg).toStdString(),
            ("BM_Keystroke_Raw" + arg).toStdString(), 1.5, TBenchMeasure::Time);
    }
    return true;
}();

}  // namespace
