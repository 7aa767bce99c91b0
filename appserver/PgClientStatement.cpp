#include "appserver/PgClientStatement.h"

namespace {

// The server's identifiers: ASCII letters, the underscore and every non-ASCII character start
// one; digits and the dollar sign may follow.
bool IsIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_' || u >= 0x80;
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsIdentCont(QChar c)
{
    return IsIdentStart(c) || IsDigit(c) || c == u'$';
}

enum class TToken : uint8_t { End, Word, Open, Close, Semicolon, Other, Unfinished };

// The server's lexical rules with standard strings: what a comment, a literal, a quoted name and
// a dollar-quoted body are, so that only the words and signs outside them count.
class TScanner {
public:
    explicit TScanner(const String& sql)
        : FSql(sql)
        , FEnd(sql.size())
    {
    }

    TToken Next();
    qsizetype Start() const { return FStart; }
    String Word() const { return FSql.mid(FStart, FPos - FStart); }

private:
    QChar At(qsizetype i) const { return i < FEnd ? FSql.at(i) : QChar(); }
    bool SkipBlanksAndComments();
    bool SkipQuoted(QChar quote, bool backslashes, bool doubled);
    TToken Dollar();
    TToken WordOrPrefixedLiteral();

    const String& FSql;
    const qsizetype FEnd;
    qsizetype FPos = 0;
    qsizetype FStart = 0;
};

bool TScanner::SkipBlanksAndComments()
{
    while (FPos < FEnd) {
        const QChar c = FSql.at(FPos);
        if (c.unicode() != 0 && c.unicode() <= 32) {
            ++FPos;
        } else if (c == u'-' && At(FPos + 1) == u'-') {
            while (FPos < FEnd && FSql.at(FPos) != u'\n' && FSql.at(FPos) != u'\r')
                ++FPos;
        } else if (c == u'/' && At(FPos + 1) == u'*') {
            int depth = 1;
            FPos += 2;
            while (depth > 0) {
                if (FPos >= FEnd)
                    return false;
                if (FSql.at(FPos) == u'/' && At(FPos + 1) == u'*') {
                    ++depth;
                    FPos += 2;
                } else if (FSql.at(FPos) == u'*' && At(FPos + 1) == u'/') {
                    --depth;
                    FPos += 2;
                } else {
                    ++FPos;
                }
            }
        } else {
            return true;
        }
    }
    return true;
}

// From the opening quote to past the closing one; false when the text ends first.
bool TScanner::SkipQuoted(QChar quote, bool backslashes, bool doubled)
{
    ++FPos;
    while (FPos < FEnd) {
        const QChar c = FSql.at(FPos);
        if (backslashes && c == u'\\') {
            FPos += 2;
        } else if (c == quote) {
            if (!(doubled && At(FPos + 1) == quote)) {
                ++FPos;
                return true;
            }
            FPos += 2;
        } else {
            ++FPos;
        }
    }
    return false;
}

// A parameter ($1), a dollar-quoted body ($$...$$, $tag$...$tag$) or a lone sign.
TToken TScanner::Dollar()
{
    qsizetype tagEnd = FPos + 1;
    if (IsDigit(At(tagEnd))) {
        while (IsDigit(At(tagEnd)))
            ++tagEnd;
        FPos = tagEnd;
        return TToken::Other;
    }
    if (IsIdentStart(At(tagEnd)))
        while (IsIdentStart(At(tagEnd)) || IsDigit(At(tagEnd)))
            ++tagEnd;
    if (At(tagEnd) != u'$') {
        ++FPos;
        return TToken::Other;
    }
    const String tag = FSql.mid(FPos, tagEnd - FPos + 1);
    const qsizetype close = FSql.indexOf(tag, tagEnd + 1);
    if (close < 0)
        return TToken::Unfinished;
    FPos = close + tag.size();
    return TToken::Other;
}

// E'...' takes backslash escapes; B'...' and X'...' end at the first quote; N'...', U&'...' and
// U&"..." are read like their plain forms. A letter counts as a prefix only where a word starts.
TToken TScanner::WordOrPrefixedLiteral()
{
    const char16_t first = FSql.at(FPos).unicode() | 0x20;
    const QChar next = At(FPos + 1);
    if (next == u'\'' && (first == u'e' || first == u'b' || first == u'x' || first == u'n')) {
        ++FPos;
        return SkipQuoted(u'\'', first == u'e', first == u'e' || first == u'n') ? TToken::Other : TToken::Unfinished;
    }
    if (first == u'u' && next == u'&' && (At(FPos + 2) == u'\'' || At(FPos + 2) == u'"')) {
        FPos += 2;
        return SkipQuoted(FSql.at(FPos), false, true) ? TToken::Other : TToken::Unfinished;
    }
    while (FPos < FEnd && IsIdentCont(FSql.at(FPos)))
        ++FPos;
    return TToken::Word;
}

TToken TScanner::Next()
{
    if (!SkipBlanksAndComments())
        return TToken::Unfinished;
    FStart = FPos;
    if (FPos >= FEnd)
        return TToken::End;
    const QChar c = FSql.at(FPos);
    if (c.unicode() == 0)
        return TToken::Unfinished;  // the server would stop reading there
    if (c == u'\'' || c == u'"')
        return SkipQuoted(c, false, true) ? TToken::Other : TToken::Unfinished;
    if (c == u'$')
        return Dollar();
    if (IsIdentStart(c))
        return WordOrPrefixedLiteral();
    ++FPos;
    // Digits are read one by one: a word glued to a number still counts as a word.
    return c == u'(' ? TToken::Open : c == u')' ? TToken::Close : c == u';' ? TToken::Semicolon : TToken::Other;
}

bool IsRefusedWord(const String& upper)
{
    static const char16_t* const refused[] = {u"INSERT", u"UPDATE", u"DELETE", u"MERGE", u"INTO"};
    for (const char16_t* word : refused)
        if (upper == QStringView(word))
            return true;
    return false;
}

}  // namespace

TPgClientStatement ReadPgClientStatement(const String& sql)
{
    TPgClientStatement refused;
    TScanner scanner(sql);
    qsizetype start = -1, end = sql.size();
    bool leading = true, ended = false;
    int depth = 0;
    for (TToken token = scanner.Next(); token != TToken::End; token = scanner.Next()) {
        if (token == TToken::Unfinished)
            return refused;
        if (token == TToken::Semicolon) {
            if (start >= 0 && !ended) {
                if (depth != 0)
                    return refused;
                ended = true;
                end = scanner.Start();
            }
            continue;
        }
        if (ended)
            return refused;  // a second statement
        if (start < 0)
            start = scanner.Start();
        if (token == TToken::Open) {
            ++depth;
            continue;
        }
        if (token == TToken::Close && --depth < 0)
            return refused;
        const String word = token == TToken::Word ? UpperCase(scanner.Word()) : String();
        if (leading && word != u"SELECT" && word != u"WITH")
            return refused;
        leading = false;
        if (IsRefusedWord(word))
            return refused;
    }
    if (start < 0)
        return {TPgStatementKind::Empty, String()};
    if (depth != 0)
        return refused;
    return {TPgStatementKind::Query, sql.mid(start, end - start)};
}

String PgSubselect(const String& query)
{
    // The line break ends a comment that closes the query.
    return QStringLiteral("SELECT * FROM (") + query + QStringLiteral("\n) AS client_query");
}
