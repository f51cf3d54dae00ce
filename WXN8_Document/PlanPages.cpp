/*
 * Carries paper and margins between a plan's print options, which hold margins in inches, and
 * word-processor pages, which are measured in points. Reading falls back to a default for an
 * option that is missing or unusable, while keeping a document's pages adds only options the plan
 * lacks. Laying out a document then works from the stored values alone, without the plan. One
 * table of margins drives both reading and keeping, so the two agree on keys and units.
 */
#include "WXN8_Document/PlanPages.h"

#include "common/IgnoringErrors.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "platform/com/Variant.h"
#include "platform/print/PaperSize.h"
#include "platform/print/Units.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace WXN8_Document {

namespace {

constexpr double kPointsPerInch = 72;

// Ties an option's key to the member it fills. Code that walks the table reaches the right side
// through the member pointer, so a key and its side are paired in one place only.
struct Margin
{
    const char16_t* key;
    double PlanPages::* side;
    double inches; // what a plan without the option prints with
};

const std::array<Margin, 4> kMargins = {Margin{u"margintop", &PlanPages::top, 1.0},
                                        Margin{u"marginbottom", &PlanPages::bottom, 0.5},
                                        Margin{u"marginleft", &PlanPages::left, 1.0},
                                        Margin{u"marginright", &PlanPages::right, 0.5}};

// Null when the plan has no settings, no such option, or raises during the lookup. Callers treat
// all three as an option the plan lacks.
std::shared_ptr<WXN8_PlanData::ValueItem> printOption(WXN8_PlanData::IData& plan, const QString& key)
{
    std::shared_ptr<WXN8_PlanData::ValueItem> option;
    common::ignoringErrors([&] {
        if (const auto options = plan.OtherSettings())
            option = options->Item(WXN8_PlanData::prefPrinting, key);
    });
    return option;
}

/** The leading number of a stored margin ("1.5\"", "0.75"), with a point whatever the locale; none without one. */
std::optional<double> inchesOf(const QVariant& value)
{
    // What follows the number is ignored, so "1.5 in" gives 1.5. A sign is accepted too: "-1"
    // gives -1, which the caller then refuses.
    static const QRegularExpression leading(u"^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"_s);
    const QRegularExpressionMatch match = leading.match(com::CStr(value));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

} // namespace

PlanPages PlanPages::of(WXN8_PlanData::IData& plan)
{
    using platform::print::PaperSize;
    PlanPages pages;
    QPageSize paper;
    if (const auto option = printOption(plan, u"papersize"_s))
        paper = PaperSize::fromKey(com::CStr(option->Value()));
    // A default QPageSize is invalid, so this one test covers both a missing option and a key that
    // yields no valid paper.
    if (!paper.isValid())
        paper = PaperSize::defaultPaper();
    const QSize twips = PaperSize::twips(paper);
    pages.paper = QSizeF(double(twips.width()) / platform::print::kTwipsPerPoint,
                         double(twips.height()) / platform::print::kTwipsPerPoint);
    for (const Margin& margin : kMargins) {
        const auto option = printOption(plan, QString::fromUtf16(margin.key));
        const std::optional<double> inches = option ? inchesOf(option->Value()) : std::nullopt;
        // A stored "0.75" becomes 54 points. A negative value or a text without a number takes the
        // table's default, so the top margin becomes 72; a stored 0 is kept.
        pages.*margin.side = (inches && *inches >= 0 ? *inches : margin.inches) * kPointsPerInch;
    }
    return pages;
}

void PlanPages::keepFrom(WXN8_PlanData::IData& plan, const platform::wordproc::WordDocument& document, bool margins)
{
    using platform::print::PaperSize;
    if (document.sections().isEmpty())
        return;
    const platform::wordproc::PageSetup& page = document.sections().first().page;
    const auto keep = [&plan](const QString& key, const QVariant& value) {
        // An option already stored wins over the document's page.
        if (printOption(plan, key))
            return;
        common::ignoringErrors([&] { plan.OtherSettings()->Add(WXN8_PlanData::prefPrinting, key, value); });
    };
    const QString paper = PaperSize::key(PaperSize::ofTwips(qRound(page.width * platform::print::kTwipsPerPoint),
                                                            qRound(page.height * platform::print::kTwipsPerPoint)));
    // The paper a plan without the option prints on needs no naming.
    if (!paper.isEmpty() && PaperSize::twips(PaperSize::fromKey(paper)) != PaperSize::twips(PaperSize::defaultPaper()))
        keep(u"papersize"_s, paper);
    if (!margins)
        return;
    // The page's margins are copied into a PlanPages so that the member pointers of the table can
    // read them. A left margin of 54 points is then stored as "0.75", with a point in every
    // locale, which inchesOf reads back.
    PlanPages shown;
    shown.top = page.top;
    shown.bottom = page.bottom;
    shown.left = page.left;
    shown.right = page.right;
    for (const Margin& margin : kMargins)
        keep(QString::fromUtf16(margin.key), QString::number(shown.*margin.side / kPointsPerInch));
}

bool PlanPages::layOut(platform::wordproc::WordDocument& document) const
{
    if (document.sections().isEmpty() || paper.isEmpty())
        return false;
    // A copy, not a reference: the loop changes the first section too, and the later ones must
    // still be compared with the margins it had before.
    const platform::wordproc::PageSetup body = document.sections().first().page;
    const auto bodyMargins = [&body](const platform::wordproc::PageSetup& page) {
        return page.top == body.top && page.bottom == body.bottom && page.left == body.left &&
               page.right == body.right;
    };
    const double shorter = qMin(paper.width(), paper.height());
    const double longer = qMax(paper.width(), paper.height());
    bool changed = false;
    for (platform::wordproc::Section& section : document.sections()) {
        platform::wordproc::PageSetup& page = section.page;
        const platform::wordproc::PageSetup was = page;
        if (bodyMargins(page)) {
            page.top = top;
            page.bottom = bottom;
            page.left = left;
            page.right = right;
        }
        // The sheet is turned to suit each section: on paper of 612 by 792 points, a landscape
        // section gets a width of 792 and a height of 612.
        page.width = page.landscape ? longer : shorter;
        page.height = page.landscape ? shorter : longer;
        // Once true it stays true, so a later section that already fits does not hide an earlier
        // change.
        changed = changed || !(page == was);
    }
    return changed;
}

} // namespace WXN8_Document
