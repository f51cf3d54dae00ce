#pragma once

#include "WXN8_PlanData/plan/PlanData.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QObject;

namespace Wxn8_Port {

/** What the port asks of a plan item object, whatever its class. */
namespace PlanItems {

/** The item's element text; a topic takes RootTagName as its element name. */
QString serialize(QObject* item, qint32 options, qint16 level, const QString& rootTagName);
/** The item's element text as its store writes it. */
QString serialize(QObject* item);
/** Replaces the item's content (its id included) by the element's. */
void deserialize(QObject* item, const QString& xml);
/** The date of its last change as a serial number, 0 when never changed. */
double lastModified(QObject* item);
/** The item's page as HTML, empty for items without a page. */
QString body(QObject* item);
/**
 * Puts a topic's text through the cleaning that pasted markup gets, for text that comes from elsewhere: no
 * scripts, event attributes or script addresses, and pictures only by plain name or inside pictureFolder.
 */
void cleanText(QObject* item, const QString& pictureFolder);
/** The folder the plan's pictures are written to, where the plain picture names of its texts point. */
QString pictureFolder(WXN8_PlanData::PlanData* plan);
QString title(QObject* item);
void setTitle(QObject* item, const QString& title);
QString id(QObject* item);
void setID(QObject* item, const QString& id);
void setAddedByUser(QObject* item, bool added);
/** A page item carries its node type itself: the store files it by that type. Other items ignore it. */
void setNodeType(QObject* item, qint32 nodeType);
/** The class name the misc-types question is keyed by ("TopicItem", "TableItem"...). */
QString className(QObject* item);

/** The value of a plan's other setting as text; empty when it cannot be read. */
QString GetOtherSetting(qint32 SettingType, const QString& Key, WXN8_PlanData::PlanData* Plan);

} // namespace PlanItems

} // namespace Wxn8_Port
