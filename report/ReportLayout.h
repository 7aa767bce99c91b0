#pragma once
// Turns a report's design and data into prepared pages: bands output in order (data bands once per
// row), objects grown to their content and moved down under growing neighbours, page headers and
// footers on every page, a new page when the next band does not fit, and a band taller than a page
// split across pages, each object's text going on where the last part stopped.
#include "report/Expression.h"
#include "report/PreparedPages.h"
#include "rtl/DateTime.h"
#include "rtl/Variants.h"

#include <QHash>
#include <memory>
#include <vector>

class ITextMeasurer;
class TfrxBand;
class TfrxDataSet;
class TfrxHeader;
class TfrxMemoView;
class TfrxPictureView;
class TfrxReport;
class TfrxReportPage;
class TfrxView;

// Breaks a text into lines no wider than width (mm), at blanks where it can and inside a word
// that is wider than a whole line; line breaks in the text always start a new line.
std::vector<String> WrapText(
    ITextMeasurer& measurer, const TfrxFont& font, const String& text, double width, bool wordWrap);

// WrapText for many texts: each word is measured once per font and a candidate line is judged by
// the sum of its words' widths; only where that sum comes close to the width, or where the text
// holds characters whose width depends on their neighbours, is the line measured whole. The lines
// are those of measuring every candidate line whole.
class TfrxTextWrapper {
public:
    explicit TfrxTextWrapper(ITextMeasurer& measurer);
    ~TfrxTextWrapper();
    TfrxTextWrapper(const TfrxTextWrapper&) = delete;
    TfrxTextWrapper& operator=(const TfrxTextWrapper&) = delete;

    std::vector<String> Wrap(const TfrxFont& font, const String& text, double width, bool wordWrap);

private:
    struct TFontWords;
    struct TSpan;
    TFontWords& Words(const TfrxFont& font);
    void WrapParagraph(TFontWords& words, const String& paragraph, double limit, std::vector<String>& lines);

    ITextMeasurer& FMeasurer;
    std::vector<std::unique_ptr<TFontWords>> FFonts;
    TFontWords* FLast = nullptr;
    std::vector<TSpan> FSpans;
};

class TfrxLayout {
public:
    TfrxLayout(TfrxReport& report, ITextMeasurer& measurer, TDateTime runTime);
    ~TfrxLayout();
    // Appends the report's pages to pages.
    void Run(TfrxPreparedPages& pages);

    // The text of an object as it prints now, expressions evaluated.
    String EvaluateText(const String& text);

private:
    // One object of a band as laid out; after a split, the part of it that goes on one page.
    struct Placement {
        TfrxView* View = nullptr;
        double Top = 0;  // in the band, or in the part of it
        double Height = 0;
        String Text;
        std::vector<String> Lines;
        QByteArray Picture;  // as read for this output
        bool FromTop = false;  // split: the text runs from the top of each part
        double Above = 0;  // how much of the object went on earlier parts
        double FullHeight = 0;  // the whole object's height, for pictures cut across parts
    };
    struct BandLayout {
        TfrxBand* Band = nullptr;
        double Height = 0;
        std::vector<Placement> Placed;
    };

    void RunPage(TfrxReportPage* page);
    BandLayout LayoutBand(TfrxBand* band);
    void Output(TfrxBand* band);
    void Place(const BandLayout& layout, double top);
    void StartPage();
    void EndPage();
    void NewPage();
    double BandsHeight(const std::vector<TfrxBand*>& bands) const;
    int LinesFitting(const Placement& p, double cut);
    double CutFor(const BandLayout& layout, double room, bool atPageTop);
    BandLayout SplitOff(BandLayout& layout, double cut, bool atPageTop);
    void EmitMemo(const Placement& p, double left, double top, std::vector<TfrxPageItem>& items);
    void EmitPicture(const Placement& p, double left, double top, std::vector<TfrxPageItem>& items);
    void EmitFrame(const TfrxView* view, const TfrxRectMm& box, std::vector<TfrxPageItem>& items);
    std::shared_ptr<const TfrxItemStyle> StyleOf(const TfrxView* view);

    // A part of a text as parsed once per run: literal text, or an expression with the band or the
    // dataset and field it names, found at its first evaluation.
    struct TTextPart {
        bool IsExpression = false;
        String Literal;
        TfrxExpression Expression;
        const TfrxBand* Band = nullptr;
        TfrxDataSet* DataSet = nullptr;
        int Field = -1;
    };
    Variant Evaluate(TTextPart& part);

    TfrxReport& FReport;
    ITextMeasurer& FMeasurer;
    TfrxTextWrapper FWrapper;
    TDateTime FRunTime;
    TfrxPreparedPages* FPages = nullptr;
    std::shared_ptr<TfrxPageCache> FCache;
    TfrxReportPage* FPage = nullptr;
    std::vector<TfrxBand*> FPageHeaders;
    std::vector<TfrxBand*> FPageFooters;
    TfrxHeader* FReprintHeader = nullptr;
    int FPageNo = 0;
    double FCurY = 0;
    double FBodyTop = 0;
    double FBodyBottom = 0;
    double FOriginX = 0;
    QHash<const TfrxBand*, int> FCounts;
    // One style per object for all it prints, made again should the object change meanwhile.
    QHash<const TfrxView*, std::shared_ptr<const TfrxItemStyle>> FStyles;
    QHash<String, std::vector<TTextPart>> FParsed;
};
