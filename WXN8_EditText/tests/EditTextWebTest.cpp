#include "WXN8_EditText/EditText.h"

#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditPageLink.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"
#include "platform/wmf/WmfPaintDevice.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QInputDialog>

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/htmledit/EditEvent.h"
#include "testsupport/CaseNames.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace WXN8_EditText;

namespace {

// The browser engine needs its setup before the application object exists.
const bool kEditTextWebEnginePrepared = (platform::html::prepareWebEngine(), true);

/** Whether the editor shows a pixel of that colour, once its pictures had up to five seconds to load. */
bool showsColour(EditText& editor, const QColor& colour)
{
    return QTest::qWaitFor(
        [&] {
            const QImage shot = editor.grab().toImage();
            for (int y = 0; y < shot.height(); y += 2)
                for (int x = 0; x < shot.width(); x += 2)
                    if (QColor(shot.pixel(x, y)) == colour)
                        return true;
            return false;
        },
        30000);
}

QString picture(const QTemporaryDir& dir)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("chart.png"));
    image.save(path);
    return path;
}

/** An editor shown on screen at a size, with a folder of its own for its pictures. */
struct ShownEditor
{
    explicit ShownEditor(QSize size)
    {
        editor.setTempPath(pictures.path());
        editor.resize(size);
        editor.show();
    }

    platform::htmledit::WebEditSurface* surface()
    {
        return qobject_cast<platform::htmledit::WebEditSurface*>(editor.surface());
    }

    /** The editor's page holding `html`, once its window is active and takes clicks and keys; null where it is not. */
    platform::htmledit::WebEditSurface* activeWith(const QString& html)
    {
        if (!QTest::qWaitForWindowActive(&editor)) {
            ADD_FAILURE() << "the editor's window is not active";
            return nullptr;
        }
        editor.setText(html);
        return surface();
    }

    QTemporaryDir pictures;
    EditText editor;
};

/** The user clicks low in the text and goes to its end with Ctrl+End. */
void goToTheEnd(QWidget* keys)
{
    QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(40, keys->height() - 20));
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
}

TEST(EditTextWebTest, TextBoldAndPictureRoundTripThroughTheEmbeddedText)
{
    QTemporaryDir pictures;
    QTemporaryDir source;
    auto editor = std::make_unique<EditText>();
    editor->setTempPath(pictures.path());
    QStringList messages;
    editor->setMessageHandler([&](const QString&, const QString& text) { messages << text; });
    editor->resize(700, 420);
    editor->show();
    editor->setText(QStringLiteral("<P>Our mission</P>"));
    EXPECT_TRUE(messages.isEmpty());
    auto document = editor->Document();
    ASSERT_TRUE(document);
    auto range = document->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("mission")));
    range->select();
    editor->DoAction(QStringLiteral("bold"));
    range = document->bodyRange();
    range->collapse(false);
    range->select();
    const QString path = picture(source);
    ASSERT_TRUE(editor->InsertImageFile(path));
    QFile original(path);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The engine loads the picture after the insert returns: the screenshot waits until it shows.
    EXPECT_TRUE(showsColour(*editor, Qt::darkGreen)) << "the inserted picture shows";
    editor->grab().save(QStringLiteral(WXN8_BINARY_DIR "/edittext-browser.png"));

    const QString stored = editor->TextEmbedded();
    EXPECT_TRUE(stored.contains(QStringLiteral("<B>mission"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QString::fromLatin1(bytes.toBase64()))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(pictures.path())) << stored.toStdString();

    // A second editor reads it back: the picture file is written again from the stored bytes.
    QTemporaryDir otherPictures;
    EditText second;
    second.setTempPath(otherPictures.path());
    second.setTextEmbedded(stored);
    ASSERT_EQ(second.Blobs()->Count(), 1);
    const auto blob = second.Blobs()->ItemByIndex(1);
    QFile written(otherPictures.filePath(blob->ID + QStringLiteral(".png")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), bytes);
    EXPECT_EQ(second.Text(), editor->Text());

    // A picture deleted in the editor leaves the stored text on the next read-out.
    second.setText(QStringLiteral("<P>no picture</P>"));
    EXPECT_FALSE(second.TextEmbedded().contains(QStringLiteral("blobitem")));
    EXPECT_FALSE(QFile::exists(otherPictures.filePath(blob->ID + QStringLiteral(".png"))));

    editor->ShowHTML(true);
    editor->grab().save(QStringLiteral(WXN8_BINARY_DIR "/edittext-raw.png"));
}

TEST(EditTextWebTest, AnInsertedMetafileShowsAsItsDrawing)
{
    QTemporaryDir source;
    const QString path = source.filePath(QStringLiteral("logo.wmf"));
    {
        platform::wmf::WmfPaintDevice device(QSize(60, 30), 96);
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 60, 30), QColor(200, 30, 160));
        painter.end();
        ASSERT_TRUE(device.save(path));
    }
    ShownEditor shown(QSize(400, 200));
    EditText& editor = shown.editor;
    editor.setText(QStringLiteral("<P>Our logo: </P>"));
    ASSERT_TRUE(editor.InsertImageFile(path));
    EXPECT_TRUE(showsColour(editor, QColor(200, 30, 160)));
    EXPECT_TRUE(editor.TextEmbedded().contains(QStringLiteral("<extension>wmf</extension>")))
        << "the text keeps the metafile itself";
}

TEST(EditTextWebTest, AnEmptyTextTakesWhatTheUserTypesIntoItsParagraph)
{
    ShownEditor shown(QSize(400, 200));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QString());
    ASSERT_NE(web, nullptr);
    // The user clicks into the text, then types.
    QTest::mouseClick(web->editorWidget(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::keyClicks(web->editorWidget(), QStringLiteral("Our mission"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text() == u"<P>Our mission</P>"; }, 30000))
        << editor.Text().toStdString();
}

/** Holds the page's process still while it lives, as a page that does not answer; its calls give up soon. */
class StoppedPage
{
public:
    explicit StoppedPage(platform::htmledit::WebEditSurface& surface)
        : m_surface(surface), m_pid(pid_t(surface.renderProcessId())), m_timeout(surface.link()->callTimeout())
    {
        m_surface.link()->setCallTimeout(100);
        ::kill(m_pid, SIGSTOP);
    }
    ~StoppedPage()
    {
        ::kill(m_pid, SIGCONT);
        m_surface.link()->setCallTimeout(m_timeout);
    }

private:
    platform::htmledit::WebEditSurface& m_surface;
    pid_t m_pid;
    int m_timeout;
};

// A page that did not answer in time refused nothing: the text it was given keeps its formatting and shows once
// the page answers again, and no message speaks of invalid formatting.
TEST(EditTextWebTest, ATextGivenToAPageThatDoesNotAnswerInTimeKeepsItsFormatting)
{
    ShownEditor shown(QSize(400, 200));
    EditText& editor = shown.editor;
    QStringList messages;
    editor.setMessageHandler([&](const QString&, const QString& text) { messages << text; });
    editor.setText(QStringLiteral("<P>Draft</P>"));
    auto* web = shown.surface();
    ASSERT_NE(web, nullptr);
    ASSERT_GT(web->renderProcessId(), 0);
    {
        StoppedPage stopped(*web);
        editor.setText(QStringLiteral("<P>Our <B>mission</B></P>"));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text() == u"<P>Our <B>mission</B></P>"; }, 30000))
        << editor.Text().toStdString();
}

// Ctrl+K asks for the address and links the words selected, in any host of the editor, also where the key comes
// to the text straight from the window system.
TEST(EditTextWebTest, CtrlKAsksForALinkOfTheSelectedWords)
{
    ShownEditor shown(QSize(500, 200));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<P>Order from our web shop today.</P>"));
    ASSERT_NE(web, nullptr);
    auto range = editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("web shop")));
    range->select();
    int asked = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++asked;
        dialog->setTextValue(QStringLiteral("https://example.com/shop"));
        dialog->accept();
    });
    user.start(20);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
    QSpontaneKeyEvent::setSpontaneous(&press);
    QSpontaneKeyEvent::setSpontaneous(&release);
    QCoreApplication::sendEvent(web->editorWidget(), &press);
    QCoreApplication::sendEvent(web->editorWidget(), &release);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text().contains(QStringLiteral("</A>")); }, 10000))
        << editor.Text().toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.Text(),
              QStringLiteral("<P>Order from our <A href=\"https://example.com/shop\">web shop</A> today.</P>"));
}

struct UnchangingKeyCase
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Keys that leave the text as it was: the Ctrl of Ctrl+O going down, Shift, moves of the caret, a function key,
// Escape, copy and select all.
const UnchangingKeyCase kUnchangingKeyCases[] = {
    {"CtrlGoingDown", Qt::Key_Control, Qt::NoModifier},
    {"ShiftGoingDown", Qt::Key_Shift, Qt::NoModifier},
    {"Left", Qt::Key_Left, Qt::NoModifier},
    {"Down", Qt::Key_Down, Qt::NoModifier},
    {"End", Qt::Key_End, Qt::NoModifier},
    {"F7", Qt::Key_F7, Qt::NoModifier},
    {"Escape", Qt::Key_Escape, Qt::NoModifier},
    {"Copy", Qt::Key_C, Qt::ControlModifier},
    {"SelectAll", Qt::Key_A, Qt::ControlModifier},
};

class UnchangingKey : public testing::TestWithParam<UnchangingKeyCase>
{
};

TEST_P(UnchangingKey, LeavesTheTextUnchanged)
{
    ShownEditor shown(QSize(400, 200));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<P>Our mission</P>"));
    ASSERT_NE(web, nullptr);
    QTest::mouseClick(web->editorWidget(), Qt::LeftButton, {}, QPoint(30, 10));
    editor.setIsDirty(false);
    QTest::keyClick(web->editorWidget(), GetParam().key, GetParam().modifiers);
    EXPECT_FALSE(editor.IsDirty());
    // A key that types marks it changed.
    QTest::keyClick(web->editorWidget(), Qt::Key_X);
    EXPECT_TRUE(editor.IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Keys, UnchangingKey, testing::ValuesIn(kUnchangingKeyCases), testsupport::CaseName{});

TEST(EditTextWebTest, AnEditorShownBeforeAnyTextTakesWhatTheUserTypes)
{
    EditText editor;
    editor.resize(400, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(editor.surface());
    ASSERT_NE(web, nullptr);
    // The page is made editable once the editor shows, with no text set: asked of the surface itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return web->document()->designMode() == u"on"; }, 30000));
    QTest::mouseClick(web->editorWidget(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::keyClicks(web->editorWidget(), QStringLiteral("Our plan"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text().contains(u"Our plan"); }, 30000))
        << editor.Text().toStdString();
}

// The first thing done to an editor whose page is still loading: each finds the page ready and edited.
struct FirstUseCase
{
    const char* name;
    std::function<QString(EditText&, const QString& folder)> use;
    const char* expected;
};

const FirstUseCase kFirstUseCases[] = {
    {"TextInAndOut",
     [](EditText& e, const QString&) {
         e.setText(QStringLiteral("<P>Our plan</P>"));
         return e.Text();
     },
     "<P>Our plan</P>"},
    {"DesignMode", [](EditText& e, const QString&) { return e.DesignMode(); }, "on"},
    {"DefaultFontBeforeTheText",
     [](EditText& e, const QString&) {
         e.setDefaultFont(std::make_shared<QFont>(QStringLiteral("Georgia"), 10));
         return e.Document()->body()->styleProperty(QStringLiteral("font-family"));
     },
     "Georgia"},
    {"PictureFolder",
     [](EditText& e, const QString& folder) -> QString {
         e.setTempPath(folder);
         e.setText(QStringLiteral("<P>x</P>"));
         const QString shown = e.surface()->pictureFolder();
         return (shown == folder ? QStringLiteral("moved") : shown) + u' ' + e.DesignMode();
     },
     "moved on"},
};

class FirstUse : public ::testing::TestWithParam<FirstUseCase>
{
};

TEST_P(FirstUse, AFreshEditorAnswersFromItsLoadedPage)
{
    QTemporaryDir pictures;
    EditText editor;
    EXPECT_EQ(GetParam().use(editor, pictures.path()), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(EditTextWebTest, FirstUse, ::testing::ValuesIn(kFirstUseCases), testsupport::CaseName{});

TEST(EditTextWebTest, AWordMadeBoldLeavesTheOtherParagraphsAsTheyWere)
{
    QTemporaryDir pictures;
    EditText editor;
    editor.setTempPath(pictures.path());
    editor.setDefaultFont(std::make_shared<QFont>(QStringLiteral("Times New Roman"), 10));
    editor.setText(QStringLiteral("<P>We bake bread.</P><P>Our oven is old.</P>"));
    auto range = editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("oven")));
    range->select();
    editor.DoAction(QStringLiteral("Bold"));
    EXPECT_EQ(editor.Text(), u"<P>We bake bread.</P>\r\n<P>Our <B>oven</B> is old.</P>");
}

TEST(EditTextWebTest, TemporaryPicturesGoWhenTheEditorEnds)
{
    QTemporaryDir pictures;
    QTemporaryDir source;
    QString file;
    {
        EditText editor;
        editor.setTempPath(pictures.path());
        editor.setText(QStringLiteral("<P>x</P>"));
        ASSERT_TRUE(editor.InsertImageFile(picture(source)));
        const QString stored = editor.TextEmbedded();
        editor.setTextEmbedded(stored);
        file = pictures.filePath(editor.Blobs()->ItemByIndex(1)->ID + QStringLiteral(".png"));
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_FALSE(QFile::exists(file));
}

struct CaretCase
{
    const char* name;
    const char* word;    // the caret goes into this word
    const char* pressed; // the format bar's pressed items, by key
    const char* fontName;
    const char* fontSize;
};

// The text below: a centred paragraph with a bold and an italic word, a bulleted and a numbered item, and a word
// in a font and size of its own.
const char* const kCaretText = "<P align=center><B>bold</B> and <I>slanted</I></P><UL><LI>bullet</LI></UL>"
                               "<OL><LI>numbered</LI></OL><P align=right><FONT face=Georgia size=5>large</FONT></P>"
                               "<P><U>under</U></P>";

const CaretCase kCaretCases[] = {
    {"Bold", "bold", "Bold AlignC", "Arial", "12"},
    {"Italic", "slanted", "Italics AlignC", "Arial", "12"},
    {"Bullets", "bullet", "Ulist AlignL", "Arial", "12"},
    {"Numbering", "numbered", "Olist AlignL", "Arial", "12"},
    {"FontNameAndSize", "large", "AlignR", "Georgia", "18"},
    {"Underline", "under", "Underline AlignL", "Arial", "12"},
};

class CaretState : public ::testing::TestWithParam<CaretCase>
{
};

TEST_P(CaretState, TheFormatBarFollowsTheCaretOnTheRealSurface)
{
    const CaretCase& c = GetParam();
    ShownEditor shown(QSize(700, 300));
    EditText& editor = shown.editor;
    editor.setDefaultFont(std::make_shared<QFont>(QStringLiteral("Arial"), 12));
    editor.setText(QString::fromLatin1(kCaretText));
    auto range = editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QString::fromLatin1(c.word)));
    range->collapse(true);
    range->move(QStringLiteral("character"), 1);
    range->select();
    platform::commandbar::CommandBar& format = *editor.Toolbars().at(1);
    const auto pressed = [&] {
        QStringList keys;
        for (const auto& item : format.items().items())
            if (item->isChecked())
                keys << item->key();
        return keys.join(u' ');
    };
    // The surface reports the caret's move by itself; the bar follows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed() == QString::fromLatin1(c.pressed); }, 30000))
        << pressed().toStdString();
    EXPECT_EQ(format.item(QStringLiteral("FontName")).value().toString(), QString::fromLatin1(c.fontName));
    EXPECT_EQ(format.item(QStringLiteral("FontSize")).value().toString(), QString::fromLatin1(c.fontSize));
}

INSTANTIATE_TEST_SUITE_P(EditTextWebTest, CaretState, ::testing::ValuesIn(kCaretCases), testsupport::CaseName{});

TEST(EditTextWebTest, TabIndentsShiftTabOutdentsAndTheFocusStays)
{
    ShownEditor shown(QSize(500, 240));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<P>Plan</P>"));
    ASSERT_NE(web, nullptr);
    QTest::mouseClick(web->editorWidget(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::keyClick(web->editorWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text().contains(QStringLiteral("<BLOCKQUOTE")); }, 30000))
        << editor.Text().toStdString();
    EXPECT_TRUE(web->editorWidget()->hasFocus() || web->hasFocus());
    QTest::keyClick(web->editorWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.Text().contains(QStringLiteral("<BLOCKQUOTE")); }, 30000))
        << editor.Text().toStdString();
}

TEST(EditTextWebTest, ToolBarClicksAndTheContextMenuRunCommandsOnTheRealSurface)
{
    ShownEditor shown(QSize(600, 240));
    EditText& editor = shown.editor;
    editor.setText(QStringLiteral("<P>Our oven is old.</P>"));
    auto range = editor.Document()->bodyRange();
    ASSERT_TRUE(range->findText(QStringLiteral("oven")));
    range->select();
    platform::commandbar::CommandBar& main = *editor.Toolbars().at(0);
    platform::commandbar::CommandBar& format = *editor.Toolbars().at(1);
    ASSERT_TRUE(format.click(&format.item(QStringLiteral("Italics"))));
    EXPECT_EQ(editor.Text(), u"<P>Our <I>oven</I> is old.</P>");
    EXPECT_TRUE(format.item(QStringLiteral("Italics")).isChecked());

    // The context menu outside a table offers Insert Table; its Undo entry acts on the text.
    QString popupShown;
    editor.setPopupShower([&](platform::commandbar::Item* popup, const QPoint&) {
        popupShown = popup->key();
        main.click(popup->subItems().item(QStringLiteral("PopupUndo")));
    });
    platform::htmledit::EditEvent event;
    event.clientX = 20;
    event.clientY = 10;
    emit editor.surface()->contextMenu(event);
    EXPECT_EQ(popupShown, u"POPUP");
    EXPECT_TRUE(main.item(QStringLiteral("POPUP")).subItems().item(QStringLiteral("PopupTable"))->isShown());
    EXPECT_FALSE(main.item(QStringLiteral("POPUP")).subItems().item(QStringLiteral("PopupEditTable"))->isShown());
    EXPECT_EQ(editor.Text(), u"<P>Our oven is old.</P>");
}

// The user clicks below the text, goes to its end, starts a new paragraph and makes it a bullet from the tool bar:
// what is typed then goes into that bullet.
TEST(EditTextWebTest, ABulletMadeOnANewLastParagraphTakesWhatIsTypedNext)
{
    ShownEditor shown(QSize(600, 300));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<P>First words</P>"));
    ASSERT_NE(web, nullptr);
    QWidget* keys = web->editorWidget();
    goToTheEnd(keys);
    QTest::keyClick(keys, Qt::Key_Return);
    // The page takes keys on its own time: the new paragraph is there before the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Text().count(u"<P") == 2; }, 30000)) << editor.Text().toStdString();
    platform::commandbar::CommandBar& format = *editor.Toolbars().at(1);
    ASSERT_TRUE(format.click(&format.item(QStringLiteral("Ulist"))));
    QTest::keyClicks(keys, QStringLiteral("Bread"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text().contains(u"<LI>Bread</LI>"); }, 30000))
        << editor.Text().toStdString();
    EXPECT_TRUE(editor.Text().startsWith(u"<P>First words</P>")) << editor.Text().toStdString();
    EXPECT_FALSE(editor.Text().contains(u"<LI></LI>")) << editor.Text().toStdString();
}

QString editTextWebSqueezed(QString html)
{
    return html.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// Keys come from the window system every 25 ms into a table: each reaches its cell in order, Tab goes to the next
// cell, and the focus stays in the text.
TEST(EditTextWebTest, FastKeysIntoATableArriveInOrderAndTabMovesToTheNextCell)
{
    ShownEditor shown(QSize(600, 300));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<TABLE border=1><TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>"
                                                "<TR><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TABLE><P>After</P>"));
    ASSERT_NE(web, nullptr);
    QWidget* keys = web->editorWidget();
    QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(14, 14));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return editor.Document()->selectionRange()->parentElement()->tagName().toUpper() == u"TD"; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys->hasFocus(); }, 30000));
    QWindow* window = editor.window()->windowHandle();
    ASSERT_NE(window, nullptr);

    const QString typed = QStringLiteral("Product\tPrice\tUnits\tCost");
    qsizetype next = 0;
    bool focusLeft = false;
    QTimer typist;
    typist.setInterval(25);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (next >= typed.size()) {
            typist.stop();
            return;
        }
        const QChar c = typed.at(next++);
        if (c == u'\t') {
            QTest::keyClick(window, Qt::Key_Tab);
        } else {
            QTest::keyClick(window, c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (QApplication::focusWidget() != keys)
            focusLeft = true;
    });
    typist.start();
    const QString expected = QStringLiteral("<TD>Product</TD><TD>Price</TD></TR><TR><TD>Units</TD><TD>Cost</TD>");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return next >= typed.size() && editTextWebSqueezed(editor.Text()).contains(expected); }, 60000))
        << editor.Text().toStdString();
    EXPECT_FALSE(focusLeft);
    EXPECT_EQ(QApplication::focusWidget(), keys);
    EXPECT_TRUE(editor.Text().contains(u"<P>After</P>")) << editor.Text().toStdString();
}

// Ctrl+B, Ctrl+I or Ctrl+U with nothing selected formats what is typed next, and only that.
struct TypedFormatCase
{
    const char* name;
    Qt::Key key;
    const char* expected;
};

const TypedFormatCase kTypedFormatCases[] = {
    {"Bold", Qt::Key_B, "<P>Plans<B>ahead</B></P>"},
    {"Italic", Qt::Key_I, "<P>Plans<I>ahead</I></P>"},
    {"Underline", Qt::Key_U, "<P>Plans<U>ahead</U></P>"},
};

class TypedFormat : public ::testing::TestWithParam<TypedFormatCase>
{
};

TEST_P(TypedFormat, AFormatKeyWithNothingSelectedFormatsWhatIsTypedNext)
{
    const TypedFormatCase& c = GetParam();
    ShownEditor shown(QSize(600, 300));
    EditText& editor = shown.editor;
    auto* web = shown.activeWith(QStringLiteral("<P>Plan</P>"));
    ASSERT_NE(web, nullptr);
    QWidget* keys = web->editorWidget();
    goToTheEnd(keys);
    QTest::keyClicks(keys, QStringLiteral("s"));
    // The page takes keys on its own time: the caret is at the end before the format key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Text().startsWith(u"<P>Plans"); }, 30000))
        << editor.Text().toStdString();
    QTest::keyClick(keys, c.key, Qt::ControlModifier);
    QTest::keyClicks(keys, QStringLiteral("ahead"));
    const QString expected = QString::fromLatin1(c.expected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.Text() == expected; }, 30000)) << editor.Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EditTextWebTest, TypedFormat, ::testing::ValuesIn(kTypedFormatCases), testsupport::CaseName{});

} // namespace
