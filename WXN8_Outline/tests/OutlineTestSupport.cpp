/*
 * Builds what the outline tests run on: ids, adjustable rules, a throwaway copy of a plan and a
 * tree wired to it. The saved methods of PlanCopy save first and then read the result back from
 * disk, so a test compares the written file and not the objects in memory. TreeFixture puts a tree
 * on such a copy and gathers the events of plan and tree in one list, which keeps their relative
 * order. Answers replaces the library's yes/no question for as long as it lives.
 */
#include "OutlineTestSupport.h"

#include "WXN8_Outline/OutlineLibrary.h"
#include "WXN8_Outline/OutlineTreeView.h"

#include "WXN8_PlanData/outline/PlanOutline.h"

#include "platform/xml/XmlDocument.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace outlinetest {

// Pads the number to 31 digits behind the leading 1, so ids have 32 characters: topic(11) is "1",
// 29 zeros and "11".
QString topic(int n)
{
    return u'1' + QString::number(n).rightJustified(31, u'0');
}

QString table(int n)
{
    return u'2' + QString::number(n).rightJustified(31, u'0');
}

QString chart(int n)
{
    return u'3' + QString::number(n).rightJustified(31, u'0');
}

// Builds a new object on each call, so a test can change its rules without touching those of
// another test.
std::shared_ptr<WXN8_Template::ItemTypeRules> rules(const QList<std::pair<QString, QString>>& changes)
{
    QFile file(testsupport::fixture(QStringLiteral("rules.xml")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    platform::xml::XmlDocument document;
    EXPECT_TRUE(document.loadXML(QString::fromUtf8(file.readAll())));
    auto root = document.documentElement();
    // The changes have to be on the element before Deserialize reads it.
    for (const auto& [name, value] : changes)
        root.setAttribute(name, value);
    auto result = std::make_shared<WXN8_Template::ItemTypeRules>();
    result->Deserialize(root);
    return result;
}

// Uses EXPECT because ASSERT returns from the function, which a constructor does not allow; after
// a failed step the rest still runs.
PlanCopy::PlanCopy(const QString& source)
{
    const QString from = source.contains(u'/') ? source : testsupport::fixture(source);
    path = dir.filePath(QFileInfo(from).fileName());
    EXPECT_TRUE(QFile::copy(from, path));
    // QFile::copy also copies the permissions, so a read-only fixture would give a copy that
    // SavePlan cannot write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(plan.OpenPlan(path));
    if (const auto outline = plan.Outline())
        outline->Refresh();
}

// The tool is a separate process and sees only the file, hence the save first. After 30 seconds
// the wait fails the test.
QString PlanCopy::savedOutline()
{
    plan.SavePlan();
    QProcess tool;
    tool.start(testsupport::built(QStringLiteral("WXN8_PlanData/tests/tools/plantool/plantool")),
               {QStringLiteral("outline"), path});
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QStringList PlanCopy::savedTitles()
{
    QStringList entries;
    for (const QString& line : savedOutline().split(u'\n', Qt::SkipEmptyParts)) {
        // QStringList::value gives an empty string for a missing column, so a short line yields
        // "level:" instead of a crash.
        const QStringList fields = line.split(u'\t');
        entries.append(fields.value(0) + u':' + fields.value(4));
    }
    return entries;
}

QStringList PlanCopy::savedRows()
{
    plan.SavePlan();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("<relationships id=\"main\">"));
    const qsizetype end = text.indexOf(QStringLiteral("</relationships>"), start);
    // Matches the raw text, which keeps the file order. It relies on the attributes standing
    // exactly as id, type, parentid, order.
    static const QRegularExpression row(
        QStringLiteral("<parentchild id=\"([^\"]*)\" type=\"[^\"]*\" parentid=\"([^\"]*)\" order=\"([^\"]*)\""));
    QStringList rows;
    for (const auto& match : row.globalMatch(text.mid(start, end - start)))
        rows.append(match.captured(1) + u' ' + match.captured(2) + u' ' + match.captured(3));
    return rows;
}

TreeFixture::TreeFixture(std::shared_ptr<WXN8_Template::ItemTypeRules> rules, const QString& fixtureName)
    : copy(fixtureName)
{
    tree.Init(QStringLiteral("en-us"));
    tree.setRules(rules);
    tree.setPlandata(&copy.plan);
    tree.resize(320, 480);
    QObject::connect(
        copy.plan.Outline().get(), &WXN8_PlanData::PlanOutline::afterRefresh, &tree, [this] { tree.Update(); });
    QObject::connect(&copy.plan,
                     &WXN8_PlanData::PlanData::forceEvent,
                     &tree,
                     [this](const QString& action, std::shared_ptr<QObject>&) { events.append(action); });
    QObject::connect(&tree, &WXN8_Outline::Outline::itemClick, &tree, [this](const QString& key, bool&) {
        events.append(QStringLiteral("click ") + key);
    });
    // PlanCopy refreshed the outline before the signal was connected, so the first filling has to
    // be started here.
    tree.Update();
}

QStringList TreeFixture::shape() const
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree.treeView()); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines.append(QString(depth * 2, u' ') + (*it)->data(0, Qt::UserRole).toString() + u' ' + (*it)->text(0));
    }
    return lines;
}

void TreeFixture::select(const QString& key)
{
    tree.setSelectedItem(key);
    // ASSERT_EQ leaves only this method; the calling test goes on.
    ASSERT_EQ(tree.GetNodeKey(), key);
}

QString TreeFixture::text(const QString& key) const
{
    QTreeWidgetItem* node = tree.nodeItem(key);
    return node ? node->text(0) : QStringLiteral("<none>");
}

// The asker captures this object and is shared by the whole library, so the lifetimes of two
// instances must not overlap: the first to end removes the asker for both.
Answers::Answers(bool answer)
{
    WXN8_Outline::OutlineLibrary::setYesNoAsker([this, answer](const QString& prompt, const QString&) {
        prompts.append(prompt);
        return answer;
    });
}

Answers::~Answers()
{
    WXN8_Outline::OutlineLibrary::setYesNoAsker({});
}

} // namespace outlinetest
