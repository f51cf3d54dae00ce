// Asking before each overwrite, and the preview of an item's page.

#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/dialogs/OverwritePrompt.h"
#include "Wxn8_Port/dialogs/WebBrowserForm.h"
#include "Wxn8_Port/engine/Import.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolTopics.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "common/TempFolder.h"
#include "testsupport/CaseNames.h"
#include "testsupport/Fixtures.h"
#include "testsupport/OpenWatch.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace porttest;
using namespace Wxn8_Port;

/** Drives the library's modal windows: each prompt shown is handed to the next step, then closed. */
struct ModalScript
{
    using Step = std::function<void(QDialog&)>;
    // The runner keeps a pointer to this object, so a script must stay where it was built and
    // outlive every window it drives.
    explicit ModalScript(QList<Step> steps) : steps(std::move(steps))
    {
        PortLibrary::setModalRunner([this](QDialog& dialog) {
            // Noted before the step runs, so a window opened from within a step is listed after
            // the one that opened it.
            shown.append(dialog.objectName());
            dialog.show();
            // Runs the event loop briefly so that the window is really shown before a step clicks
            // in it.
            QTest::qWait(10);
            // With no steps left the window is rejected at once, so an unexpected prompt cannot
            // hang the run. Its name is already in shown, where a check on the count or the names
            // will find it.
            if (this->steps.isEmpty()) {
                dialog.done(QDialog::Rejected);
                return;
            }
            // The step is removed from the list before it is called. A click may open a second
            // window and re-enter this runner, which must then find the following step and not the
            // same one again.
            this->steps.takeFirst()(dialog);
            // A step that clicked a closing button has already set the result, so only a window
            // still open is rejected here.
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
        });
    }
    // The runner belongs to the library and not to this object; leaving it set would keep a
    // dangling pointer for the next window.
    ~ModalScript() { PortLibrary::setModalRunner({}); }
    QList<Step> steps;
    QStringList shown;
};

// The lambda keeps only the pointer to the name, so callers must pass text that outlives the step,
// as string literals do. If the window is not an OverwritePrompt the assertion leaves the step,
// and the runner closes the window.
ModalScript::Step click(const char* button)
{
    return [button](QDialog& dialog) {
        auto* prompt = qobject_cast<OverwritePrompt*>(&dialog);
        ASSERT_TRUE(prompt);
        prompt->button(button)->click();
    };
}

// Ends the window without any of its buttons, as the user does from the title bar.
ModalScript::Step closeFromFrame()
{
    return [](QDialog& dialog) { dialog.close(); };
}

/** Three pairs that would overwrite: two topics and a table. */
struct Pairs
{
    // Plans and locale are handed over before Init(), and only then are the pairs added, each
    // joining the node of one id in the source with the node of the same id in the target.
    Pairs()
    {
        engine.setSourcePlandata(source.plan);
        engine.setTargetPlandata(target.plan);
        engine.setLocaleID(QStringLiteral("en-us"));
        engine.Init();
        for (const QString& itemId : ids) {
            auto entry = engine.Items()->Add(source.plan->Outline()->Nodes()->Item(itemId),
                                             target.plan->Outline()->Nodes()->Item(itemId));
            // Each flag starts as true, so a false read later through flags() comes from an
            // answer.
            entry->setImport(true);
        }
    }
    // Lists the flags in the order of the engine's items, which were added in the order of ids;
    // the expected lists in kAnswers rely on that.
    QList<bool> flags() const
    {
        QList<bool> result;
        for (const auto& entry : engine.Items()->Items())
            result.append(entry->Import());
        return result;
    }
    const QStringList ids{id(1, 100), id(1, 110), id(2, 100)};
    PlanCopy source{QStringLiteral("source-plan.xml")};
    PlanCopy target{QStringLiteral("target-plan.xml")};
    // Declared last so that it is destroyed first, while the two plans it was given still exist.
    Import engine;
};

// One run through the three pairs: the buttons pressed in turn, the flags expected afterwards and
// the number of windows shown.
struct Answers
{
    const char* name;
    QList<const char*> buttons; // "close" closes the window from its frame
    QList<bool> imported;
    // Fewer than three when an answer for all settles the pairs that remain.
    qsizetype prompts;
};

// In NoThenYesToAll the first pair is refused, then the second prompt's answer covers the second
// and third pairs. That gives false, true, true after two prompts, and the third pair is never
// asked about.
const Answers kAnswers[] = {
    {"YesNoYes", {"btnYes", "btnNo", "btnYes"}, {true, false, true}, 3},
    {"YesToAllAsksOnce", {"btnYestoAll"}, {true, true, true}, 1},
    {"NoToAllAsksOnce", {"btnNotoAll"}, {false, false, false}, 1},
    {"NoThenYesToAll", {"btnNo", "btnYestoAll"}, {false, true, true}, 2},
    {"ClosingTheWindowIsNoToAll", {"close"}, {false, false, false}, 1},
};

class MapPromptAnswers : public testing::TestWithParam<Answers>
{
};

TEST_P(MapPromptAnswers, SetTheImportFlags)
{
    Pairs pairs;
    QList<ModalScript::Step> steps;
    // The name is wrapped in a QByteArray so that its characters are compared; comparing two char
    // pointers would only compare addresses.
    for (const char* button : GetParam().buttons)
        steps.append(QByteArray(button) == "close" ? closeFromFrame() : click(button));
    ModalScript script(steps);
    // The result is false for every row, whether the answers were yes, no or a closed window, so
    // the outcome has to be read from the flags.
    EXPECT_FALSE(pairs.engine.MapPrompt());
    EXPECT_EQ(pairs.flags(), GetParam().imported);
    // Needed beside the flags: the runner quietly rejects a prompt that has no step, and only the
    // count reveals it.
    EXPECT_EQ(script.shown.size(), GetParam().prompts);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapPromptAnswers, testing::ValuesIn(kAnswers), testsupport::CaseName{});

// Reads the texts while the prompt is on screen and compares them after MapPrompt() has returned.
TEST(OverwritePrompt, ShowsBothItemsWithTheirPicturesAndDates)
{
    Pairs pairs;
    QStringList seen;
    ModalScript script({[&](QDialog& dialog) {
        // The cast is unchecked; it relies on the first window shown by MapPrompt() being the
        // overwrite prompt.
        auto& prompt = static_cast<OverwritePrompt&>(dialog);
        seen << prompt.windowTitle() << prompt.label("lblTargetTitle")->text() << prompt.label("lblSourceTitle")->text()
             << prompt.label("lblTargetModified")->text() << prompt.label("lblSourceModified")->text()
             << prompt.label("lblSourceCaption")->text() << prompt.button("btnYestoAll")->text();
        EXPECT_FALSE(prompt.findChild<QLabel*>(QStringLiteral("Image2"))->pixmap().isNull());
        EXPECT_TRUE(prompt.button("btnSourcePreview")->isEnabled());
        // Saving a picture does not create folders, so the folder is made first.
        QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
        EXPECT_TRUE(prompt.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/port-overwrite-prompt.png")));
        // Settles all three pairs at once, so the single step is enough.
        prompt.button("btnNotoAll")->click();
    }});
    pairs.engine.MapPrompt();
    // Guards the indexes below and also proves that the step ran at all.
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen[0], portText(QStringLiteral("overwrite-prompt"), QStringLiteral("caption")));
    EXPECT_EQ(seen[1], QStringLiteral("Summary"));           // the plan's own item
    EXPECT_EQ(seen[2], QStringLiteral("Executive Summary")); // the incoming one
    // The target's item shows the default wording in place of a date, while the source's label
    // must carry a real one. Only the year is looked for there, which leaves the date format free.
    EXPECT_EQ(seen[3], portText(QStringLiteral("overwrite-prompt"), QStringLiteral("label-date-modified-default")));
    EXPECT_TRUE(seen[4].contains(QStringLiteral("2027"))) << seen[4].toStdString();
    EXPECT_EQ(seen[5], portText(QStringLiteral("overwrite-prompt"), QStringLiteral("label-source-caption")));
    EXPECT_EQ(seen[6], portText(QStringLiteral("overwrite-prompt"), QStringLiteral("button-yestoall")));
}

// A received item's title written as markup for a picture beside it: the prompt names it as written.
TEST(OverwritePrompt, ShowsAReceivedTitleAsWrittenAndLoadsNothingItNames)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("private.png"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(picture));
    // Started after the picture has been written, so that the write is not counted, and before the
    // title that names it reaches any label.
    testsupport::OpenWatch watch(picture);
    // Without a working watch, the final check that nothing opened the picture would pass without
    // proving anything.
    ASSERT_TRUE(watch.isWatching());
    Pairs pairs;
    const QString title = QStringLiteral("Executive <img src=\"%1\"> Summary").arg(picture);
    auto topic = pairs.source.plan->Data()->Topics()->Item(pairs.ids.first());
    ASSERT_NE(topic, nullptr);
    topic->setTitle(title);
    // Stores the changed topic back in the source plan before the prompt is built from it.
    pairs.source.plan->Data()->Topics()->Save(topic);
    QString shown;
    // Starts as AutoText, under which a label may render markup, so PlainText can only have been
    // read from the label itself.
    Qt::TextFormat format = Qt::AutoText;
    ModalScript script({[&](QDialog& dialog) {
        auto& prompt = static_cast<OverwritePrompt&>(dialog);
        // Grabbing forces the prompt to be painted, so a picture named by rendered markup would
        // have had its chance to load before the watch is asked.
        EXPECT_FALSE(prompt.grab().isNull());
        shown = prompt.label("lblSourceTitle")->text();
        format = prompt.label("lblSourceTitle")->textFormat();
        prompt.button("btnNotoAll")->click();
    }});
    pairs.engine.MapPrompt();
    EXPECT_EQ(shown, title);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_FALSE(watch.opened()) << "the prompt loaded the picture a title names";
}

// The empty case comes first, so the picture found after the second call must have been set by
// that call.
TEST(OverwritePrompt, PicturesFollowTheNodeTypes)
{
    OverwritePrompt prompt;
    auto* source = prompt.findChild<QLabel*>(QStringLiteral("Image2"));
    prompt.SetImages(20, 20); // a type without a picture leaves it empty
    EXPECT_TRUE(source->pixmap().isNull());
    prompt.SetImages(12, 13);
    EXPECT_FALSE(source->pixmap().isNull());
    EXPECT_EQ(OverwritePrompt::imageKey(15), QStringLiteral("orgchart"));
    // A type without a picture gives an empty key and not an error.
    EXPECT_EQ(OverwritePrompt::imageKey(11), QString());
}

/** Reads what the preview window was given: the files of its folder and the text it shows. */
struct PreviewSeen
{
    // Copied out while the window is open, because the folder no longer exists once MapPrompt()
    // returns.
    QString folder;
    QStringList files;
    QString text;
};

TEST(Preview, WritesThePageAndPicturesUnderPlainNamesInAPrivateFolderAndRemovesThem)
{
    PlanCopy target(QStringLiteral("target-plan.xml"));
    QFile fixture(testsupport::fixture(QStringLiteral("hostile-component.xml")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The same component without its document type, so that it is read.
    QString text = QString::fromUtf8(fixture.readAll());
    // Cuts from "<!DOCTYPE" through "]>"; the 2 adds the length of that closing mark, so nothing
    // of the declaration remains.
    text.remove(text.indexOf(QStringLiteral("<!DOCTYPE")),
                text.indexOf(QStringLiteral("]>")) + 2 - text.indexOf(QStringLiteral("<!DOCTYPE")));
    // With the declaration gone the entity has no definition and the text would not parse, so
    // plain text takes its place. The same word is looked for in the preview below.
    text.replace(QStringLiteral("&secret;"), QStringLiteral("ours"));
    Import engine;
    engine.setTargetPlandata(target.plan);
    engine.setLocaleID(QStringLiteral("en-us"));
    // Accepts whatever edition the component names. It is connected before Deserialize() so that
    // the answer is ready when the component is read.
    QObject::connect(&engine, &Import::validateEditionID, [](QStringList&, bool& allow) { allow = true; });
    engine.Init();
    engine.Deserialize(text);
    ASSERT_FALSE(engine.Error()) << engine.ErrorReason().toStdString();

    PreviewSeen seen;
    // The preview opens from within the first step's click, so the second step runs to its end
    // before btnNo is pressed.
    ModalScript script({[](QDialog& dialog) {
                            static_cast<OverwritePrompt&>(dialog).button("btnSourcePreview")->click();
                            static_cast<OverwritePrompt&>(dialog).button("btnNo")->click();
                        },
                        [&](QDialog& dialog) {
                            auto& form = static_cast<WebBrowserForm&>(dialog);
                            seen.folder = QFileInfo(form.URL).absolutePath();
                            // Sorted by name, so that the comparison does not depend on the order
                            // the file system returns.
                            seen.files = QDir(seen.folder).entryList(QDir::Files, QDir::Name);
                            seen.text = form.browser()->toPlainText();
                            EXPECT_EQ(form.windowTitle(),
                                      portText(QStringLiteral("preview-browser"), QStringLiteral("caption")));
                            EXPECT_EQ(form.closeButton()->text(),
                                      portText(QStringLiteral("preview-browser"), QStringLiteral("close")));
                            form.closeButton()->click();
                        }});
    engine.MapPrompt();
    EXPECT_EQ(script.shown, (QStringList{QStringLiteral("OverwritePrompt"), QStringLiteral("WebBrowserForm")}));
    // The slash is part of the prefix, so a neighbouring folder whose name merely begins the same
    // way does not match.
    EXPECT_TRUE(seen.folder.startsWith(common::TempFolder::path() + u'/'));
    // The page is named after the item's id and its picture keeps a plain file name; no other file
    // may stand in the folder.
    EXPECT_EQ(seen.files,
              (QStringList{QStringLiteral("40000000000000000000000000000001.htm"), QStringLiteral("x.gif")}));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Received ours cover")));
    // The folder did exist during the preview, since its files were listed then, so it was removed
    // when the preview ended.
    EXPECT_FALSE(QFileInfo::exists(seen.folder));
}

// Looks at the preview twice: at the page file as written to disk, and at the pictures the
// browser's document gives out for it.
TEST(Preview, ShowsAReceivedTopicWithoutItsScriptsAndWithoutPicturesFromOutside)
{
    HostileMarkup hostile;
    PlanCopy target(QStringLiteral("target-plan.xml"));
    Import engine;
    engine.setTargetPlandata(target.plan);
    engine.setLocaleID(QStringLiteral("en-us"));
    QObject::connect(&engine, &Import::validateEditionID, [](QStringList&, bool& allow) { allow = true; });
    engine.Init();
    QString text = hostile.component;
    engine.Deserialize(text);
    ASSERT_FALSE(engine.Error()) << engine.ErrorReason().toStdString();

    QString page;
    QStringList pictures;
    QList<QSize> drawn;
    ModalScript script({[](QDialog& dialog) {
                            static_cast<OverwritePrompt&>(dialog).button("btnSourcePreview")->click();
                            static_cast<OverwritePrompt&>(dialog).button("btnNo")->click();
                        },
                        [&](QDialog& dialog) {
                            auto& form = static_cast<WebBrowserForm&>(dialog);
                            QFile file(form.URL);
                            // If the file cannot be opened the page stays empty, and the check for
                            // the topic's own sentence fails.
                            if (file.open(QIODevice::ReadOnly))
                                page = QString::fromUtf8(file.readAll());
                            QTextDocument* document = form.browser()->document();
                            // Qt keeps an inline picture as the character format of a text
                            // fragment, so each fragment of each block is visited and those that
                            // are not images are skipped.
                            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                                for (auto it = block.begin(); !it.atEnd(); ++it) {
                                    const QTextImageFormat image = it.fragment().charFormat().toImageFormat();
                                    if (!image.isValid())
                                        continue;
                                    pictures.append(image.name());
                                    // Asks for the picture the way the document does when it
                                    // draws, so the browser's own loading rules apply.
                                    const QVariant shown =
                                        document->resource(QTextDocument::ImageResource, QUrl(image.name()));
                                    // A resource that gives no pixmap is recorded as 0 by 0, so a
                                    // refused picture adds an entry but never its real size.
                                    drawn.append(shown.value<QPixmap>().size());
                                }
                            }
                            form.closeButton()->click();
                        }});
    engine.MapPrompt();
    ASSERT_EQ(script.shown, (QStringList{QStringLiteral("OverwritePrompt"), QStringLiteral("WebBrowserForm")}));
    // Proves that the topic's text came through; otherwise the absence of the marks could simply
    // mean an empty page.
    EXPECT_TRUE(page.contains(QStringLiteral("Open a second shop."))) << page.toStdString();
    for (const QString& mark : hostile.marks())
        EXPECT_FALSE(page.contains(mark, Qt::CaseInsensitive)) << mark.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(pictures.contains(QStringLiteral("00112233445566778899AABBCCDDEEFF.gif")))
        << pictures.join(u' ').toStdString();
    // The two pictures are told apart by size alone: 1 by 1 for the topic's own, 37 by 23 for the
    // other.
    EXPECT_TRUE(drawn.contains(QSize(1, 1))) << "the topic's own picture is drawn";
    EXPECT_FALSE(drawn.contains(QSize(37, 23))) << "the picture outside the plan is not";
}

struct Load
{
    const char* name;
    // An "@" stands for the temporary folder, whose path is known only when the test runs.
    QString source;
    bool loaded;
};

// PictureTwoFoldersUp would reach the outer logo.gif if resolved from the working folder page/sub,
// and PictureOfAnotherFolder would reach it if resolved from page. Both must be refused, whichever
// folder the path is resolved against.
const Load kLoads[] = {
    {"PictureBesideThePage", QStringLiteral("logo.gif"), true},
    {"PictureOfAnotherFolder", QStringLiteral("../logo.gif"), false},
    {"PictureTwoFoldersUp", QStringLiteral("../../logo.gif"), false},
    {"FileAddressOfAnotherFolder", QStringLiteral("file://@/logo.gif"), false},
    {"AbsolutePathOfAnotherFolder", QStringLiteral("@/logo.gif"), false},
    {"AbsolutePath", QStringLiteral("/etc/hostname"), false},
    {"RemoteAddress", QStringLiteral("http://example.org/logo.gif"), false},
    {"FileBesideThatIsNoPicture", QStringLiteral("notes.txt"), false},
};

class PreviewLoads : public testing::TestWithParam<Load>
{
};

TEST_P(PreviewLoads, OnlyPicturesOfThePageFolder)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("page/sub")));
    // A logo.gif stands both beside the page and one folder above it, so the rows that name the
    // outer one are refused although the file exists. All three files get the same bytes, so
    // notes.txt can be told from a picture only by its name.
    for (const QString& name :
         {QStringLiteral("page/logo.gif"), QStringLiteral("logo.gif"), QStringLiteral("page/notes.txt")}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
    }
    WebBrowserForm form;
    form.URL = dir.filePath(QStringLiteral("page/item.htm"));
    QFile page(form.URL);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>x</p>");
    page.close();
    // Comes after the page is written and closed, so that the form has a page, and with it a page
    // folder, when the picture is requested.
    form.reload();
    // Asked as the shown page asks for a picture it names, the working folder being the page's sub-folder.
    QString source = GetParam().source;
    source.replace(QStringLiteral("@"), dir.path());
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the result is checked.
    const QString working = QDir::currentPath();
    QDir::setCurrent(dir.filePath(QStringLiteral("page/sub")));
    const QVariant read = form.browser()->document()->resource(QTextDocument::ImageResource, QUrl(source));
    QDir::setCurrent(working);
    // A resource may arrive as raw bytes, a pixmap or an image, and each has its own test for
    // being empty. Any other type, including an invalid variant, counts as not loaded.
    const bool loaded = read.typeId() == QMetaType::QByteArray ? !read.toByteArray().isEmpty()
                        : read.typeId() == QMetaType::QPixmap  ? !read.value<QPixmap>().isNull()
                        : read.typeId() == QMetaType::QImage   ? !read.value<QImage>().isNull()
                                                               : false;
    EXPECT_EQ(loaded, GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewLoads, testing::ValuesIn(kLoads), testsupport::CaseName{});

TEST(Preview, Screenshot)
{
    QTemporaryDir dir;
    WebBrowserForm form;
    form.URL = dir.filePath(QStringLiteral("item.htm"));
    QFile page(form.URL);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><meta charset=\"utf-8\"></head><body><h2>Executive Summary</h2>"
               "<p>Harbour Street Bakery bakes bread, rolls and pastries for the harbour's caf\xc3\xa9s and the "
               "people who live around it.</p><ul><li>400 loaves a day by the second year</li><li>Two shops by the "
               "third</li></ul></body></html>");
    // Closing flushes the buffered text to disk before the form reads the page.
    page.close();
    // The form is used without an engine here, so the button and window texts are set by hand.
    form.closeButton()->setText(portText(QStringLiteral("preview-browser"), QStringLiteral("close")));
    form.setWindowTitle(portText(QStringLiteral("preview-browser"), QStringLiteral("caption")));
    form.show();
    // reload() is not called in this test, so showing the window and letting events run must be
    // enough to bring the page in.
    QTest::qWait(20);
    // The page holds the accented letter as the two bytes c3 a9, so finding it as one character
    // shows that the page was decoded as UTF-8.
    EXPECT_TRUE(form.browser()->toPlainText().contains(QStringLiteral("cafés")));
    QDir().mkpath(QStringLiteral(WXN8_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(form.grab().save(QStringLiteral(WXN8_BINARY_DIR "/screenshots/port-preview.png")));
}

} // namespace
