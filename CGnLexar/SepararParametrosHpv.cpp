#include "CGnLexar/CGnLexar.h"
#include "suite/base/Ugnnorma.h"

namespace {
const QChar kBlank = u' ';
const QChar kQuote = u'"';

bool IsExtraCondition(const String& entry)
{
    return UpperCase(entry.left(3)) == QStringLiteral("AND");
}
}  // namespace

// Texts of any length are split in full. A double quote inside an unquoted word is an ordinary
// character of that word; an opening quote without a closing one runs to the end of the text.
void SepararParametrosHpv(String& text)
{
    auto* list = new TStringList;
    SetParamsList(list);
    text = Trim(text);
    while (!text.isEmpty()) {
        String entry;
        if (text.front() == kQuote) {
            const qsizetype close = text.indexOf(kQuote, 1);
            if (close < 0) {
                entry = Trim(text.mid(1));
                text.clear();
            } else {
                entry = Trim(text.mid(1, close - 1));
                text = Trim(text.mid(close + 1));
            }
        } else {
            const qsizetype blank = text.indexOf(kBlank);
            if (blank < 0) {
                entry = Trim(text);
                text.clear();
            } else {
                entry = Trim(text.left(blank));
                text = Trim(text.mid(blank));
            }
        }
        list->Add(entry);
    }
    for (int i = list->Count() - 1; i >= 0; --i) {
        if (IsExtraCondition(list->Strings(i))) {
            text = list->Strings(i);
            list->Delete(i);
        }
    }
}
