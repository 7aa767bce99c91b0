// The extra-condition tokenizer: what it leaves is trimmed, the condition is the only entry that
// begins with AND, and writing its result back as a text splits into the same result again.
#include "CGnLexar/CGnLexar.h"
#include "FuzzInput.h"
#include "suite/base/Ugnnorma.h"

namespace {

bool IsCondition(const String& entry)
{
    return UpperCase(entry.left(3)) == QStringLiteral("AND");
}

struct TSplit {
    QStringList Entries;
    String Condition;
};

TSplit Split(const String& text)
{
    String hpv = text;
    SepararParametrosHpv(hpv);
    return {gSlParams->ToQStringList(), hpv};
}

// An entry with a double quote came from an unquoted word, which holds no blank: it goes back
// as it is. Every other entry goes back in quotes.
String Token(const String& entry)
{
    return entry.contains(u'"') ? entry : u'"' + entry + u'"';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const String text = TFuzzInput(data, size).Rest();
    const TSplit first = Split(text);

    FUZZ_CHECK(first.Condition.isEmpty() || IsCondition(first.Condition), Shown(first.Condition));
    FUZZ_CHECK(first.Condition == Trim(first.Condition), Shown(first.Condition));
    FUZZ_CHECK(first.Condition.isEmpty() || text.contains(first.Condition), Shown(first.Condition));
    qsizetype characters = first.Condition.size();
    for (const String& entry : first.Entries) {
        FUZZ_CHECK(!IsCondition(entry), Shown(entry));
        FUZZ_CHECK(entry == Trim(entry), Shown(entry));
        FUZZ_CHECK(text.contains(entry), Shown(entry));
        characters += entry.size();
    }
    FUZZ_CHECK(characters <= text.size(), Shown(text));

    QStringList tokens;
    if (!first.Condition.isEmpty())
        tokens << Token(first.Condition);
    for (const String& entry : first.Entries)
        tokens << Token(entry);
    const String written = tokens.join(u' ');
    if (Trim(written).isEmpty())
        return 0;
    const TSplit again = Split(written);
    FUZZ_CHECK(
        again.Entries == first.Entries && again.Condition == first.Condition, Shown(text) + " -> " + Shown(written));
    return 0;
}
