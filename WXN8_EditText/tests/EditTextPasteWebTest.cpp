// Pasting on the real editing surface from the real clipboard: word processors' markup, paste special, rich text
// and plain text alone, and vector-markup pictures.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/PasteSpecialDialog.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"

#include "testsupport/CaseNames.h"
#include "testsupport/PrintQt.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

using namespace WXN8_EditText;
using testsupport::PrintTo;

namespace {

// Initialised before main, and so before main can create an application object. The value is true
// as soon as the call has returned, whatever it gave back.
const bool kEditTextPasteWebEnginePrepared = (platform::html::prepareWebEngine(), true);

QString editTextPasteWebShotPath(const char* name)
{
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    return QStringLiteral(WXN8_BINARY_DIR "/screenshots/") + QLatin1String(name);
}

// Both samples read "Strong sales" with the first word bold. The second one also colours that word
// red, which is what tells a filtered paste from a formatted one.
const char* const kWordHtml =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:w=\"urn:schemas-microsoft-com:office:word\">"
    "<body><p class=MsoNormal><b>Strong</b> sales<o:p></o:p></p></body></html>";
const char* const kWriterHtml = "<html><head><meta name=\"generator\" content=\"LibreOffice 7.4.7.2 (Linux)\"/></head>"
                                "<body><p><font color=\"#ff0000\"><b>Strong</b></font> sales</p></body></html>";
const char* const kRtf = "{\\rtf1\\ansi {\\b Strong} sales\\par}";

// Puts up to three forms of the same content on the clipboard. A null html or rtf leaves that form
// out; the plain text is set in every case.
void putOnClipboard(const char* html, const char* rtf, const QString& text)
{
    auto* data = new QMimeData;
    if (html)
        data->setHtml(QString::fromUtf8(html));
    if (rtf)
        data->setData(QStringLiteral("text/rtf"), QByteArray(rtf));
    data->setText(text);
    // The clipboard takes ownership of the data, so it must not be deleted here, and whatever the
    // clipboard held before is replaced.
    QGuiApplication::clipboard()->setMimeData(data);
}

// An editor holding one paragraph, with the caret at its end and the dirty flag cleared, so what a
// paste adds and marks can be told from the starting state.
struct EditTextPasteWebEditor
{
    QTemporaryDir pictures;
    EditText editor;
    // The title of the dialog each time it was opened; the number of entries is the number of
    // openings.
    QStringList titles;
    EditTextPasteWebEditor()
    {
        editor.setTempPath(pictures.path());
        editor.setText(QStringLiteral("<P>Result:</P>"));
        auto range = editor.Document()->bodyRange();
        range->collapse(false);
        range->select();
        editor.setIsDirty(false);
    }
    /** Answers the paste-special dialog with the choice, or cancels it when `choice` is 0. */
    void answer(int choice)
    {
        // The dialog is not shown at all: the runner ticks the radio button and returns the result
        // itself. For a choice of 0 it returns before touching an option. The choice is captured
        // by value because the runner is called after this method has returned.
        editor.setDialogRunner([this, choice](QDialog* dialog) {
            auto& paste = *static_cast<PasteSpecialDialog*>(dialog);
            titles << paste.windowTitle();
            if (choice == 0)
                return int(QDialog::Rejected);
            paste.option(PasteSpecialDialog::Choice(choice))->setChecked(true);
            return int(QDialog::Accepted);
        });
    }
};

TEST(PasteTest, WordProcessorsMarkupIsRecognisedByItsMarkers)
{
    ASSERT_TRUE(kEditTextPasteWebEnginePrepared);
    EXPECT_TRUE(EditText::IsWordProcessorHTML(QString::fromUtf8(kWordHtml)));
    EXPECT_TRUE(EditText::IsWordProcessorHTML(QString::fromUtf8(kWriterHtml)));
    // The word "Office" in ordinary text is no marker; the two samples above carry theirs in the
    // markup.
    EXPECT_FALSE(EditText::IsWordProcessorHTML(QStringLiteral("<p>Office work</p>")));
}

struct PasteCase
{
    const char* name;
    const char* html;
    const char* key;
    int choice; // the paste-special answer: 0 cancels; -1 no dialog expected
    const char* expected;
};

class PasteCases : public testing::TestWithParam<PasteCase>
{
};

// Sets the clipboard, prepares the dialog's answer, runs one action and compares the stored text.
// In rows with a choice of -1 the runner is still installed, but the list of titles must stay
// empty.
TEST_P(PasteCases, PasteAsTheUserChose)
{
    // The three forms differ on purpose: the rich text has a bold "Strong", and the plain text
    // alone has angle brackets, so the result tells which form was used.
    putOnClipboard(GetParam().html, kRtf, QStringLiteral("Strong <sales>"));
    EditTextPasteWebEditor e;
    e.answer(GetParam().choice);
    e.editor.DoAction(QString::fromUtf8(GetParam().key));
    EXPECT_EQ(e.titles.size(), GetParam().choice < 0 ? 0 : 1);
    // Holds for the cancelled row too, where the text itself stays as it was.
    EXPECT_TRUE(e.editor.IsDirty());
    EXPECT_EQ(e.editor.Text(), QString::fromUtf8(GetParam().expected));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasHtml() == (GetParam().html != nullptr))
        << "the clipboard keeps what it held";
}

const PasteCase kPasteCases[] = {
    {"WordFiltered", kWordHtml, "paste", PasteSpecialDialog::Filtered, "<P>Result:</P>\r\n<P><B>Strong</B> sales</P>"},
    {"WriterFilteredDropsTheColour",
     kWriterHtml,
     "paste",
     PasteSpecialDialog::Filtered,
     "<P>Result:</P>\r\n<P><B>Strong</B> sales</P>"},
    {"WriterFormattedKeepsIt",
     kWriterHtml,
     "paste",
     PasteSpecialDialog::Formatted,
     "<P>Result:</P>\r\n<P><FONT color=\"#ff0000\"><B>Strong</B></FONT> sales</P>"},
    {"WordUnformattedIsLiteralText",
     kWordHtml,
     "paste",
     PasteSpecialDialog::Unformatted,
     "<P>Result:Strong &lt;sales&gt;</P>"},
    {"WordCancelledPastesNothing", kWordHtml, "paste", 0, "<P>Result:</P>"},
    {"OtherHtmlGoesStraightIn",
     "<p><i>Strong</i> sales</p>",
     "paste",
     -1,
     "<P>Result:</P>\r\n<P><I>Strong</I> sales</P>"},
    {"PasteSpecialMenu",
     "<p><i>Strong</i> sales</p>",
     "edit_pastespecial",
     PasteSpecialDialog::Unformatted,
     "<P>Result:Strong &lt;sales&gt;</P>"},
    {"PasteFiltered",
     "<p><i>Strong</i> sales</p>",
     "edit_pastefiltered",
     -1,
     "<P>Result:</P>\r\n<P><B>Strong</B> sales</P>"},
    {"PasteText", "<p><i>Strong</i> sales</p>", "edit_pastetext", -1, "<P>Result:Strong &lt;sales&gt;</P>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PasteCases, testing::ValuesIn(kPasteCases), testsupport::CaseName{});

TEST(PasteTest, TheDialogsTwoLayouts)
{
    PasteSpecialDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Paste Special"));
    EXPECT_TRUE(dialog.option(PasteSpecialDialog::Filtered)->isChecked());
    // isVisible is false for every child of a window that is not shown, so the dialog has to be on
    // screen before the explanation is checked. Otherwise the first check would hold for the wrong
    // reason.
    dialog.show();
    EXPECT_FALSE(dialog.explanation()->isVisible());
    EXPECT_TRUE(dialog.grab().save(editTextPasteWebShotPath("paste-special-dialog.png")));
    dialog.setMode(1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pasting from a Word Processor"));
    EXPECT_TRUE(dialog.explanation()->isVisible());
    EXPECT_TRUE(dialog.grab().save(editTextPasteWebShotPath("paste-from-word-processor-dialog.png")));
}

// The picture sits in an imagedata element inside a shape, with its bytes in a data URL, so no
// file is needed. After the paste an IMG must be there and no element or attribute with the "v:"
// prefix.
TEST(PasteTest, VectorMarkupPicturesBecomePictures)
{
    const QString png = QStringLiteral(
        "data:image/"
        "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVQI12NgqCsGAAIkAREwxyYsAAAAAElFTkSuQmCC");
    const QString html =
        u"<p>Logo: <v:shape style=\"width:10pt\"><v:imagedata src=\"" + png + u"\" o:title=\"\"/></v:shape></p>";
    auto* data = new QMimeData;
    data->setHtml(html);
    data->setText(QStringLiteral("Logo:"));
    QGuiApplication::clipboard()->setMimeData(data);
    EditTextPasteWebEditor e;
    e.editor.DoAction(QStringLiteral("pasteoverride"));
    const QString text = e.editor.Text();
    EXPECT_TRUE(text.contains(QStringLiteral("<IMG"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("v:"), Qt::CaseInsensitive)) << text.toStdString();
}

TEST(PasteTest, APictureOnTheClipboardGoesInAsAPictureInsertedFromAFile)
{
    QImage picture(8, 5, QImage::Format_RGB32);
    picture.fill(QColor(90, 50, 20));
    QTemporaryDir source;
    const QString file = source.filePath(QStringLiteral("roaster.png"));
    ASSERT_TRUE(picture.save(file));
    QFile bytesOf(file);
    ASSERT_TRUE(bytesOf.open(QIODevice::ReadOnly));
    // The clipboard gets the very bytes of the file, so both ways in start from the same data and
    // can be compared byte for byte below.
    const QByteArray png = bytesOf.readAll();

    // A screenshot tool's copy: the picture alone.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
    EditTextPasteWebEditor pasted;
    EXPECT_TRUE(pasted.editor.ActionEnabled(QStringLiteral("paste"))) << "Edit, Paste is offered";
    pasted.editor.DoAction(QStringLiteral("paste"));
    EXPECT_TRUE(pasted.editor.IsDirty());

    EditTextPasteWebEditor inserted;
    ASSERT_TRUE(inserted.editor.InsertImageFile(file));

    // Stored alike: the picture named by its own id, its bytes kept with the text.
    const QRegularExpression stored(
        QStringLiteral("<P>Result:<IMG (?=[^>]*id=\"WXN://([0-9A-F]{32})\")(?=[^>]*src=\"\\1\\.png\")[^>]*></P>"));
    // The pattern accepts id and src in either order. It captures the 32 hex digits of the id and
    // demands the same digits in src, so an id ending in some value needs that value plus ".png"
    // as its source.
    for (EditTextPasteWebEditor* e : {&pasted, &inserted}) {
        const QString text = e->editor.TextEmbedded();
        EXPECT_TRUE(stored.match(text).hasMatch()) << text.toStdString();
        // Finding the file's bytes in base64 shows that the picture was stored as it came, not
        // encoded anew. Each editor must hold exactly one blob for it.
        EXPECT_TRUE(text.contains(QString::fromLatin1(png.toBase64()))) << text.toStdString();
        EXPECT_EQ(e->editor.Blobs()->Count(), 1);
    }
}

struct VmlCase
{
    const char* name;
    const char* html;
    const char* expected;
};

class StripVmlCases : public testing::TestWithParam<VmlCase>
{
};

// Works on strings alone: StripVML is called on the class, with no editor and no clipboard.
TEST_P(StripVmlCases, KeepsPicturesAndTextAndDropsTheRest)
{
    EXPECT_EQ(EditText::StripVML(QString::fromUtf8(GetParam().html)), QString::fromUtf8(GetParam().expected));
}

// An imagedata tag is renamed to img, its closing tag too, and keeps its attributes; other "v:"
// tags go while the text between them stays, so "a<v:rect>b</v:rect>c" gives "abc". Case does not
// matter. A bare "<" as in "1 < 2" is left alone, and a tag that is not closed drops everything
// from its start on, leaving "kept".
const VmlCase kVmlCases[] = {
    {"ShapeAroundImage",
     "<v:shape id=a><v:imagedata src=\"p.png\" o:title=\"\"/></v:shape>",
     "<img src=\"p.png\" o:title=\"\"/>"},
    {"Capitals", "<V:SHAPE><V:IMAGEDATA src=x></V:IMAGEDATA></V:SHAPE>", "<img src=x></img>"},
    {"TextBetweenTagsStays", "a<v:rect>b</v:rect>c", "abc"},
    {"NoVml", "<p>1 < 2</p>", "<p>1 < 2</p>"},
    {"UnendedTagEndsTheCleaning", "kept<v:shape", "kept"},
};
INSTANTIATE_TEST_SUITE_P(Cases, StripVmlCases, testing::ValuesIn(kVmlCases), testsupport::CaseName{});

} // namespace
