/*
 * Checks that a message box shows its text as plain text and reports the right button. The first
 * test puts the path of a real picture into markup and watches that file while the box is drawn.
 * The second answers two boxes from a callback while the static call waits for its result.
 */
#include "common/widgets/PlainMessageBox.h"
#include "testsupport/Modal.h"
#include "testsupport/OpenWatch.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

// A message naming a sheet of a received file whose name is markup for a picture outside the plan.
TEST(PlainMessageBox, ShowsMarkupAsWrittenAndLoadsNothingItNames)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("private.png"));
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(picture));
    testsupport::OpenWatch watch(picture);
    const QString text = QStringLiteral("The sheet <img src=\"%1\"> cannot be read.").arg(picture);

    common::PlainMessageBox box(QMessageBox::Critical, QStringLiteral("Import"), text, QMessageBox::Ok);
    box.show();
    // Grabbing draws the box, so a picture loaded only at paint time would also have been opened
    // before the watch is asked.
    const QImage shown = box.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), text);
    EXPECT_FALSE(watch.opened()) << "the box loaded the picture its text names";
}

TEST(PlainMessageBox, ItsOwnBoxesAnswerTheButtonClickedAndCancelWhenClosed)
{
    // Registered before the call, since question() returns only once its box is answered.
    testsupport::whenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(common::PlainMessageBox::question(nullptr, QStringLiteral("Plan"), QStringLiteral("<b>Keep?</b>")),
              QMessageBox::No);
    // Closing clicks no button; with Cancel among the buttons the answer is Cancel.
    testsupport::whenModal<QMessageBox>([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(common::PlainMessageBox::warning(
                  nullptr, QStringLiteral("Plan"), QStringLiteral("Careful"), QMessageBox::Ok | QMessageBox::Cancel),
              QMessageBox::Cancel);
}

} // namespace
