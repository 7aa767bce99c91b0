/*
 * Drives TStringList through its text forms and its editing calls and compares the result with
 * plain Qt lists. The reading cases assign text to one reused list, so an assignment has to
 * replace the old items. The writing cases add items, check the text, then read it back into a
 * second list, which ties the quoting rules of both directions together. The later tests cover
 * line breaks, index errors and edits whose outcome depends on the order of the calls.
 */
#include "rtl/Classes.h"

#include <gtest/gtest.h>

namespace {

QStringList Items(const TStringList& list)
{
    return list.ToQStringList();
}

}  // namespace

TEST(StringList, CommaTextReading)
{
    struct Case {
        QString Text;
        QStringList Expected;
    };
    // Characters up to the space separate items just as commas do, and blanks around a comma merge
    // into it: "a , b" gives two items, while "a, ,b" has two commas and so an empty item between.
    // A quote counts only at the start of an item. The literal holding \x01 is split because
    // "\x01c" would be read as one escape.
    const Case cases[] = {
        {"k1 k2,\"k 3\",,k5", {"k1", "k2", "k 3", "", "k5"}},
        {"", {}},
        {"  \t ", {}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {",", {"", ""}},
        {"a,,", {"a", "", ""}},
        {"a , b", {"a", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {"a\tb\x01"
         "c",
            {"a", "b", "c"}},
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"a, b\" c", {"a, b", "c"}},
        {"\"open, to the end", {"open, to the end"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"a\"b\",c", {"a\"b\"", "c"}},
        {"\"\"", {""}},
        {"\"\",x", {"", "x"}},
        {" x \"y\" z ", {"x", "y", "z"}},
    };
    TStringList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        list.SetCommaText(c.Text);
        EXPECT_EQ(Items(list), c.Expected);
    }
}

TEST(StringList, CommaTextWritingQuotesWhatReadingWouldSplit)
{
    struct Case {
        QStringList Items;
        QString Text;
    };
    // A single empty item is written as a pair of quotes, because empty text reads back as no
    // items at all. Two empty items need no quotes, since the comma already shows both.
    const Case cases[] = {
        {{"k1", "k2", "k 3", "", "k5"}, "k1,k2,\"k 3\",,k5"},
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a\"b", "x,y", "p'q", "é"}, "\"a\"\"b\",\"x,y\",p'q,é"},
        {{"tab\there", "ctl\x01"}, "\"tab\there\",\"ctl\x01\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        TStringList list;
        for (const QString& s : c.Items)
            list.Add(s);
        EXPECT_EQ(list.CommaText(), c.Text);
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Items(back), c.Items);
    }
}

TEST(StringList, OtherDelimiter)
{
    TStringList list;
    // Blanks still separate items when the delimiter is a semicolon, so "b c" becomes two.
    list.SetDelimitedText(QStringLiteral("a;b c;\"d;e\""), u';');
    EXPECT_EQ(Items(list), QStringList({"a", "b", "c", "d;e"}));
    EXPECT_EQ(list.DelimitedText(u';'), QStringLiteral("a;b;c;\"d;e\""));
}

TEST(StringList, TextSplitsAtEveryLineBreakKind)
{
    TStringList list;
    // The break after "four" ends that line and the last CR LF ends an empty one, hence five
    // items. A final break opens no further item, and Text puts CR LF after the last item too.
    list.SetText(QStringLiteral("one\r\ntwo\rthree\nfour\n\r\n"));
    EXPECT_EQ(Items(list), QStringList({"one", "two", "three", "four", ""}));
    EXPECT_EQ(list.Text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n\r\n"));
    list.SetText(QStringLiteral("last"));
    EXPECT_EQ(Items(list), QStringList({"last"}));
    list.SetText(QString());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Text(), QString());
}

TEST(StringList, IndexErrorsNameTheIndex)
{
    TStringList list {"a", "b"};
    // Returns the message of the list error, or a fixed text when nothing was thrown, so a missing
    // exception shows up as a failed comparison.
    auto message = [](auto&& action) {
        try {
            action();
        } catch (const EListError& e) {
            return e.Message();
        }
        return QStringLiteral("no exception");
    };
    EXPECT_EQ(message([&] { list.Strings(5); }), QStringLiteral("Índice de lista fuera de los límites (5)"));
    EXPECT_EQ(message([&] { list[-1]; }), QStringLiteral("Índice de lista fuera de los límites (-1)"));
    EXPECT_EQ(message([&] { list.SetStrings(2, "x"); }), QStringLiteral("Índice de lista fuera de los límites (2)"));
    EXPECT_EQ(message([&] { list.Delete(2); }), QStringLiteral("Índice de lista fuera de los límites (2)"));
    // Insert accepts an index equal to the count and appends there, so with two items the first
    // bad index is 3, not 2.
    EXPECT_EQ(message([&] { list.Insert(3, "x"); }), QStringLiteral("Índice de lista fuera de los límites (3)"));
}

TEST(StringList, EditingAndSearching)
{
    TStringList list {"Alpha", "beta"};
    list.Insert(2, "gamma");
    list.Insert(0, "zero");
    list.Delete(1);
    EXPECT_EQ(Items(list), QStringList({"zero", "beta", "gamma"}));
    EXPECT_EQ(list.IndexOf("BETA"), 1);
    EXPECT_EQ(list.IndexOf("alpha"), -1);
    // Adding the list to itself must stop at the three items it had on entry and not chase its own
    // growing end.
    list.AddStrings(list);
    EXPECT_EQ(list.Count(), 6);
    TStringList copy;
    copy.Assign(list);
    list.Clear();
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy[5], QStringLiteral("gamma"));
}
