// Comma text and delimited text of string lists: any list written out reads back as the same
// list, and any text read in reads back the same once written out again. The lines of a list
// whose items hold no line break round-trip through Text too.
#include "FuzzInput.h"
#include "rtl/Classes.h"

namespace {

const QChar kDelimiters[] = {u',', u';', u'|', u'\t', u' '};

QStringList Items(const TStringList& list)
{
    return list.ToQStringList();
}

void CheckRoundTrip(const TStringList& list, QChar delimiter)
{
    const String written = delimiter == u',' ? list.CommaText() : list.DelimitedText(delimiter);
    TStringList back;
    if (delimiter == u',')
        back.SetCommaText(written);
    else
        back.SetDelimitedText(written, delimiter);
    QStringList expected = Items(list);
    // As in the class library, a blank or control character delimiter reads as blanks around
    // the items, so empty items are lost (all but a lone one, which is written in quotes).
    if (delimiter.unicode() <= 32 && expected != QStringList {String()})
        expected.removeAll(String());
    FUZZ_CHECK(Items(back) == expected, Shown(written) + " from " + Shown(Items(list).join(u'|')));

    bool lines = true;
    for (const String& item : Items(list))
        lines = lines && !item.contains(u'\r') && !item.contains(u'\n');
    if (!lines)
        return;
    TStringList fromText;
    fromText.SetText(list.Text());
    FUZZ_CHECK(Items(fromText) == Items(list), Shown(list.Text()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TFuzzInput input(data, size);
    const uint8_t mode = input.Byte();
    const QChar delimiter = kDelimiters[(mode >> 1) % std::size(kDelimiters)];
    TStringList list;
    if (mode & 1) {
        // A list of the texts of the input.
        while (!input.Empty())
            list.Add(input.Text());
    } else {
        // Whatever text a user or a file gives.
        const String text = input.Rest();
        if (delimiter == u',')
            list.SetCommaText(text);
        else
            list.SetDelimitedText(text, delimiter);
        for (const String& item : Items(list))
            FUZZ_CHECK(text.contains(item) || item.contains(u'"'), Shown(item) + " from " + Shown(text));
    }
    CheckRoundTrip(list, delimiter);
    return 0;
}
