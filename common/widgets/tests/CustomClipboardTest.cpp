// The clipboard by formats, on the process's real clipboard.
#include "common/widgets/CustomClipboard.h"

#include "platform/com/ComError.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using common::CustomClipboard;

namespace {

constexpr quintptr kWindow = 0x1234;

// Gives the number of the ComError a step raises, or 0 when it raises none, so a call that wrongly
// succeeds fails the comparison too. Other exceptions pass through.
qint32 raisedBy(const std::function<void()>& step)
{
    try {
        step();
    } catch (const com::ComError& error) {
        return error.number();
    }
    return 0;
}

// Replaces the whole clipboard content in one go, so formats left by an earlier test are gone.
// setMimeData takes ownership of the object, which is why nothing deletes it.
void put(std::initializer_list<std::pair<const char*, QByteArray>> formats)
{
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : formats)
        data->setData(QLatin1String(mime), bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST(CustomClipboardTest, RegisteredFormatsGetNumbersAboveTheStandardOnes)
{
    CustomClipboard clipboard;
    const qint32 id = clipboard.AddFormat(QStringLiteral("application/x-plan-rows"));
    EXPECT_GT(id, 0xC000);
    // Registering a name again must return the same number, since callers keep ids and compare
    // them; an empty name gives 0 instead of a new id.
    EXPECT_EQ(clipboard.AddFormat(QStringLiteral("application/x-plan-rows")), id);
    EXPECT_EQ(clipboard.AddFormat(QString()), 0);
    EXPECT_EQ(CustomClipboard::FormatName(id), QStringLiteral("application/x-plan-rows"));
    EXPECT_EQ(CustomClipboard::FormatName(6), QStringLiteral("Tagged Image File Format (TIFF) Picture"));
    EXPECT_EQ(CustomClipboard::FormatName(13), QStringLiteral("Text (Unicode)"));
    EXPECT_EQ(CustomClipboard::FormatName(16), QString());
    EXPECT_EQ(CustomClipboard::FormatName(17), QString());
}

TEST(CustomClipboardTest, ListsTheClipboardsFormatsWithTheirNames)
{
    put({{"text/plain", "Sales"}, {"text/html", "<b>Sales</b>"}, {"text/rtf", "{\\rtf1 Sales}"}});
    CustomClipboard clipboard;
    EXPECT_EQ(clipboard.FormatCount(), 3);
    ASSERT_EQ(clipboard.GetCurrentFormats(kWindow), 3);
    QStringList names;
    // Positions count from 1, so with three formats 1 to 3 are valid and 4 is the first to raise
    // error 9 below.
    for (qint32 at = 1; at <= 3; ++at)
        names << clipboard.GetCurrentFormatName(at).toString();
    // The names are looked up without regard to position, so the test does not depend on the order
    // of the formats. text/plain appears under its standard name, Text.
    EXPECT_TRUE(names.contains(QStringLiteral("Text")) && names.contains(QStringLiteral("text/html")) &&
                names.contains(QStringLiteral("text/rtf")))
        << names.join(u',').toStdString();
    EXPECT_TRUE(clipboard.HasCurrentFormat(CustomClipboard::kText));
    EXPECT_EQ(raisedBy([&] { clipboard.GetCurrentFormatID(4); }), 9);
    EXPECT_FALSE(clipboard.isOpen()) << "the list is taken with the clipboard closed again";
    const qint32 html = clipboard.FormatIDForName(kWindow, QStringLiteral("text/html"));
    EXPECT_GT(html, 0xC000);
    EXPECT_EQ(clipboard.FormatIDForName(kWindow, QStringLiteral("TEXT/HTML")), 0) << "letter case counts";
    EXPECT_TRUE(clipboard.IsDataAvailableForFormatName(kWindow, QStringLiteral("text/rtf")));
    // AddFormat only registers a number for image/png and puts no data on the clipboard, so the
    // format must be reported as not available.
    EXPECT_FALSE(clipboard.IsDataAvailableForFormat(clipboard.AddFormat(QStringLiteral("image/png"))).toBool());

    ASSERT_TRUE(clipboard.ClipboardOpen(kWindow));
    QString text;
    ASSERT_TRUE(clipboard.GetTextData(html, text));
    EXPECT_EQ(text, QStringLiteral("<b>Sales</b>"));
    ASSERT_TRUE(clipboard.GetTextData(CustomClipboard::kText, text));
    EXPECT_EQ(text, QStringLiteral("Sales"));
    EXPECT_TRUE(clipboard.isOpen()) << "reading the text keeps the clipboard held";
    clipboard.ClipboardClose();
    ASSERT_TRUE(clipboard.GetTextData(CustomClipboard::kUnicodeText, text)) << "text needs no open clipboard";
    EXPECT_EQ(text, QStringLiteral("Sales"));
}

TEST(CustomClipboardTest, BytesNeedTheClipboardOpenAndOneOwnerAtATime)
{
    put({{"text/plain", "x"}});
    CustomClipboard clipboard;
    QByteArray bytes;
    EXPECT_EQ(raisedBy([&] { clipboard.GetBinaryData(CustomClipboard::kText, bytes); }), CustomClipboard::kNotOpen);
    EXPECT_EQ(raisedBy([&] { clipboard.ClearClipboard(); }), CustomClipboard::kNotOpen);
    // Opened for no window it counts as not open.
    ASSERT_TRUE(clipboard.ClipboardOpen(0));
    // The open for window 0 returns true and still has to be closed, yet writing is refused as if
    // it had not happened.
    EXPECT_EQ(raisedBy([&] { clipboard.SetTextData(1, QStringLiteral("a")); }), CustomClipboard::kNotOpen);
    clipboard.ClipboardClose();

    ASSERT_TRUE(clipboard.ClipboardOpen(kWindow));
    CustomClipboard other;
    // Both objects pass the same window number, so this shows that the holder is the object and
    // not the window.
    EXPECT_EQ(raisedBy([&] { other.ClipboardOpen(kWindow); }), CustomClipboard::kCannotOpen);
    EXPECT_FALSE(other.isOpen());

    const qint32 rows = clipboard.AddFormat(QStringLiteral("application/x-plan-text"));
    ASSERT_TRUE(clipboard.SetTextData(rows, QStringLiteral("abc")));
    // An empty text is refused with false, not with an error, and the abc written before stays, as
    // the read below shows.
    EXPECT_FALSE(clipboard.SetTextData(rows, QString()));
    // The text is stored with one byte for a character, and the euro sign, 0x20AC, does not fit in
    // one, hence error 6.
    EXPECT_EQ(raisedBy([&] { clipboard.SetTextData(rows, QStringLiteral("\u20ac")); }), 6);
    ASSERT_TRUE(clipboard.GetBinaryData(rows, bytes));
    // The stored text ends with a zero byte, so the length 4 is given explicitly; without it
    // QByteArray would stop at the zero and hold only 3 bytes.
    EXPECT_EQ(bytes, QByteArray("abc\0", 4));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x")) << "the other formats stay";
    clipboard.ClearClipboard();
    EXPECT_EQ(clipboard.FormatCount(), 0);
    clipboard.ClipboardClose();
    EXPECT_TRUE(other.ClipboardOpen(kWindow)) << "closed, it may be opened by another";
}

TEST(CustomClipboardTest, FileListsCarryAHeaderAndZeroEndedNames)
{
    CustomClipboard clipboard;
    ASSERT_TRUE(clipboard.ClipboardOpen(kWindow));
    // The clipboard is shared by the tests of this process, so it is emptied first to keep earlier
    // formats out of the result.
    clipboard.ClearClipboard();
    ASSERT_TRUE(clipboard.SetFileList({QStringLiteral("/tmp/plan.sbp"), QStringLiteral("/tmp/logo.png")}));
    QByteArray bytes;
    ASSERT_TRUE(clipboard.GetBinaryData(CustomClipboard::kFileList, bytes));
    // The expected header is 20 bytes, zero except for the first, which holds 20, the position
    // where the names begin.
    QByteArray expected(20, '\0');
    expected[0] = 20;
    // Each path has 13 characters and a closing zero, and one more zero ends the list: 14 + 14 + 1
    // = 29 bytes, or 49 with the header. The length must be passed because the data contains
    // zeros.
    expected += QByteArray("/tmp/plan.sbp\0/tmp/logo.png\0\0", 29);
    EXPECT_EQ(bytes, expected);
    QStringList files;
    qint32 count = 0;
    ASSERT_TRUE(clipboard.GetFileList(files, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(files, (QStringList{QStringLiteral("/tmp/plan.sbp"), QStringLiteral("/tmp/logo.png")}));
    clipboard.ClipboardClose();
    // Other programs see the files as addresses.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An ASSERT is used so that a null pointer ends the test before the next check dereferences
    // it.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(),
              (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/plan.sbp")),
                           QUrl::fromLocalFile(QStringLiteral("/tmp/logo.png"))}));
    EXPECT_EQ(raisedBy([&] { clipboard.SetFileList({QStringLiteral("/x")}); }), CustomClipboard::kNotOpen);
}

} // namespace
