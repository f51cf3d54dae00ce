#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace common {
class Resources;
}

namespace Wxn8_SettingRZK::PageSupport {

/**
 * The page's resource item from a freshly loaded file, evaluated for the open plan; with `refreshContext` the
 * lookup is first pointed at the template's locale and folder.
 */
std::shared_ptr<common::Resources> evaluatedItem(const QString& page, bool refreshContext = true);
/** The same item, loaded afresh and not evaluated. */
std::shared_ptr<common::Resources> storedItem(const QString& page);
/** Makes the element the context node of the wizard and of the step bodies. */
void enter(const std::shared_ptr<common::Resources>& item);
/** The element children of a node, in document order. */
QList<platform::xml::XmlNode> elements(const platform::xml::XmlNode& node);
/** The text of element child `index` (from 0); error 9 when there is none. */
QString childText(const platform::xml::XmlNode& node, int index);
/**
 * One child per `id`, in document order: the variant of the template's region before the plain one, variants of
 * other regions dropped. Works on a copy; the element itself keeps its children.
 */
QStringList regionalTexts(const platform::xml::XmlNode& options);
/** A list of texts as the step bodies take it: elements 1 to n. */
QVariant textArray(const QStringList& texts);
/** The running template's region: the last two letters of its locale. */
QString templateRegion();

} // namespace Wxn8_SettingRZK::PageSupport
