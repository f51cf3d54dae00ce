/*
 * Drives the print engine through small whole documents and checks what its page handling leaves
 * on the pages: footer numbers, appendix counts, watermarks, the print range, text beside floating
 * pictures, and header placement. A test sets up the engine, prints paragraphs with page breaks,
 * then reads the resulting items back from the engine's PrintControl. Tests that need settings of
 * their own call Init, hand over the settings and then call StartDoc; the others use startKept.
 * Positions are in twips, 1440 to the inch, on a page 12240 wide and 15840 high.
 */
#include "PublishTestSupport.h"

#include "WXN8_Publish/engine/TextWrapBlock.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "testsupport/PrintQt.h"

#include "platform/print/PrintControl.h"

#include <gtest/gtest.h>

using namespace publishtest;
using platform::print::PageItem;
using WXN8_Publish::VSPrintExport;

namespace {

// Breaks before pages 2 and 3 but not after the last one, so the engine is left on page 3 and a
// caller can add breaks of its own.
void threePages(VSPrintExport& engine)
{
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            engine.NewPage();
        engine.PrintParagraph(QStringLiteral("Body of page %1").arg(page));
    }
}

} // namespace

TEST(PageEvents, FootersShowThePageNumberFromTheFirstPageNumberOn)
{
    VSPrintExport engine;
    // Page 1 gets the number 5, so page 3 shows 5 + 3 - 1 = 7.
    engine.Execute(QStringLiteral("setfirstpagenumber"), 5);
    auto settings = bodySettings();
    settings->setFooter(QStringLiteral("Plan|%D|Page %d"));
    engine.Init(true);
    engine.setDocPrintSettings(settings);
    engine.StartDoc();
    threePages(engine);
    engine.EndDoc();
    const platform::print::PrintControl& control = engine.printer();
    const PageItem page = textItem(control, 3, QStringLiteral("Page "));
    EXPECT_EQ(page.text, QStringLiteral("Page 7"));
    // The footer's third part ends at the right margin, 12240 - 1440 = 10800.
    EXPECT_EQ(page.x2, 12240 - 1440);
    EXPECT_EQ(textItem(control, 3, QStringLiteral("7")).text, QStringLiteral("7")); // "%D" is replaced as well
    EXPECT_EQ(control.document().font(page.font).size, 8);                          // in the footer font
    EXPECT_EQ(control.document().font(textItem(control, 2, QStringLiteral("Title")).font).size, 9);
}

TEST(PageEvents, WithoutHeaderAndFooterTheFootersAreEmptyAndAppendixPagesStillCount)
{
    VSPrintExport engine;
    auto settings = bodySettings();
    settings->UseHeaderAndFooter = false;
    auto table = tableSettings();
    // The table settings are a separate object with their own flag, so it is switched off here
    // too.
    table->UseHeaderAndFooter = false;
    engine.Init(true);
    engine.setDocPrintSettings(settings);
    engine.setDocTablePrintSettings(table);
    engine.StartDoc();
    engine.PrintParagraph(QStringLiteral("Body"));
    engine.NewPage();
    // Raised when page 2 has already begun, and page 2 still counts: pages 2 and 3 make the
    // expected 2.
    engine.Execute(QStringLiteral("printappendixflag"), true);
    engine.PrintParagraph(QStringLiteral("Appendix one"));
    engine.NewPage();
    engine.PrintParagraph(QStringLiteral("Appendix two"));
    engine.EndDoc();
    EXPECT_EQ(engine.state().AppendixPageCount, 2);
    for (int page = 1; page <= 3; ++page)
        EXPECT_FALSE(pageText(engine.printer(), page).contains(QStringLiteral("Page"))) << page;
}

// One bottom margin and body font size, with the watermark's expected top and the font size the
// control reports once the document has ended.
struct WatermarkCase
{
    const char* name;
    qint32 marginBottom;
    double fontSize;
    qint32 expectedTop;
    double sizeAfter;
};

// With a margin of 1440 the mark starts 70 below the body, at 14470. The same sum would give 15410
// for a margin of 500, but 15190 is expected, 650 above the bottom edge of the page. The sizes
// 10.5 and 11.5 come back as 10 and 12, both halves going to the even whole number.
const WatermarkCase kWatermarkCases[] = {
    {"usualMargin", 1440, 10.5, 15840 - 1440 + 70, 10},
    {"smallMargin", 500, 11.5, 15840 - 650, 12},
};

class Watermark : public testing::TestWithParam<WatermarkCase>
{
};

TEST_P(Watermark, StandsUnderTheBodyOfEveryPageAndLeavesTheFormatAsItWas)
{
    const WatermarkCase& c = GetParam();
    VSPrintExport engine;
    engine.setWatermark(QStringLiteral("DRAFT COPY"));
    auto settings = bodySettings();
    settings->MarginBottom = c.marginBottom;
    settings->DefaultFont = font(QStringLiteral("Times New Roman"), c.fontSize);
    engine.Init(true);
    engine.setDocPrintSettings(settings);
    engine.StartDoc();
    engine.PrintParagraph(QStringLiteral("Body"));
    // Page 2 gets no text before the document ends, yet it must carry the mark.
    engine.NewPage();
    engine.EndDoc();
    const platform::print::PrintControl& control = engine.printer();
    for (int page = 1; page <= 2; ++page) {
        const PageItem mark = textItem(control, page, QStringLiteral("DRAFT COPY"));
        EXPECT_EQ(mark.y1, c.expectedTop) << page;
        // Half the page width of 12240; the tolerance of 1 takes up integer rounding.
        EXPECT_NEAR((mark.x1 + mark.x2) / 2, 6120, 1);
        // The same 200 in all three colour bytes makes a light grey. Shifts bind tighter than the
        // bitwise or, so no brackets are needed.
        EXPECT_EQ(mark.color, 200u | 200u << 8 | 200u << 16);
        const platform::print::FontSpec markFont = control.document().font(mark.font);
        EXPECT_EQ(markFont.name, QStringLiteral("Arial"));
        EXPECT_TRUE(markFont.bold);
        EXPECT_EQ(markFont.size, 20);
    }
    // The body still starts at the top margin, and the checks after it expect the body's font and
    // alignment again, not the mark's Arial.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Body")).y1, 1440);
    EXPECT_EQ(control.fontSize(), c.sizeAfter);
    EXPECT_EQ(control.fontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(control.textAlign(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         Watermark,
                         testing::ValuesIn(kWatermarkCases),
                         [](const testing::TestParamInfo<WatermarkCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST(PageEvents, APageBeyondTheRangeAsksToStopEarly)
{
    // Both rounds go on to page 5. With an end of 3 the first notice comes on page 4; an end of 0
    // sets no upper limit, so no notice comes.
    for (const qint16 end : {qint16(3), qint16(0)}) {
        VSPrintExport engine;
        EngineEvents events(engine);
        engine.Execute(QStringLiteral("setuseprintrange"), true);
        engine.Execute(QStringLiteral("setprintrangefrom"), 1);
        engine.Execute(QStringLiteral("setprintrangeto"), end);
        startKept(engine);
        int pageOfFirstStop = 0;
        // Keeps the page of the first notice only; 0 stands for none yet, as pages count from 1.
        QObject::connect(&engine, &VSPrintExport::NotifyEvent, [&](const QString&) {
            if (!pageOfFirstStop)
                pageOfFirstStop = engine.PageCount();
        });
        threePages(engine);
        engine.NewPage();
        engine.NewPage();
        if (end == 3) {
            EXPECT_EQ(pageOfFirstStop, 4);
            EXPECT_EQ(events.notified.first(), QStringLiteral("earlyexit"));
        } else {
            EXPECT_TRUE(events.notified.isEmpty());
        }
    }
}

TEST(PageEvents, LinesBesideAFloatingPictureStartAtItsSide)
{
    VSPrintExport engine;
    startKept(engine);
    platform::print::PrintControl& control = engine.printer();
    control.setIndentLeft(200);
    auto left = std::make_shared<WXN8_Publish::TextWrapBlock>();
    left->sAlign = QStringLiteral("Left");
    // The picture reaches down to 3000 and text beside it starts at 4060. The two restore values
    // are what the control gets back when the block is released.
    left->currentYBottom = 3000;
    left->TempMarginLeft = 4060;
    left->restoreMarginLeft = 1440;
    left->restoreIndentLeft = 200;
    left->oVP = &control;
    engine.state().WrapBlocks = std::make_shared<QList<std::shared_ptr<WXN8_Publish::TextWrapBlock>>>();
    engine.state().WrapBlocks->append(left);
    engine.PrintParagraph(QStringLiteral("Beside the picture"));
    // 4060 and not 4260: the indent of 200 set above is not added to the wrap margin.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Beside")).x1, 4060);
    control.setCurrentY(3100);
    engine.PrintParagraph(QStringLiteral("Below the picture"));
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Below")).x1, 4060); // the margin stays until the wrap ends
    // The block has two owners, this pointer and the list. Both must let go before it is released
    // and the margins return.
    left.reset();
    engine.state().WrapBlocks.reset(); // a released block puts the margins back
    EXPECT_EQ(control.marginLeft(), 1440);
    EXPECT_EQ(control.indentLeft(), 200);

    auto right = std::make_shared<WXN8_Publish::TextWrapBlock>();
    right->sAlign = QStringLiteral("RIGHT");
    // Measured from the current position, so that the next paragraph lies beside the picture.
    right->currentYBottom = control.currentY() + 1000;
    right->restoreMarginLeft = 1440;
    right->restoreIndentLeft = 200;
    right->oVP = &control;
    engine.state().WrapBlocks = std::make_shared<QList<std::shared_ptr<WXN8_Publish::TextWrapBlock>>>();
    engine.state().WrapBlocks->append(right);
    // Leaves the list as the only owner, so that dropping the list also releases the block.
    right.reset();
    engine.PrintParagraph(QStringLiteral("Left of a right picture"));
    // Text to the left of a right-hand picture keeps its normal start, margin 1440 plus indent
    // 200.
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Left of")).x1, 1640);
    engine.NewPage(); // a new page ends the wrap
    EXPECT_FALSE(engine.state().WrapBlocks);
}

TEST(PageEvents, HeaderAndFooterStartAtThePageMarginInBlackWhateverTheBodyDoes)
{
    VSPrintExport engine;
    auto settings = bodySettings();
    settings->setHeader(QStringLiteral("Left header||"));
    engine.Init(true);
    engine.setDocPrintSettings(settings);
    engine.StartDoc();
    platform::print::PrintControl& control = engine.printer();
    // Pen and margin are changed after StartDoc, so they differ from the page settings while page
    // 1 is being filled.
    control.setPenColor(0x0000FF);
    control.setMarginLeft(3000);
    engine.PrintParagraph(QStringLiteral("Indented body"));
    engine.EndDoc();
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Left header")).x1, 1440);
    EXPECT_EQ(textItem(control, 1, QStringLiteral("Indented")).x1, 3000);
    for (const PageItem& item : control.document().pages().at(0).items) {
        if (item.kind == PageItem::Line) {
            EXPECT_EQ(item.color, 0u);
        }
    }
    // Ruling in black must not cost the body its pen colour.
    EXPECT_EQ(control.penColor(), 0x0000FF);
}
