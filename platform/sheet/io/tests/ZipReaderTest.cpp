/*
 * Builds archives in memory with ZipWriter, damages the bytes in some tests, and checks what
 * ZipReader makes of them. A reader is first opened on the bytes and then asked for entries by
 * name; a failed read() gives an empty optional and leaves the reason in error(). Limits are
 * handed over at construction, and isOverLimit() tells a refusal for size from damage.
 */
#include "platform/sheet/io/ZipReader.h"
#include "platform/sheet/io/ZipWriter.h"

#include <gtest/gtest.h>

using namespace platform::sheet::io;

namespace {

// The writer has to accept each name, even ../up.xml, so the filtering under test is the reader's.
QByteArray archive(const std::vector<std::pair<QString, QByteArray>>& entries, bool compress = true)
{
    ZipWriter zip;
    for (const auto& [name, data] : entries)
        EXPECT_TRUE(zip.add(name, data, compress));
    return zip.finish();
}

} // namespace

TEST(ZipReader, ReadsBackWhatTheWriterStored)
{
    const QByteArray text = QByteArray("<a>").repeated(1000);
    // The length is passed because the data starts with a zero byte, where a plain C string would
    // end.
    const QByteArray bytes = archive({{"a/one.xml", text}, {"two.bin", QByteArray("\0\1\2", 3)}});
    ZipReader zip;
    ASSERT_TRUE(zip.open(bytes)) << zip.error().toStdString();
    EXPECT_EQ(zip.entries(), QStringList({"a/one.xml", "two.bin"}));
    EXPECT_EQ(zip.read("a/one.xml").value(), text);
    EXPECT_EQ(zip.read("two.bin").value(), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(zip.read("three").has_value());
    EXPECT_FALSE(zip.error().isEmpty());
}

TEST(ZipReader, LeavesOutNamesThatCouldLeaveTheFolder)
{
    const QByteArray bytes = archive({{"../up.xml", "x"}, {"/root.xml", "x"}, {"a\\b.xml", "x"},
                                      {"c:/d.xml", "x"}, {"ok/../../no.xml", "x"}, {"fine/part.xml", "x"}});
    ZipReader zip;
    // Unwanted names do not make open() fail; they are missing from the list and cannot be read
    // either.
    ASSERT_TRUE(zip.open(bytes));
    EXPECT_EQ(zip.entries(), QStringList({"fine/part.xml"}));
    EXPECT_FALSE(zip.read("../up.xml").has_value());
}

TEST(ZipReader, RefusesAnEntryThatInflatesBeyondTheLimits)
{
    const QByteArray zeros(8 << 20, '\0');
    const QByteArray bytes = archive({{"bomb.xml", zeros}});

    ZipReader::Limits ratio;
    ratio.maxRatio = 100;  // zeros deflate about 1000 to 1
    ZipReader byRatio(ratio);
    ASSERT_TRUE(byRatio.open(bytes));
    EXPECT_FALSE(byRatio.read("bomb.xml").has_value());
    EXPECT_TRUE(byRatio.isOverLimit()) << "refused for its size, not called damaged";

    ZipReader::Limits size;
    size.maxEntrySize = 1 << 20;
    ZipReader bySize(size);
    ASSERT_TRUE(bySize.open(bytes));
    EXPECT_FALSE(bySize.read("bomb.xml").has_value());
    EXPECT_TRUE(bySize.error().contains("larger")) << bySize.error().toStdString();

    ZipReader::Limits total;
    // The total counts across reads on one reader: a takes 8 of the 12 MiB, and b would bring it
    // to 16. The ratio limit is raised so that it does not refuse the zeros first.
    total.maxTotalSize = 12 << 20;
    total.maxRatio = 1 << 20;
    ZipReader byTotal(total);
    ASSERT_TRUE(byTotal.open(archive({{"a", zeros}, {"b", zeros}})));
    EXPECT_TRUE(byTotal.read("a").has_value());
    EXPECT_FALSE(byTotal.read("b").has_value());
}

TEST(ZipReader, RefusesAnEntryThatSaysItIsOverTheLimitBeforeInflatingIt)
{
    // The deflated data is spoilt: inflating any of it would call the part damaged.
    QByteArray bytes = archive({{"big.xml", QByteArray(2 << 20, ' ')}});
    // A local header has 30 fixed bytes followed by the name, so the data starts at 30 + 7 = 37.
    // sizeof counts the closing zero, hence the - 1.
    const qsizetype data = 30 + qsizetype(sizeof "big.xml" - 1);
    ASSERT_EQ(bytes.mid(30, data - 30), "big.xml");
    bytes.replace(data, 64, QByteArray(64, '\xff'));

    ZipReader::Limits size;
    size.maxEntrySize = 1 << 20;
    ZipReader zip(size);
    // Opening succeeds because the directory is untouched; the 2 MiB it states is already over the
    // limit of 1 MiB.
    ASSERT_TRUE(zip.open(bytes));
    EXPECT_FALSE(zip.read("big.xml").has_value());
    EXPECT_TRUE(zip.isOverLimit()) << zip.error().toStdString();
    EXPECT_TRUE(zip.error().contains("larger")) << zip.error().toStdString();
}

TEST(ZipReader, ReportsDamagedArchivesWithoutCrashing)
{
    const QByteArray good = archive({{"part.xml", QByteArray("<root>").repeated(500)}});
    // Flipping bytes of the deflated data breaks inflation or the checksum; cutting loses the directory.
    QByteArray flipped = good;
    for (int i = 60; i < 80; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a zip at all"), good.left(good.size() / 2),
                                  good.left(good.size() - 10), flipped}) {
        ZipReader zip;
        // Damage may show on opening or only on reading, so read() is tried just when open()
        // succeeds. Either way an error text must remain.
        if (zip.open(bad)) {
            EXPECT_FALSE(zip.read("part.xml").has_value());
        }
        EXPECT_FALSE(zip.error().isEmpty());
    }
}

TEST(ZipReader, AnEntryWhoseHeadersMisstateItsSizeGivesTheStoredBytesOrAFault)
{
    const QByteArray text = QByteArray("<row r=\"1\"/>").repeated(400);
    const QByteArray good = archive({{"part.xml", text}});
    // The inflated size sits at byte 22 of the local header and byte 24 of the directory entry.
    auto setSize = [](QByteArray& bytes, qsizetype at, quint32 size) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    const qsizetype local = good.indexOf("PK\x03\x04");
    const qsizetype central = good.indexOf("PK\x01\x02");
    ASSERT_EQ(local, 0);
    ASSERT_GT(central, 0);
    // The text has 12 * 400 = 4800 bytes, so the headers claim 4799, 4700, 4801 and 9800. Both are
    // given the same wrong size, so comparing them with each other reveals nothing.
    for (const qint64 delta : {-1LL, -100LL, 1LL, 5000LL}) {
        SCOPED_TRACE(delta);
        QByteArray bad = good;
        setSize(bad, local + 22, quint32(text.size() + delta));
        setSize(bad, central + 24, quint32(text.size() + delta));
        ZipReader zip;
        ASSERT_TRUE(zip.open(bad));
        const std::optional<QByteArray> read = zip.read("part.xml");
        if (read) {
            EXPECT_EQ(*read, text);
        } else {
            EXPECT_FALSE(zip.error().isEmpty());
        }
        // With a size stated too small the read must fail, not return a shortened part. With one
        // too large, either the full text or an error is accepted.
        if (delta < 0) {
            EXPECT_FALSE(read.has_value());
        }
    }
}
