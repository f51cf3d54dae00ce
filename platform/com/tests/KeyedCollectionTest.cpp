/*
 * Exercises an ordered collection that counts from 1 and finds items by position or by a text key
 * that ignores letter case. Text in an index variant selects by key, a number by position. The
 * growth tests apply each change to a QStringList as well and compare the two, so that a key
 * lookup left stale by an insertion or removal shows up. Refused calls are followed by a check of
 * the count, because they must leave the collection as it was.
 */
#include "platform/com/KeyedCollection.h"
#include "platform/com/ComError.h"
#include "platform/com/tests/VariantTestSupport.h"

#include <gtest/gtest.h>

using namespace com;
using namespace vbtest;

namespace {

// Items "a", "b", "c" under the keys "KeyA", "KeyB", "KeyC".
class KeyedCollectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        items.add(S("a"), S("KeyA"));
        items.add(S("b"), S("KeyB"));
        items.add(S("c"), S("KeyC"));
    }

    // Joins the items in iteration order, so that a whole sequence can be compared as one text
    // such as "axbc".
    QString order() const
    {
        QString text;
        for (const QVariant& item : items)
            text += item.toString();
        return text;
    }

    KeyedCollection<QVariant> items;
};

TEST_F(KeyedCollectionTest, KeysIgnoreLetterCaseAndPositionsStartAtOne)
{
    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(items.item(S("keyb")).toString(), "b");
    EXPECT_EQ(items.item(I(1)).toString(), "a");
    // A Double is accepted as a position too; 3 is the last item.
    EXPECT_EQ(items.item(D(3)).toString(), "c");
    EXPECT_EQ(items.positionOf("KEYC"), 3);
    EXPECT_EQ(items.keyAt(2), "KeyB");
}

TEST_F(KeyedCollectionTest, BeforeAndAfterPlaceTheItem)
{
    // The third argument places the item before an existing one, the fourth after one, each given
    // by key or position. Here x goes before b, then y after the fourth item c, then z before the
    // first. In the result "zaxbcy" the key of c has moved from position 3 to 5.
    items.add(S("x"), S("KeyX"), S("keyb"));
    EXPECT_EQ(order(), "axbc");
    items.add(S("y"), {}, {}, I(4));
    EXPECT_EQ(order(), "axbcy");
    items.add(S("z"), {}, I(1));
    EXPECT_EQ(order(), "zaxbcy");
    EXPECT_EQ(items.item(S("KeyX")).toString(), "x");
    EXPECT_EQ(items.positionOf("KeyC"), 5);
}

TEST_F(KeyedCollectionTest, RemoveKeepsKeysOfTheOthers)
{
    items.remove(S("KeyA"));
    EXPECT_EQ(order(), "bc");
    EXPECT_EQ(items.item(S("KeyC")).toString(), "c");
    // With a gone, c has moved up to position 2. Removing it by position must drop its key as
    // well, so that "KeyC" can be used again below.
    items.remove(I(2));
    EXPECT_EQ(order(), "b");
    EXPECT_FALSE(items.contains("KeyC"));
    items.add(S("c2"), S("KeyC"));
    EXPECT_EQ(items.item(S("keyc")).toString(), "c2");
}

TEST(KeyedCollection, FindsKeysOfAnyLengthAndScriptWithoutRegardToCase)
{
    // At 104 characters, this key differs from one of the texts asked for below just in its last
    // letter, so a comparison that stopped early would be noticed.
    const QString longKey = QString(100, u'A') + "Tail";
    const struct
    {
        QString asked;
        // 0 stands for a key that is not found, which cannot clash with positions as they start at
        // 1.
        qsizetype position;
    } cases[] = {
        {QString::fromUtf8("\xC3\xA4rger"), 1}, // "ärger" finds "Ärger"
        {QString::fromUtf8("\xC3\x84RGER"), 1},
        {QString("arger"), 0},
        {longKey.toLower(), 2},
        {QString(100, u'a') + "tai", 0},
        {QString(100, u'a') + "taiL", 2},
        {QString("T0001"), 3},
        {QString("t0001 "), 0},
    };
    KeyedCollection<int> items;
    items.add(1, QString::fromUtf8("\xC3\x84rger"));
    items.add(2, longKey);
    items.add(3, QString("t0001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        EXPECT_EQ(items.positionOf(c.asked), c.position);
    }
    items.remove(QVariant(QString::fromUtf8("\xC3\xA4RGER")));
    // The first item is gone, so the third has moved up to position 2.
    EXPECT_EQ(items.positionOf(QString("T0001")), 2);
}

// A few keys are looked at one by one, more go into a hash: both ways find the same, through adds at either end
// or in the middle, removals and duplicates, with or without room made first.
TEST(KeyedCollection, FindsTheSameAsItGrowsPastAFewKeys)
{
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved);
        KeyedCollection<int> items;
        QStringList model; // keys in order, as given
        if (reserved)
            items.reserve(40);
        // Looks up each key in lower case but expects keyAt to return the spelling it was added
        // with.
        const auto check = [&] {
            ASSERT_EQ(items.count(), model.size());
            for (qsizetype i = 0; i < model.size(); ++i) {
                EXPECT_EQ(items.positionOf(model[i].toLower()), i + 1) << model[i].toStdString();
                EXPECT_EQ(items.keyAt(i + 1), model[i]);
            }
            EXPECT_EQ(items.positionOf(QString("absent")), 0);
        };
        for (int i = 0; i < 30; ++i) {
            const QString key = QString("Key%1").arg(i);
            // Every seventh key goes to the front, which shifts the position of all the others by
            // one.
            if (i % 7 == 3) {
                items.add(i, key, QVariant(qint32(1)));
                model.insert(0, key);
            } else if (i % 5 == 4) {
                // The collection is changed before the model, so both work from the same size. For
                // i = 4 the model holds 4 keys: the new one goes after model[2] and lands at index
                // 3.
                items.add(i, key, {}, QVariant(model[model.size() / 2]));
                model.insert(model.size() / 2 + 1, key);
            } else {
                items.add(i, key);
                model.append(key);
            }
            check();
            // The same key in capitals has to be refused, and the next check would show an item
            // left behind by the failed add.
            EXPECT_THROW(items.add(-1, key.toUpper()), ComError);
        }
        for (const char* gone : {"Key0", "key29", "KEY12", "Key3"}) {
            items.remove(QVariant(QString(gone)));
            model.removeIf([&](const QString& k) { return k.compare(QString(gone), Qt::CaseInsensitive) == 0; });
            check();
        }
        // A removed key can be added again and now sits at the end, not at its old place.
        items.add(99, QString("Key0"));
        model.append("Key0");
        check();
    }
}

// Items added and taken off the end in turn while the list grows, then all taken off: every key left is still
// found, each one taken is not.
TEST(KeyedCollection, TakingItemsOffTheEndKeepsTheOtherKeys)
{
    KeyedCollection<int> items;
    QStringList model;
    for (int i = 0; i < 3000; ++i) {
        const QString key = QString("k%1").arg(i);
        items.add(i, key);
        model.append(key);
        if (i % 3 == 2) {
            // The count is the position of the last item, so this takes off the end.
            items.remove(QVariant(qint32(items.count())));
            const QString gone = model.takeLast();
            ASSERT_EQ(items.positionOf(gone), 0) << i;
        }
        // A full pass looks up all the keys, so it runs in one round of 97 to keep the test quick.
        if (i % 97 == 0) {
            for (qsizetype k = 0; k < model.size(); ++k)
                ASSERT_EQ(items.positionOf(model[k].toUpper()), k + 1) << i << " " << model[k].toStdString();
        }
    }
    // 3000 items were added and 1000 taken off, so 2000 are left to remove.
    while (!model.isEmpty()) {
        items.remove(QVariant(qint32(items.count())));
        ASSERT_EQ(items.positionOf(model.takeLast()), 0);
        if (model.size() % 100 == 0) {
            for (qsizetype k = 0; k < model.size(); ++k)
                ASSERT_EQ(items.positionOf(model[k]), k + 1) << model[k].toStdString();
        }
    }
}

TEST(KeyedCollection, TryAppendAddsLastUnlessTheKeyIsTaken)
{
    for (const int before : {2, 20}) {
        SCOPED_TRACE(before);
        KeyedCollection<int> items;
        for (int i = 0; i < before; ++i)
            items.add(i, QString("Key%1").arg(i));
        // The cases build on one another: "new" is refused because "New" went in just before it,
        // and the small umlaut because of the capital one.
        const struct
        {
            QString key;
            bool added;
        } cases[] = {
            {"KEY1", false}, {"New", true}, {"new", false}, {"", true}, {"", true}, {QString::fromUtf8("\xC3\x84"), true},
            {QString::fromUtf8("\xC3\xA4"), false},
        };
        qsizetype count = items.count();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key.toStdString());
            EXPECT_EQ(items.tryAppend(-1, c.key), c.added);
            count += c.added ? 1 : 0;
            ASSERT_EQ(items.count(), count);
            // An item added with an empty key raises the count but is not looked up by that key.
            if (c.added && !c.key.isEmpty()) {
                EXPECT_EQ(items.positionOf(c.key), count);
                EXPECT_EQ(items.keyAt(count), c.key);
            }
        }
        EXPECT_EQ(items.positionOf(QString("key1")), 2);
    }
}

TEST_F(KeyedCollectionTest, ANumberTextIsAKeyNotAPosition)
{
    items.add(S("n"), S("2"));
    // The text finds the fourth item, which has "2" as its key, while the number 2 gives the
    // second item.
    EXPECT_EQ(items.item(S("2")).toString(), "n");
    EXPECT_EQ(items.item(I(2)).toString(), "b");
}

// One call that must be refused, with the number it raises. Each case runs on its own new
// collection, so none depends on another.
struct ErrorCase
{
    const char* name;
    std::function<void(KeyedCollection<QVariant>&)> run;
    int error;
};

TEST(KeyedCollection, RaisesTheCollectionErrorsAndChangesNothing)
{
    // The collection holds two items, the second without a key, so position 3 is just past the
    // end. An unknown key raises 5, a position out of range 9, a key already taken 457 and a Null
    // index 13. Giving both a before and an after raises 5 even though each position exists.
    const std::vector<ErrorCase> cases{
        {"UnknownKey", [](auto& c) { c.item(S("nope")); }, 5},
        {"PositionZero", [](auto& c) { c.item(I(0)); }, 9},
        {"PositionPastEnd", [](auto& c) { c.item(I(3)); }, 9},
        {"DuplicateKeyInOtherCase", [](auto& c) { c.add(S("x"), S("keya")); }, 457},
        {"BothBeforeAndAfter", [](auto& c) { c.add(S("x"), {}, I(1), I(1)); }, 5},
        {"BeforeUnknownKey", [](auto& c) { c.add(S("x"), {}, S("nope")); }, 5},
        {"AfterBadPosition", [](auto& c) { c.add(S("x"), {}, {}, I(7)); }, 9},
        {"RemoveUnknownKey", [](auto& c) { c.remove(S("nope")); }, 5},
        {"RemoveBadPosition", [](auto& c) { c.remove(I(-1)); }, 9},
        {"NullIndex", [](auto& c) { c.item(N()); }, 13},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyedCollection<QVariant> items;
        items.add(S("a"), S("KeyA"));
        items.add(S("b"));
        EXPECT_EQ(errorOf([&] { c.run(items); }), c.error);
        EXPECT_EQ(items.count(), 2);
    }
}

TEST(KeyedCollection, HoldsAnyValueType)
{
    // Shared pointers stand in for a value type that is no variant; the lookup works on keys and
    // positions and does not depend on what is stored.
    KeyedCollection<std::shared_ptr<int>> numbers;
    numbers.add(std::make_shared<int>(7), S("Seven"));
    EXPECT_EQ(*numbers.item(S("seven")), 7);
}

} // namespace
