#pragma once
// Word wrap as it was first written, measuring every candidate line whole and cutting a long word
// one character at a time: the reference the word-width wrap must match line for line, and the
// texts and widths on which they are compared.
#include "report/ReportLayout.h"
#include "report/TextMeasurer.h"

#include <gtest/gtest.h>
#include <vector>

namespace wrapref {

constexpr double Eps = 1e-6;

inline std::vector<String> Paragraphs(const String& text)
{
    String normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList parts = normal.split(u'\n');
    return {parts.begin(), parts.end()};
}

inline std::vector<String> Words(const String& paragraph)
{
    std::vector<String> words;
    String word;
    bool inBlanks = false;
    for (QChar c : paragraph) {
        const bool blank = c == u' ';
        if (!blank && inBlanks && !word.trimmed().isEmpty()) {
            words.push_back(word);
            word.clear();
        }
        inBlanks = blank;
        word += c;
    }
    if (!word.isEmpty())
        words.push_back(word);
    return words;
}

inline std::vector<String> Wrap(
    ITextMeasurer& measurer, const TfrxFont& font, const String& text, double width, bool wordWrap)
{
    std::vector<String> lines;
    if (text.isEmpty())
        return lines;
    for (const String& paragraph : Paragraphs(text)) {
        if (!wordWrap || measurer.TextWidth(font, paragraph) <= width + Eps) {
            lines.push_back(paragraph);
            continue;
        }
        String line;
        for (const String& word : Words(paragraph)) {
            const String candidate = line + word;
            if (line.isEmpty() || measurer.TextWidth(font, TrimRight(candidate)) <= width + Eps) {
                line = candidate;
            } else {
                lines.push_back(TrimRight(line));
                line = word;
            }
            while (measurer.TextWidth(font, TrimRight(line)) > width + Eps && TrimRight(line).size() > 1) {
                qsizetype fit = 1;
                while (fit < line.size() && measurer.TextWidth(font, line.left(fit + 1)) <= width + Eps)
                    ++fit;
                lines.push_back(line.left(fit));
                line = line.mid(fit);
            }
        }
        lines.push_back(TrimRight(line));
    }
    return lines;
}

// Texts of the register and texts made to trip a sum of word widths: kerning pairs across blanks,
// runs of blanks, words wider than any line, line breaks, tabs, marks, right-to-left text and
// characters outside the basic plane.
inline std::vector<String> Texts()
{
    const char* const texts[] = {
        "Norma de prueba número 1234 sobre el régimen general",
        "Observaciones de la norma 88: revisar su alcance y las normas que la reglamentan antes de aplicarla.",
        "Dirección de Impuestos y Aduanas Nacionales",
        "1 - Ley",
        "AVATAR Tí Yo, T. Wa Ya AV AW LT P. To Te Vo y. r, f. «A» “T”",
        "Supercalifragilísticoespialidoso-internacionalización-2020 corto",
        "https://www.ejemplo.gov.co/normas/decretos/2020/decreto-1072-de-2015-unico-reglamentario.pdf",
        "  sangría inicial y  dos   blancos entre palabras  ",
        "línea uno\r\nlínea dos\rtres\n\ncuatro con más palabras",
        "tab\tentre palabras y\t tab suelto al final\t",
        "no\u00a0separa\u00a0estos espacios duros\u00a0 ni este",
        "Cafe\u0301 ne\u0301e \u0301marca suelta al inicio",
        "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiii WWWWWWWWWWWWWW lllll",
        "Compañía de Prueba S.A. — “comillas” … € 1.000,50",
        "العربية نص عربي مع English words",
        "emoji 😀 entre 👍🏽 palabras",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
        "a b",
        " ",
        "x",
    };
    std::vector<String> result;
    for (const char* text : texts)
        result.push_back(QString::fromUtf8(text));
    return result;
}

// Widths where a decision turns: just under and just over each run of words measured whole and
// each start of a word, for lines of up to a few words; then an even sweep.
inline std::vector<double> CriticalWidths(ITextMeasurer& measurer, const TfrxFont& font, const String& text)
{
    std::vector<double> widths;
    for (const String& paragraph : Paragraphs(text)) {
        const std::vector<String> words = Words(paragraph);
        for (size_t first = 0; first < words.size(); ++first) {
            String run;
            for (size_t last = first; last < words.size() && last < first + 6; ++last) {
                run += words[last];
                const double w = measurer.TextWidth(font, TrimRight(run));
                widths.push_back(w - Eps - 5e-7);
                widths.push_back(w - Eps + 5e-7);
            }
            const String& word = words[first];
            for (qsizetype end = 2; end <= word.size() && end <= 12; end += 3)
                widths.push_back(measurer.TextWidth(font, word.left(end)) - Eps + 5e-7);
        }
    }
    for (double w = 0.5; w < 90; w += 1.7)
        widths.push_back(w);
    return widths;
}

// Wraps every text at every critical width in each font through one wrapper, as a report run
// does, and expects the reference's lines.
inline void ExpectSameLinesAsMeasuringWhole(ITextMeasurer& measurer, const std::vector<TfrxFont>& fonts)
{
    TfrxTextWrapper wrapper(measurer);
    int compared = 0;
    for (const TfrxFont& font : fonts) {
        for (const String& text : Texts()) {
            for (const double width : CriticalWidths(measurer, font, text)) {
                for (const bool wordWrap : {true, false}) {
                    if (!wordWrap && width > 1)
                        continue;
                    const std::vector<String> expected = Wrap(measurer, font, text, width, wordWrap);
                    const std::vector<String> got = wrapper.Wrap(font, text, width, wordWrap);
                    ++compared;
                    ASSERT_EQ(QStringList(got.begin(), got.end()), QStringList(expected.begin(), expected.end()))
                        << text.toStdString() << " at " << width << " mm, " << font.Height << " px"
                        << (font.Bold ? " bold" : "") << (font.Italic ? " italic" : "");
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

inline std::vector<TfrxFont> WrapFonts()
{
    TfrxFont cell;
    cell.Height = 9;
    TfrxFont bold;
    bold.Height = 11;
    bold.Bold = true;
    TfrxFont italic;
    italic.Height = 13;
    italic.Italic = true;
    return {cell, bold, italic};
}

}  // namespace wrapref
