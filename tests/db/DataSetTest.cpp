/*
 * Pins down what a data set, its fields and its data links do, and in which order. TraceTest
 * writes the events of data set, fields and data source into one string, and EventOrder compares
 * that string for a single operation with the expected one. The other tests cover validation, text
 * conversion, required fields, searching, calculated and lookup fields, and the link a control
 * uses. They share the fixture's data set with the fields id, name, code and calc, and a data
 * source that passes changes on.
 */
#include "DbTestSupport.h"

#include "db/DataLink.h"
#include "tests/support/TestNames.h"

namespace {

// States without a name here appear as their number, so an unexpected one still shows in the
// trace.
String StateName(TDataSetState state)
{
    switch (state) {
    case dsInactive:
        return QStringLiteral("dsInactive");
    case dsBrowse:
        return QStringLiteral("dsBrowse");
    case dsEdit:
        return QStringLiteral("dsEdit");
    case dsInsert:
        return QStringLiteral("dsInsert");
    default:
        return QString::number(state);
    }
}

// The handlers are set in the constructor, before a test opens the data set, so opening is traced
// too. They all add to one string, which keeps the order between events of the data set, the
// fields and the source.
class TraceTest : public NormsTest {
protected:
    TraceTest()
    {
        // Takes the event by reference because it assigns the handler to it. The label is kept as
        // a pointer, so it has to be a string literal or live as long as the handler.
        auto hook = [this](TDataSetNotifyEvent& event, const char* label) {
            event = [this, label](TDataSet*) { Add(QString::fromUtf8(label)); };
        };
        hook(ds->BeforeOpen, "BeforeOpen");
        hook(ds->AfterOpen, "AfterOpen");
        hook(ds->BeforeClose, "BeforeClose");
        hook(ds->AfterClose, "AfterClose");
        hook(ds->BeforeInsert, "BeforeInsert");
        hook(ds->AfterInsert, "AfterInsert");
        hook(ds->BeforeEdit, "BeforeEdit");
        hook(ds->AfterEdit, "AfterEdit");
        hook(ds->BeforePost, "BeforePost");
        hook(ds->AfterPost, "AfterPost");
        hook(ds->BeforeCancel, "BeforeCancel");
        hook(ds->AfterCancel, "AfterCancel");
        hook(ds->BeforeDelete, "BeforeDelete");
        hook(ds->AfterDelete, "AfterDelete");
        hook(ds->BeforeScroll, "BeforeScroll");
        hook(ds->AfterScroll, "AfterScroll");
        ds->OnNewRecord = [this](TDataSet*) {
            Add(QStringLiteral("OnNewRecord"));
            // Acts as a default value set by an event handler. In the insert case it gives
            // OnValidate:CODE=7, a calculation with no ID yet, OnChange:CODE and DataChange:CODE,
            // all before DataChange:nil announces the new record.
            code->SetAsInteger(7);
        };
        // The fixture's own handler is kept and called after the trace entry; otherwise the
        // calculated field would get no value.
        auto calcFields = ds->OnCalcFields;
        ds->OnCalcFields = [this, calcFields](TDataSet* d) {
            Add(QStringLiteral("OnCalcFields:") + id->AsString());
            calcFields(d);
        };
        for (TField* f : {static_cast<TField*>(id), static_cast<TField*>(name), static_cast<TField*>(code)}) {
            // The text is read during validation, so the trace shows the proposed value and not
            // the one stored before.
            f->OnValidate
                = [this](TField* s) { Add(QStringLiteral("OnValidate:%1=%2").arg(s->FieldName(), s->AsString())); };
            f->OnChange = [this](TField* s) { Add(QStringLiteral("OnChange:") + s->FieldName()); };
        }
        source->OnStateChange = [this](TObject*) { Add(QStringLiteral("StateChange:") + StateName(source->State())); };
        source->OnDataChange = [this](TObject*, TField* f) {
            // No field means that the whole record may have changed, for example after a move;
            // that is written as nil.
            Add(QStringLiteral("DataChange:") + (f ? f->FieldName() : QStringLiteral("nil")));
        };
        source->OnUpdateData = [this](TObject*) { Add(QStringLiteral("UpdateData")); };
    }
    void Add(const String& s) { trace += s + QLatin1Char(';'); }
    String trace;
};

// One operation and the events it must cause. Those caused by prepare are not part of expected.
struct TraceCase {
    const char* name;
    std::function<void(TClientDataSet*, TField* nameField)> prepare;
    std::function<void(TClientDataSet*, TField* nameField)> act;
    const char* expected;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

using D = TClientDataSet*;
using F = TField*;

// The number after OnCalcFields is the ID of the record being calculated, so a trace also shows
// where the cursor was. An entry that is absent matters as much as one that is present, because
// the whole string is compared.
const TraceCase kTraceCases[] = {
    {"open", [](D, F) {}, [](D d, F) { d->Open(); },
        "BeforeOpen;OnCalcFields:1;StateChange:dsBrowse;DataChange:nil;AfterOpen;AfterScroll;"},
    {"close", [](D d, F) { d->Open(); }, [](D d, F) { d->Close(); }, "BeforeClose;StateChange:dsInactive;AfterClose;"},
    {"next", [](D d, F) { d->Open(); }, [](D d, F) { d->Next(); },
        "BeforeScroll;OnCalcFields:2;DataChange:nil;AfterScroll;"},
    {"last", [](D d, F) { d->Open(); }, [](D d, F) { d->Last(); },
        "BeforeScroll;OnCalcFields:3;DataChange:nil;AfterScroll;"},
    {"next at the end",
        [](D d, F) {
            // BeforeScroll comes before it is known that there is no next record. Nothing follows
            // it, as the cursor stays where it is.
            d->Open();
            d->Last();
        },
        [](D d, F) { d->Next(); }, "BeforeScroll;"},
    {"prior at the start", [](D d, F) { d->Open(); }, [](D d, F) { d->Prior(); }, "BeforeScroll;"},
    {"insert", [](D d, F) { d->Open(); }, [](D d, F) { d->Insert(); },
        "BeforeInsert;BeforeScroll;StateChange:dsInsert;OnNewRecord;OnValidate:CODE=7;OnCalcFields:;OnChange:CODE;"
        "DataChange:CODE;DataChange:nil;AfterInsert;AfterScroll;"},
    {"assign",
        [](D d, F) {
            d->Open();
            d->Edit();
        },
        [](D, F n) { n->SetAsString(QStringLiteral("Bee")); },
        "OnValidate:NAME=Bee;OnCalcFields:1;OnChange:NAME;DataChange:NAME;"},
    {"post an edit",
        [](D d, F n) {
            d->Open();
            d->Edit();
            n->SetAsString(QStringLiteral("Bee"));
        },
        [](D d, F) { d->Post(); },
        "UpdateData;BeforePost;StateChange:dsBrowse;OnCalcFields:1;DataChange:nil;AfterPost;"},
    {"post an insert",
        [](D d, F n) {
            d->Open();
            d->Append();
            d->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
            n->SetAsString(QStringLiteral("New"));
        },
        [](D d, F) { d->Post(); },
        "UpdateData;BeforePost;StateChange:dsBrowse;OnCalcFields:9;DataChange:nil;AfterPost;"},
    {"edit", [](D d, F) { d->Open(); }, [](D d, F) { d->Edit(); },
        "BeforeEdit;OnCalcFields:1;StateChange:dsEdit;DataChange:nil;AfterEdit;"},
    {"edit while editing",
        [](D d, F) {
            // A second Edit changes nothing, so there is not even a BeforeEdit.
            d->Open();
            d->Edit();
        },
        [](D d, F) { d->Edit(); }, ""},
    {"cancel an edit",
        [](D d, F) {
            d->Open();
            d->Edit();
        },
        [](D d, F) { d->Cancel(); }, "BeforeCancel;StateChange:dsBrowse;OnCalcFields:1;DataChange:nil;AfterCancel;"},
    {"cancel an insert",
        [](D d, F) {
            // Moving to norm 2 first shows that Cancel returns to the record the insert started
            // from: the trace has OnCalcFields:2.
            d->Open();
            d->Next();
            d->Insert();
        },
        [](D d, F) { d->Cancel(); }, "BeforeCancel;StateChange:dsBrowse;OnCalcFields:2;DataChange:nil;AfterCancel;"},
    {"delete", [](D d, F) { d->Open(); }, [](D d, F) { d->Delete(); },
        "BeforeDelete;BeforeScroll;OnCalcFields:2;DataChange:nil;AfterDelete;AfterScroll;"},
    {"moving posts a modified record",
        [](D d, F n) {
            // UpdateData comes twice: the move first collects what the controls hold to decide
            // whether there is something to post, and then Post asks again, as it does in "post an
            // edit".
            d->Open();
            d->Edit();
            n->SetAsString(QStringLiteral("Bee"));
        },
        [](D d, F) { d->Next(); },
        "UpdateData;UpdateData;BeforePost;StateChange:dsBrowse;OnCalcFields:1;DataChange:nil;AfterPost;"
        "BeforeScroll;OnCalcFields:2;DataChange:nil;AfterScroll;"},
    {"moving cancels an unmodified record",
        [](D d, F) {
            // The same decision with nothing modified: UpdateData comes once, and the edit is
            // cancelled without a post.
            d->Open();
            d->Edit();
        },
        [](D d, F) { d->Next(); },
        "UpdateData;BeforeCancel;StateChange:dsBrowse;OnCalcFields:1;DataChange:nil;AfterCancel;"
        "BeforeScroll;OnCalcFields:2;DataChange:nil;AfterScroll;"},
    {"locate", [](D d, F) { d->Open(); }, [](D d, F) { d->Locate(QStringLiteral("ID"), Variant(3)); },
        "BeforeScroll;OnCalcFields:3;DataChange:nil;AfterScroll;"},
    {"locate finding nothing", [](D d, F) { d->Open(); }, [](D d, F) { d->Locate(QStringLiteral("ID"), Variant(8)); },
        ""},
    {"controls disabled", [](D d, F) { d->Open(); },
        [](D d, F) {
            // While controls are disabled the data set's own events go on, but the source stays
            // silent. EnableControls then sends one StateChange and one DataChange for the final
            // state, not one for each step.
            d->DisableControls();
            d->Next();
            d->Edit();
            d->EnableControls();
        },
        "BeforeScroll;OnCalcFields:2;AfterScroll;BeforeEdit;OnCalcFields:2;AfterEdit;StateChange:dsEdit;DataChange:"
        "nil;"},
};

// The parameter interface is added separately because TraceTest comes from a fixture without
// parameters.
class EventOrder : public TraceTest, public ::testing::WithParamInterface<TraceCase> { };

TEST_P(EventOrder, FollowsTheClassLibrary)
{
    GetParam().prepare(ds, name);
    // Drops what prepare caused, so only the events of act are compared.
    trace.clear();
    GetParam().act(ds, name);
    EXPECT_EQ(trace, QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(DataSet, EventOrder, ::testing::ValuesIn(kTraceCases), TestNames::Named(&TraceCase::name));

TEST_F(NormsTest, ValidateSeesTheProposedValueAndRefusalKeepsTheOldOne)
{
    ds->Open();
    ds->Edit();
    // Makes the stored record differ from the fetched one, so the handler below can tell which of
    // the two it is shown.
    name->SetAsString(QStringLiteral("Bee"));
    String seen;
    code->OnValidate = [&](TField* sender) {
        seen = sender->AsString() + QLatin1Char('|') + name->AsString() + QLatin1Char('|') + calc->AsString();
        if (sender->AsInteger() == 99)
            throw Exception(QStringLiteral("refused"));
    };
    bool changed = false;
    code->OnChange = [&](TField*) { changed = true; };
    int dataChanges = 0;
    source->OnDataChange = [&](TObject*, TField*) { ++dataChanges; };
    // Leaves out the calculations made so far; the refused assignment must not add one.
    calcRuns.clear();

    EXPECT_THROW(code->SetAsInteger(99), Exception);
    EXPECT_EQ(seen, QStringLiteral("99|Bee|Bee/10"));  // the calculated field still shows the stored record
    // The refusal leaves no trace: the old code is back, no change event or calculation has run,
    // and the record is still being edited.
    EXPECT_EQ(code->AsInteger(), 10);
    EXPECT_FALSE(changed);
    EXPECT_EQ(dataChanges, 0);
    EXPECT_TRUE(calcRuns.isEmpty());
    EXPECT_EQ(ds->State(), dsEdit);

    // The same handler lets 42 pass, and now the calculation, OnChange and a single DataChange
    // follow.
    code->SetAsInteger(42);
    EXPECT_EQ(calc->AsString(), QStringLiteral("Bee/42"));
    EXPECT_TRUE(changed);
    EXPECT_EQ(dataChanges, 1);
    // Takes back the earlier change to the name as well, since Cancel undoes the whole edit and
    // not the last assignment alone.
    ds->Cancel();
    EXPECT_EQ(name->AsString(), QStringLiteral("Alpha"));
    EXPECT_EQ(code->AsInteger(), 10);
}

TEST_F(NormsTest, AssignmentInsideValidateSeesTheProposedValue)
{
    ds->Open();
    ds->Edit();
    String computed;
    ds->OnCalcFields
        = [&](TDataSet*) { computed += name->AsString() + QLatin1Char('/') + code->AsString() + QLatin1Char(';'); };
    // Clearing the name recalculates at once, while the 5 is proposed but not stored. CODE has to
    // read as 5 already; with the old value the result would be "/10;/5;".
    code->OnValidate = [&](TField*) { name->Clear(); };
    code->SetAsInteger(5);
    EXPECT_EQ(computed, QStringLiteral("/5;/5;"));  // once for the cleared field, once for the stored code
}

TEST_F(NormsTest, AssigningOutsideEditStateIsRefused)
{
    ds->Open();
    try {
        name->SetAsString(QStringLiteral("Bee"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Norms: El conjunto de datos no está en modo de edición o inserción"));
    }
    ds->Edit();
    // The state is right this time, so the refusal comes from the field itself.
    name->SetReadOnly(true);
    EXPECT_THROW(name->SetAsString(QStringLiteral("Bee")), EDatabaseError);
    EXPECT_EQ(name->AsString(), QStringLiteral("Alpha"));
}

// Edit and insert mode only: not while the calculated fields of the edited record are computed.
TEST_F(NormsTest, InEditModeOnlyWhileARecordIsEditedOrInserted)
{
    // Hides the fixture's calcRuns, which is a text listing IDs and not a count.
    int calcRuns = 0;
    int calcRunsInEditMode = 0;
    auto calcFields = ds->OnCalcFields;
    // Goes around the fixture's handler, so calc is still computed while the mode is looked at
    // during each calculation.
    ds->OnCalcFields = [&](TDataSet* d) {
        ++calcRuns;
        calcRunsInEditMode += d->InEditMode() ? 1 : 0;
        calcFields(d);
    };
    EXPECT_FALSE(ds->InEditMode());
    ds->Open();
    EXPECT_FALSE(ds->InEditMode());
    ds->Edit();
    EXPECT_TRUE(ds->InEditMode());
    name->SetAsString(QStringLiteral("Bee"));
    EXPECT_TRUE(ds->InEditMode());
    ds->Post();
    EXPECT_FALSE(ds->InEditMode());
    ds->Insert();
    EXPECT_TRUE(ds->InEditMode());
    ds->Cancel();
    EXPECT_FALSE(ds->InEditMode());
    // Without this the next check would also pass if no calculation had run.
    EXPECT_GT(calcRuns, 0);
    EXPECT_EQ(calcRunsInEditMode, 0);
}

// A case has either stored or error: the text that is kept or the full message of the refusal.
struct TextCase {
    const char* field;
    const char* text;
    const char* stored;  // AsString afterwards; nullptr when refused
    const char* error;
};

// The values lie at the limits: blanks around a number are dropped, 70000 is a number but out of
// range for CODE, eight characters fill NAME and nine are one too many, and there is no month 13.
const TextCase kTextCases[] = {
    {"CODE", " 12 ", "12", nullptr},
    {"CODE", "abc", nullptr, "'abc' no es un valor válido para el campo 'CODE'"},
    {"CODE", "70000", nullptr, "'70000' no es un valor válido para el campo 'CODE'"},
    {"NAME", "12345678", "12345678", nullptr},
    {"NAME", "xxxxxxxxx", nullptr, "El valor 'xxxxxxxxx' es demasiado largo para el campo 'NAME' (8)"},
    {"WHEN", "31/12/2023", "31/12/2023", nullptr},
    {"WHEN", "31/13/2023", nullptr, "'31/13/2023' no es un valor válido para el campo 'WHEN'"},
};

TEST_F(NormsTest, TextConvertsToTheFieldTypeOrIsRefusedWhole)
{
    ds->Open();
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
        ds->Edit();
        TField* f = ds->FieldByName(QString::fromUtf8(c.field));
        // Kept to check that refused text leaves the field as it was, with no part of the new text
        // in it.
        const String before = f->AsString();
        if (c.stored) {
            f->SetText(QString::fromUtf8(c.text));
            EXPECT_EQ(f->AsString(), QString::fromUtf8(c.stored));
        } else {
            try {
                f->SetText(QString::fromUtf8(c.text));
                ADD_FAILURE() << "accepted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
                // A conversion error and a database error are both accepted, but a plain Exception
                // is not.
                EXPECT_TRUE(dynamic_cast<const EConvertError*>(&e) || dynamic_cast<const EDatabaseError*>(&e));
            }
            EXPECT_EQ(f->AsString(), before);
        }
        // Empty text means NULL for each of these types, not zero or an empty string. It is
        // accepted even for NAME, whose required value is checked at Post.
        f->SetText(String());
        EXPECT_TRUE(f->IsNull());
        // Gives the next case the fetched record again.
        ds->Cancel();
    }
}

TEST_F(NormsTest, OnlyTextWrittenToADataFieldIsHeldToItsSize)
{
    // The server's first row holds a name longer than its field; the calculated field is shorter
    // than what it computes.
    server->Packets[QStringLiteral("DtsNorms")].Rows[0][2] = Variant("Alpha and more");
    calc->SetSize(4);
    ds->Open();
    // The name has 14 characters for a size of 8 and is shown whole: fetched values are neither
    // cut nor refused.
    EXPECT_EQ(name->AsString(), QStringLiteral("Alpha and more"));
    EXPECT_EQ(calc->AsString(), QStringLiteral("Alpha and more/10"));
    ds->Next();
    EXPECT_EQ(calc->AsString(), QStringLiteral("beta/20"));
    ds->Prior();
    ds->Edit();
    // Changing another field recalculates the long text in full, so the size of 4 does not limit
    // calculated values either.
    code->SetAsInteger(11);
    EXPECT_EQ(calc->AsString(), QStringLiteral("Alpha and more/11"));
    // Nine characters are one too many when typed, and the refusal keeps the longer fetched name.
    EXPECT_THROW(name->SetAsString(QStringLiteral("123456789")), EDatabaseError);
    EXPECT_EQ(name->AsString(), QStringLiteral("Alpha and more"));
    // Post does not measure the field again; otherwise a record with a long fetched name could not
    // be edited at all.
    ds->Post();
    EXPECT_EQ(name->AsString(), QStringLiteral("Alpha and more"));
}

TEST_F(NormsTest, RequiredFieldsAreCheckedAfterBeforePost)
{
    ds->Open();
    // While this is empty the handler lets the post through; any text in it is thrown as the
    // handler's refusal.
    String beforePost;
    ds->BeforePost = [&](TDataSet*) {
        if (!beforePost.isEmpty())
            throw Exception(beforePost);
    };
    ds->Insert();
    // NAME stays empty, so the data set's own check has to stop the first post.
    id->SetAsInteger(5);
    try {
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("El campo 'NAME' debe tener un valor"));
    }
    beforePost = QStringLiteral("Debe Ingresar");
    name->SetDisplayLabel(QStringLiteral("Nombre"));
    try {
        ds->Post();
        // EDatabaseError has to be caught before Exception, or the more general handler would take
        // it and the wrong order would not be named.
        FAIL();
    } catch (const EDatabaseError&) {
        FAIL() << "the dataset layer's check ran before BeforePost";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Debe Ingresar"));
    }
    // Failed posts leave the insert open with the values entered so far, so the user can correct
    // them and post again.
    EXPECT_EQ(ds->State(), dsInsert);
    EXPECT_EQ(id->AsInteger(), 5);
    // With the handler silent and NAME still empty the required check refuses once more, until a
    // name is given.
    beforePost.clear();
    EXPECT_THROW(ds->Post(), EDatabaseError);
    name->SetAsString(QStringLiteral("Five"));
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 4);
    EXPECT_EQ(ds->RecNo(), 1);  // inserted before the current record
    EXPECT_EQ(calc->AsString(), QStringLiteral("Five/"));
}

// Several key fields are separated by semicolons, and values then holds an array with one value
// per field in the same order.
struct LocateCase {
    const char* keys;
    Variant values;
    TLocateOptions options;
    int recNo;  // 0: not found
};

TEST_F(NormsTest, LocateHonoursItsOptions)
{
    // Partial search matches the start of the text. NULL finds norm 3, whose code is null, and the
    // text "20" finds the number 20. With two keys both have to match: ID 2 with code 10 finds
    // nothing.
    const LocateCase cases[] = {
        {"NAME", Variant("beta"), 0, 2},
        {"NAME", Variant("BETA"), 0, 0},
        {"name", Variant("BETA"), loCaseInsensitive, 2},
        {"NAME", Variant("Gam"), 0, 0},
        {"NAME", Variant("Gam"), loPartialKey, 3},
        {"NAME", Variant("gam"), loPartialKey | loCaseInsensitive, 3},
        {"ID;CODE", VarArrayOf({Variant(2), Variant(20)}), 0, 2},
        {"ID;CODE", VarArrayOf({Variant(2), Variant(10)}), 0, 0},
        {"CODE", Variant::Null(), 0, 3},
        {"CODE", Variant("20"), 0, 2},
    };
    ds->Open();
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each search starts on record 1, so a failed one can be seen to leave the cursor there.
        ds->First();
        EXPECT_EQ(ds->Locate(QString::fromUtf8(c.keys), c.values, c.options), c.recNo != 0);
        EXPECT_EQ(ds->RecNo(), c.recNo ? c.recNo : 1);
    }
    ds->First();
    // Lookup gives the value of the record found, or NULL if there is none, and the cursor does
    // not move.
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), Variant(2), QStringLiteral("NAME")).AsString(), QStringLiteral("beta"));
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), Variant(7), QStringLiteral("NAME")).IsNull());
    EXPECT_EQ(ds->RecNo(), 1);
}

TEST_F(NormsTest, ReadRowComputesThatRowOnlyWithoutMoving)
{
    ds->Open();
    int scrolls = 0;
    ds->BeforeScroll = ds->AfterScroll = [&](TDataSet*) { ++scrolls; };
    int dataChanges = 0;
    source->OnDataChange = [&](TObject*, TField*) { ++dataChanges; };
    calcRuns.clear();
    String seen;
    // The index counts from 0 while RecNo counts from 1, so index 1 is beta. Only that row is
    // calculated, no event is sent, and afterwards the fields show the current record again.
    ds->ReadRow(1, [&] { seen = name->AsString() + QLatin1Char(' ') + calc->AsString(); });
    EXPECT_EQ(seen, QStringLiteral("beta beta/20"));
    EXPECT_EQ(calcRuns, QStringLiteral("2;"));
    EXPECT_EQ(scrolls + dataChanges, 0);
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_EQ(calc->AsString(), QStringLiteral("Alpha/10"));
}

TEST_F(NormsTest, LookupFieldFindsItsValueInTheLookupDataSet)
{
    server->Packets[QStringLiteral("DtsCodes")]
        = TDataPacket {{Column("CODE", TFieldType::ftSmallint), Column("LABEL", TFieldType::ftString, 10)},
            {{Variant(int64_t(10)), Variant("Ten")}, {Variant(int64_t(20)), Variant("Twenty")}}};
    auto* codes = new TClientDataSet(&owner);
    codes->SetProviderName(QStringLiteral("DtsCodes"));
    codes->SetRemoteServer(remote);
    codes->Open();
    // Takes CODE of the norm, finds the record with the same CODE in codes and shows its LABEL: 10
    // gives Ten.
    auto* label = new TStringField(&owner);
    label->SetFieldName(QStringLiteral("LBL"));
    label->SetFieldKind(fkLookup);
    label->SetKeyFields(QStringLiteral("CODE"));
    label->SetLookupDataSet(codes);
    label->SetLookupKeyFields(QStringLiteral("CODE"));
    label->SetLookupResultField(QStringLiteral("LABEL"));
    label->SetDataSet(ds);
    ds->Open();
    EXPECT_EQ(label->AsString(), QStringLiteral("Ten"));
    ds->Last();
    // Norm 3 has no code, so there is nothing to look for and the field is NULL.
    EXPECT_TRUE(label->IsNull());
    ds->Edit();
    // The lookup is repeated on assignment, before any post. A code that codes does not have, such
    // as 30, gives NULL and no error.
    code->SetAsInteger(20);
    EXPECT_EQ(label->AsString(), QStringLiteral("Twenty"));
    code->SetAsInteger(30);
    EXPECT_TRUE(label->IsNull());
    // The searches leave the cursor of codes alone, so a control showing that data set would not
    // jump.
    EXPECT_EQ(codes->RecNo(), 1);
}

TEST_F(NormsTest, FieldDataLinkFollowsItsFieldAndTakesFocus)
{
    TFieldDataLink link;
    link.SetDataSource(source);
    link.SetFieldName(QStringLiteral("NAME"));
    String shown;
    // Field is null while the data set is closed, so the handler has to check it before reading.
    link.OnDataChange = [&](TObject*) { shown = link.Field() ? link.Field()->AsString() : QStringLiteral("-"); };
    int focused = 0;
    link.OnFocusRequest = [&] { ++focused; };
    String typed;
    link.OnUpdateData = [&](TObject*) { link.Field()->SetAsString(typed); };

    ds->Open();
    EXPECT_EQ(link.Field(), name);
    EXPECT_EQ(shown, QStringLiteral("Alpha"));
    ds->Next();
    EXPECT_EQ(shown, QStringLiteral("beta"));
    // A control starts editing through its link, which puts the data set into edit state.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(ds->State(), dsEdit);
    typed = QStringLiteral("typed");
    // Marks the link's text as not yet written. Post then collects it through OnUpdateData before
    // storing, which is how "typed" gets into NAME without a direct assignment.
    link.Modified();
    ds->Post();
    EXPECT_EQ(name->AsString(), QStringLiteral("typed"));

    // The link answers for its own field alone: the request for CODE is not counted.
    name->FocusControl();
    code->FocusControl();
    EXPECT_EQ(focused, 1);
    ds->Close();
    EXPECT_EQ(link.Field(), nullptr);
    EXPECT_FALSE(link.Active());
}

TEST_F(NormsTest, FieldsAreFoundByNameInAnyCase)
{
    EXPECT_EQ(ds->FindField(QStringLiteral("name")), name);
    // FindField reports an unknown name with null, whereas FieldByName throws.
    EXPECT_EQ(ds->FindField(QStringLiteral("NOPE")), nullptr);
    try {
        ds->FieldByName(QStringLiteral("NOPE"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Norms: No se encuentra el campo 'NOPE'"));
    }
    // Without a label of its own the field shows its name.
    EXPECT_EQ(code->DisplayLabel(), QStringLiteral("CODE"));
    EXPECT_EQ(code->ProviderFlags(), pfInUpdate | pfInWhere);
    // Fields have their own order, not the packet's: index 2 is CODE here, while index 2 of a
    // fetched row is the name.
    EXPECT_EQ(ds->Fields(2), code);
    EXPECT_EQ(calc->Index(), 4);
}

}  // namespace
