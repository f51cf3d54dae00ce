/*
 * Shows the recording surface at work without any real editor: answers, failures and busy polls
 * are set first, the document is then used as usual, and the log is compared at the end. Answers
 * are looked up by the text of a call, so the names given to ranges and elements tie the settings
 * to the calls.
 */
#include "platform/htmledit/RecordingEditSurface.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"

#include "platform/com/ComError.h"

#include "testsupport/PrintQt.h"

#include <gtest/gtest.h>

using platform::htmledit::RecordingEditSurface;

namespace {

// How a caller's table test uses the stand-in: answers set beforehand, calls read back from the log.
TEST(RecordingEditSurface, LogsCallsAndGivesTheAnswersSet)
{
    RecordingEditSurface surface;
    surface.setAnswer("document.elementsByTagName(TABLE)", QStringList{"table1"});
    // Ranges are numbered in the order they are made: selectionRange gives range1 and its
    // duplicate range2. Making them in another order would miss this answer.
    surface.setAnswer("range2.inRange(range1)", true);
    surface.setAnswer("document.queryCommandState(Bold)", true);
    auto doc = surface.document();

    auto selection = doc->selectionRange();
    auto probe = selection->duplicate();
    const auto tables = doc->elementsByTagName("TABLE");
    ASSERT_EQ(tables.size(), 1);
    probe->moveToElementText(*tables[0]);
    EXPECT_TRUE(probe->inRange(*selection));
    EXPECT_TRUE(doc->queryCommandState("Bold"));
    // No answer was set for Italic, so the state is false.
    EXPECT_FALSE(doc->queryCommandState("Italic"));
    EXPECT_TRUE(doc->execCommand("Bold"));
    doc->body()->setInnerHTML("<P>x</P>");
    EXPECT_EQ(doc->body()->innerHTML(), "<P>x</P>");

    // Reads are logged as well as changes, and body() has a line for each of its two calls.
    EXPECT_EQ(surface.log(),
              QStringList({"document.selectionRange(range1)",
                           "range1.duplicate(range2)",
                           "document.elementsByTagName(TABLE)",
                           "range2.moveToElementText(table1)",
                           "range2.inRange(range1)",
                           "document.queryCommandState(Bold)",
                           "document.queryCommandState(Italic)",
                           "document.execCommand(Bold,false,)",
                           "document.body()",
                           "body.innerHTML=<P>x</P>",
                           "document.body()",
                           "body.innerHTML()"}));
}

TEST(RecordingEditSurface, FailsWhereTold)
{
    RecordingEditSurface surface;
    surface.setFailure("document.selectionRange");
    surface.setBusyPolls(2);
    // Two polls were set: the first two calls use them up and the third finds the surface free.
    EXPECT_TRUE(surface.isBusy());
    EXPECT_TRUE(surface.isBusy());
    EXPECT_FALSE(surface.isBusy());
    EXPECT_THROW(surface.document()->selectionRange(), com::ComError);
}

} // namespace
