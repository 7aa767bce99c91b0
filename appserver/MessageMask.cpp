#include "appserver/MessageMask.h"

#include <QRegularExpression>

namespace {

const String kMask = QStringLiteral("****");

// What may stand right before a word: the start, a blank, an opening quote or bracket, or a
// separator of settings and lists.
bool OpensWord(QChar c)
{
    return c.isSpace() || QStringView(u"\"'`([{<=:,;").contains(c);
}

// What may stand right after a word; a full stop, colon or mark ends one only before a blank or
// the end ("127" is no word of "127.0.0.1").
bool ClosesWord(const String& text, qsizetype at)
{
    if (at >= text.size())
        return true;
    const QChar c = text.at(at);
    if (c.isSpace() || QStringView(u"\"'`)]}>,;@").contains(c))
        return true;
    return QStringView(u".:!?").contains(c) && (at + 1 >= text.size() || text.at(at + 1).isSpace());
}

void MaskWholeWords(String& text, const String& word)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from);
        if (at < 0)
            return;
        if ((at == 0 || OpensWord(text.at(at - 1))) && ClosesWord(text, at + word.size())) {
            text.replace(at, word.size(), kMask);
            from = at + kMask.size();
        } else {
            from = at + 1;
        }
    }
}

// The value of a password setting: single-quoted with backslash escapes, or up to a blank.
const QRegularExpression kSetting(QStringLiteral(R"((\bpassword\s*=\s*)(?:'(?:[^'\\]|\\.)*(?:'|$)|[^\s']+))"),
    QRegularExpression::CaseInsensitiveOption);
// The password of the user part of a URI.
const QRegularExpression kUri(
    QStringLiteral(R"(([a-z][a-z0-9+.-]*://[^\s/@:]*:)[^\s@/]*@)"), QRegularExpression::CaseInsensitiveOption);

}  // namespace

String MaskPassword(const String& message, const String& password)
{
    String text = message;
    text.replace(kSetting, QStringLiteral("\\1") + kMask);
    text.replace(kUri, QStringLiteral("\\1") + kMask + u'@');
    if (password.isEmpty())
        return text;
    String conninfoQuoted = password;
    conninfoQuoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    String sqlQuoted = password;
    sqlQuoted.replace(u'\'', QStringLiteral("''"));
    for (const String& form : {password, conninfoQuoted, sqlQuoted})
        MaskWholeWords(text, form);
    return text;
}
