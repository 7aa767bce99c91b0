#pragma once
// Names and one-line descriptions for the cases of parameterised tests. ctest lists a case by its name
// and by what PrintTo writes for it, so both must read well and stay the same from build to build.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace TestNames {

// Any text of a case as UTF-8.
inline std::string Utf8(std::string_view s)
{
    return std::string(s);
}
inline std::string Utf8(const char* s)
{
    return s ? s : "";
}
inline std::string Utf8(const QString& s)
{
    return s.toStdString();
}
inline std::string Utf8(const char16_t* s)
{
    return QString::fromUtf16(s).toStdString();
}

// The letters and digits of a text, accented Latin letters without their accent; every other run
// becomes one underscore, none at either end; longer than maxLength, it keeps the words that fit.
template <class Text> std::string Identifier(const Text& text, size_t maxLength = 64)
{
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO_OUUUUYTsaaaaaaaceeeeiiiidnooooo_ouuuuyty";  // U+00C0..
    const std::string utf8 = Utf8(text);
    std::string out;
    bool gap = false;
    auto put = [&](char c) {
        if (c == '_') {
            gap = !out.empty();
            return;
        }
        if (gap)
            out += '_';
        gap = false;
        out += c;
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c < 0x80)
            put((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? char(c) : '_');
        else if (c == 0xC3 && i + 1 < utf8.size() && (utf8[i + 1] & 0xC0) == 0x80)
            put(kLatin1[utf8[++i] & 0x3F]);
        else if ((c & 0xC0) != 0x80)
            put('_');
    }
    if (out.size() > maxLength) {
        const size_t lastGap = out.find_last_of('_', maxLength);
        out.resize(lastGap == std::string::npos ? maxLength : lastGap);
    }
    return out;
}

// Texts one after another, a blank between each two.
template <class Texts> std::string Joined(const Texts& texts)
{
    std::string out;
    for (const auto& t : texts)
        out += (&t == &*std::begin(texts) ? "" : " ") + Utf8(t);
    return out;
}

// A whole number as a name: -1 is "Minus1".
inline std::string Number(long long n)
{
    return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
}

// A text in double quotes on one line: quotes, backslashes and control characters escaped.
template <class Text> std::string Quoted(const Text& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char ch : Utf8(text)) {
        const unsigned char c = ch;
        const char* escape = c == '"' ? "\\\""
            : c == '\\'               ? "\\\\"
            : c == '\t'               ? "\\t"
            : c == '\r'               ? "\\r"
            : c == '\n'               ? "\\n"
                                      : nullptr;
        if (escape) {
            out += escape;
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

// Quoted texts in brackets: ["a", "b"].
template <class Texts> std::string QuotedList(const Texts& texts)
{
    std::string out = "[";
    for (const auto& t : texts)
        out += (out.size() > 1 ? ", " : "") + Quoted(t);
    return out + ']';
}

namespace detail {
// Repeats get _2, _3 and so on. GoogleTest asks for the names of an instantiation in case order from
// index 0, once for every test of the suite, so what was handed out is forgotten at index 0.
inline std::string Unique(size_t index, std::string name)
{
    static std::set<std::string> taken;
    if (index == 0)
        taken.clear();
    if (name.empty())
        name = "Empty";
    std::string candidate = name;
    for (int n = 2; !taken.insert(candidate).second; ++n)
        candidate = name + '_' + std::to_string(n);
    return candidate;
}
}  // namespace detail

// The name generator for INSTANTIATE_TEST_SUITE_P: describe (a function of the case, or a pointer to
// one of its texts) gives a text whose Identifier names the case.
template <class Describe> auto Named(Describe describe)
{
    return [describe](
               const auto& info) { return detail::Unique(info.index, Identifier(std::invoke(describe, info.param))); };
}

}  // namespace TestNames
