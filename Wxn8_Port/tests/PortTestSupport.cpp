/*
 * Gives the tests throwaway plans, scripted answers and a component full of unwanted markup.
 * PlanCopy copies a fixture into its own temporary folder, opens it and builds the outline in its
 * constructor, so its readers look at a loaded plan and hand back plain strings. A failed step
 * there is reported as a test failure but does not stop the constructor. ScriptedUser works
 * through hooks of the library itself, so it has to be alive before the call whose questions it
 * answers.
 */
#include "PortTestSupport.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"
#include "platform/com/Variant.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace porttest {

HostileMarkup::HostileMarkup()
{
    picture = outside.filePath(QStringLiteral("outside.png"));
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_TRUE(image.save(picture));
    QFile file(testsupport::fixture(QStringLiteral("hostile-markup-component.xml")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The picture's path differs from run to run, so it is filled in here: %OUTSIDE% becomes the
    // full path and %NAME% the bare outside.png.
    component = QString::fromUtf8(file.readAll())
                    .replace(QStringLiteral("%OUTSIDE%"), picture)
                    .replace(QStringLiteral("%NAME%"), QFileInfo(picture).fileName());
}

QStringList HostileMarkup::marks() const
{
    return {QStringLiteral("steal"),
            QStringLiteral("script"),
            QStringLiteral("onerror"),
            QStringLiteral("onclick"),
            QStringLiteral("onload"),
            QStringLiteral("iframe"),
            QStringLiteral("file:"),
            QStringLiteral("../"),
            QStringLiteral("outside.png"),
            outside.path()};
}

QString id(int kind, int number)
{
    // The number is padded with zeros to 31 places, so id(1, 25) is "1", 29 zeros and "25": 32
    // characters.
    return QString::number(kind) + QString::number(number).rightJustified(31, u'0');
}

PlanCopy::PlanCopy(const QString& fixtureName) : plan(std::make_shared<WXN8_PlanData::PlanData>())
{
    const QString from = testsupport::fixture(fixtureName);
    path = dir.filePath(QFileInfo(from).fileName());
    EXPECT_TRUE(QFile::copy(from, path));
    // QFile::copy carries the permissions over, so the copy of a read-only fixture would be
    // read-only too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(plan->OpenPlan(path));
    if (const auto outline = plan->Outline())
        outline->Refresh();
}

QString PlanCopy::title(const QString& itemId) const
{
    const auto item = plan->Data()->Item(itemId, WXN8_PlanData::nodePlansetting);
    return item ? Wxn8_Port::PlanItems::title(item.get()) : QString();
}

QString PlanCopy::itemXml(const QString& itemId) const
{
    const auto item = plan->Data()->Item(itemId, WXN8_PlanData::nodePlansetting);
    return item ? Wxn8_Port::PlanItems::serialize(item.get()) : QString();
}

QString PlanCopy::otherSetting(qint32 group, const QString& key) const
{
    return Wxn8_Port::PlanItems::GetOtherSetting(group, key, plan.get());
}

QStringList PlanCopy::outlineIds() const
{
    QStringList ids;
    if (const auto nodes = plan->Outline()->Nodes()) {
        for (const auto& node : nodes->items())
            ids.append(node->ID());
    }
    return ids;
}

QString PlanCopy::parentOf(const QString& itemId) const
{
    const auto row = plan->Data()->ParentChild()->Item(itemId);
    return row ? com::CStr(row->ParentID()) : QStringLiteral("<none>");
}

ScriptedUser::ScriptedUser(QList<bool> answers) : answers(std::move(answers))
{
    Wxn8_Port::PortLibrary::setYesNoHook([this](const QString& prompt, const QString&) {
        questions.append(prompt);
        // The bare name would mean the constructor's parameter, which has already been moved from.
        return this->answers.isEmpty() ? false : this->answers.takeFirst();
    });
    Wxn8_Port::PortLibrary::setMessageHook(
        [this](const QString& prompt, qint32, const QString&) { messages.append(prompt); });
}

ScriptedUser::~ScriptedUser()
{
    // The hooks capture this object, so they are taken out before it goes. Hooks set earlier by
    // someone else do not come back.
    Wxn8_Port::PortLibrary::setYesNoHook({});
    Wxn8_Port::PortLibrary::setMessageHook({});
}

QString portText(const QString& group, const QString& id)
{
    return Wxn8_Port::PortTexts::text(group, id);
}

} // namespace porttest
