/*
 * Keeps an ordered list of texts in a vector and converts it to and from line-broken and delimited
 * text. The setters for whole texts first empty the list and then refill it while scanning the
 * input once. DelimitedText and SetDelimitedText belong together: the quoting of the one is what
 * the other undoes, so a change to either needs the matching change in its partner.
 */
#include "rtl/Classes.h"

TObject::~TObject() = default;

TStringList::TStringList(std::initializer_list<String> items)
    : FItems(items)
{
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice de lista fuera de los límites (%1)").arg(index));
}

const String& TStringList::Strings(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)];
}

void TStringList::SetStrings(int index, const String& value)
{
    CheckIndex(index);
    FItems[size_t(index)] = value;
}

int TStringList::Add(const String& s)
{
    FItems.push_back(s);
    return Count() - 1;
}

void TStringList::Insert(int index, const String& s)
{
    // Inserting at Count appends, as the class library allows.
    if (index < 0 || index > Count())
        throw EListError(QStringLiteral("Índice de lista fuera de los límites (%1)").arg(index));
    // Has its own range check above because CheckIndex refuses an index equal to Count.
    FItems.insert(FItems.begin() + index, s);
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TStringList::Clear()
{
    FItems.clear();
}

int TStringList::IndexOf(const String& s) const
{
    // The first match wins, so later duplicates are not reported.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].compare(s, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TStringList::AddStrings(const TStringList& other)
{
    // Appending a vector's own range to itself would read through iterators that the insertion
    // invalidates, so the items are copied first.
    if (&other == this) {
        const std::vector<String> copy = FItems;
        FItems.insert(FItems.end(), copy.begin(), copy.end());
        return;
    }
    FItems.insert(FItems.end(), other.FItems.begin(), other.FItems.end());
}

void TStringList::Assign(const TStringList& other)
{
    if (&other != this)
        FItems = other.FItems;
}

String TStringList::Text() const
{
    String result;
    for (const String& line : FItems)
        result += line + QStringLiteral("\r\n");
    return result;
}

void TStringList::SetText(const String& text)
{
    FItems.clear();
    qsizetype start = 0;
    qsizetype i = 0;
    // CR LF counts as one break and a lone CR or LF as one each: "a\r\n\r\nb" gives "a", "" and
    // "b". A break at the very end adds no empty line, which lets the output of Text read back as
    // the same items.
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            FItems.push_back(text.mid(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        FItems.push_back(text.mid(start));
}

String TStringList::DelimitedText(QChar delimiter) const
{
    // A lone empty item needs quotes, or it would read back as no item at all.
    if (FItems.size() == 1 && FItems[0].isEmpty())
        return QStringLiteral("\"\"");
    String result;
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i > 0)
            result += delimiter;
        const String& item = FItems[i];
        bool needsQuotes = false;
        // Blanks must be quoted too, since the reader ends an unquoted item at them.
        for (QChar c : item)
            if (c.unicode() <= 32 || c == u'"' || c == delimiter) {
                needsQuotes = true;
                break;
            }
        if (needsQuotes) {
            String quoted = item;
            // Doubles the inner quotes, so a"b is written as "a""b" and the reader can tell them
            // from the closing one.
            quoted.replace(u'"', QStringLiteral("\"\""));
            result += u'"' + quoted + u'"';
        } else {
            result += item;
        }
    }
    return result;
}

void TStringList::SetDelimitedText(const String& text, QChar delimiter)
{
    FItems.clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&]() {
        while (i < n && text.at(i).unicode() <= 32)
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return;
    // Each turn reads one item and then at most one delimiter. Blanks alone also part items, so
    // with a comma "a b,c" gives three items, and "a,,b" gives an empty one in the middle.
    for (;;) {
        String item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote stands for one quote in the item; a single one closes it.
                    // Without a closing quote the item runs to the end of the text.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            const qsizetype start = i;
            while (i < n && text.at(i).unicode() > 32 && text.at(i) != delimiter)
                ++i;
            item = text.mid(start, i - start);
        }
        FItems.push_back(item);
        skipBlanks();
        if (i >= n)
            return;
        if (text.at(i) == delimiter) {
            ++i;
            skipBlanks();
            // A delimiter with nothing after it announces one more, empty item: "a," gives "a" and
            // "".
            if (i >= n) {
                FItems.emplace_back();
                return;
            }
        }
    }
}

String TStringList::CommaText() const
{
    return DelimitedText(u',');
}

void TStringList::SetCommaText(const String& text)
{
    SetDelimitedText(text, u',');
}

QStringList TStringList::ToQStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (const String& s : FItems)
        result.append(s);
    return result;
}
