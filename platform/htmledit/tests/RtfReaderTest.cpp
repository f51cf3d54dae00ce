/*
 * Feeds RTF to the reader and compares the HTML and the pictures it returns. Short inputs stand in
 * a table by topic, larger documents come from pairs of fixture files, and separate tests look at
 * picture bytes and at input that is broken or oversized. Both kinds of comparison go through
 * numbered(), because the HTML names pictures only by placeholders that the reader hands out
 * together with their bytes.
 */
#include "platform/htmledit/RtfReader.h"

#include "testsupport/Fixtures.h"
#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

using platform::htmledit::RtfReader;

namespace {

// The markup with each picture's placeholder numbered in order ("picture-1"...).
QString numbered(RtfReader::Result result)
{
    // The result is taken by value, so the placeholders can be replaced here without touching the
    // caller's copy. The first picture becomes picture-1, which lets the expected markup be
    // written down beforehand.
    for (int i = 0; i < result.pictures.size(); ++i)
        result.html.replace(result.pictures[i].placeholder, QStringLiteral("picture-%1").arg(i + 1));
    return result.html;
}

// The name becomes part of the test's name, the RTF goes in as raw bytes, and the HTML is what
// numbered() has to make of the result.
struct ReadCase
{
    const char* name;
    QByteArray rtf;
    QString html;
};

// Font sizes are in half points: fs20 is 10 points and gives size 2, fs72 gives 7, and fs24 is the
// usual size 3, which is not written out. Widths are in twips, 15 to a pixel: cell edges at 1500
// and 4500 make columns of 100 and 200, and a picture of 600 scaled to 50 percent is 20 wide.
// After a Unicode character uc tells how many fallback characters to skip: one by default, none
// for uc0, and both x and y for uc2.
const ReadCase kRtfReaderCases[] = {
    {"ParagraphsAndAlignment",
     "{\\rtf1\\ansi \\pard\\qc A\\par \\pard\\qr B\\par\\pard\\qj C\\par D}",
     "<P align=\"center\">A</P>\r\n<P align=\"right\">B</P>\r\n<P align=\"justify\">C</P>\r\n<P "
     "align=\"justify\">D</P>"},
    {"CharacterFormats",
     "{\\rtf1 \\b bold\\b0  \\i it\\i0  \\ul under\\ulnone  \\strike out\\strike0  x\\super 2\\nosupersub  "
     "H\\sub 2\\sub0 O {\\b\\i both} \\b\\i on\\plain  off}",
     "<P><B>bold</B> <I>it</I> <U>under</U> <STRIKE>out</STRIKE> x<SUP>2</SUP> H<SUB>2</SUB>O "
     "<B><I>both</I></B> <B><I>on</I></B> off</P>"},
    {"FontsSizesAndColours",
     "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}{\\colortbl;\\red255\\green0\\blue0;"
     "\\red0\\green128\\blue0;}\\f0\\fs20 small {\\f1\\fs24 normal} {\\fs72\\cf1 huge red}{\\cf2 green}\\par}",
     "<P><FONT face=\"Arial\" size=\"2\">small </FONT><FONT face=\"Times New Roman\">normal</FONT>"
     "<FONT face=\"Arial\" size=\"2\"> </FONT><FONT face=\"Arial\" size=\"7\" color=\"#ff0000\">huge red</FONT>"
     "<FONT face=\"Arial\" size=\"2\" color=\"#008000\">green</FONT></P>"},
    {"UnicodeAndCodePages",
     "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364\\'80 5 {\\uc0\\u1046}{\\uc2\\u1046 xy}z"
     "{\\fonttbl{\\f1\\fcharset204 Cyr;}}{\\f1 \\'c0\\'e1}\\par}",
     QString::fromUtf8("<P>café € 5 ЖЖz<FONT face=\"Cyr\">Аб</FONT></P>")},
    {"WhatIsNotTextIsLeftOut",
     "{\\rtf1{\\header head}{\\footer foot}{\\info{\\title t}}{\\stylesheet{\\s1 Heading;}}"
     "{\\*\\generator gen;}{\\*\\bkmkstart mark}{\\*\\unknown x}a{\\footnote note}b \\v hidden\\v0 c\\par}",
     "<P>ab c</P>"},
    {"BreaksTabsAndSpecialCharacters",
     "{\\rtf1 one\\line two\\tab three\\emdash four\\~five\\endash \\lquote q\\rquote  \\ldblquote d\\rdblquote "
     "\\bullet  \\{\\}\\\\ <&>\\par}",
     QString::fromUtf8("<P>one<BR>two three—four&nbsp;five–‘q’ “d”• {}\\ &lt;&amp;&gt;</P>")},
    {"BlanksThatWouldMergeStay", "{\\rtf1 a   b\\par}", "<P>a &nbsp; b</P>"},
    {"EmptyParagraphsStay", "{\\rtf1 a\\par\\par b\\par}", "<P>a</P>\r\n<P>&nbsp;</P>\r\n<P>b</P>"},
    {"ListsByTheirMarks",
     "{\\rtf1 {\\listtext 1.\\tab}\\ls1\\ilvl0 one\\par {\\listtext 2.\\tab}\\ls1\\ilvl0 two\\par"
     "{\\listtext \\'b7\\tab}\\ls2\\ilvl1 dot\\par\\pard plain\\par"
     "{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}\\ls3 old\\par\\pard end}",
     "<OL>\r\n<LI>one</LI>\r\n<LI>two</LI>\r\n<UL>\r\n<LI>dot</LI></UL></OL>\r\n<P>plain</P>\r\n<UL>\r\n"
     "<LI>old</LI></UL>\r\n<P>end</P>"},
    {"Tables",
     "{\\rtf1 before\\par\\trowd\\clbrdrt\\brdrs\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\line c\\cell\\row"
     "\\trowd\\cellx1500\\cellx4500\\pard\\intbl d\\par e\\cell f\\cell\\row\\pard after\\par}",
     "<P>before</P>\r\n<TABLE border=\"1\">\r\n<TR><TD width=\"100\">a</TD><TD width=\"200\">b<BR>c</TD></TR>\r\n"
     "<TR><TD width=\"100\">d<BR>e</TD><TD width=\"200\">f</TD></TR>\r\n</TABLE>\r\n<P>after</P>"},
    {"Links",
     "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://example.com/a?b=1&c\" }}{\\fldrslt{\\ul site}}} and "
     "{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} {\\field{\\*\\fldinst HYPERLINK \\\\l \"top\"}{\\fldrslt up}}\\par}",
     "<P>see <A href=\"https://example.com/a?b=1&amp;c\"><U>site</U></A> and 7 up</P>"},
    {"Pictures",
     "{\\rtf1 {\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv abc}}}\\pngblip\\picwgoal300\\pichgoal150 "
     "89504E47}}{\\nonshppict{\\pict\\wmetafile8 0100}}"
     "{\\pict\\jpegblip\\picwgoal600\\pichgoal300\\picscalex50\\picscaley50 ffd8ffe0}"
     "{\\pict\\wmetafile8\\picw100\\pich100 0100 0900}{\\pict\\emfblip 01}{\\pict\\macpict 00}\\par}",
     "<P><IMG src=\"picture-1\" width=\"20\" height=\"10\"><IMG src=\"picture-2\" width=\"20\" height=\"10\">"
     "<IMG src=\"picture-3\"><IMG src=\"picture-4\"></P>"},
    {"UnbalancedAndCutShortInputEnds", "{\\rtf1 {\\b bold {\\i and", "<P><B>bold </B><B><I>and</I></B></P>"},
    {"StrayClosingBraces", "}}{\\rtf1 a}}}b", "<P>ab</P>"},
    {"NotRtfAtAll", "plain words", "<P>plain words</P>"},
    {"Nothing", "", ""},
};

class RtfReaderCases : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(RtfReaderCases, Read)
{
    // A new reader for each case, so nothing such as a font table or an open group carries over
    // from one input to the next.
    EXPECT_EQ(numbered(RtfReader().read(GetParam().rtf)), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Rtf, RtfReaderCases, ::testing::ValuesIn(kRtfReaderCases), [](const auto& info) {
    return std::string(info.param.name);
});

// Picture data comes as hexadecimal digits, in either case and with blanks between them, or as raw
// bytes after bin. The count after bin rules over the syntax: with bin4 the two braces are data
// and do not open or close a group. The single digit 0 that follows makes no full byte and adds
// nothing.
TEST(RtfReader, PicturesKeepTheirBytes)
{
    const auto result = RtfReader().read("{\\rtf1{\\pict\\pngblip 89504e47 0D0a}{\\pict\\pngblip\\bin4 \x01\x02{}0}"
                                         "{\\pict\\wmetafile8 D7CDC69A}}");
    ASSERT_EQ(result.pictures.size(), 3);
    EXPECT_EQ(result.pictures[0].extension, "png");
    EXPECT_EQ(result.pictures[0].bytes, QByteArray::fromHex("89504e470d0a"));
    // The length is given so that exactly these four bytes are compared.
    EXPECT_EQ(result.pictures[1].bytes, QByteArray("\x01\x02{}", 4));
    EXPECT_EQ(result.pictures[2].extension, "wmf");
    EXPECT_EQ(result.pictures[2].bytes, QByteArray::fromHex("d7cdc69a"));
}

TEST(RtfReader, ABitmapGetsTheHeaderOfABitmapFile)
{
    // A 1 x 1 bitmap of 24 bits: the information header and one padded row.
    QByteArray dib = QByteArray::fromHex("28000000"
                                         "01000000"
                                         "01000000"
                                         "0100"
                                         "1800"
                                         "00000000"
                                         "04000000"
                                         "00000000"
                                         "00000000"
                                         "00000000"
                                         "00000000"
                                         "0000ff00");
    // The RTF holds the bitmap without the file header of 14 bytes, which the reader has to put in
    // front so that the bytes can stand as a file.
    const auto result = RtfReader().read("{\\rtf1{\\pict\\dibitmap0 " + dib.toHex() + "}}");
    ASSERT_EQ(result.pictures.size(), 1);
    EXPECT_EQ(result.pictures[0].extension, "bmp");
    const QByteArray file = result.pictures[0].bytes;
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(file.size(), 14 + dib.size());
    // The offset is 14 bytes of file header and 40 of information header, together 54 or
    // hexadecimal 36, lowest byte first. At 24 bits there is no colour table in between.
    EXPECT_EQ(file.mid(10, 4), QByteArray::fromHex("36000000")); // the pixels begin after both headers
    EXPECT_EQ(file.mid(14), dib);
}

TEST(RtfReader, BoundsHoldOnHostileInput)
{
    QByteArray deep = "{\\rtf1 ";
    // None of the 5000 groups is closed. The text inside the innermost one still has to come out,
    // so neither the depth nor the missing braces may stop the reader.
    for (int i = 0; i < 5000; ++i)
        deep += "{\\b ";
    deep += "deep";
    EXPECT_TRUE(RtfReader().read(deep).html.contains("deep"));

    QByteArray many = "{\\rtf1 ";
    for (int i = 0; i < 300; ++i)
        many += "{\\pict\\pngblip 00}";
    // Of 300 pictures only the permitted number is kept; the rest is dropped without an error.
    EXPECT_EQ(RtfReader().read(many).pictures.size(), RtfReader::kMaxPictures);

    // The count reaches far beyond the input, so the picture takes what is left, closing braces
    // included. value(0) gives an empty entry if there is no picture, so the check would fail
    // instead of reading past the list.
    EXPECT_TRUE(RtfReader().read("{\\rtf1{\\pict\\pngblip\\bin999999999 ab}}").pictures.value(0).bytes == "ab}}");
    // Numbers out of range do no harm: the negative font size becomes the smallest, 1, the unknown
    // colour is ignored, and the impossible character gives nothing. The c is missing because it
    // counts as the fallback of that character.
    EXPECT_EQ(RtfReader().read("{\\rtf1 \\fs-5 a\\cf999999999999 b\\u-99999999 c\\par}").html,
              "<P><FONT size=\"1\">ab</FONT></P>");
}

// Rich text that word processors write, read whole against the markup expected of it.
class RtfReaderFiles : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RtfReaderFiles, ReadAsExpected)
{
    // One name leads to both files, the RTF and the markup expected of it, so a new document needs
    // the pair and an entry in the list below.
    QFile rtf(testsupport::fixture(QStringLiteral("rtf/%1.rtf").arg(GetParam())));
    QFile html(testsupport::fixture(QStringLiteral("rtf/%1.html").arg(GetParam())));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const auto result = RtfReader().read(rtf.readAll());
    // The reader ends lines with carriage return and line feed. The expected file is brought to
    // that form whatever its own line ends are, and blank space at its start and end does not
    // count.
    EXPECT_EQ(numbered(result), QString::fromUtf8(html.readAll()).remove('\r').trimmed().replace("\n", "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(WordProcessors,
                         RtfReaderFiles,
                         ::testing::Values("writer-topic", "word-topic"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // writer-topic becomes writer_topic.
                             return QString::fromLatin1(info.param).replace("-", "_").toStdString();
                         });

} // namespace
