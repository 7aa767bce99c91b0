#include "CGnLexar/CGnLexar.h"
#include "suite/base/Ugnnorma.h"

#include <vector>

namespace {
const QChar kBlank = u' ';
const QChar kQuote = u'"';

bool IsExtraCondition(const String& entry)
{
    return UpperCase(entry.left(3)) == QStringLiteral("AND");
}

qsizetype SkipLeadingControls(const String& text, qsizetype pos, qsizetype end)
{
    while (pos < end && text.at(pos).unicode() <= 32)
        ++pos;
    return pos;
}
}  // namespace

// Texts of any length are split in full. A double quote inside an unquoted word is an ordinary
// character of that word; an opening quote without a closing one runs to the end of the text.
// The scan moves a position through the trimmed text instead of cutting the rest off after each
// token, so a long text costs one pass.
void SepararParametrosHpv(String& text)
{
    auto* list = new TStringList;
    SetParamsList(list);
    const String source = Trim(text);
    text.clear();
    const qsizetype end = source.size();
    std::vector<String> entries;
    qsizetype pos = 0;
    while (pos < end) {
        if (source.at(pos) == kQuote) {
            const qsizetype close = source.indexOf(kQuote, pos + 1);
            const qsizetype stop = close < 0 ? end : close;
            entries.push_back(Trim(source.mid(pos + 1, stop - pos - 1)));
            pos = close < 0 ? end : close + 1;
        } else {
            const qsizetype blank = source.indexOf(kBlank, pos);
            const qsizetype stop = blank < 0 ? end : blank;
            entries.push_back(Trim(source.mid(pos, stop - pos)));
            pos = stop;
        }
        pos = SkipLeadingControls(source, pos, end);
    }
    // The first qualifying entry is the extra condition; every qualifying one leaves the list.
    bool found = false;
    for (String& entry : entries) {
        if (IsExtraCondition(entry)) {
            if (!found)
                text = entry;
            found = true;
        } else {
            list->Add(entry);
        }
    }
}
