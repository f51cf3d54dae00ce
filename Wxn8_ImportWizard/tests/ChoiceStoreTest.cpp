// The choice store: one answer per key, in the order added, objects held by reference.

#include "Wxn8_ImportWizard/UserSet.h"
#include "platform/com/Variant.h"
#include "testsupport/ComErrors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Wxn8_ImportWizard;

namespace {

TEST(ChoiceStore, ANewStoreHoldsNothingAndReadingFails)
{
    UserSet store;
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.Exists(FilePath));
    // A key that is not there is an error for reading and removing alike, not an empty value;
    // Exists is the way to ask first.
    EXPECT_EQ(testsupport::errorOf([&] { store.item(FilePath); }), com::ComError::InvalidProcedureCall);
    EXPECT_EQ(testsupport::errorOf([&] { store.Remove(ImportType); }), com::ComError::InvalidProcedureCall);
    EXPECT_EQ(UserSet::GetEnum(ItemMap), 3);
}

TEST(ChoiceStore, ASecondAddUnderAKeyFailsAndKeepsTheFirst)
{
    UserSet store;
    store.Add(u"/tmp/a.sbp"_s, FilePath);
    // Add does not overwrite. Changing an answer takes replace, or Remove before Add.
    EXPECT_EQ(testsupport::errorOf([&] { store.Add(u"/tmp/b.sbp"_s, FilePath); }), com::ComError::KeyAlreadyAssociated);
    EXPECT_EQ(store.item(FilePath).toString(), u"/tmp/a.sbp"_s);
}

TEST(ChoiceStore, ObjectsComeBackAsTheSameObjectAndOutliveTheirWriter)
{
    UserSet store;
    std::weak_ptr<QObject> watched;
    {
        // When the block ends the store holds the last strong reference; the weak pointer watches
        // the object without keeping it alive.
        auto object = std::make_shared<QObject>();
        watched = object;
        store.Add(com::fromObject(object), ItemMap);
    }
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(com::objectOf(store.item(ItemMap)), watched.lock().get());
    store.KillChildren();
    EXPECT_TRUE(watched.expired());
}

TEST(ChoiceStore, ReplacingMovesAnEntryToTheEnd)
{
    UserSet store;
    store.Add(qint16(0), ImportType);
    store.Add(u"x.sbp"_s, FilePath);
    store.replace(qint16(1), ImportType);
    // ImportType was added first but now follows FilePath, so whoever reads values() by position
    // must expect the order to change with a replace.
    EXPECT_EQ(store.values(), (QVariantList{u"x.sbp"_s, QVariant::fromValue(qint16(1))}));
}

TEST(ChoiceStore, AnEmptiedStoreTakesNewEntries)
{
    UserSet store;
    store.Add(qint16(2), ImportType);
    // Emptying is not final: the key is free again, and the Add below does not fail as a
    // duplicate.
    store.KillChildren();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_FALSE(store.Exists(ImportType));
    store.Add(qint16(1), ImportType);
    EXPECT_EQ(store.item(ImportType).toInt(), 1);
}

} // namespace
