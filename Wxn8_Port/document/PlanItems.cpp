/*
 * Gives the engine one set of functions for plan items of differing classes, finding out the class
 * at run time. Text with options, dates and cleaning depend on the concrete item classes, while
 * titles, ids and plain reading and writing go through the IXMLObjectLoad interface by way of one
 * checked cast. No state is kept here between calls.
 */
#include "Wxn8_Port/document/PlanItems.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ChartItem.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/items/TopicItem.h"
#include "WXN8_PlanData/items/TreechartItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/store/XMLData.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/htmledit/HtmlPasteCleaner.h"

using namespace Qt::StringLiterals;
using namespace WXN8_PlanData;

namespace Wxn8_Port::PlanItems {

namespace {

// Raises ObjectVariableNotSet for a null item as well as for one without the interface, since the
// cast gives null for both; callers can use the result unchecked.
IXMLObjectLoad* loader(QObject* item)
{
    auto* load = dynamic_cast<IXMLObjectLoad*>(item);
    if (!load)
        com::raise(com::ComError::ObjectVariableNotSet);
    return load;
}

template <class Item> double dateOf(QObject* item)
{
    if (auto* typed = qobject_cast<Item*>(item))
        return typed->LastModified().days();
    return 0;
}

} // namespace

// Only a topic uses rootTagName, with "topicitem" in place of an empty one. Items of none of the
// classes tried here lose options and level too, as the interface's Serialize takes neither.
QString serialize(QObject* item, qint32 options, qint16 level, const QString& rootTagName)
{
    if (auto* topic = qobject_cast<TopicItem*>(item))
        return topic->Serialize(options, level, rootTagName.isEmpty() ? u"topicitem"_s : rootTagName);
    if (auto* table = qobject_cast<TableItem*>(item))
        return table->Serialize(options, level);
    if (auto* chart = qobject_cast<ChartItem*>(item))
        return chart->Serialize(options, level);
    if (auto* tree = qobject_cast<TreechartItem*>(item))
        return tree->Serialize(options, level);
    if (auto* text = qobject_cast<PlanStringItem*>(item))
        return text->Serialize(options, level);
    return loader(item)->Serialize();
}

QString serialize(QObject* item)
{
    return loader(item)->Serialize();
}

void deserialize(QObject* item, const QString& xml)
{
    loader(item)->Deserialize(xml);
}

double lastModified(QObject* item)
{
    if (qobject_cast<TopicItem*>(item))
        return dateOf<TopicItem>(item);
    if (qobject_cast<TableItem*>(item))
        return dateOf<TableItem>(item);
    if (qobject_cast<ChartItem*>(item))
        return dateOf<ChartItem>(item);
    if (qobject_cast<TreechartItem*>(item))
        return dateOf<TreechartItem>(item);
    return 0;
}

// Unlike the title and id functions this does not raise: an item without the interface gives an
// empty page.
QString body(QObject* item)
{
    auto* load = dynamic_cast<IXMLObjectLoad*>(item);
    return load ? load->Body() : QString();
}

void cleanText(QObject* item, const QString& pictureFolder)
{
    if (auto* topic = qobject_cast<TopicItem*>(item))
        topic->setText(platform::htmledit::HtmlPasteCleaner::clean(topic->Text(), pictureFolder));
}

QString pictureFolder(PlanData* plan)
{
    // Only an XMLData store has a picture folder of its own; a null plan or another kind of store
    // falls back to the unattached folder.
    auto* store = plan ? dynamic_cast<XMLData*>(plan->Data().get()) : nullptr;
    return store ? store->pictureFolder()->path() : PlanPictureFolder::unattached()->path();
}

QString title(QObject* item)
{
    return loader(item)->Title();
}

void setTitle(QObject* item, const QString& title)
{
    loader(item)->setTitle(title);
}

QString id(QObject* item)
{
    return loader(item)->ID();
}

void setID(QObject* item, const QString& id)
{
    loader(item)->setID(id);
}

void setAddedByUser(QObject* item, bool added)
{
    item->setProperty("IsAddedByUser", added);
}

void setNodeType(QObject* item, qint32 nodeType)
{
    if (auto* page = qobject_cast<PlanStringItem*>(item))
        page->setTypeID(qint16(nodeType));
}

QString className(QObject* item)
{
    const QString name = QString::fromLatin1(item->metaObject()->className());
    // Cuts the namespace off: in "A::TopicItem" the last colon is at 2, so the name starts at 3.
    // Without a colon lastIndexOf gives -1 and the whole name stays.
    return name.mid(name.lastIndexOf(u':') + 1);
}

// A missing plan, store or setting and a raised ComError all give the same empty text, so callers
// cannot tell them apart.
QString GetOtherSetting(qint32 SettingType, const QString& Key, PlanData* Plan)
{
    try {
        if (!Plan || !Plan->Data())
            return QString();
        const auto setting = Plan->Data()->OtherSettings()->Item(PreferencesEnum(SettingType), Key);
        return setting ? com::CStr(setting->Value()) : QString();
    } catch (const com::ComError&) {
        return QString();
    }
}

} // namespace Wxn8_Port::PlanItems
