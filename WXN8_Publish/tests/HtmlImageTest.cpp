/*
 * Checks how rules and pictures from HTML get onto the page: the rectangle of a rule, the size
 * read from an image tag, which files a source may name, where a picture is placed and how text
 * flows around it. The first groups call the helper functions directly, some with a control that
 * records its calls. The later ones run a whole engine over a temporary folder of small pictures
 * and read the result from the kept pages. Measures are in twips, with 15 to a pixel.
 */
#include "PublishTestSupport.h"
#include "RecordingPrintControl.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/VSPrintExport.h"
#include "WXN8_Publish/html/HtmlImages.h"

#include "platform/print/PrintControl.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace WXN8_Publish;
using platform::print::PageItem;
using publishtest::RecordingPrintControl;

namespace {

// Works for any case type with a name member. The names end up in the test names, so they must be
// unique within a suite and hold no blanks or punctuation.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct RuleCase
{
    const char* name;
    QString tag;
    qint32 left;
    qint32 right;
    qint32 thickness;
};

// Without this overload a failing case would be shown as raw bytes. GoogleTest finds it by
// argument-dependent lookup, so it has to stay in the namespace of its type; the same holds for
// the overloads further down.
void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rule : public ::testing::TestWithParam<RuleCase>
{
};

// Rules are centred in the column. At 50% the width is 4500, which leaves 2250 on either side:
// 1800 + 2250 = 4050 up to 8550. A width of 300 pixels is also 4500 twips. 700 pixels make 10500,
// 1500 more than the column, so the rule sticks out by 750 at both ends, from 1050 to 11550. The
// size is in pixels too: 3 gives 45.
TEST_P(Rule, AcrossTheColumn)
{
    RecordingPrintControl control;
    control.startDoc();
    control.setMarginLeft(1440);
    control.setMarginRight(1440);
    control.setIndentLeft(360);
    // The position is kept for the last check: drawing a rule must not move it, so the caller has
    // to make the space itself.
    const qint32 y = control.currentY();
    control.calls.clear();
    PrintHorizontalRule(control, GetParam().tag);
    EXPECT_EQ(control.only({u"Rectangle"_s}),
              QStringList{u"Rectangle(%1,%2,%3,%4)"_s.arg(GetParam().left)
                              .arg(y)
                              .arg(GetParam().right)
                              .arg(y + GetParam().thickness)});
    EXPECT_EQ(control.currentY(), y);
}

// The column runs from 1440 + 360 to 12240 - 1440 and is 9000 twips wide.
INSTANTIATE_TEST_SUITE_P(HtmlImages,
                         Rule,
                         ::testing::Values(RuleCase{"Plain", u"<HR>"_s, 1800, 10800, 15},
                                           RuleCase{"Thick", u"<HR size=3 noshade>"_s, 1800, 10800, 45},
                                           RuleCase{"HalfWide", u"<HR width=\"50%\">"_s, 4050, 8550, 15},
                                           RuleCase{"Pixels", u"<HR width=300>"_s, 4050, 8550, 15},
                                           RuleCase{"WiderThanTheColumn", u"<HR width=700>"_s, 1050, 11550, 15}),
                         caseName<RuleCase>);

// Height comes before width, in the order of the results of GetImageSize, although the tags mostly
// name the width first.
struct SizeCase
{
    const char* name;
    QString tag;
    qint32 height;
    qint32 width;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImageSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(ImageSize, InPixels)
{
    // Both start at -1 so that an expected 0 has to be written by the function and cannot simply
    // be left over.
    qint32 height = -1;
    qint32 width = -1;
    GetImageSize(GetParam().tag, height, width);
    EXPECT_EQ(height, GetParam().height);
    EXPECT_EQ(width, GetParam().width);
}

// Pixel sizes in the style win over the attributes. A style in another unit, such as 5em, is
// passed over and the attributes count, giving 20 by 10. A percentage or a value that is no number
// counts as no size and gives 0.
INSTANTIATE_TEST_SUITE_P(
    HtmlImages,
    ImageSize,
    ::testing::Values(
        SizeCase{"StyleBeforeAttributes", u"<IMG style=\"WIDTH: 120px; HEIGHT: 80px\" width=10 height=20>"_s, 80, 120},
        SizeCase{"Attributes", u"<IMG src=a.png width=\"64\" height=32>"_s, 32, 64},
        SizeCase{"StyleWithoutPixels", u"<IMG style=\"width: 5em\" width=10 height=20>"_s, 20, 10},
        SizeCase{"PerCentIsNoSize", u"<IMG width=50% height=x>"_s, 0, 0},
        SizeCase{"None", u"<IMG src=a.png>"_s, 0, 0}),
    caseName<SizeCase>);

/** A picture folder and a template folder with small pictures, and a folder outside both. */
struct Folders
{
    // The folder paths below are initialised from root, so it must be declared first. The
    // temporary directory and what is in it are deleted along with this object.
    QTemporaryDir root;
    QString pictures = root.path() + u"/plan"_s;
    QString templates = root.path() + u"/template"_s;
    QString outside = root.path() + u"/elsewhere"_s;

    Folders()
    {
        // The folders must exist before the pictures are saved, as QImage::save does not create
        // them.
        for (const QString& folder : {pictures, templates, outside})
            QDir().mkpath(folder);
        picture(pictures + u"/pic1.png"_s, QSize(100, 50));
        picture(templates + u"/logo.png"_s, QSize(20, 20));
        picture(outside + u"/secret.png"_s, QSize(20, 20));
        // The link lies in the picture folder but leads out of it, so its name alone looks
        // acceptable. The LinkOut case needs it.
        QFile::link(outside + u"/secret.png"_s, pictures + u"/link.png"_s);
    }
    static void picture(const QString& path, const QSize& size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path);
    }
    PictureSources sources() const { return {pictures, templates}; }
};

// The text {root} in a source is replaced when the test runs, because the temporary folder is not
// known when the cases are listed.
struct SourceCase
{
    const char* name;
    QString src;
    bool hasId;
    /** The file within the folders ("plan/pic1.png"), or "" when refused. */
    QString file;
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureSource : public ::testing::TestWithParam<SourceCase>
{
};

// With an id just the file name counts, looked up in the plan folder: "images/pic1.png" gives
// plan/pic1.png, and secret.png is not found there. Without an id the path itself is used, with
// relative names starting from the plan folder. The file it really leads to, after ".." and links
// are followed, has to lie in one of the two folders; otherwise the answer is empty.
TEST_P(PictureSource, OnlyInsideThePlanOrTemplateFolder)
{
    const Folders folders;
    QString src = GetParam().src;
    src.replace(u"{root}"_s, folders.root.path());
    // The expected path is made canonical because the temporary folder may itself be reached
    // through a link, and the plain path would then differ from the resolved one.
    const QString expected = GetParam().file.isEmpty()
                                 ? QString()
                                 : QFileInfo(folders.root.path() + u'/' + GetParam().file).canonicalFilePath();
    EXPECT_EQ(folders.sources().resolve(src, GetParam().hasId), expected);
}

INSTANTIATE_TEST_SUITE_P(
    HtmlImages,
    PictureSource,
    ::testing::Values(SourceCase{"IdTakesTheBareName", u"images/pic1.png"_s, true, u"plan/pic1.png"_s},
                      SourceCase{"IdWithAWindowsPath", u"C:\\x\\pic1.png"_s, true, u"plan/pic1.png"_s},
                      SourceCase{"IdCannotLeaveTheFolder", u"{root}/elsewhere/secret.png"_s, true, QString()},
                      SourceCase{"FileUrlInThePlanFolder", u"file://{root}/plan/pic1.png"_s, false, u"plan/pic1.png"_s},
                      SourceCase{"RelativeName", u"pic1.png"_s, false, u"plan/pic1.png"_s},
                      SourceCase{"TemplateFolder", u"{root}/template/logo.png"_s, false, u"template/logo.png"_s},
                      SourceCase{"AbsolutePathElsewhere", u"{root}/elsewhere/secret.png"_s, false, QString()},
                      SourceCase{"UpAndOut", u"../elsewhere/secret.png"_s, false, QString()},
                      SourceCase{"LinkOut", u"link.png"_s, false, QString()},
                      SourceCase{"WebAddress", u"http://example.com/pic1.png"_s, false, QString()},
                      SourceCase{"Missing", u"nothing.png"_s, false, QString()}),
    caseName<SourceCase>);

/** An engine building a kept document on letter pages with one-inch margins, its folder holding pictures. */
struct Engine
{
    // Declared before the engine, so the pictures exist before it is built and are deleted after
    // it is gone.
    Folders folders;
    VSPrintExport engine;

    Engine()
    {
        // The temp path takes the part of the plan's picture folder here: bare names such as
        // pic1.png are found in it.
        engine.setTempPath(folders.pictures);
        engine.setTemplatePath(folders.templates);
        publishtest::startKept(engine);
    }
    platform::print::PrintControl& control() { return engine.printer(); }
    /** The pictures placed so far, on all pages, as (page, item). */
    std::vector<std::pair<int, PageItem>> pictures()
    {
        std::vector<std::pair<int, PageItem>> found;
        const auto& pages = control().document().pages();
        // The index runs from 0, but the page number stored with an item counts from 1.
        for (int page = 0; page < pages.size(); ++page)
            for (const PageItem& item : pages.at(page).items)
                if (item.kind == PageItem::Picture)
                    found.emplace_back(page + 1, item);
        return found;
    }
};

// The arguments are alignment, height and width in that order, while the box gives width before
// height.
struct PlaceCase
{
    const char* name;
    bool resize;
    QVariantList args;
    QRect box; // left, top offset from the current Y, width, height
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlacePicture : public ::testing::TestWithParam<PlaceCase>
{
};

// Centred, the picture starts at 1440 + (9360 - 1500) / 2 = 5370; at the right it starts at 10800
// - 1500 = 9300. If one of the given sizes is 0, the picture keeps its own, even though the other
// is 500. With resize on, the given sizes are ignored and the width becomes 95% of the column,
// 8892, with half of that as height to keep the proportions.
TEST_P(PlacePicture, Rectangle)
{
    Engine e;
    const qint32 top = e.control().currentY();
    QVariant args = GetParam().args;
    // Cases without arguments pass a null pointer, which must give the centred picture at its own
    // size.
    e.engine.PrintImage(
        QString(e.folders.pictures + u"/pic1.png"_s), GetParam().resize, args.toList().isEmpty() ? nullptr : &args);
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const PageItem& item = pictures.front().second;
    EXPECT_EQ(QRect(item.x1, item.y1 - top, item.x2 - item.x1, item.y2 - item.y1), GetParam().box);
    // Text beside the picture may start 60 twips after its right edge, and the wrap lasts until
    // its lower edge.
    EXPECT_EQ(e.engine.state().ImageWrapMargin, item.x2 + 60);
    EXPECT_EQ(e.engine.state().ImageBottom, item.y2);
    EXPECT_GT(e.control().currentY(), item.y2) << "an empty paragraph follows the picture";
}

// pic1.png is 100 by 50 pixels: 1500 by 750 twips. The column is 9360 twips wide from 1440.
INSTANTIATE_TEST_SUITE_P(
    HtmlImages,
    PlacePicture,
    ::testing::Values(PlaceCase{"CentredAtItsOwnSize", false, {}, QRect(1440 + (9360 - 1500) / 2, 0, 1500, 750)},
                      PlaceCase{"ZeroSizeKeepsItsOwn", false, {u"right"_s, 0, 500}, QRect(10800 - 1500, 0, 1500, 750)},
                      PlaceCase{"GivenSize", false, {u"LEFT"_s, 1440, 2880}, QRect(1440, 0, 2880, 1440)},
                      PlaceCase{"ScaledToTheColumn", true, {u"left"_s, 100, 100}, QRect(1440, 0, 8892, 4446)}),
    caseName<PlaceCase>);

TEST(HtmlImages, PictureBelowTheBottomMarginGoesToANewPage)
{
    Engine e;
    // The picture is 750 twips high and the text area ends at 15840 - 1440 = 14400, so from here
    // it would end at 14401, a single twip too low.
    e.control().setCurrentY(15840 - 1440 - 750 + 1);
    e.engine.PrintImage(QString(e.folders.pictures + u"/pic1.png"_s), false);
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().first, 2);
    EXPECT_EQ(pictures.front().second.y1, 1440 + 200);
}

TEST(HtmlImages, MetafileIsDrawnAsADrawing)
{
    Engine e;
    const QString path = e.folders.pictures + u"/chart.wmf"_s;
    platform::wmf::WmfPaintDevice device(QSize(2880, 1440));
    {
        // The painter must be finished before the device is saved, which is why it lives in a
        // block of its own.
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 2880, 1440), Qt::blue);
    }
    ASSERT_TRUE(device.save(path));
    e.engine.PrintHTML(u"<P>Chart</P><IMG id=\"c1\" src=\"chart.wmf\">"_s);
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const PageItem& item = pictures.front().second;
    EXPECT_TRUE(item.picture->isVector());
    // The drawing keeps the size of its device, 2880 by 1440, without the factor of 15 that pixel
    // pictures get.
    EXPECT_EQ(QSize(item.x2 - item.x1, item.y2 - item.y1), QSize(2880, 1440));
}

struct SkipCase
{
    const char* name;
    QString html;
};

void PrintTo(const SkipCase& c, std::ostream* os)
{
    *os << c.name;
}

class SkippedPicture : public ::testing::TestWithParam<SkipCase>
{
};

// Even with an align attribute, a picture that cannot be shown must not start a wrap: the text
// after it begins at the left margin of 1440 and no wrap is left open.
TEST_P(SkippedPicture, PrintsNothingAndTheTextGoesOn)
{
    Engine e;
    e.engine.PrintHTML(GetParam().html + u"after"_s);
    EXPECT_TRUE(e.pictures().empty());
    EXPECT_TRUE(publishtest::allText(e.control()).contains(u"after"_s));
    EXPECT_EQ(publishtest::textItem(e.control(), 1, u"after"_s).x1, 1440);
    EXPECT_FALSE(e.engine.state().WrapBlocks);
}

INSTANTIATE_TEST_SUITE_P(HtmlImages,
                         SkippedPicture,
                         ::testing::Values(SkipCase{"OnlyAboutBlank", u"<IMG src=\"about:blank\" align=left>"_s},
                                           SkipCase{"Outside", u"<IMG src=\"../elsewhere/secret.png\" align=left>"_s},
                                           SkipCase{"NotAPicture", u"<IMG src=\"notes.txt\">"_s},
                                           SkipCase{"NoSource", u"<IMG align=right>"_s}),
                         caseName<SkipCase>);

// The prefix is cut off and the rest, pic1.png, is looked up as usual. With nothing behind the
// prefix there is no picture, as the OnlyAboutBlank case above shows.
TEST(HtmlImages, AboutBlankBeforeThePathIsDropped)
{
    Engine e;
    e.engine.PrintHTML(u"<IMG src=\"about:blankpic1.png\">"_s);
    EXPECT_EQ(e.pictures().size(), 1u);
}

TEST(HtmlImages, PictureWithoutAlignFollowsARightAlignedParagraph)
{
    Engine e;
    e.engine.PrintHTML(u"<P align=right>text<IMG src=\"pic1.png\"></P>"_s);
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    // The right edge of the column is at 10800. The alignment comes from the paragraph here, so
    // the picture does not float and no wrap begins.
    EXPECT_EQ(pictures.front().second.x2, 12240 - 1440);
    EXPECT_FALSE(e.engine.state().WrapBlocks);
}

/** Paragraphs of two lines or more each. */
QString manyWords()
{
    // Six paragraphs run well past the 750 twips of the picture's height, so there are lines both
    // beside it and below it.
    QString html;
    for (int i = 0; i < 6; ++i)
        html += u"<P>"_s + publishtest::words(24) + u"</P>"_s;
    return html;
}

TEST(HtmlImages, TextFlowsBesideALeftPictureAndBackBelowIt)
{
    Engine e;
    e.engine.PrintHTML(u"<IMG src=\"pic1.png\" align=left>"_s + manyWords());
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const PageItem picture = pictures.front().second;
    EXPECT_EQ(picture.x1, 1440);
    const auto texts = publishtest::textsOn(e.control(), 1);
    ASSERT_FALSE(texts.empty());
    // The line starts at 1440 + 1500 + 60 = 3000, the wrap margin recorded for the picture.
    EXPECT_EQ(texts.front().x1, 1440 + 1500 + 60) << "the first line starts beside the picture";
    EXPECT_EQ(texts.front().y1, picture.y1) << "level with its top";
    bool besideBelow = false;
    bool backBelow = false;
    for (const PageItem& text : texts) {
        // A line counts as below when it starts under the picture. One that starts beside it stays
        // indented, even if it ends lower.
        if (text.y1 > picture.y2) {
            besideBelow = besideBelow || text.x1 != 1440;
            backBelow = backBelow || text.x1 == 1440;
        } else {
            EXPECT_GE(text.x1, picture.x2 + 60) << text.text.toStdString();
        }
    }
    EXPECT_TRUE(backBelow);
    EXPECT_FALSE(besideBelow);
    // The wrap works by moving the margins for a time, so they must be back at their old values
    // afterwards, or later text would stay narrow.
    EXPECT_EQ(e.control().marginLeft(), 1440);
    EXPECT_EQ(e.control().indentRight(), 0);
}

TEST(HtmlImages, TextFlowsBesideARightPicture)
{
    Engine e;
    e.engine.PrintHTML(u"<IMG src=\"pic1.png\" align=right>"_s + manyWords());
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 1u);
    const PageItem picture = pictures.front().second;
    EXPECT_EQ(picture.x2, 12240 - 1440);
    bool wideBelow = false;
    for (const PageItem& text : publishtest::textsOn(e.control(), 1)) {
        EXPECT_GE(text.x1, 1440);
        // Lines that end beside the picture must stop 60 twips before its left edge at 9300; the
        // extra twip allows for rounding. At least one of the other lines has to run past that
        // edge, which shows that the full width is back.
        if (text.y2 <= picture.y2)
            EXPECT_LE(text.x2, picture.x1 - 60 + 1) << text.text.toStdString();
        else
            wideBelow = wideBelow || text.x2 > picture.x1;
    }
    EXPECT_TRUE(wideBelow);
    EXPECT_EQ(e.control().indentRight(), 0);
}

TEST(HtmlImages, ASecondFloatingPictureEndsTheFirstWrap)
{
    Engine e;
    e.engine.PrintHTML(u"<IMG src=\"pic1.png\" align=left>one <IMG src=\"pic1.png\" align=right>two"_s);
    const auto pictures = e.pictures();
    ASSERT_EQ(pictures.size(), 2u);
    const PageItem two = publishtest::textItem(e.control(), 1, u"two"_s);
    // If the first wrap were still open, this text would start at 3000; below 2940 it uses the
    // space that the left picture had kept free.
    EXPECT_LT(two.x1, 1440 + 1500) << "the left picture's margin is back";
}

} // namespace
