// Field texts, as an edit box writes them: a text a field takes reads back as that text (or,
// for numbers and dates, as a text that the field takes again unchanged), survives the post and
// finds its record; a text a field refuses raises a conversion or database error and leaves
// the value the field had.
#include "FuzzInput.h"
#include "db/DBError.h"
#include "db/MemDataSet.h"
#include "db/StdFields.h"

#include <cmath>
#include <memory>

namespace {

struct TFieldCase {
    const char* Name;
    TFieldType Type;
    int Size;
};

const TFieldCase kFields[] = {
    {"STR", TFieldType::ftString, 12},
    {"CHR", TFieldType::ftFixedChar, 4},
    {"SML", TFieldType::ftSmallint, 0},
    {"INT", TFieldType::ftInteger, 0},
    {"BIG", TFieldType::ftLargeint, 0},
    {"FLT", TFieldType::ftFloat, 0},
    {"BOO", TFieldType::ftBoolean, 0},
    {"FEC", TFieldType::ftDateTime, 0},
    {"MEM", TFieldType::ftMemo, 0},
    {"BLB", TFieldType::ftBlob, 0},
};

TMemDataSet& DataSet()
{
    static std::unique_ptr<TMemDataSet> dataSet = [] {
        auto ds = std::make_unique<TMemDataSet>(nullptr);
        for (const TFieldCase& f : kFields)
            ds->FieldDefs().Add(QString::fromLatin1(f.Name), f.Type, f.Size);
        ds->CreateDataSet();
        ds->Append();
        ds->Post();
        return ds;
    }();
    return *dataSet;
}

bool IsText(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftFixedChar || type == TFieldType::ftMemo
        || type == TFieldType::ftBlob;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzInput input(data, size);
    const TFieldCase& which = kFields[input.Byte() % std::size(kFields)];
    const String text = input.Rest();
    TMemDataSet& ds = DataSet();
    TField* field = ds.FieldByName(QString::fromLatin1(which.Name));
    ds.Edit();
    const Variant before = field->Value();
    try {
        field->SetAsString(text);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(!IsText(which.Type) && field->Value() == before && !e.Message().isEmpty(), Shown(text));
        ds.Cancel();
        return 0;
    } catch (const EDatabaseError& e) {
        FUZZ_CHECK(field->Value() == before && !e.Message().isEmpty(), Shown(text));
        FUZZ_CHECK(which.Size > 0 && text.size() > which.Size, Shown(text) + ": " + e.Message());
        ds.Cancel();
        return 0;
    }
    const String shown = field->AsString();
    if (IsText(which.Type)) {
        FUZZ_CHECK(shown == text, Shown(text) + " shown as " + Shown(shown));
        FUZZ_CHECK(field->IsNull() == text.isEmpty(), Shown(text));
    } else {
        FUZZ_CHECK(field->IsNull() == Trim(text).isEmpty(), Shown(text));
        const Variant taken = field->Value();
        field->SetAsString(shown);
        FUZZ_CHECK(field->AsString() == shown,
            Shown(text) + " shown as " + Shown(shown) + " then " + Shown(field->AsString()));
        // Floats show fifteen digits and date-times whole seconds, as in the class library.
        if (which.Type == TFieldType::ftDateTime && !taken.IsNull())
            FUZZ_CHECK(
                std::abs(field->AsFloat() - taken.AsFloat()) < 1.0 / 86400, Shown(text) + " shown as " + Shown(shown));
        else if (which.Type != TFieldType::ftFloat)
            FUZZ_CHECK(field->Value() == taken, Shown(text) + " shown as " + Shown(shown));
        if (which.Type == TFieldType::ftSmallint || which.Type == TFieldType::ftInteger
            || which.Type == TFieldType::ftLargeint)
            FUZZ_CHECK(field->IsNull() || field->AsLargeInt() == Trim(text).toLongLong(), Shown(text));
    }
    const Variant value = field->Value();
    ds.Post();
    FUZZ_CHECK(field->AsString() == shown && field->Value() == value, Shown(text) + " after the post");
    FUZZ_CHECK(ds.Locate(QString::fromLatin1(which.Name), value), Shown(text) + " is not found");
    return 0;
}
