// The topic editor in the running program: the real application, main window, navigator and plan document on the
// sample edition, written in with the keyboard as a user would.
#include "TopicEditorInProgram.h"
#include "BakeryWithPublishing.h"
#include "ProgramInProcess.h"

#include "WXN8_App/Helper/FileDialogs.h"
#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/MenuBar/MenuBar.h"
#include "WXN8_App/PageView/EditTextWrapper.h"
#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/Shell/DesktopPanes.h"
#include "WXN8_Document/Document.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/FindReplaceDialog.h"
#include "WXN8_EditText/FormatParagraph.h"
#include "WXN8_EditText/InsertTableDialog.h"
#include "WXN8_EditText/Spelling.h"
#include "WXN8_EditText/StyleDialog.h"
#include "WXN8_Outline/Outline.h"
#include "WXN8_Outline/OutlineTreeView.h"
#include "WXN8_Outline/frmInsert.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "common/widgets/PropsFont.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/html/SyncWait.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "testsupport/CaseNames.h"
#include "testsupport/EventLoop.h"
#include "testsupport/Modal.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QSpontaneKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

using programtest::planWithTexts;
using testsupport::PrintTo;

const bool kTopicEditorInProgramEnginePrepared = (platform::html::prepareWebEngine(), true);
const QString kTopicEditorInProgramMission = u"10000000000000000000000000000120"_s;
const QColor kPictureColour(30, 110, 60);

bool near(QRgb pixel, const QColor& colour)
{
    return qAbs(qRed(pixel) - colour.red()) <= 12 && qAbs(qGreen(pixel) - colour.green()) <= 12 &&
           qAbs(qBlue(pixel) - colour.blue()) <= 12;
}

/** The program with the topic editor's own helpers. */
struct TopicEditorInProgramProgram : programtest::ProgramInProcess
{
    using ProgramInProcess::ProgramInProcess;

    /** Opens the plan in a main window of a fixed size and waits until it shows. */
    bool openShown(const QString& plan)
    {
        if (!open(plan))
            return false;
        window()->resize(1100, 760);
        return QTest::qWaitForWindowExposed(window());
    }
    WXN8_App::PageView::TopicWrap* topicHost() const { return programtest::topicHost(*this); }
    WXN8_EditText::EditText* editor() const { return programtest::topicEditor(*this); }
    QWidget* keys() const { return programtest::topicKeys(*this); }
    /** Whether the editor shows a pixel of about that colour (the engine may correct a picture's colours a little),
     *  once its pictures had up to five seconds to load. */
    bool shows(const QColor& colour) const
    {
        return QTest::qWaitFor(
            [&] {
                const QImage shot = editor()->grab().toImage();
                for (int y = 0; y < shot.height(); y += 2)
                    for (int x = 0; x < shot.width(); x += 2)
                        if (near(shot.pixel(x, y), colour))
                            return true;
                return false;
            },
            30000);
    }
};

QString picture(const QString& folder)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(kPictureColour);
    const QString path = folder + u"/oven.png"_s;
    image.save(path);
    return path;
}

/** The mission topic of the plan saved at `plan`, read into `saved` (null when it is not there). */
platform::xml::XmlNode savedMission(platform::xml::XmlDocument& saved, const QString& plan)
{
    EXPECT_TRUE(saved.load(plan));
    for (const auto& topic : saved.documentElement().selectNodes(u"//topicitem"_s))
        if (topic.attribute(u"id"_s) == kTopicEditorInProgramMission)
            return topic;
    return {};
}

/** The stored topic holds one picture, with these bytes, and its text names it. */
void expectOnePictureNamedByTheText(const platform::xml::XmlNode& topic, const QByteArray& bytes)
{
    const QString text = topic.selectSingleNode(u"./text"_s).text();
    const auto blobs = topic.selectNodes(u"./blobs/blobitem"_s);
    ASSERT_EQ(blobs.size(), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(blobs.item(0).attribute(u"id"_s))) << "the text names its picture";
    EXPECT_EQ(QByteArray::fromBase64(blobs.item(0).selectSingleNode(u"./data"_s).text().toLatin1()), bytes);
}

/** The bytes of a PNG picture of `size` in one colour; empty when it was not written. */
QByteArray pngOf(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

/** Opens the plan, shows its mission topic, puts the caret at the end of its text and pastes `data` there by Edit,
 *  Paste. */
void pasteAtTheEndOfTheMission(TopicEditorInProgramProgram& program,
                               const QString& plan,
                               std::unique_ptr<QMimeData> data)
{
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* editor = program.editor();
    ASSERT_NE(editor, nullptr);
    auto range = editor->Document()->bodyRange();
    range->collapse(false);
    range->select();
    QGuiApplication::clipboard()->setMimeData(data.release());
    program.command(u"Edit_Paste"_s);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TopicEditorInTheProgram, TwoParagraphsABoldWordAndAPictureAreWrittenSavedAndBackAfterARestart)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    const QString file = picture(machine.path("work"));
    const QByteArray pictureBytes = bytesOf(file);

    {
        TopicEditorInProgramProgram program(machine);
        ASSERT_NE(program.window(), nullptr);
        ASSERT_TRUE(program.openShown(plan));
        program.click(kTopicEditorInProgramMission);
        auto* editor = program.editor();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(program.topicHost()->isVisible());
        EXPECT_EQ(editor->CurrentID(), kTopicEditorInProgramMission);
        EXPECT_EQ(editor->Title(), u"Mission"_s);

        QWidget* keys = program.keys();
        ASSERT_NE(keys, nullptr);
        program.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
        QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(40, 12));
        QTest::keyClicks(keys, u"We bake honest bread for the neighbourhood."_s);
        QTest::keyClick(keys, Qt::Key_Return);
        QTest::keyClicks(keys, u"Our oven runs every morning at five."_s);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"at five."_s); }, 30000))
            << editor->Text().toStdString();
        EXPECT_TRUE(editor->IsDirty());

        // The word is selected, then made bold with the editor's shortcut.
        auto range = editor->Document()->bodyRange();
        ASSERT_TRUE(range->findText(u"oven"_s));
        range->select();
        QTest::keyClick(keys, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"<B>oven</B>"_s); }, 30000))
            << editor->Text().toStdString();

        // The picture goes in at the end through the menu's Insert Image, from the file the user picks.
        range = editor->Document()->bodyRange();
        range->collapse(false);
        range->select();
        editor->setPictureChooser([&] { return file; });
        program.command(u"Insert_Image"_s);
        EXPECT_TRUE(program.shows(kPictureColour)) << "the inserted picture shows";

        const QString text = editor->Text();
        EXPECT_TRUE(text.startsWith(u"<P>We bake honest bread for the neighbourhood.</P>"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"<P>Our <B>oven</B> runs every morning at five."_s)) << text.toStdString();

        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(program.window()->grab().save(
            QStringLiteral(WXN8_BINARY_DIR "/screenshots/topic-editor-in-main-window.png")));

        // The format bar's HTML button shows the source: the picture by its own name, without the private folder.
        auto& format = *editor->Toolbars().at(1);
        ASSERT_TRUE(format.click(&format.item(u"HTML"_s)));
        ASSERT_TRUE(editor->rawViewShown());
        const QString source = editor->rawHtmlBox()->toPlainText();
        EXPECT_TRUE(source.contains(QRegularExpression(u"src=\"[0-9A-Fa-f]{32}\\.png\""_s))) << source.toStdString();
        EXPECT_FALSE(source.contains(editor->TempPath())) << source.toStdString();
        EXPECT_TRUE(program.window()->grab().save(
            QStringLiteral(WXN8_BINARY_DIR "/screenshots/topic-editor-raw-in-main-window.png")));
        ASSERT_TRUE(format.click(&format.item(u"HTML"_s)));
        EXPECT_FALSE(editor->rawViewShown());
        EXPECT_TRUE(program.shows(kPictureColour)) << "the picture shows again after the source view";

        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
        EXPECT_TRUE(program.prompts.asked.isEmpty()) << program.prompts.asked.join(u'|').toStdString();
    }

    // The saved plan holds the topic's text and the picture's bytes.
    platform::xml::XmlDocument saved;
    const platform::xml::XmlNode mission = savedMission(saved, plan);
    ASSERT_FALSE(mission.isNull());
    const QString storedText = mission.selectSingleNode(u"./text"_s).text();
    EXPECT_TRUE(storedText.contains(u"<B>oven</B>"_s)) << storedText.toStdString();
    EXPECT_TRUE(storedText.contains(u"<IMG"_s)) << storedText.toStdString();
    EXPECT_FALSE(storedText.contains(machine.path("")) || storedText.contains(u"file:"_s))
        << "no folder of this machine is stored: " << storedText.toStdString();
    expectOnePictureNamedByTheText(mission, pictureBytes);

    // Started again: the text, the bold word and the picture are back.
    TopicEditorInProgramProgram again(machine);
    ASSERT_TRUE(again.openShown(plan));
    again.click(kTopicEditorInProgramMission);
    const QString text = again.editor()->Text();
    EXPECT_TRUE(text.contains(u"We bake honest bread for the neighbourhood."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<B>oven</B>"_s)) << text.toStdString();
    EXPECT_TRUE(again.shows(kPictureColour)) << "the picture shows again";
    EXPECT_FALSE(again.app->Document()->IsDirty()) << "a topic looked at is no change";
}

TEST(TopicEditorInTheProgram, APasteKeepsOnlyWebAndMailLinksAndItsPictureBecomesThePlansOwn)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"bakery.sbp"_s);
    const QByteArray png = pngOf(QSize(48, 32), kPictureColour);
    ASSERT_FALSE(png.isEmpty());
    const QString copied = u"<p>Pasted <a href=\"wxn:showitem?id=10000000000000000000000000000100\">item</a> "
                           "<a href=\"file:///etc/passwd\">file</a> <a href=\"https://example.com/bread\">web</a> "
                           "<a href=\"mailto:owner@example.com\">mail</a><img src=\"data:image/png;base64,"_s +
                           QString::fromLatin1(png.toBase64()) + u"\"></p>"_s;
    {
        TopicEditorInProgramProgram program(machine);
        auto data = std::make_unique<QMimeData>();
        data->setHtml(copied);
        data->setText(u"Pasted item file web mail"_s);
        ASSERT_NO_FATAL_FAILURE(pasteAtTheEndOfTheMission(program, plan, std::move(data)));
        auto* editor = program.editor();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Pasted"_s); }, 30000))
            << editor->Text().toStdString();
        EXPECT_TRUE(program.shows(kPictureColour)) << "the pasted picture shows";
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
        program.app->ClosePlan();
    }

    platform::xml::XmlDocument saved;
    const platform::xml::XmlNode mission = savedMission(saved, plan);
    ASSERT_FALSE(mission.isNull());
    const QString storedText = mission.selectSingleNode(u"./text"_s).text();
    EXPECT_TRUE(storedText.contains(u"href=\"https://example.com/bread\""_s)) << storedText.toStdString();
    EXPECT_TRUE(storedText.contains(u"href=\"mailto:owner@example.com\""_s)) << storedText.toStdString();
    for (const QString& gone : {u"wxn:"_s, u"file:"_s, u"passwd"_s, u"data:"_s, u"base64"_s})
        EXPECT_FALSE(storedText.contains(gone)) << gone.toStdString() << ": " << storedText.toStdString();
    expectOnePictureNamedByTheText(mission, png);
}

/** The plan file with the text items' texts and the changed settings left out, for comparing the rest. A page the
 *  store writes takes its container's type, and every item written its time. */
QString withoutTexts(const QString& path)
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.load(path));
    for (const QString& xpath : {u"//topicitem/text"_s,
                                 u"//coverpage//value"_s,
                                 u"//legalpage//value"_s,
                                 u"//coverpage//type"_s,
                                 u"//legalpage//type"_s,
                                 u"//topicsettings"_s,
                                 u"//lastmodified"_s})
        for (const auto& node : document.documentElement().selectNodes(xpath))
            node.parentNode().removeChild(node);
    return document.documentElement().xml();
}

/** The stored HTML of every text item of the plan file, by id. */
QMap<QString, QString> storedTexts(const QString& path)
{
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.load(path));
    QMap<QString, QString> texts;
    QSet<QString> placed;
    for (const auto& row : document.documentElement().selectNodes(u"//relationships/parentchild"_s))
        placed.insert(row.attribute(u"id"_s));
    QHash<QString, QString> answers;
    for (const auto& setting : document.documentElement().selectNodes(u"//plansettings/setting"_s))
        answers.insert(setting.attribute(u"id"_s).toLower(), setting.selectSingleNode(u"./value"_s).text().toLower());
    // Optional sections that stand in no outline yet are not among the plan's text items, nor are the sections
    // that Plan Setup's answers leave out.
    const auto answered = [&](const platform::xml::XmlNode& topic) {
        for (const auto& prop : topic.selectNodes(u"./otherproperties/prop[@qualify='True']"_s)) {
            if (answers.value(prop.attribute(u"name"_s).toLower()) !=
                prop.selectSingleNode(u"./value"_s).text().toLower())
                return false;
        }
        return true;
    };
    for (const auto& topic : document.documentElement().selectNodes(u"//topicitem"_s)) {
        if (placed.contains(topic.attribute(u"id"_s)) && answered(topic))
            texts.insert(topic.attribute(u"id"_s), topic.selectSingleNode(u"./text"_s).text());
    }
    for (const auto& page :
         document.documentElement().selectNodes(u"//coverpage/planstringitem | //legalpage/planstringitem"_s))
        texts.insert(page.attribute(u"id"_s), page.selectSingleNode(u"./value"_s).text());
    return texts;
}

TEST(TopicEditorInTheProgram, ANewDefaultFontAndParagraphFormatChangeEveryTextItemAndNothingElse)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.path("work") + u"/texts.sbp"_s;
    // Every topic of the sample plan gets a paragraph of its own first.
    QFile source(machine.sampleEdition() + u"/default.xml"_s);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(source.readAll());
    int topics = 0;
    const QString empty = u"<text><![CDATA[]]></text>"_s;
    for (qsizetype at = xml.indexOf(empty); at >= 0; at = xml.indexOf(empty, at)) {
        const QString text = u"<text><![CDATA[<P>Topic %1 says what the bakery does.</P>]]></text>"_s.arg(++topics);
        xml.replace(at, empty.size(), text);
        at += text.size();
    }
    ASSERT_GT(topics, 20);
    QFile copy(plan);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(xml.toUtf8());
    copy.close();

    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QString before = machine.path("work") + u"/before.sbp"_s;
    ASSERT_TRUE(QFile::copy(plan, before));

    // The options page's change: a new default font and paragraph format with double spacing; the user agrees to the
    // font's question.
    auto* binding = program.topicHost()->EditTextWrap();
    ASSERT_NE(binding, nullptr);
    QStringList questions;
    binding->setQuestion([&](const QString& title, const QString&) {
        questions << title;
        return true;
    });
    program.app->Helper()->ApplyTextOptions(
        u"<options><topicsettings><setting id=\"paradoublespace\"><type>11</type><value>True</value></setting>"
        u"<setting id=\"formatParagraph\"><type>8</type><value>&lt;formatParagraph&gt;&lt;alignment&gt;justifyleft"
        u"&lt;/alignment&gt;&lt;spacing&gt;margin: 0pt 0in "
        u"24pt&lt;/spacing&gt;&lt;/formatParagraph&gt;</value></setting>"
        u"<setting id=\"defaultfont\"><type>8</type><value>&lt;fontformat name=\"Georgia\" ptsize=\"14\"/&gt;</value>"
        u"</setting></topicsettings></options>"_s);
    EXPECT_EQ(questions, QStringList{u"Re-Apply Default Font"_s});
    ASSERT_TRUE(program.app->SavePlan(QString(), true));

    const QMap<QString, QString> old = storedTexts(before);
    const QMap<QString, QString> now = storedTexts(plan);
    ASSERT_EQ(old.keys(), now.keys());
    // The edition's three optional sections stand in no outline until Plan Setup adds them, and four more until its
    // answers qualify them.
    EXPECT_EQ(now.size(), topics - 3 - 4 + 2) << "every topic of the outline, the cover page and the legal page";
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        EXPECT_NE(it.value(), old.value(it.key())) << it.key().toStdString();
        EXPECT_TRUE(it.value().contains(u"Georgia"_s, Qt::CaseInsensitive)) << it.value().toStdString();
        EXPECT_TRUE(it.value().contains(u"size=4"_s, Qt::CaseInsensitive) || it.value().contains(u"size=\"4\""_s))
            << it.value().toStdString();
        EXPECT_TRUE(it.value().startsWith(u"<P style=\"MARGIN: 0in 0in 24pt\">"_s, Qt::CaseInsensitive))
            << "the paragraph format starts every paragraph: " << it.value().toStdString();
    }
    EXPECT_TRUE(now.value(kTopicEditorInProgramMission).contains(u"says what the bakery does."_s))
        << now.value(kTopicEditorInProgramMission).toStdString();
    const QString rest = withoutTexts(plan);
    const QString restBefore = withoutTexts(before);
    qsizetype differs = 0;
    while (differs < qMin(rest.size(), restBefore.size()) && rest.at(differs) == restBefore.at(differs))
        ++differs;
    EXPECT_EQ(rest, restBefore) << "nothing but the texts and the text settings changed; first difference: "
                                << rest.mid(qMax(differs - 200, 0), 400).toStdString()
                                << "\nwas: " << restBefore.mid(qMax(differs - 200, 0), 400).toStdString();
    EXPECT_TRUE(program.editor()->Text().contains(u"Georgia"_s, Qt::CaseInsensitive)) << "the shown topic follows";
}

// Before a new default font rewrites every text, the program's own box asks with Yes and No, Yes the default; No
// leaves the texts as they were.
TEST(TopicEditorInTheProgram, TheDefaultFontsQuestionIsAskedWithYesAndNo)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(machine, u"font.sbp"_s, {u"<P>Our bakery opens at six.</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QMap<QString, QString> before = storedTexts(plan);
    const programtest::ProgramsBox box = programtest::answeredNo(program, [&] {
        program.app->Helper()->ApplyTextOptions(
            u"<options><topicsettings><setting id=\"paradoublespace\"><type>11</type><value>False</value></setting>"
            u"<setting id=\"defaultfont\"><type>8</type><value>&lt;fontformat name=\"Georgia\" ptsize=\"14\"/&gt;"
            u"</value></setting></topicsettings></options>"_s);
    });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, u"Re-Apply Default Font"_s);
    EXPECT_EQ(box.text,
              u"This command will apply the 'Default Font' to your legal page, cover page and all your topics.  "
              u"\r\n\r\nDo you wish to continue?"_s);
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.byDefault, QMessageBox::Yes);
    EXPECT_EQ(box.icon, QMessageBox::Question);
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    EXPECT_EQ(storedTexts(plan), before) << "No rewrites no text";
}

TEST(TopicEditorInTheProgram, AWordFoundInTwoTopicsIsReplacedInBoth)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(
        machine, u"find.sbp"_s, {u"<P>Our bakery opens at six.</P>"_s, u"<P>The bakery sells rye bread.</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* editor = program.editor();
    ASSERT_NE(editor, nullptr);
    QStringList messages;
    editor->setMessageHandler([&](const QString&, const QString& text) { messages << text; });

    // Find Next from the shown topic reaches both topics that hold the word, one after the other.
    QStringList foundIn;
    editor->setDialogRunner([&](QDialog* dialog) {
        auto& find = *static_cast<WXN8_EditText::FindReplaceDialog*>(dialog);
        find.findBox()->setText(u"bakery"_s);
        for (int click = 0; click < 3 && !find.isUnloaded(); ++click) {
            find.findNextButton()->click();
            if (!find.isUnloaded()) {
                EXPECT_EQ(editor->Document()->selectionRange()->text(), u"bakery"_s);
                foundIn << editor->CurrentID();
            }
        }
        return 0;
    });
    program.command(u"Edit_Find"_s);
    ASSERT_EQ(foundIn.size(), 2) << foundIn.join(u',').toStdString();
    EXPECT_NE(foundIn[0], foundIn[1]);
    EXPECT_EQ(messages, QStringList{u"Finished searching."_s});
    EXPECT_EQ(editor->CurrentID(), kTopicEditorInProgramMission) << "the search ends on the topic where it began";

    // Replace All from the menu changes the word in both topics.
    messages.clear();
    editor->setDialogRunner([&](QDialog* dialog) {
        auto& replace = *static_cast<WXN8_EditText::FindReplaceDialog*>(dialog);
        replace.findBox()->setText(u"bakery"_s);
        replace.replaceBox()->setText(u"shop"_s);
        replace.replaceAllButton()->click();
        return 0;
    });
    program.command(u"Edit_Replace"_s);
    EXPECT_EQ(messages, QStringList{u"Finished searching."_s});
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QMap<QString, QString> texts = storedTexts(plan);
    QStringList changed;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        EXPECT_FALSE(it.value().contains(u"bakery"_s)) << it.value().toStdString();
        if (it.value().contains(u"shop"_s))
            changed << it.value();
    }
    EXPECT_EQ(changed, (QStringList{u"<P>Our shop opens at six.</P>"_s, u"<P>The shop sells rye bread.</P>"_s}))
        << changed.join(u'|').toStdString();
}

// The message that ends Replace All belongs to the open Find and Replace window: owned by the main window it may
// open behind that window, and neither takes a click until the message is answered.
TEST(TopicEditorInTheProgram, ReplaceAllsMessageOpensOverTheFindAndReplaceWindow)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(machine, u"replace.sbp"_s, {u"<P>Our bakery opens at six.</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* editor = program.editor();
    ASSERT_NE(editor, nullptr);

    QWidget* findWindow = nullptr;
    QWidget* messageOwner = nullptr;
    QString message;
    editor->setDialogRunner([&](QDialog* dialog) {
        auto& replace = *static_cast<WXN8_EditText::FindReplaceDialog*>(dialog);
        findWindow = dialog;
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        replace.findBox()->setText(u"bakery"_s);
        replace.replaceBox()->setText(u"shop"_s);
        testsupport::whenModal<QMessageBox>([&](QMessageBox* box) {
            messageOwner = box->parentWidget();
            message = box->text();
            box->accept();
        });
        replace.replaceAllButton()->click();
        return 0;
    });
    program.command(u"Edit_Replace"_s);
    EXPECT_EQ(message, u"Finished searching."_s);
    ASSERT_NE(findWindow, nullptr);
    EXPECT_EQ(messageOwner, findWindow);
}

TEST(TopicEditorInTheProgram, TheToolsMenuChecksTheSpellingOfTheWholePlan)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    // The first topic ends with a table and an empty line, as the table dialog leaves it.
    const QString table =
        u"<TABLE border=1><TR><TD>Bread</TD><TD>3</TD></TR><TR><TD>Cake</TD><TD>4.50</TD></TR></TABLE>"_s;
    const QString plan = planWithTexts(
        machine,
        u"spell.sbp"_s,
        {u"<P>Our bakry opens at six.</P>"_s + table + u"<P><BR></P>"_s, u"<P>Loyal custommers come daily.</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* editor = program.editor();
    auto* binding = program.topicHost()->EditTextWrap();
    ASSERT_NE(binding, nullptr);
    QStringList said;
    binding->setQuestion([&](const QString& title, const QString& text) {
        said << title + u": "_s + text;
        return true;
    });
    binding->setInformation([&](const QString& title, const QString& text) { said << title + u": "_s + text; });
    QStringList asked;
    editor->setDialogRunner([&](QDialog* dialog) {
        auto& spelling = *static_cast<WXN8_EditText::SpellDialog*>(dialog);
        const QString word = spelling.findChild<QLineEdit*>(u"notFound"_s)->text();
        asked << word;
        if (word == u"bakry"_s) {
            spelling.changeTo()->setText(u"bakery"_s);
            spelling.press(WXN8_EditText::SpellDialog::Change);
        } else {
            spelling.press(WXN8_EditText::SpellDialog::Ignore);
        }
        return spelling.result();
    });
    int checks = 0;
    QObject::connect(binding, &WXN8_App::PageView::EditTextWrapper::SpellCheckFinished, [&] { ++checks; });

    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    QAction* spellcheck = bar->menuStripView()->actionOf(u"Tools_Spellcheck"_s);
    ASSERT_NE(spellcheck, nullptr);
    spellcheck->trigger();
    QApplication::processEvents();

    EXPECT_EQ(said,
              (QStringList{u"Spellcheck: Do you want to check the spelling for all of the topics in this plan?"_s,
                           u"Spellcheck: The spelling check is complete"_s}));
    EXPECT_TRUE(asked.contains(u"bakry"_s) && asked.contains(u"custommers"_s)) << asked.join(u',').toStdString();
    EXPECT_EQ(checks, qsizetype(binding->titleList().size())) << "every text item is checked once";
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QMap<QString, QString> texts = storedTexts(plan);
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString& text) {
        return text.startsWith(u"<P>Our bakery opens at six.</P>"_s) && text.contains(u"<TD>4.50</TD>"_s);
    })) << "the change is saved";
}

TEST(TopicEditorInTheProgram, HeadingsFromTheFormatMenuFollowTheStylesTheUserChanged)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(machine, u"styles.sbp"_s, {u"<P>Market analysis</P><P>Our market</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    // The topic that holds the text.
    const QMap<QString, QString> before = storedTexts(plan);
    QString topic;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value().contains(u"Market analysis"_s))
            topic = it.key();
    ASSERT_FALSE(topic.isEmpty());
    program.click(topic);
    auto* editor = program.editor();
    ASSERT_EQ(editor->CurrentID(), topic);
    // The user works in the editor: the menu acts on it.
    program.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
    QTest::mouseClick(program.keys(), Qt::LeftButton, {}, QPoint(40, 12));
    QTest::qWait(50);
    const auto select = [&](const QString& word) {
        auto range = editor->Document()->bodyRange();
        ASSERT_TRUE(range->findText(word));
        range->select();
    };
    // A menu entry picked as the user does: the menu opens, then the entry is chosen.
    const auto pick = [&](const QString& entry) {
        bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Format"_s));
        ASSERT_TRUE(bar->menuStrip().item(entry).isEnabled()) << entry.toStdString();
        bar->OnCommand(&bar->menuStrip().item(entry), true);
    };

    // Heading 1 of the default sheet.
    select(u"analysis"_s);
    pick(u"Style_Heading1"_s);
    EXPECT_TRUE(editor->Text().contains(u"<FONT face=\"Arial\" size=\"4\"><B>analysis</B></FONT>"_s))
        << editor->Text().toStdString();

    // The user gives Heading 1 another font; the plan keeps the sheet, and the next heading takes it.
    editor->setDialogRunner([](QDialog* dialog) {
        auto& styles = *static_cast<WXN8_EditText::StyleDialog*>(dialog);
        EXPECT_EQ(styles.styleList()->item(0)->text(), u"Heading 1"_s);
        styles.fontPage()->setFontChooser([](common::FontChoice& choice, bool) {
            choice.font.setFamily(u"Georgia"_s);
            choice.font.setPointSizeF(20);
            return true;
        });
        styles.fontPage()->ModifyFont();
        styles.show();
        EXPECT_TRUE(styles.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/style-dialog-in-program.png")));
        styles.findChild<QPushButton*>(u"cmdOK"_s)->click();
        return styles.result();
    });
    pick(u"Style_Modify"_s);
    select(u"Our"_s);
    pick(u"Style_Heading1"_s);
    EXPECT_TRUE(editor->Text().contains(u"<FONT face=\"Georgia\" size=\"5\"><B>Our</B></FONT>"_s))
        << editor->Text().toStdString();
    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    platform::xml::XmlDocument saved;
    ASSERT_TRUE(saved.load(plan));
    EXPECT_TRUE(saved.documentElement().xml().contains(u"Georgia"_s)) << "the plan keeps the changed sheet";
    EXPECT_TRUE(storedTexts(plan).value(topic).contains(u"<B>Our</B>"_s))
        << storedTexts(plan).value(topic).toStdString();
}

TEST(TopicEditorInTheProgram, ATableAndAParagraphFormatFromTheMenusAreSaved)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(machine, u"table.sbp"_s, {u"<P>Start-up costs</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    QString topic;
    const QMap<QString, QString> before = storedTexts(plan);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.value().contains(u"Start-up costs"_s))
            topic = it.key();
    ASSERT_FALSE(topic.isEmpty());
    program.click(topic);
    auto* editor = program.editor();
    ASSERT_EQ(editor->CurrentID(), topic);

    // The paragraph is centred with the Paragraph dialog.
    auto range = editor->Document()->bodyRange();
    ASSERT_TRUE(range->findText(u"costs"_s));
    range->collapse(true);
    range->select();
    editor->setDialogRunner([](QDialog* dialog) {
        auto& paragraph = *static_cast<WXN8_EditText::ParagraphDialog*>(dialog);
        paragraph.page()->setAlignment(WXN8_EditText::paraAlignCenter);
        paragraph.ok();
        return paragraph.result();
    });
    program.command(u"Format_Paragraph"_s);

    // A table of two rows and four columns goes in after it.
    range = editor->Document()->bodyRange();
    range->collapse(false);
    range->select();
    editor->setDialogRunner([](QDialog* dialog) {
        auto& table = *static_cast<WXN8_EditText::InsertTableDialog*>(dialog);
        table.rows()->setText(u"2"_s);
        table.cols()->setText(u"4"_s);
        table.ok();
        return table.result();
    });
    program.command(u"Insert_HTMLTable"_s);
    EXPECT_EQ(editor->Document()->elementsByTagName(u"TD"_s).size(), 8);

    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QString stored = storedTexts(plan).value(topic);
    EXPECT_TRUE(stored.contains(u"align=\"center\""_s) || stored.contains(u"align=center"_s)) << stored.toStdString();
    EXPECT_EQ(stored.count(u"<TD"_s, Qt::CaseInsensitive), 8) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"Start-up costs"_s));
}

// A plan of many topics in the running program: the topic editor's title box lists every topic, sorted, and a
// refresh of the outline loads the list again taking each title's row once, not a refill of the box per title.
TEST(TopicEditorInTheProgram, ALongPlansTitlesListSortedAndLoadAgainOneRowPerTitle)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"long.sbp"_s);
    constexpr int kAdded = 1500;
    {
        WXN8_PlanData::PlanData data;
        ASSERT_TRUE(data.OpenPlan(plan));
        const auto topics = data.Data()->Topics();
        QString chapter;
        for (int i = 0; i < kAdded; ++i) {
            const QString id = u"19%1"_s.arg(i, 30, 10, QLatin1Char('0'));
            // Chapters of ten under Mission, each with its nine topics.
            auto topic = topics->Add(id, i % 10 == 0 ? kTopicEditorInProgramMission : chapter);
            topic->setTitle(u"Added topic %1"_s.arg((i * 7) % kAdded, 4, 10, QLatin1Char('0')));
            topics->Save(topic);
            if (i % 10 == 0)
                chapter = id;
        }
        data.SavePlan();
    }

    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* box = program.editor()->findChild<QComboBox*>(u"Title"_s);
    ASSERT_NE(box, nullptr);
    QStringList rows;
    for (int i = 0; i < box->count(); ++i)
        rows << box->itemText(i);
    EXPECT_GT(rows.size(), kAdded);
    EXPECT_TRUE(rows.contains(u"Added topic 0000"_s) && rows.contains(u"Added topic 1499"_s));
    QStringList sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(rows, sorted);
    EXPECT_EQ(box->currentText(), u"Mission"_s);

    int inserted = 0;
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted += last - first + 1;
    });
    program.app->Document()->Plandata()->Outline()->Refresh();
    EXPECT_EQ(box->count(), rows.size());
    EXPECT_EQ(box->currentText(), u"Mission"_s);
    // Every title in as it is added, and in again for the sort.
    EXPECT_LE(inserted, 2 * rows.size());
}

} // namespace

namespace {

/** The id of the text item whose stored text holds `words`. */
QString topicHolding(const QString& plan, const QString& words)
{
    const QMap<QString, QString> texts = storedTexts(plan);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (it.value().contains(words))
            return it.key();
    return QString();
}

/** The program on a plan whose topics hold `texts`, the first of them shown and the caret in its editor. */
struct ShownTopic
{
    explicit ShownTopic(const QString& name, const QStringList& texts)
    {
        machine.registerEdition(u"SBP"_s, machine.sampleEdition());
        plan = planWithTexts(machine, name, texts);
        topic = topicHolding(plan, texts.first().mid(3, 12));
        program = std::make_unique<TopicEditorInProgramProgram>(machine);
    }
    bool show()
    {
        if (topic.isEmpty() || !program->openShown(plan))
            return false;
        program->click(topic);
        if (!program->editor() || program->editor()->CurrentID() != topic)
            return false;
        program->window()->activateWindow();
        if (!QTest::qWaitForWindowActive(program->window()))
            return false;
        QTest::mouseClick(program->keys(), Qt::LeftButton, {}, QPoint(40, 12));
        return QTest::qWaitFor([&] { return program->keys()->hasFocus(); }, 5000);
    }
    /** Puts the caret after `words`, or selects them. */
    void caretAfter(const QString& words, bool select = false)
    {
        auto range = program->editor()->Document()->bodyRange();
        ASSERT_TRUE(range->findText(words));
        if (!select)
            range->collapse(false);
        range->select();
    }
    /** Answers the next modal dialog of type `Dialog` with `answer`, while `action` runs. */
    template <typename Dialog>
    bool answer(const std::function<void(Dialog&)>& answer, const std::function<void()>& action)
    {
        bool answered = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (answered || !dialog || !dialog->isVisible())
                return;
            answered = true;
            answer(*dialog);
        });
        user.start(20);
        action();
        return answered;
    }

    shelltest::ShellMachine machine;
    QString plan;
    QString topic;
    std::unique_ptr<TopicEditorInProgramProgram> program;
};

class SpellingThatChangesNothing : public testing::TestWithParam<bool>
{
};

// Tools, Spellcheck of the topic shown or of the whole plan, every word the dictionary does not know ignored: the
// plan has no change to save.
TEST_P(SpellingThatChangesNothing, LeavesThePlanWithoutChanges)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = planWithTexts(
        machine, u"unchanged.sbp"_s, {u"<P>Our bakry opens at six.</P>"_s, u"<P>Loyal custommers come daily.</P>"_s});
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(topicHolding(plan, u"bakry"_s));
    ASSERT_FALSE(program.app->Document()->IsDirty());
    auto* binding = program.topicHost()->EditTextWrap();
    binding->setQuestion([&](const QString&, const QString&) { return GetParam(); });
    binding->setInformation([](const QString&, const QString&) {});
    program.editor()->setMessageHandler([](const QString&, const QString&) {});
    QStringList asked;
    program.editor()->setDialogRunner([&](QDialog* dialog) {
        auto& spelling = *static_cast<WXN8_EditText::SpellDialog*>(dialog);
        asked << spelling.findChild<QLineEdit*>(u"notFound"_s)->text();
        spelling.press(WXN8_EditText::SpellDialog::Ignore);
        return spelling.result();
    });
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(program.window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    bar->menuStripView()->actionOf(u"Tools_Spellcheck"_s)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(asked.contains(u"bakry"_s)) << asked.join(u',').toStdString();
    EXPECT_EQ(asked.contains(u"custommers"_s), GetParam()) << asked.join(u',').toStdString();
    EXPECT_FALSE(program.app->Document()->IsDirty());
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         SpellingThatChangesNothing,
                         testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WholePlan" : "TopicShown";
                         });

TEST(TopicEditorInTheProgram, AColourPickedInItsDialogIsKeptWhenTheUserMovesToAnotherTopic)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"colour.sbp"_s, {u"<P>Lawns cut every week.</P>"_s, u"<P>Hedges trimmed in spring.</P>"_s});
    ASSERT_TRUE(shown.show());
    const QString hedges = topicHolding(shown.plan, u"Hedges"_s);
    auto* editor = shown.program->editor();
    shown.caretAfter(u"Lawns cut every week."_s, true);

    // The format bar's colour button opens the colour dialog; the user picks green and presses OK.
    auto& format = *editor->Toolbars().at(1);
    EXPECT_TRUE(shown.answer<QColorDialog>(
        [](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor(0, 128, 0));
            dialog.accept();
        },
        [&] { format.click(&format.item(u"Color"_s)); }));
    EXPECT_TRUE(editor->Text().contains(u"#008000"_s)) << editor->Text().toStdString();

    // The user goes on to the next topic, then saves there.
    shown.program->click(hedges);
    ASSERT_EQ(editor->CurrentID(), hedges);
    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QString stored = storedTexts(shown.plan).value(shown.topic);
    EXPECT_TRUE(stored.contains(u"color=\"#008000\""_s)) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"Lawns cut every week."_s)) << stored.toStdString();
}

/** One click of the left button on a point of the outline's tree, the release coming while the program still works on
 *  the press. */
struct OutlineClickCase
{
    const char* name;
    void (*click)(QTreeWidget& tree, const QPoint& at);
};

const OutlineClickCase kOutlineClickCases[] = {
    // The release a moment after the press, handed to the tree itself.
    {"ReleaseAMomentLater",
     [](QTreeWidget& tree, const QPoint& at) {
         QTimer::singleShot(0, &tree, [&tree, at] { QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at); });
         QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, at);
     }},
    // As the window system hands on a quick click: press and release of one moment, both to the window.
    {"PressAndReleaseOfOneMomentToTheWindow",
     [](QTreeWidget& tree, const QPoint& at) {
         QWindow* window = tree.window()->windowHandle();
         const QPointF global = tree.viewport()->mapToGlobal(QPointF(at));
         const QPointF local = window->mapFromGlobal(global);
         const int moment = (QTest::lastMouseTimestamp += 1000);
         QTimer::singleShot(0, &tree, [window, local, global, moment] {
             qt_handleMouseEvent(
                 window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, moment);
         });
         qt_handleMouseEvent(
             window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, moment);
         QTest::lastMouseTimestamp += 1000;
     }},
};

class OutlineClickAfterTyping : public testing::TestWithParam<OutlineClickCase>
{
};

// The user types, then clicks another topic in the outline once: that topic opens at once, and the next click
// lands on it, not on the topic left.
TEST_P(OutlineClickAfterTyping, OneClickOnAnotherTopicAfterTypingOpensIt)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"switch.sbp"_s, {u"<P>Lawns cut every week.</P>"_s, u"<P>Hedges trimmed in spring.</P>"_s});
    ASSERT_TRUE(shown.show());
    const QString hedges = topicHolding(shown.plan, u"Hedges"_s);
    WXN8_Outline::Outline* outline = shown.program->outline();
    QTreeWidget* tree = outline->treeView();
    auto* editor = shown.program->editor();
    const auto clickOn = [&](const QString& id) {
        QTreeWidgetItem* node = outline->nodeItem(id);
        ASSERT_NE(node, nullptr) << id.toStdString();
        tree->scrollToItem(node);
        GetParam().click(*tree, tree->visualItemRect(node).center());
    };

    for (const auto& [from, to, words, typed] :
         {std::tuple{shown.topic, hedges, u"Lawns cut every week."_s, u" Weekly."_s},
          std::tuple{hedges, shown.topic, u"Hedges trimmed in spring."_s, u" Yearly."_s}}) {
        ASSERT_EQ(editor->CurrentID(), from);
        QTest::mouseClick(shown.program->keys(), Qt::LeftButton, {}, QPoint(40, 12));
        shown.caretAfter(words);
        QTest::keyClicks(shown.program->keys(), typed);
        // The user sees the words typed, then clicks.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(words + typed); }, 10000));
        clickOn(to);
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->CurrentID() == to; }, 10000))
            << "still showing " << editor->CurrentID().toStdString();
        EXPECT_EQ(outline->SelectedItem(), to);
    }
    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QMap<QString, QString> stored = storedTexts(shown.plan);
    EXPECT_TRUE(stored.value(shown.topic).contains(u"Lawns cut every week. Weekly."_s))
        << stored.value(shown.topic).toStdString();
    EXPECT_TRUE(stored.value(hedges).contains(u"Hedges trimmed in spring. Yearly."_s))
        << stored.value(hedges).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         OutlineClickAfterTyping,
                         testing::ValuesIn(kOutlineClickCases),
                         testsupport::CaseName{});

/** The page the program shows agrees with the row the outline highlights: the editor's topic, the workspace's item and
 *  the page's caption. */
void expectThePageOfTheHighlightedRow(const programtest::ProgramInProcess& program, WXN8_Outline::Outline& outline)
{
    const QString highlighted = outline.SelectedItem();
    EXPECT_EQ(programtest::topicEditor(program)->CurrentID(), highlighted);
    EXPECT_EQ(program.window()->PageView()->GetWorkspace()->currentId(), highlighted);
    EXPECT_TRUE(program.window()->PageView()->caption()->text().contains(outline.GetTitle(highlighted)))
        << program.window()->PageView()->caption()->text().toStdString() << " under "
        << outline.GetTitle(highlighted).toStdString();
}

/** The button of the topic editor's tool bars for `key`. */
QWidget* editorButton(WXN8_EditText::EditText& editor, const QString& key)
{
    for (auto* view : editor.findChildren<platform::commandbar::ToolBarView*>())
        if (QWidget* button = view->widgetOf(key))
            return button;
    return nullptr;
}

/** A press on a row of the outline that a hand moves a little with the button down before it lets go. */
struct OutlineGestureCase
{
    const char* name;
    void (*gesture)(QWidget& viewport, const QRect& row);
};

const OutlineGestureCase kOutlineGestureCases[] = {
    // Far enough for the tree to start a drag, released on the row below.
    {"ShortDrag",
     [](QWidget& viewport, const QRect& row) {
         const QPoint at = row.center();
         QTest::mousePress(&viewport, Qt::LeftButton, {}, at);
         QTest::mouseMove(&viewport, at + QPoint(0, 6));
         QTest::mouseMove(&viewport, at + QPoint(0, 12));
         QTest::mouseRelease(&viewport, Qt::LeftButton, {}, at + QPoint(0, 12));
     }},
    // Too short for a drag, but off the row pressed.
    {"OntoTheNextRow",
     [](QWidget& viewport, const QRect& row) {
         const QPoint at(row.center().x(), row.bottom() - 1);
         QTest::mousePress(&viewport, Qt::LeftButton, {}, at);
         QTest::mouseMove(&viewport, at + QPoint(0, 5));
         QTest::mouseRelease(&viewport, Qt::LeftButton, {}, at + QPoint(0, 5));
     }},
};

class OutlineGestureAfterTyping : public testing::TestWithParam<OutlineGestureCase>
{
};

// After a press on another topic that ends as no click, the page shows what the outline highlights, and what the user
// then types under a bullet goes into that topic alone.
TEST_P(OutlineGestureAfterTyping, ThePageShownIsTheRowHighlightedAndTakesTheTyping)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"gesture.sbp"_s, {u"<P>Lawns cut every week.</P>"_s, u"<P>Hedges trimmed in spring.</P>"_s});
    ASSERT_TRUE(shown.show());
    const QString hedges = topicHolding(shown.plan, u"Hedges"_s);
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(shown.program->window()->Navigator());
    WXN8_Outline::Outline* outline = shown.program->outline();
    QTreeWidget* tree = outline->treeView();
    auto* editor = shown.program->editor();
    pane->planOutline()->superOutline()->SelectItem(shown.topic);
    shown.caretAfter(u"Lawns cut every week."_s);
    QTest::keyClicks(shown.program->keys(), u" Weekly."_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"every week. Weekly."_s); }, 10000));

    QTreeWidgetItem* row = outline->nodeItem(hedges);
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    GetParam().gesture(*tree->viewport(), tree->visualItemRect(row));
    expectThePageOfTheHighlightedRow(*shown.program, *outline);

    // A click in the text, the bullets button, a word.
    QTest::mouseClick(shown.program->keys(), Qt::LeftButton, {}, QPoint(40, 12));
    QWidget* bullets = editorButton(*editor, u"Ulist"_s);
    ASSERT_NE(bullets, nullptr);
    QTest::mouseClick(bullets, Qt::LeftButton);
    QTest::keyClicks(nullptr, u"Sprockets"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Sprockets"_s); }, 10000))
        << editor->Text().toStdString();
    expectThePageOfTheHighlightedRow(*shown.program, *outline);

    const QString shownTopic = editor->CurrentID();
    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QMap<QString, QString> stored = storedTexts(shown.plan);
    EXPECT_TRUE(stored.value(shownTopic).contains(u"Sprockets"_s)) << stored.value(shownTopic).toStdString();
    for (const QString& other : {shown.topic, hedges})
        EXPECT_TRUE(other == shownTopic || !stored.value(other).contains(u"Sprockets"_s))
            << stored.value(other).toStdString();
    EXPECT_TRUE(stored.value(shown.topic).contains(u"every week. Weekly."_s))
        << stored.value(shown.topic).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         OutlineGestureAfterTyping,
                         testing::ValuesIn(kOutlineGestureCases),
                         testsupport::CaseName{});

// The editor's own button goes on to the next topic while the text has the keys: the keys stay with the text, and what
// the user types goes into the topic now shown.
TEST(TopicEditorInTheProgram, TypingAfterTheEditorsNextTopicButtonGoesIntoTheTopicShown)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"next.sbp"_s, {u"<P>Lawns cut every week.</P>"_s, u"<P>Hedges trimmed in spring.</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* editor = shown.program->editor();
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(shown.program->window()->Navigator());
    WXN8_Outline::Outline* outline = shown.program->outline();
    pane->planOutline()->superOutline()->SelectItem(shown.topic);
    QWidget* next = editorButton(*editor, u"Next"_s);
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->CurrentID() != shown.topic; }, 10000));
    expectThePageOfTheHighlightedRow(*shown.program, *outline);
    EXPECT_TRUE(shown.program->keys()->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    QTest::keyClicks(nullptr, u"Gutters"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Gutters"_s); }, 10000))
        << editor->Text().toStdString();
}

// The program saves its backup copy while the user types; the window is held meanwhile, and the keys are the text's
// again after it.
TEST(TopicEditorInTheProgram, TypingGoesOnIntoTheTextAfterTheBackupCopyIsSaved)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"backup.sbp"_s, {u"<P>Lawns cut every week.</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* editor = shown.program->editor();
    shown.caretAfter(u"every week."_s);
    QTest::keyClicks(nullptr, u" Edges"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"every week. Edges"_s); }, 10000));
    ASSERT_TRUE(shown.program->app->Document()->Backup());
    EXPECT_TRUE(shown.program->keys()->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    QTest::keyClicks(nullptr, u" too."_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"every week. Edges too."_s); }, 10000))
        << editor->Text().toStdString();
}

/** A save that shows its progress while the user types on. */
struct SaveWhileTypingCase
{
    const char* name;
    std::function<bool(TopicEditorInProgramProgram&)> save;
};

/** File, Save As: the save dialog has the keys until the user names the file, and the save starts as it closes. */
bool saveUnderANewName(TopicEditorInProgramProgram& program)
{
    const QString path = QFileInfo(program.app->Document()->MasterDatabase()).absolutePath() + u"/renamed.sbp"_s;
    WXN8_App::FileDialogs::setHook([path](const WXN8_App::FileDialogs::Request&) -> std::optional<QString> {
        QFileDialog dialog;
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            return std::nullopt;
        return path;
    });
    const auto noHookAfter = qScopeGuard([] { WXN8_App::FileDialogs::setHook({}); });
    if (!program.app->SavePlanAs(true))
        return false;
    // The window system makes the main window the active one again.
    program.window()->activateWindow();
    return QTest::qWaitForWindowActive(program.window());
}

const SaveWhileTypingCase kSaveWhileTypingCases[] = {
    {"TheBackupCopy", [](TopicEditorInProgramProgram& program) { return program.app->Document()->Backup(); }},
    {"FileSave", [](TopicEditorInProgramProgram& program) { return program.app->SavePlan(QString(), true); }},
    {"FileSaveAs", saveUnderANewName},
};

class TypingDuringASave : public testing::TestWithParam<SaveWhileTypingCase>
{
};

// The window is held while the save runs and lets its progress show meanwhile: the keys typed then, as the window
// system hands them on, go into the text after it, between the words typed before and after.
TEST_P(TypingDuringASave, GoesIntoTheTextInOrder)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"typing.sbp"_s, {u"<P>Lawns cut every week.</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* editor = shown.program->editor();
    QWidget* main = shown.program->window();
    QWindow* window = main->windowHandle();
    const auto type = [&](const QString& text) {
        for (const QChar key : text)
            QTest::keyClick(window, key.toLatin1());
    };
    shown.caretAfter(u"every week."_s);
    type(u" Edges"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"every week. Edges"_s); }, 10000));

    bool typed = false;
    QTimer hand;
    hand.setInterval(1);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (typed || main->isEnabled())
            return;
        typed = true;
        type(u" and"_s);
    });
    hand.start();
    ASSERT_TRUE(GetParam().save(*shown.program));
    hand.stop();
    ASSERT_TRUE(typed) << "the window was never held";
    type(u" hedges."_s);
    EXPECT_TRUE(
        testsupport::loopUntil([&] { return editor->Text().contains(u"every week. Edges and hedges."_s); }, 10000))
        << editor->Text().toStdString();
    EXPECT_TRUE(shown.program->keys()->hasFocus())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         TypingDuringASave,
                         testing::ValuesIn(kSaveWhileTypingCases),
                         testsupport::CaseName{});

const QString kTopicEditorInProgramKeysToSuccess = u"10000000000000000000000000000130"_s;

/** A picture of many megabytes, of `size`, as a camera's photograph: its path. */
QString largePicture(const QString& folder, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            line[x] = qRgb(60 + int((noise >> 24) & 63), 110 + int((noise >> 16) & 63), 60 + int((noise >> 8) & 63));
        }
    }
    const QString path = folder + u"/workshop.jpg"_s;
    return image.save(path, "JPEG", 95) ? path : QString();
}

/** When the user's click on another topic, and the click in the text, the bullets and the typing after it, come. */
struct BusyPageCase
{
    const char* name;
    /** The press on the outline comes once the picture is in, and starts the switch; the rest comes while the
     *  switch waits on the page. Otherwise everything comes while the page takes the picture. */
    bool pressStartsTheSwitch;
    /** The click in the text, the bullets and the typing come later, while the new topic is being shown. */
    bool restWhileTheNewTopicIsShown;
};

const BusyPageCase kBusyPageCases[] = {
    {"AllWhileThePictureGoesIn", false, false},
    {"TheRestWhileTheSwitchSavesThePicture", true, false},
    {"TheTypingWhileTheNewTopicIsShown", true, true},
};

class InputWhileThePageIsBusy : public testing::TestWithParam<BusyPageCase>
{
};

// A large picture keeps the page busy: what the user does meanwhile is held and then handed on as it was meant. The
// topic clicked in the outline opens, the click in its text gives the editor the keys, and every word typed, before
// and after the program caught up, is in that topic under its bullet.
TEST_P(InputWhileThePageIsBusy, ReachesTheTopicClickedAndItsText)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    shelltest::ShellMachine machine;
    machine.registerEdition(u"SBP"_s, machine.sampleEdition());
    const QString plan = machine.copySamplePlan(u"busy.sbp"_s);
    const QString photograph = largePicture(machine.path("work"), QSize(4000, 3000));
    ASSERT_FALSE(photograph.isEmpty());
    TopicEditorInProgramProgram program(machine);
    ASSERT_TRUE(program.openShown(plan));
    program.click(kTopicEditorInProgramMission);
    auto* editor = program.editor();
    program.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.window()));
    QTest::mouseClick(program.keys(), Qt::LeftButton, {}, QPoint(40, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.keys()->hasFocus(); }, 5000));
    auto range = editor->Document()->bodyRange();
    range->collapse(false);
    range->select();
    QTest::keyClicks(program.keys(), u" We mend bicycles."_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"We mend bicycles."_s); }, 10000));

    // The user's hand, as the window system hands it on.
    WXN8_Outline::Outline* outline = program.outline();
    QTreeWidget* tree = outline->treeView();
    QTreeWidgetItem* row = outline->nodeItem(kTopicEditorInProgramKeysToSuccess);
    ASSERT_NE(row, nullptr);
    tree->scrollToItem(row);
    QWidget* bullets = editorButton(*editor, u"Ulist"_s);
    ASSERT_NE(bullets, nullptr);
    QWidget* main = program.window();
    QWindow* window = main->windowHandle();
    const QPoint rowAt = tree->viewport()->mapTo(main, tree->visualItemRect(row).center());
    const QPoint textAt = program.keys()->mapTo(main, QPoint(40, 12));
    const QPoint bulletsAt = bullets->mapTo(main, bullets->rect().center());
    // A quick click, as a tap gives it: press and release of one moment.
    const int moment = (QTest::lastMouseTimestamp += 1000);
    const auto button = [&](const QPoint& at, QEvent::Type type) {
        qt_handleMouseEvent(window,
                            at,
                            main->mapToGlobal(QPointF(at)),
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::LeftButton,
                            type,
                            {},
                            moment);
    };
    const auto click = [&](const QPoint& at) {
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    };
    const auto type = [&](const QString& text) {
        for (const QChar key : text)
            QTest::keyClick(window, key.toLatin1());
    };

    bool pressed = false;
    bool released = false;
    bool held = false;
    const auto* workspace = program.window()->PageView()->GetWorkspace();
    QTimer hand;
    hand.setInterval(1);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (!platform::html::SyncWait::isWaiting() || held || (GetParam().pressStartsTheSwitch && !pressed))
            return;
        if (!released) {
            released = true;
            if (!pressed) {
                QTest::mouseMove(window, rowAt);
                button(rowAt, QEvent::MouseButtonPress);
            }
            button(rowAt, QEvent::MouseButtonRelease);
            if (GetParam().restWhileTheNewTopicIsShown)
                return;
        } else if (workspace->isEnabled()) {
            return;
        }
        held = true;
        click(textAt);
        click(bulletsAt);
        type(u"Sprockets"_s);
    });
    editor->setPictureChooser([&] { return photograph; });
    if (GetParam().pressStartsTheSwitch) {
        program.command(u"Insert_Image"_s);
        ASSERT_TRUE(editor->Text().contains(u"<IMG"_s, Qt::CaseInsensitive)) << editor->Text().toStdString();
        hand.start();
        QTest::mouseMove(window, rowAt);
        pressed = true;
        button(rowAt, QEvent::MouseButtonPress);
    } else {
        hand.start();
        program.command(u"Insert_Image"_s);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 60000)) << "the program was never busy";
    hand.stop();

    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return editor->CurrentID() == kTopicEditorInProgramKeysToSuccess && editor->Text().contains(u"Sprockets"_s);
        },
        60000))
        << editor->CurrentID().toStdString() << ": " << editor->Text().left(400).toStdString();
    expectThePageOfTheHighlightedRow(program, *outline);
    EXPECT_EQ(outline->SelectedItem(), kTopicEditorInProgramKeysToSuccess);
    EXPECT_TRUE(program.keys()->hasFocus()) << "the click in the text gave it the keys";
    // Typing on without a fresh click.
    type(u" and chains"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Sprockets and chains"_s); }, 10000))
        << editor->Text().left(400).toStdString();

    ASSERT_TRUE(program.app->SavePlan(QString(), true));
    const QMap<QString, QString> stored = storedTexts(plan);
    const QString keys = stored.value(kTopicEditorInProgramKeysToSuccess);
    const QString mission = stored.value(kTopicEditorInProgramMission);
    EXPECT_TRUE(
        keys.contains(QRegularExpression(u"<LI>\\s*Sprockets and chains"_s, QRegularExpression::CaseInsensitiveOption)))
        << keys.toStdString();
    EXPECT_TRUE(mission.contains(u"We mend bicycles."_s)) << mission.left(400).toStdString();
    EXPECT_TRUE(mission.contains(u"<IMG"_s, Qt::CaseInsensitive)) << mission.left(400).toStdString();
    EXPECT_FALSE(mission.contains(u"Sprockets"_s)) << mission.left(400).toStdString();
    EXPECT_FALSE(mission.contains(u"<LI"_s, Qt::CaseInsensitive)) << mission.left(400).toStdString();
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         InputWhileThePageIsBusy,
                         testing::ValuesIn(kBusyPageCases),
                         testsupport::CaseName{});

TEST(TopicEditorInTheProgram, AHeadingFromTheFormatMenuFormatsTheParagraphOfTheCaretAndIsSaved)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"heading.sbp"_s, {u"<P>Our services</P><P>We cut lawns and trim hedges.</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(shown.program->window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    auto* editor = shown.program->editor();
    const auto pick = [&](const QString& entry) {
        bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Format"_s));
        ASSERT_TRUE(bar->menuStrip().item(entry).isEnabled()) << entry.toStdString();
        bar->OnCommand(&bar->menuStrip().item(entry), true);
    };

    // The caret stands in the first paragraph, nothing selected: Heading 1 makes that paragraph a heading.
    shown.caretAfter(u"Our serv"_s);
    pick(u"Style_Heading1"_s);
    EXPECT_TRUE(editor->Text().startsWith(u"<P><FONT face=\"Arial\" size=\"4\"><B>Our services</B></FONT></P>"_s))
        << editor->Text().toStdString();
    EXPECT_TRUE(editor->Text().contains(QRegularExpression(u"<P[^>]*>We cut lawns and trim hedges.</P>"_s)))
        << "the next paragraph is no heading: " << editor->Text().toStdString();
    // Typing goes on where the caret stood.
    QTest::keyClicks(shown.program->keys(), u"X"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"Our servXices"_s); }, 30000))
        << editor->Text().toStdString();

    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QString stored = storedTexts(shown.plan).value(shown.topic);
    EXPECT_TRUE(stored.contains(u"<FONT face=\"Arial\" size=\"4\"><B>Our servXices</B></FONT>"_s))
        << stored.toStdString();
}

// Ctrl+K, the key the Insert menu shows beside Hyperlink, asks for the address and links the words selected, also
// where the desktop's keys make it a key of the text (delete to the end of the line), which the window's shortcuts
// then never see: the key goes straight to the text.
TEST(TopicEditorInTheProgram, CtrlKInTheTextLinksTheSelectedWords)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"link.sbp"_s, {u"<P>Order from our web shop today.</P>"_s});
    ASSERT_TRUE(shown.show());
    shown.caretAfter(u"web shop"_s, true);
    EXPECT_TRUE(shown.answer<QInputDialog>(
        [](QInputDialog& dialog) {
            dialog.setTextValue(u"https://example.com/shop"_s);
            dialog.accept();
        },
        [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, u"\x0b"_s);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::ControlModifier, u"\x0b"_s);
            // As from the window system, past the shortcuts.
            QSpontaneKeyEvent::setSpontaneous(&press);
            QSpontaneKeyEvent::setSpontaneous(&release);
            QCoreApplication::sendEvent(shown.program->keys(), &press);
            QCoreApplication::sendEvent(shown.program->keys(), &release);
        }));
    const QString text = shown.program->editor()->Text();
    EXPECT_TRUE(text.contains(u"<A href=\"https://example.com/shop\">web shop</A>"_s, Qt::CaseInsensitive))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"today."_s)) << "the line after the caret stays: " << text.toStdString();
}

TEST(TopicEditorInTheProgram, TheFontDialogOpensOnTheFontOfTheTextAndOKWithoutAChangeKeepsIt)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"font.sbp"_s, {u"<P>Ridgeway Landscaping</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* editor = shown.program->editor();
    shown.caretAfter(u"Ridgeway Landscaping"_s, true);

    // The text is in the plan's default face; the dialog shows the family that draws it on this machine.
    const QString drawnWith = QFontInfo(QFont(editor->DefaultFont()->family())).family();
    QString opened;
    EXPECT_TRUE(shown.answer<QFontDialog>(
        [&](QFontDialog& dialog) {
            opened = dialog.currentFont().family();
            QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
            EXPECT_TRUE(dialog.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/font-dialog-in-program.png")));
            dialog.accept();
        },
        [&] { shown.program->command(u"Format_Font"_s); }));
    EXPECT_EQ(opened, drawnWith);
    // OK without a change leaves the text in its face.
    const QString after = editor->Text();
    EXPECT_TRUE(after.contains(u"Ridgeway Landscaping"_s)) << after.toStdString();
    for (const auto& face : QRegularExpression(u"face=\"([^\"]*)\""_s).globalMatch(after))
        EXPECT_EQ(face.captured(1), editor->DefaultFont()->family()) << after.toStdString();
}

TEST(TopicEditorInTheProgram, TypingAndTabAfterInsertingATableFillItsCells)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"texttable.sbp"_s, {u"<P>Prices per visit</P>"_s});
    ASSERT_TRUE(shown.show());
    auto* editor = shown.program->editor();
    shown.caretAfter(u"Prices per visit"_s);
    editor->setDialogRunner([](QDialog* dialog) {
        auto& table = *static_cast<WXN8_EditText::InsertTableDialog*>(dialog);
        table.rows()->setText(u"2"_s);
        table.cols()->setText(u"2"_s);
        table.ok();
        return table.result();
    });
    shown.program->command(u"Insert_HTMLTable"_s);
    ASSERT_EQ(editor->Document()->elementsByTagName(u"TD"_s).size(), 4);

    QWidget* keys = shown.program->keys();
    QTest::keyClicks(keys, u"Mowing"_s);
    QTest::keyClick(keys, Qt::Key_Tab);
    QTest::keyClicks(keys, u"25.00"_s);
    const auto cells = [&] {
        QStringList texts;
        for (const auto& cell : editor->Document()->elementsByTagName(u"TD"_s))
            texts << cell->innerText().trimmed();
        return texts;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return cells().value(1) == u"25.00"_s; }, 30000)) << editor->Text().toStdString();
    EXPECT_EQ(cells(), (QStringList{u"Mowing"_s, u"25.00"_s, QString(), QString()})) << editor->Text().toStdString();

    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QString stored = storedTexts(shown.plan).value(shown.topic);
    EXPECT_TRUE(stored.contains(QRegularExpression(u"<TD[^>]*>Mowing</TD>\\s*<TD[^>]*>25.00</TD>"_s)))
        << stored.toStdString();
}

/** An item of the outline that Insert puts below the topic shown. */
struct InsertBelowCase
{
    const char* name;
    const char16_t* command;
};

const InsertBelowCase kInsertBelowCases[] = {
    {"Table", u"Insert_Table"},
    {"OrganizationalChart", u"Insert_Orgchart"},
    {"StrategyPyramid", u"Insert_Pyramid"},
    {"Topic", u"Insert_Topic"},
};

class InsertBelowAfterTyping : public testing::TestWithParam<InsertBelowCase>
{
};

// The user types in a topic, then inserts a new item from the Insert menu: the words typed stay in the topic, on
// screen when it is shown again and in the file saved.
TEST_P(InsertBelowAfterTyping, KeepsTheWordsTypedInTheTopic)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"insertbelow.sbp"_s, {u"<P>Windows cleaned monthly.</P>"_s});
    ASSERT_TRUE(shown.show());
    // The outline has the topic selected, as after the click that showed it.
    auto* pane = qobject_cast<WXN8_App::Navigator::Navigator*>(shown.program->window()->Navigator());
    pane->planOutline()->superOutline()->SelectItem(shown.topic);
    auto* editor = shown.program->editor();
    shown.caretAfter(u"Windows cleaned monthly."_s);
    QTest::keyClicks(shown.program->keys(), u" Gutters too."_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"monthly. Gutters too."_s); }, 10000));

    WXN8_Outline::Outline::setInsertDialogRunner([](WXN8_Outline::frmInsert& dialog) {
        dialog.findChild<QRadioButton*>(u"optChoice0"_s)->click();
        dialog.findChild<QLineEdit*>(u"txtTitle"_s)->setText(u"Rounds"_s);
        dialog.accept();
    });
    const auto noRunnerAfter = qScopeGuard([] { WXN8_Outline::Outline::setInsertDialogRunner({}); });
    auto* bar = qobject_cast<WXN8_App::MenuBar::MenuBar*>(shown.program->window()->MenuBar());
    ASSERT_NE(bar, nullptr);
    const QString command = QString::fromUtf16(GetParam().command);
    bar->OnMenuOpen(&bar->menuStrip().item(u"Desktop_Insert"_s));
    ASSERT_TRUE(bar->menuStrip().item(command).isEnabled()) << command.toStdString();
    bar->OnCommand(&bar->menuStrip().item(command), true);
    QApplication::processEvents();
    ASSERT_NE(shown.program->window()->PageView()->GetWorkspace()->currentId(), shown.topic) << "the new item shows";

    shown.program->click(shown.topic);
    ASSERT_EQ(editor->CurrentID(), shown.topic);
    EXPECT_TRUE(editor->Text().contains(u"monthly. Gutters too."_s)) << editor->Text().toStdString();
    ASSERT_TRUE(shown.program->app->SavePlan(QString(), true));
    const QString stored = storedTexts(shown.plan).value(shown.topic);
    EXPECT_TRUE(stored.contains(u"monthly. Gutters too."_s)) << stored.toStdString();
}

INSTANTIATE_TEST_SUITE_P(TopicEditorInTheProgram,
                         InsertBelowAfterTyping,
                         testing::ValuesIn(kInsertBelowCases),
                         testsupport::CaseName{});

// A right click in a table cell after typing there shows the editor's menu for a table: the menu is built once the
// engine has left its handling of the click, so the page tells where the caret is.
TEST(TopicEditorInTheProgram, ARightClickInATableCellAfterTypingShowsTheMenuOfATable)
{
    ASSERT_TRUE(kTopicEditorInProgramEnginePrepared);
    ShownTopic shown(u"menu.sbp"_s,
                     {u"<TABLE border=\"1\" width=\"100%\"><TR><TD>Flour</TD><TD>Yeast</TD></TR></TABLE>"
                      "<P>Bread every morning.</P>"_s});
    ASSERT_TRUE(shown.show());
    QWidget* keys = shown.program->keys();
    QTest::keyClicks(keys, u"Rye "_s);
    QStringList entries;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                entries << action->text().remove(u'&');
        menu->close();
    });
    user.start(20);
    QTest::mouseClick(keys, Qt::RightButton, {}, QPoint(40, 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entries.isEmpty(); }, 60000));
    EXPECT_TRUE(entries.contains(u"Edit Table"_s)) << entries.join(u", "_s).toStdString();
    EXPECT_FALSE(entries.contains(u"Insert Table"_s)) << entries.join(u", "_s).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.program->editor()->Text().contains(u"Rye Flour"_s); }, 10000))
        << shown.program->editor()->Text().toStdString();
}

/** A picture on the clipboard as one program puts it there: a flavour and its content, made of the PNG's bytes. */
struct PastedPictureCase
{
    const char* name;
    const char* format;
    QByteArray (*content)(const QByteArray& png);
};

const PastedPictureCase kPastedPictureCases[] = {
    {"RichText",
     "text/rtf",
     [](const QByteArray& png) -> QByteArray {
         return "{\\rtf1\\ansi x {\\pict\\pngblip\\picw4\\pich4 " + png.toHex() + "} y\\par}";
     }},
    {"Html",
     "text/html",
     [](const QByteArray& png) -> QByteArray {
         return "<p>x <img src=\"data:image/png;base64," + png.toBase64() + "\"> y</p>";
     }},
};

class PastedPictureInTheProgram : public programtest::BakeryWithPublishing,
                                  public testing::WithParamInterface<PastedPictureCase>
{
};

/** The sizes ("4x4") of the pictures in a PDF file, as pdfimages lists them. */
QStringList pdfPictureSizes(const QString& pdf)
{
    QProcess tool;
    tool.start(u"pdfimages"_s, {u"-list"_s, pdf});
    if (!tool.waitForFinished(60000))
        return {};
    QStringList sizes;
    for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n')) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields.at(2) == u"image"_s)
            sizes << fields.at(3) + u'x' + fields.at(4);
    }
    return sizes;
}

// A pasted picture is the plan's own from the first save on: the saved text names it by the name it is stored
// under, and the plan saved once and exported by the program started again carries it.
TEST_P(PastedPictureInTheProgram, APastedPictureIsSavedUnderItsOwnNameAndExportedAfterOneSave)
{
    const QByteArray png = pngOf(QSize(4, 4), QColor(200, 30, 160));
    ASSERT_FALSE(png.isEmpty());
    {
        TopicEditorInProgramProgram program(machine);
        auto data = std::make_unique<QMimeData>();
        data->setData(QString::fromLatin1(GetParam().format), GetParam().content(png));
        ASSERT_NO_FATAL_FAILURE(pasteAtTheEndOfTheMission(program, plan, std::move(data)));
        auto* editor = program.editor();
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text().contains(u"<IMG"_s, Qt::CaseInsensitive); }, 30000))
            << editor->Text().toStdString();
        ASSERT_TRUE(program.app->SavePlan(QString(), true));
    }

    platform::xml::XmlDocument saved;
    const platform::xml::XmlNode mission = savedMission(saved, plan);
    ASSERT_FALSE(mission.isNull());
    expectOnePictureNamedByTheText(mission, png);
    const QString id = mission.selectSingleNode(u"./blobs/blobitem"_s).attribute(u"id"_s);
    const QString text = mission.selectSingleNode(u"./text"_s).text();
    EXPECT_TRUE(text.contains(u"src=\""_s + id + u".png\""_s, Qt::CaseInsensitive)) << text.toStdString();

    // File, Export, PDF in the program started again on the saved plan.
    const QString pdf = machine.path("work") + u"/bakery.pdf"_s;
    machine.registerSampleEdition();
    const shelltest::RunResult run =
        machine.run({u"/id=SBP"_s, plan}, u"pdf|"_s + pdf, u"<actions><a type=\"invoke\">File_Export</a></actions>"_s);
    ASSERT_TRUE(QFileInfo(pdf).size() > 0) << run.errors.toStdString();
    EXPECT_TRUE(pdfPictureSizes(pdf).contains(u"4x4"_s)) << pdfPictureSizes(pdf).join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Flavours,
                         PastedPictureInTheProgram,
                         testing::ValuesIn(kPastedPictureCases),
                         testsupport::CaseName{});

} // namespace
