/*
 * Drives the document, element, table, style and command interface of the edit surface against a
 * live page. A typical test loads markup with load(), changes it through doc, body or an element,
 * and compares the text that stored() gives back, which has upper-case tags, quoted attributes and
 * CRLF between blocks. Refused calls show either as a ComError or as false from execCommand, and
 * the tests tell the two apart. doc and body belong to the page they were fetched from, so after a
 * change of picture folder, a lost render process or navigate() they have to be fetched again
 * before stored() is used.
 */
#include "SurfaceFixture.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QTimer>

#include <QtWidgets/QInputDialog>
#include <csignal>

using namespace surfacetest;
using platform::htmledit::EditElement;

namespace {

class DocumentTest : public SurfaceTest
{
public:
    // Joins tag name and id, as in "IMG#one", so that one list comparison checks which elements
    // came back and in which order. An element without an id gives "P#".
    QStringList tags(const QList<std::shared_ptr<EditElement>>& elements)
    {
        QStringList names;
        for (const auto& element : elements)
            names.append(element->tagName() + u'#' + element->id());
        return names;
    }
};

TEST_F(DocumentTest, ElementsOfATagInDocumentOrder)
{
    load("<P id=a><IMG id=one src=x.png></P><TABLE id=t><TR><TD><IMG id=two src=y.png></TD></TR></TABLE>"
         "<p id=b><img id=three src=z.gif></p>");
    // The name is matched without regard to case, both in the call and in the markup, and the
    // picture nested in the table cell keeps its place between the other two.
    EXPECT_EQ(tags(doc->elementsByTagName("img")), QStringList({"IMG#one", "IMG#two", "IMG#three"}));
    EXPECT_EQ(tags(doc->elementsByTagName("P")), QStringList({"P#a", "P#b"}));
    EXPECT_EQ(doc->elementsByTagName("IMG")[1]->parentElement()->tagName(), "TD");
    // The markup says id=t, so the look-up by id ignores case as well.
    EXPECT_EQ(doc->elementById("T")->tagName(), "TABLE");
    // A missing id gives a null pointer, not a ComError.
    EXPECT_EQ(doc->elementById("none"), nullptr);
    EXPECT_EQ(tags(body->children()), QStringList({"P#a", "TABLE#t", "P#b"}));
    EXPECT_TRUE(doc->elementsByTagName("p")[0]->isSameElement(*doc->elementById("a")));
    EXPECT_FALSE(doc->elementsByTagName("p")[0]->isSameElement(*doc->elementById("b")));
}

TEST_F(DocumentTest, APictureMadeAndPlaced)
{
    load("<P>text</P>");
    auto image = doc->createElement("image");
    EXPECT_EQ(image->tagName(), "IMG");
    image->setId("WXN://00112233445566778899AABBCCDDEEFF");
    image->setSrc(QUrl::fromLocalFile(folder() + "/00112233445566778899AABBCCDDEEFF.png").toString());
    // The range is narrowed to "text" and then collapsed to its start, so the paste goes in ahead
    // of the word and does not replace it.
    auto range = doc->bodyRange();
    range->findText("text");
    range->collapse(true);
    range->pasteHTML(image->outerHTML());
    // The picture went in as markup, so the placed element is looked up afresh; image is not the
    // element that now stands in the page.
    const auto placed = doc->elementsByTagName("IMG");
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0]->id(), "WXN://00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(placed[0]->src(), QUrl::fromLocalFile(folder() + "/00112233445566778899AABBCCDDEEFF.png").toString());
    // A relative source is read against the picture folder.
    placed[0]->setAttribute("src", "pic.png");
    // attribute() gives the source as it was written, while src() gives the full address it
    // resolves to.
    EXPECT_EQ(placed[0]->attribute("src"), "pic.png");
    EXPECT_EQ(placed[0]->src(), QUrl::fromLocalFile(folder() + "/pic.png").toString());
}

TEST_F(DocumentTest, BaseElementMadeInTheHead)
{
    auto base = doc->createElement("base");
    doc->head()->appendChild(*base);
    // The closing slash matters: without it, relative addresses would resolve beside the folder
    // and not inside it.
    doc->elementsByTagName("base")[0]->setHref(QUrl::fromLocalFile(folder() + "/").toString());
    EXPECT_EQ(doc->elementsByTagName("BASE").size(), 1);
    // The new element sits in the head, and the stored text covers only what is in the body.
    EXPECT_EQ(stored(), "");
}

TEST_F(DocumentTest, TableRowsAndCells)
{
    // The markup has no TBODY; the HTML parser adds one, which is why the stored text further down
    // shows it.
    load("<TABLE border=1 width=\"80%\"><TR><TD>a</TD><TD width=40>b</TD></TR><TR><TD>c</TD><TD>d</TD></TR></TABLE>");
    auto table = doc->elementsByTagName("TABLE")[0];
    EXPECT_EQ(table->attribute("border"), "1");
    EXPECT_EQ(table->attribute("width"), "80%");
    // An attribute that is not set reads as an empty string.
    EXPECT_EQ(table->attribute("cellPadding"), "");
    auto rows = table->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1]->rowIndex(), 1);
    EXPECT_EQ(rows[0]->cells()[1]->cellIndex(), 1);
    EXPECT_EQ(rows[0]->cells()[1]->attribute("width"), "40");

    // Index 1 puts the new row between the two loaded ones, and insertCell(-1) adds at the end.
    // With two cells in the row, index 5 is out of range and throws.
    auto added = table->insertRow(1);
    added->insertCell(-1);
    added->insertCell(-1)->setAttribute("width", "40");
    EXPECT_THROW(added->insertCell(5), com::ComError);
    // Index -1 means the last row, here the one with c and d. That leaves the row with a and b,
    // and the added one.
    table->deleteRow(-1);
    for (const auto& row : table->rows())
        row->insertCell(0);
    // rows was fetched before the changes, but its first entry still stands for the first row.
    // That row now holds an empty cell, a and b, and the last of them, b, goes.
    rows[0]->deleteCell(-1);
    table->setAttribute("cellPadding", "2");
    EXPECT_EQ(stored(),
              "<TABLE border=\"1\" width=\"80%\" cellpadding=\"2\">\r\n<TBODY>\r\n<TR>\r\n<TD></TD>\r\n"
              "<TD>a</TD></TR>\r\n<TR>\r\n<TD></TD>\r\n<TD></TD>\r\n<TD width=\"40\"></TD></TR></TBODY></TABLE>");
    EXPECT_THROW(table->deleteRow(7), com::ComError);
}

TEST_F(DocumentTest, InlineStyleOfTheBody)
{
    // Property names are taken in script spelling, in hyphenated spelling and in any case, and
    // what is set under one spelling is read back under another. The font name comes back in
    // quotes because it contains spaces.
    body->setStyleProperty("fontFamily", "Times New Roman");
    body->setStyleProperty("font-weight", "bold");
    body->setStyleProperty("Zoom", "150%");
    EXPECT_EQ(body->styleProperty("font-family"), "\"Times New Roman\"");
    EXPECT_EQ(body->styleProperty("fontWeight"), "bold");
    EXPECT_EQ(body->styleProperty("zoom"), "150%");
    // Setting an empty value removes the property.
    body->setStyleProperty("zoom", "");
    EXPECT_EQ(body->styleProperty("zoom"), "");
    body->setStyleProperty("font-weight", "");
    body->setStyleProperty("font-family", "");
    // The body's own style is not part of the text.
    load("<P>x</P>");
    EXPECT_EQ(stored(), "<P>x</P>");
}

TEST_F(DocumentTest, CommandStatesAndValuesFollowTheSelection)
{
    // The word "big" is centred, bold, Arial and size 5 through different enclosing elements, so
    // one selection tests them all. Its blue, #0000ff, has 255 in the last byte of the markup form
    // and so reads back as 0xff0000.
    load("<P align=center><FONT face=Arial size=5 color=#0000ff><B>big</B> blue</FONT></P><OL><LI>item</LI></OL>");
    select("big");
    EXPECT_TRUE(doc->queryCommandState("bold"));
    EXPECT_TRUE(doc->queryCommandState("JustifyCenter"));
    EXPECT_FALSE(doc->queryCommandState("JustifyLeft"));
    EXPECT_FALSE(doc->queryCommandState("InsertOrderedList"));
    EXPECT_EQ(doc->queryCommandValue("FontName").toString(), "Arial");
    EXPECT_EQ(doc->queryCommandValue("fontsize").toInt(), 5);
    // Colours come as numbers with red in the low byte.
    EXPECT_EQ(doc->queryCommandValue("ForeColor").toInt(), 0xff0000);
    caret("item");
    // Asking for several states at once leaves an unknown name out of the answer, whereas
    // queryCommandState throws for it. contains() is needed to see this, since value() gives false
    // for a missing name too.
    const auto states = doc->queryCommandStates({"Bold", "InsertOrderedList", "InsertUnorderedList", "Search"});
    EXPECT_FALSE(states.value("Bold"));
    EXPECT_TRUE(states.value("InsertOrderedList"));
    EXPECT_FALSE(states.value("InsertUnorderedList"));
    EXPECT_FALSE(states.contains("Search"));
}

TEST_F(DocumentTest, UnknownCommandsFail)
{
    for (const char* name : {"search", "style_heading1", "FormatBlock"}) {
        EXPECT_FALSE(doc->queryCommandSupported(name)) << name;
        // Caught by hand because the error number is checked as well; ADD_FAILURE covers the case
        // in which nothing is thrown.
        try {
            doc->execCommand(name);
            ADD_FAILURE() << name << " ran";
        } catch (const com::ComError& error) {
            EXPECT_EQ(error.number(), 5) << name;
        }
        EXPECT_THROW(doc->queryCommandState(name), com::ComError) << name;
    }
    EXPECT_TRUE(doc->queryCommandSupported("InsertUnorderedList"));
    // The command itself is known, but HTML font sizes run from 1 to 7, so the value 9 is refused.
    EXPECT_THROW(doc->execCommand("FontSize", false, 9), com::ComError);
}

TEST_F(DocumentTest, UndoIsOfferedAfterAChangeAndLoadingForgetsIt)
{
    load("<P>plan</P>");
    EXPECT_FALSE(doc->queryCommandEnabled("Undo"));
    select("plan");
    doc->execCommand("Italic");
    EXPECT_TRUE(doc->queryCommandEnabled("Undo"));
    EXPECT_FALSE(doc->queryCommandEnabled("Redo"));
    doc->execCommand("Undo");
    EXPECT_TRUE(doc->queryCommandEnabled("Redo"));
    load("<P>other</P>");
    EXPECT_FALSE(doc->queryCommandEnabled("Undo"));
    EXPECT_FALSE(doc->queryCommandEnabled("Redo"));
    // With nothing to undo the command returns false and does not throw, and the loaded text
    // stays.
    EXPECT_FALSE(doc->execCommand("Undo"));
    EXPECT_EQ(stored(), "<P>other</P>");
}

TEST_F(DocumentTest, PictureSourcesSetWhileLoadingAreNoStepOfTheUndoHistory)
{
    load("<P><IMG id=\"WXN://0123456789ABCDEF0123456789ABCDEF\" src=\"old.png\"></P>");
    doc->elementsByTagName("IMG")[0]->setSrc(QUrl::fromLocalFile(folder() + "/new.png").toString());
    EXPECT_FALSE(doc->queryCommandEnabled("Undo"));
    EXPECT_FALSE(doc->execCommand("Undo"));
    // Had the new source been a step of its own, the Undo above would have brought old.png back.
    EXPECT_EQ(doc->elementsByTagName("IMG")[0]->src(), QUrl::fromLocalFile(folder() + "/new.png").toString());
}

TEST_F(DocumentTest, ElementMarkupWrittenIsTakenInAndCanBeUndone)
{
    load("<P id=p>one</P><P>two</P>");
    auto paragraph = doc->elementById("p");
    // The space at the end of this markup does not appear in the stored text.
    paragraph->setInnerHTML("<B>1</B> &amp; <I>more</I> ");
    EXPECT_EQ(stored(), "<P id=\"p\"><B>1</B> &amp; <I>more</I></P>\r\n<P>two</P>");
    // One paragraph gives way to two blocks, yet this counts as a single step.
    doc->elementsByTagName("P")[1]->setOuterHTML("<DIV>2</DIV><DIV>3</DIV>");
    EXPECT_EQ(stored(), "<P id=\"p\"><B>1</B> &amp; <I>more</I></P>\r\n<DIV>2</DIV>\r\n<DIV>3</DIV>");
    doc->execCommand("Undo");
    // Each write is undone by itself: the first Undo brings back the second paragraph, this one
    // the first.
    doc->execCommand("Undo");
    EXPECT_EQ(stored(), "<P id=\"p\">one</P>\r\n<P>two</P>");
}

TEST_F(DocumentTest, ALinkWithoutAnAddressAsksForOne)
{
    load("<P>our site</P>");
    QString offered;
    // Answers the address dialog once it is shown, however long the command takes to get there.
    const auto answer = [&offered](const QString& address) {
        // The command does not return while its dialog is open, so the timer has to be running
        // beforehand and fires from the dialog's own event loop.
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, &offered, address] {
            // As long as no input dialog is the active modal window the cast gives null, and the
            // next tick tries again.
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog is closed, so that it is answered once. The timer is
            // removed with deleteLater because this code runs inside its own signal.
            poll->stop();
            poll->deleteLater();
            // Read before the answer is filled in, so it holds what the command itself proposed.
            offered = dialog->textValue();
            if (address.isEmpty()) {
                dialog->reject();
            } else {
                dialog->setTextValue(address);
                dialog->accept();
            }
        });
        poll->start();
    };
    select("site");
    answer("https://example.com/");
    EXPECT_TRUE(doc->execCommand("CreateLink"));
    EXPECT_EQ(stored(), "<P>our <A href=\"https://example.com/\">site</A></P>");
    // The link's address is offered when it is asked again; cancelling changes nothing.
    select("site");
    answer(QString());
    EXPECT_FALSE(doc->execCommand("CreateLink", true));
    EXPECT_EQ(offered, "https://example.com/");
    EXPECT_EQ(stored(), "<P>our <A href=\"https://example.com/\">site</A></P>");
    // A script address is never a link.
    select("our");
    // The address comes with the call, so no dialog has to be answered; the refusal shows as
    // false.
    EXPECT_FALSE(doc->execCommand("CreateLink", false, "javascript:alert(1)"));
}

TEST_F(DocumentTest, AnotherPictureFolderKeepsTheText)
{
    load("<P>kept <B>text</B></P>");
    QTemporaryDir other;
    surface().setPictureFolder(other.path());
    EXPECT_EQ(surface().pictureFolder(), other.path());
    doc = surface().document();
    body = doc->body();
    EXPECT_EQ(stored(), "<P>kept <B>text</B></P>");
    // The surface goes back to the fixture's folder before other deletes its directory at the end
    // of the test.
    surface().setPictureFolder(folder());
    doc = surface().document();
    body = doc->body();
    EXPECT_EQ(stored(), "<P>kept <B>text</B></P>");
}

TEST_F(DocumentTest, APageWhoseProcessEndsIsMadeAgain)
{
    load("<P>x</P>");
    auto paragraph = doc->elementsByTagName("P")[0];
    const qint64 pid = surface().renderProcessId();
    // kill() with 0 or a negative number signals a whole group of processes, which could include
    // this one, so only a positive id may go on.
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    // The loss of the process is not noticed at once, so the call is repeated up to 100 times with
    // a pause of 20 ms, about two seconds in all, until one of them throws.
    EXPECT_THROW(
        {
            for (int i = 0; i < 100; ++i) {
                paragraph->innerHTML();
                settle(20);
            }
        },
        com::ComError);
    // The new page has to be ready before doc and body are fetched from it.
    EXPECT_TRUE(surface().waitWhileBusy());
    doc = surface().document();
    body = doc->body();
    load("<P>again</P>");
    EXPECT_EQ(stored(), "<P>again</P>");
}

TEST_F(DocumentTest, DesignModeSwitches)
{
    EXPECT_EQ(doc->designMode(), "on");
    doc->setDesignMode("off");
    EXPECT_EQ(doc->designMode(), "off");
    // The value is taken in any case and reads back in lower case.
    doc->setDesignMode("On");
    EXPECT_EQ(doc->designMode(), "on");
}

TEST_F(DocumentTest, ObjectsOfAnEarlierPageAnswerError91)
{
    load("<P id=p>x</P>");
    auto paragraph = doc->elementById("p");
    auto range = doc->bodyRange();
    // This replaces the page, so paragraph and range now refer to one that is gone.
    surface().navigate("about:blank");
    try {
        paragraph->innerHTML();
        FAIL() << "an element of the old page answered";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.number(), 91);
    }
    EXPECT_THROW(range->text(), com::ComError);
    // A web address is refused, so the blank page stays: it is empty and in design mode from the
    // start.
    EXPECT_THROW(surface().navigate("http://example.com/"), com::ComError);
    doc = surface().document();
    body = doc->body();
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(doc->designMode(), "on");
}

} // namespace
