#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

class QObject;

namespace WXN8_App::Actions {

/**
 * Calls by member name on the objects the engines reach through the running Application (its Document, plan,
 * Template, Desktop, Helper), so that the engines depend on those objects' contracts, not on their classes.
 */
namespace LateBound {

/** The object a value holds; raises 91 (object variable not set) for Nothing or a value that is no object. */
QObject* object(const QVariant& value);
/** Calls a method or reads a property (letter case ignored). */
QVariant call(QObject* target, const QString& member, QVariantList args = {});
QVariant call(const QVariant& target, const QString& member, QVariantList args = {});
void set(const QVariant& target, const QString& member, const QVariant& value);
/** The element a value holds: an element as it is, a document's root element, else a null node. */
platform::xml::XmlNode node(const QVariant& value);

} // namespace LateBound

/** The open plan as the engines reach it: Application.Document.Plandata and what hangs below it. */
class PlanAccess
{
public:
    explicit PlanAccess(QObject* application) : m_application(application) {}

    QVariant document() const;
    QVariant planData() const;
    QVariant data() const;
    QVariant planSettings() const;
    QVariant otherSettings() const;
    QVariant outline() const;
    /** The plan setting's value; raises 91 when the plan has no such setting. */
    QVariant planSetting(const QString& name) const;

private:
    QObject* m_application;
};

} // namespace WXN8_App::Actions
