#include "report/ReportLayout.h"

#include "report/Bands.h"
#include "report/MemoView.h"
#include "report/PageCache.h"
#include "report/PictureView.h"
#include "report/Report.h"
#include "report/ReportDataSet.h"
#include "report/ReportPage.h"
#include "report/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Eps = 1e-6;

bool Overlap(double a0, double a1, double b0, double b1)
{
    return a0 < b1 - Eps && b0 < a1 - Eps;
}

}  // namespace

// Widths of the words met so far in one font: as they stand in the text, and without the blanks
// that follow them; negative until measured.
struct TfrxTextWrapper::TFontWords {
    TfrxFont Font;
    QHash<String, std::pair<double, double>> Widths;
};

// A word of a paragraph with the blanks that follow it, so that the spans join to the paragraph;
// TrimEnd is where it ends without them.
struct TfrxTextWrapper::TSpan {
    qsizetype Begin = 0;
    qsizetype End = 0;
    qsizetype TrimEnd = 0;
};

namespace {

// Bounds a word boundary's kerning and rounding, in ems: a sum of word widths further than this
// from the width is trusted, a nearer one is measured whole.
constexpr double BoundarySlack = 0.2;
// So many words in one font are enough to remember; past them the cache starts over.
constexpr qsizetype MaxCachedWords = 50000;

bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Characters whose width depends on what stands beside them (tabs, joining and right-to-left
// scripts, marks, invisible and paired characters): a sum of word widths says nothing there.
bool SumsHold(const String& paragraph)
{
    for (QChar c : paragraph) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 0x00AD || (u >= 0x0590 && u < 0x1E00) || (u >= 0x200B && u <= 0x200F)
            || (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) || u >= 0xFB1D || c.isSurrogate()
            || c.isMark())
            return false;
    }
    return true;
}

// Splits the text at line breaks: CR LF, CR and LF alike. A text without one is its only paragraph.
std::vector<String> Paragraphs(const String& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return {text};
    String normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList parts = normal.split(u'\n');
    return {parts.begin(), parts.end()};
}

}  // namespace

std::vector<String> WrapText(
    ITextMeasurer& measurer, const TfrxFont& font, const String& text, double width, bool wordWrap)
{
    return TfrxTextWrapper(measurer).Wrap(font, text, width, wordWrap);
}

TfrxTextWrapper::TfrxTextWrapper(ITextMeasurer& measurer)
    : FMeasurer(measurer)
{
}

TfrxTextWrapper::~TfrxTextWrapper() = default;

TfrxTextWrapper::TFontWords& TfrxTextWrapper::Words(const TfrxFont& font)
{
    auto same = [&](const TfrxFont& f) {
        return f.Height == font.Height && f.Bold == font.Bold && f.Italic == font.Italic && f.Name == font.Name;
    };
    if (FLast && same(FLast->Font))
        return *FLast;
    for (const auto& words : FFonts)
        if (same(words->Font))
            return *(FLast = words.get());
    FFonts.push_back(std::make_unique<TFontWords>());
    FLast = FFonts.back().get();
    FLast->Font = font;
    return *FLast;
}

std::vector<String> TfrxTextWrapper::Wrap(const TfrxFont& font, const String& text, double width, bool wordWrap)
{
    std::vector<String> lines;
    if (text.isEmpty())
        return lines;
    TFontWords& words = Words(font);
    for (const String& paragraph : Paragraphs(text)) {
        if (wordWrap)
            WrapParagraph(words, paragraph, width + Eps, lines);
        else
            lines.push_back(paragraph);
    }
    return lines;
}

// Goes through the words as measuring each candidate line whole does: a word joins the line while
// the line, its trailing blanks left out, fits; the first word of a line always joins, and a line
// wider than the limit on its own is cut where its next character would no longer fit.
void TfrxTextWrapper::WrapParagraph(
    TFontWords& words, const String& paragraph, double limit, std::vector<String>& lines)
{
    const bool sums = SumsHold(paragraph);
    const double slack = BoundarySlack * PxToMm(words.Font.Height) + 1e-3;
    auto exact = [&](qsizetype begin, qsizetype end) {
        return FMeasurer.TextWidth(words.Font, String::fromRawData(paragraph.constData() + begin, end - begin));
    };
    auto trimEnd = [&](qsizetype begin, qsizetype end) {
        while (end > begin && IsControlOrBlank(paragraph[end - 1]))
            --end;
        return end;
    };
    // The word's widths with and without its trailing blanks, measured once.
    auto widths = [&](const TSpan& span, bool whole) {
        const String key = String::fromRawData(paragraph.constData() + span.Begin, span.End - span.Begin);
        auto it = words.Widths.find(key);
        if (it == words.Widths.end()) {
            if (words.Widths.size() >= MaxCachedWords)
                words.Widths.clear();
            it = words.Widths.insert(String(key.constData(), key.size()), {-1.0, -1.0});
        }
        double& w = whole ? it->first : it->second;
        if (w < 0) {
            w = whole ? exact(span.Begin, span.End) : exact(span.Begin, span.TrimEnd);
            if (span.TrimEnd == span.End)
                it->first = it->second = w;
        }
        return w;
    };
    // Whether a text estimated at sum, joining pieces measured apart at boundaries, fits; measured
    // is its width when it had to be measured whole.
    auto fits = [&](double sum, int boundaries, qsizetype begin, qsizetype end, double& measured) {
        measured = -1;
        if (sums && boundaries <= 0)
            return sum <= limit;
        const double margin = boundaries * slack;
        if (sums && sum + margin <= limit)
            return true;
        if (sums && sum - margin > limit)
            return false;
        measured = exact(begin, end);
        return measured <= limit;
    };

    // The words, each with the blanks after it; a word takes what precedes its first non-space.
    FSpans.clear();
    const qsizetype n = paragraph.size();
    qsizetype begin = 0;
    bool inBlanks = false;
    bool hasNonSpace = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = paragraph[i];
        const bool blank = c == u' ';
        if (!blank && inBlanks && hasNonSpace) {
            FSpans.push_back({begin, i, trimEnd(begin, i)});
            begin = i;
            hasNonSpace = false;
        }
        inBlanks = blank;
        hasNonSpace = hasNonSpace || !c.isSpace();
    }
    if (n > begin)
        FSpans.push_back({begin, n, trimEnd(begin, n)});

    double whole = 0;
    double measured = -1;
    for (const TSpan& span : FSpans)
        whole += sums ? widths(span, true) : 0;
    if (fits(whole, int(FSpans.size()) - 1, 0, n, measured)) {
        lines.push_back(paragraph);
        return;
    }

    qsizetype lineBegin = 0;
    qsizetype lineEnd = 0;
    bool lineEmpty = true;
    // The line's width, blanks included, as estimated from boundaries pieces measured apart.
    double lineWhole = 0;
    int boundaries = 0;
    for (const TSpan& span : FSpans) {
        bool joins = lineEmpty;
        measured = -1;
        if (!joins) {
            if (span.TrimEnd > span.Begin)
                joins = fits(
                    lineWhole + (sums ? widths(span, false) : 0), boundaries + 1, lineBegin, span.TrimEnd, measured);
            else
                joins = exact(lineBegin, trimEnd(lineBegin, span.End)) <= limit;
        }
        if (joins && !lineEmpty) {
            if (sums && measured >= 0) {
                // Measured whole up to the word: only its blanks are added apart.
                lineWhole = measured + widths(span, true) - widths(span, false);
                boundaries = 1;
            } else {
                lineWhole += sums ? widths(span, true) : 0;
                ++boundaries;
            }
            lineEnd = span.End;
            continue;
        }
        if (!lineEmpty)
            lines.push_back(paragraph.mid(lineBegin, trimEnd(lineBegin, lineEnd) - lineBegin));
        lineBegin = span.Begin;
        lineEnd = span.End;
        lineEmpty = false;
        boundaries = 0;
        // A line of one word wider than the limit is cut, one character at least, and what is left
        // of the word is a line of its own again.
        const qsizetype cutEnd = span.TrimEnd;
        double trimmed = sums ? widths(span, false) : exact(span.Begin, cutEnd);
        bool cut = false;
        while (trimmed > limit && cutEnd - lineBegin > 1) {
            qsizetype fit = 1;
            if (sums) {
                // Prefix widths grow with every character here: the first prefix that does not fit.
                qsizetype low = 2;
                qsizetype high = cutEnd - lineBegin;
                while (low < high) {
                    const qsizetype mid = low + (high - low) / 2;
                    if (exact(lineBegin, lineBegin + mid) > limit)
                        high = mid;
                    else
                        low = mid + 1;
                }
                fit = low - 1;
            } else {
                while (fit < lineEnd - lineBegin && exact(lineBegin, lineBegin + fit + 1) <= limit)
                    ++fit;
            }
            lines.push_back(paragraph.mid(lineBegin, fit));
            lineBegin += fit;
            trimmed = exact(lineBegin, std::max(lineBegin, cutEnd));
            cut = true;
        }
        lineWhole = !sums ? 0 : cut ? exact(lineBegin, lineEnd) : widths(span, true);
    }
    lines.push_back(paragraph.mid(lineBegin, trimEnd(lineBegin, lineEnd) - lineBegin));
}

TfrxLayout::TfrxLayout(TfrxReport& report, ITextMeasurer& measurer, TDateTime runTime)
    : FReport(report)
    , FMeasurer(measurer)
    , FWrapper(measurer)
    , FRunTime(runTime)
{
}

TfrxLayout::~TfrxLayout() = default;

void TfrxLayout::Run(TfrxPreparedPages& pages)
{
    FPages = &pages;
    FPageNo = static_cast<int>(pages.size());
    // Pages added to the last run's go to its file, after its own.
    FCache = nullptr;
    for (const TfrxPreparedPage& page : pages)
        if (page.Cache)
            FCache = page.Cache;
    FCounts.clear();
    FStyles.clear();
    int begun = 0;
    try {
        for (; begun < FReport.DataSetCount(); ++begun)
            FReport.DataSets(begun)->BeginReport();
        for (int i = 0; i < FReport.PagesCount(); ++i)
            RunPage(FReport.Pages(i));
    } catch (...) {
        for (int i = 0; i < begun; ++i)
            FReport.DataSets(i)->EndReport();
        throw;
    }
    for (int i = 0; i < begun; ++i)
        FReport.DataSets(i)->EndReport();
}

void TfrxLayout::RunPage(TfrxReportPage* page)
{
    FPage = page;
    FPageHeaders.clear();
    FPageFooters.clear();
    FReprintHeader = nullptr;
    std::vector<TfrxBand*> body;
    std::vector<TfrxBand*> summaries;
    for (TfrxBand* band : page->Bands()) {
        if (!band->Visible())
            continue;
        if (dynamic_cast<TfrxPageHeader*>(band))
            FPageHeaders.push_back(band);
        else if (dynamic_cast<TfrxPageFooter*>(band))
            FPageFooters.push_back(band);
        else if (dynamic_cast<TfrxReportSummary*>(band))
            summaries.push_back(band);
        else
            body.push_back(band);
    }
    FOriginX = page->LeftMargin();
    FBodyBottom = page->PaperHeight() - page->BottomMargin() - BandsHeight(FPageFooters);
    StartPage();
    for (size_t i = 0; i < body.size(); ++i) {
        TfrxBand* band = body[i];
        auto* master = dynamic_cast<TfrxMasterData*>(band);
        if (!master) {
            // Headers and footers go with the data band beside them; any other band prints once.
            const bool header
                = dynamic_cast<TfrxHeader*>(band) && i + 1 < body.size() && dynamic_cast<TfrxMasterData*>(body[i + 1]);
            const bool footer = dynamic_cast<TfrxFooter*>(band) && i > 0 && dynamic_cast<TfrxMasterData*>(body[i - 1]);
            if (!header && !footer)
                Output(band);
            continue;
        }
        auto* header = i > 0 ? dynamic_cast<TfrxHeader*>(body[i - 1]) : nullptr;
        auto* footer = i + 1 < body.size() ? dynamic_cast<TfrxFooter*>(body[i + 1]) : nullptr;
        TfrxDataSet* dataSet = master->DataSet();
        const int rows = dataSet ? dataSet->RecordCount() : 0;
        if (rows == 0)
            continue;
        if (header) {
            Output(header);
            if (header->ReprintOnNewPage())
                FReprintHeader = header;
        }
        for (int row = 0; row < rows; ++row) {
            dataSet->ReadRecord(row, [&] {
                ++FCounts[master];
                Output(master);
            });
        }
        FReprintHeader = nullptr;
        if (footer)
            Output(footer);
    }
    for (TfrxBand* summary : summaries)
        Output(summary);
    EndPage();
}

double TfrxLayout::BandsHeight(const std::vector<TfrxBand*>& bands) const
{
    double height = 0;
    for (const TfrxBand* band : bands)
        height += band->Height();
    return height;
}

void TfrxLayout::StartPage()
{
    TfrxPreparedPage page;
    page.Width = FPage->PaperWidth();
    page.Height = FPage->PaperHeight();
    page.Landscape = FPage->Orientation() == TPrinterOrientation::poLandscape;
    FPages->push_back(std::move(page));
    ++FPageNo;
    FCurY = FPage->TopMargin();
    std::vector<TfrxBand*> tops = FPageHeaders;
    if (FReprintHeader)
        tops.push_back(FReprintHeader);
    for (TfrxBand* band : tops) {
        const BandLayout layout = LayoutBand(band);
        Place(layout, FCurY);
        FCurY += layout.Height;
    }
    FBodyTop = FCurY;
}

void TfrxLayout::EndPage()
{
    double bottom = FPage->PaperHeight() - FPage->BottomMargin();
    std::vector<BandLayout> layouts;
    for (TfrxBand* band : FPageFooters)
        layouts.push_back(LayoutBand(band));
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) {
        bottom -= it->Height;
        Place(*it, bottom);
    }
    // The page is done, nothing goes on it any more: it keeps no room for items it will not get,
    // and past the report's first pages it goes to the file.
    TfrxPreparedPage& done = FPages->back();
    if (static_cast<int>(FPages->size()) > FReport.PageCacheThreshold()) {
        if (!FCache)
            FCache = std::make_shared<TfrxPageCache>();
        TfrxPageCache::Store(FCache, done);
    } else {
        done.Items.shrink_to_fit();
    }
}

void TfrxLayout::NewPage()
{
    EndPage();
    StartPage();
}

void TfrxLayout::Output(TfrxBand* band)
{
    BandLayout layout = LayoutBand(band);
    if (FCurY + layout.Height > FBodyBottom + Eps && FCurY > FBodyTop + Eps) {
        // A band that fits a page starts on the next one; a taller one is split from here on,
        // unless the room left holds nothing of it.
        const bool split
            = layout.Height > FBodyBottom - FBodyTop + Eps && CutFor(layout, FBodyBottom - FCurY, false) > 0;
        if (!split) {
            NewPage();
            // What depends on the page (its number) reads the new one.
            layout = LayoutBand(band);
        }
    }
    // With no room between the page's header and footer at all, the band runs over as it is.
    while (FBodyBottom > FBodyTop + Eps && layout.Height > FBodyBottom - FCurY + Eps) {
        const bool atPageTop = FCurY <= FBodyTop + Eps;
        const double cut = CutFor(layout, FBodyBottom - FCurY, atPageTop);
        if (cut > 0)
            Place(SplitOff(layout, cut, atPageTop), FCurY);
        NewPage();
    }
    Place(layout, FCurY);
    FCurY += layout.Height;
}

void TfrxLayout::Place(const BandLayout& layout, double top)
{
    std::vector<TfrxPageItem>& items = FPages->back().Items;
    const double left = FOriginX + layout.Band->Left();
    for (const Placement& p : layout.Placed) {
        if (dynamic_cast<TfrxMemoView*>(p.View))
            EmitMemo(p, left, top, items);
        else if (dynamic_cast<TfrxPictureView*>(p.View))
            EmitPicture(p, left, top, items);
    }
}

int TfrxLayout::LinesFitting(const Placement& p, double cut)
{
    const auto* memo = static_cast<const TfrxMemoView*>(p.View);
    const double room = cut - p.Top - 2 * PxToMm(memo->GapY());
    const double lineHeight = FMeasurer.LineHeight(memo->Font());
    if (room <= 0 || lineHeight <= 0)
        return 0;
    const double fit = std::floor(room / lineHeight + Eps);
    return static_cast<int>(std::min(fit, static_cast<double>(p.Lines.size())));
}

// Where the part of a band that goes into room ends: at the end of the room, or higher, so that an
// object that would show nothing of itself there (a picture, a text not one line of which fits)
// goes whole to the next part. 0 when a text at the band's top would show no line here; at a
// page's top that text gets its first line all the same, so that every part moves on.
double TfrxLayout::CutFor(const BandLayout& layout, double room, bool atPageTop)
{
    double cut = room;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Placement& p : layout.Placed) {
            if (p.Top >= cut - Eps || p.Top + p.Height <= cut + Eps)
                continue;
            const bool memo = dynamic_cast<const TfrxMemoView*>(p.View) != nullptr;
            if (memo && (p.Lines.empty() || LinesFitting(p, cut) > 0))
                continue;
            if (p.Top > Eps) {
                cut = p.Top;
                moved = true;
            } else if (memo && !atPageTop) {
                return 0;
            }
        }
    }
    return cut;
}

// Cuts the band at cut: returns what goes above the cut and keeps the rest in layout, as a band of
// its own. An object across the cut ends there, framed, and goes on at the top of the rest with
// the lines of its text that did not fit; what stood below it moves down as far as it grew.
TfrxLayout::BandLayout TfrxLayout::SplitOff(BandLayout& layout, double cut, bool atPageTop)
{
    struct Grown {
        double Bottom, Left, Right, By;
    };
    BandLayout part {layout.Band, cut, {}};
    BandLayout rest {layout.Band, layout.Height - cut, {}};
    std::vector<Grown> grown;
    std::vector<bool> below;
    for (Placement& p : layout.Placed) {
        const double bottom = p.Top + p.Height;
        if (bottom <= cut + Eps) {
            part.Placed.push_back(std::move(p));
            continue;
        }
        if (p.Top >= cut - Eps) {
            rest.Placed.push_back(std::move(p));
            below.push_back(true);
            continue;
        }
        Placement tail = std::move(p);
        Placement head;
        head.View = tail.View;
        head.Top = tail.Top;
        head.Height = cut - tail.Top;
        head.Text = tail.Text;
        head.Picture = tail.Picture;
        head.FromTop = true;
        head.Above = tail.Above;
        head.FullHeight = tail.FullHeight;
        double restHeight = bottom - cut;
        if (const auto* memo = dynamic_cast<const TfrxMemoView*>(head.View)) {
            int lines = LinesFitting(tail, cut);
            if (lines == 0 && atPageTop && tail.Top <= Eps && !tail.Lines.empty())
                lines = 1;
            head.Lines.assign(tail.Lines.begin(), tail.Lines.begin() + lines);
            tail.Lines.erase(tail.Lines.begin(), tail.Lines.begin() + lines);
            const double content = static_cast<double>(tail.Lines.size()) * FMeasurer.LineHeight(memo->Font())
                + 2 * PxToMm(memo->GapY());
            if (memo->StretchMode() != TfrxStretchMode::smDontStretch && !tail.Lines.empty())
                restHeight = std::max(restHeight, content);
        }
        tail.Top = 0;
        tail.Height = restHeight;
        tail.Above += head.Height;
        tail.FromTop = true;
        const TfrxView* v = head.View;
        grown.push_back({bottom, v->Left(), v->Left() + v->Width(), tail.Height - (bottom - cut)});
        part.Placed.push_back(std::move(head));
        rest.Placed.push_back(std::move(tail));
        below.push_back(false);
    }
    for (size_t i = 0; i < rest.Placed.size(); ++i) {
        Placement& p = rest.Placed[i];
        if (!below[i])
            continue;
        const TfrxView* v = p.View;
        double shift = 0;
        if (v->ShiftMode() != TfrxShiftMode::smDontShift)
            for (const Grown& g : grown)
                if (g.Bottom <= p.Top + Eps && Overlap(g.Left, g.Right, v->Left(), v->Left() + v->Width()))
                    shift = std::max(shift, g.By);
        p.Top += shift - cut;
    }
    if (layout.Band->Stretched())
        for (const Placement& p : rest.Placed)
            rest.Height = std::max(rest.Height, p.Top + p.Height);
    for (Placement& p : rest.Placed)
        if (p.View->StretchMode() == TfrxStretchMode::smMaxHeight)
            p.Height = std::max(p.Height, rest.Height - p.Top);
    layout = std::move(rest);
    return part;
}

TfrxLayout::BandLayout TfrxLayout::LayoutBand(TfrxBand* band)
{
    std::vector<Placement> placed;
    for (TfrxView* view : band->Objects()) {
        if (!view->Visible())
            continue;
        Placement p;
        p.View = view;
        p.Top = view->Top();
        p.Height = view->Height();
        if (auto* memo = dynamic_cast<TfrxMemoView*>(view)) {
            p.Text = memo->AllowExpressions() ? EvaluateText(memo->Text()) : memo->Text();
            const double inner = view->Width() - 2 * PxToMm(memo->GapX());
            p.Lines = FWrapper.Wrap(memo->Font(), p.Text, inner, memo->WordWrap());
            const double content
                = static_cast<double>(p.Lines.size()) * FMeasurer.LineHeight(memo->Font()) + 2 * PxToMm(memo->GapY());
            switch (view->StretchMode()) {
            case TfrxStretchMode::smDontStretch:
                break;
            case TfrxStretchMode::smActualHeight:
                p.Height = content;
                break;
            case TfrxStretchMode::smStretch:
            case TfrxStretchMode::smMaxHeight:
                p.Height = std::max(p.Height, content);
                break;
            }
        } else if (auto* picture = dynamic_cast<TfrxPictureView*>(view)) {
            p.Picture = picture->Picture();
            if (picture->DataSet() && !picture->DataField().isEmpty()) {
                Variant value;
                if (!picture->DataSet()->FieldValue(picture->DataField(), value))
                    throw Exception(QStringLiteral("Campo desconocido: %1.\"%2\"")
                                        .arg(picture->DataSet()->UserName(), picture->DataField()));
                p.Picture = value.VType() == varBytes || value.VType() == varString ? value.AsBytes() : QByteArray();
            }
        }
        placed.push_back(std::move(p));
    }

    // Moving down: each object by what the objects above it and across it grew or moved.
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return placed[a].View->Top() < placed[b].View->Top() - Eps; });
    for (size_t k = 0; k < order.size(); ++k) {
        Placement& o = placed[order[k]];
        const TfrxView* v = o.View;
        if (v->ShiftMode() == TfrxShiftMode::smDontShift)
            continue;
        double shift = 0;
        for (size_t m = 0; m < k; ++m) {
            const Placement& a = placed[order[m]];
            const TfrxView* av = a.View;
            if (av->Top() + av->Height() > v->Top() + Eps)
                continue;
            if (!Overlap(av->Left(), av->Left() + av->Width(), v->Left(), v->Left() + v->Width()))
                continue;
            const double newBottom = a.Top + a.Height;
            if (v->ShiftMode() == TfrxShiftMode::smAlways)
                shift = std::max(shift, newBottom - (av->Top() + av->Height()));
            else
                shift = std::max(shift, newBottom - v->Top());
        }
        o.Top = v->Top() + std::max(0.0, shift);
    }

    BandLayout layout {band, band->Height(), std::move(placed)};
    if (band->Stretched())
        for (const Placement& p : layout.Placed)
            layout.Height = std::max(layout.Height, p.Top + p.Height);
    for (Placement& p : layout.Placed) {
        if (p.View->StretchMode() == TfrxStretchMode::smMaxHeight)
            p.Height = std::max(p.Height, layout.Height - p.Top);
        p.FullHeight = p.Height;
    }
    return layout;
}

void TfrxLayout::EmitMemo(const Placement& p, double left, double top, std::vector<TfrxPageItem>& items)
{
    const auto* memo = static_cast<const TfrxMemoView*>(p.View);
    const std::shared_ptr<const TfrxItemStyle> style = StyleOf(memo);
    const TfrxRectMm box {left + memo->Left(), top + p.Top, memo->Width(), p.Height};
    if (memo->Color() != clNone)
        items.emplace_back(TfrxItemKind::ikFill, box, style);

    TfrxPageItem text(TfrxItemKind::ikText, box, style);
    text.SetText(p.Text);
    text.Lines.reserve(p.Lines.size());
    text.Continued = p.Above > 0;
    const double gapX = PxToMm(memo->GapX());
    const double gapY = PxToMm(memo->GapY());
    const double lineHeight = FMeasurer.LineHeight(memo->Font());
    const double ascent = FMeasurer.Ascent(memo->Font());
    const double content = static_cast<double>(p.Lines.size()) * lineHeight;
    const TfrxVAlign align = p.FromTop ? TfrxVAlign::vaTop : memo->VAlign();
    double y = box.Top + gapY;
    if (align == TfrxVAlign::vaBottom)
        y = box.Bottom() - gapY - content;
    else if (align == TfrxVAlign::vaCenter)
        y = box.Top + (box.Height - content) / 2;
    for (const String& line : p.Lines) {
        double x = box.Left + gapX;
        double w = -1;  // not measured
        if (memo->HAlign() != TfrxHAlign::haLeft) {
            w = FMeasurer.TextWidth(memo->Font(), line);
            x = memo->HAlign() == TfrxHAlign::haRight ? box.Right() - gapX - w : box.Left + (box.Width - w) / 2;
        }
        if (!line.isEmpty()) {
            text.AddLine(line, x, y + ascent);
            // A wrapped line is no wider than the room inside the box, unless it is a character
            // wider than that room; only what may stick out needs the clip.
            if (!text.Clipped && w < 0 && (!memo->WordWrap() || line.size() <= 2))
                w = FMeasurer.TextWidth(memo->Font(), line);
            const bool wide = w >= 0 && (x < box.Left - Eps || x + w > box.Right() + Eps);
            const bool outside = y < box.Top - Eps || y + lineHeight > box.Bottom() + Eps;
            text.Clipped = text.Clipped || wide || outside;
        }
        y += lineHeight;
    }
    items.push_back(std::move(text));
    EmitFrame(memo, box, items);
}

void TfrxLayout::EmitPicture(const Placement& p, double left, double top, std::vector<TfrxPageItem>& items)
{
    const auto* picture = static_cast<const TfrxPictureView*>(p.View);
    const TfrxRectMm box {left + picture->Left(), top + p.Top, picture->Width(), p.Height};
    if (picture->Color() != clNone && !picture->Transparent())
        items.emplace_back(TfrxItemKind::ikFill, box, StyleOf(picture));

    const QByteArray& bytes = p.Picture;
    // A picture cut across pages is drawn whole on each part, moved up by what went before, and
    // clipped to the part.
    const TfrxRectMm whole {box.Left, box.Top - p.Above, box.Width, p.FullHeight};
    double w = 0;
    double h = 0;
    if (!bytes.isEmpty() && FMeasurer.PictureSize(bytes, w, h) && w > 0 && h > 0) {
        auto style = std::make_shared<TfrxItemStyle>(*StyleOf(picture));
        style->Picture = bytes;
        if (picture->Stretched()) {
            if (picture->KeepAspectRatio()) {
                const double scale = std::min(whole.Width / w, whole.Height / h);
                w *= scale;
                h *= scale;
            } else {
                w = whole.Width;
                h = whole.Height;
            }
        }
        TfrxRectMm& target = style->Target;
        target = {whole.Left, whole.Top, w, h};
        if (picture->Center()) {
            target.Left = whole.Left + (whole.Width - w) / 2;
            target.Top = whole.Top + (whole.Height - h) / 2;
        }
        TfrxPageItem item(TfrxItemKind::ikPicture, box, std::move(style));
        item.Continued = p.Above > 0;
        item.Clipped = target.Left < box.Left - Eps || target.Top < box.Top - Eps || target.Right() > box.Right() + Eps
            || target.Bottom() > box.Bottom() + Eps;
        items.push_back(std::move(item));
    }
    EmitFrame(picture, box, items);
}

void TfrxLayout::EmitFrame(const TfrxView* view, const TfrxRectMm& box, std::vector<TfrxPageItem>& items)
{
    if (view->Frame().Any())
        items.emplace_back(TfrxItemKind::ikFrame, box, StyleOf(view));
}

std::shared_ptr<const TfrxItemStyle> TfrxLayout::StyleOf(const TfrxView* view)
{
    const auto* memo = dynamic_cast<const TfrxMemoView*>(view);
    std::shared_ptr<const TfrxItemStyle>& style = FStyles[view];
    if (!style || style->ObjectName != view->Name() || style->Color != view->Color() || style->Frame != view->Frame()
        || (memo && style->Font != memo->Font())) {
        auto made = std::make_shared<TfrxItemStyle>();
        made->ObjectName = view->Name();
        if (memo)
            made->Font = memo->Font();
        made->Color = view->Color();
        made->Frame = view->Frame();
        style = std::move(made);
    }
    return style;
}

String TfrxLayout::EvaluateText(const String& text)
{
    if (!text.contains(u'['))
        return text;
    auto it = FParsed.find(text);
    if (it == FParsed.end()) {
        std::vector<TTextPart> parts;
        for (const TfrxTextPart& part : SplitExpressions(text)) {
            TTextPart parsed;
            parsed.IsExpression = part.IsExpression;
            if (part.IsExpression)
                parsed.Expression = ParseExpression(part.Text);
            else
                parsed.Literal = part.Text;
            parts.push_back(std::move(parsed));
        }
        it = FParsed.insert(text, std::move(parts));
    }
    String result;
    for (TTextPart& part : *it)
        result += part.IsExpression ? ReportValueText(Evaluate(part)) : part.Literal;
    return result;
}

Variant TfrxLayout::Evaluate(TTextPart& part)
{
    const TfrxExpression& expr = part.Expression;
    switch (expr.Kind) {
    case TfrxExprKind::ekPage:
        return Variant(static_cast<int32_t>(FPageNo));
    case TfrxExprKind::ekDate:
        return Variant(DateToStr(FRunTime));
    case TfrxExprKind::ekTime:
        return Variant(TimeToStr(FRunTime));
    case TfrxExprKind::ekCount: {
        if (!part.Band)
            part.Band = FReport.FindBand(expr.Name);
        if (!part.Band)
            throw Exception(QStringLiteral("Banda desconocida: %1").arg(expr.Name));
        return Variant(static_cast<int32_t>(FCounts.value(part.Band, 0)));
    }
    case TfrxExprKind::ekField: {
        if (!part.DataSet) {
            part.DataSet = FReport.GetDataSet(expr.Name);
            if (!part.DataSet)
                throw Exception(QStringLiteral("Conjunto de datos desconocido: %1").arg(expr.Name));
            part.Field = part.DataSet->FieldHandle(expr.Field);
        }
        Variant value;
        if (!part.DataSet->FieldValueByHandle(part.Field, value))
            throw Exception(QStringLiteral("Campo desconocido: %1.\"%2\"").arg(expr.Name, expr.Field));
        return value;
    }
    case TfrxExprKind::ekName:
        break;
    }
    Variant value = FReport.Variables().Value(expr.Name);
    if (FReport.OnGetValue)
        FReport.OnGetValue(expr.Name, value);
    return value;
}
