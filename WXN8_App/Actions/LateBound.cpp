/*
 * Lets engines work with the application's objects by member name, and gives them short routes
 * into the open plan. Calls on a QVariant first pass through object(), so a missing object raises
 * one known error before the dispatch is tried. PlanAccess keeps only the application pointer and
 * walks down from it on every call, through Document, Plandata and Data, so a change of plan is
 * seen at once and a gap on the way raises an error.
 */
#include "WXN8_App/Actions/LateBound.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

namespace WXN8_App::Actions {

namespace LateBound {

QObject* object(const QVariant& value)
{
    QObject* target = com::isObject(value) ? com::objectOf(value) : nullptr;
    if (!target)
        com::raise(com::ComError::ObjectVariableNotSet);
    return target;
}

QVariant call(QObject* target, const QString& member, QVariantList args)
{
    if (!target)
        com::raise(com::ComError::ObjectVariableNotSet);
    return com::Dispatch::invoke(target, member, com::Dispatch::MethodOrGet, args);
}

QVariant call(const QVariant& target, const QString& member, QVariantList args)
{
    return call(object(target), member, std::move(args));
}

void set(const QVariant& target, const QString& member, const QVariant& value)
{
    com::Dispatch::set(object(target), member, value);
}

platform::xml::XmlNode node(const QVariant& value)
{
    // The stored type must match exactly, with no conversion. A node that is itself a document is
    // swapped for its root element, so callers need not tell the two apart.
    if (value.metaType() == QMetaType::fromType<platform::xml::XmlNode>()) {
        const auto n = value.value<platform::xml::XmlNode>();
        return n.nodeType() == platform::xml::XmlNodeType::Document ? n.ownerDocument().documentElement() : n;
    }
    if (value.metaType() == QMetaType::fromType<platform::xml::XmlDocument>())
        return value.value<platform::xml::XmlDocument>().documentElement();
    return {};
}

} // namespace LateBound

QVariant PlanAccess::document() const
{
    return LateBound::call(m_application, QStringLiteral("Document"));
}

QVariant PlanAccess::planData() const
{
    return LateBound::call(document(), QStringLiteral("Plandata"));
}

QVariant PlanAccess::data() const
{
    return LateBound::call(planData(), QStringLiteral("Data"));
}

QVariant PlanAccess::planSettings() const
{
    return LateBound::call(data(), QStringLiteral("PlanSettings"));
}

QVariant PlanAccess::otherSettings() const
{
    return LateBound::call(data(), QStringLiteral("OtherSettings"));
}

QVariant PlanAccess::outline() const
{
    return LateBound::call(planData(), QStringLiteral("Outline"));
}

QVariant PlanAccess::planSetting(const QString& name) const
{
    // A plan kept in a word-processor document reads the settings its part carries; one it lacks (a document
    // written elsewhere carries none) reads as empty.
    const bool document = com::CStr(LateBound::call(planData(), QStringLiteral("PlanDataStorage"))) == u"WXNWordDoc";
    // A missing setting can show itself as a Nothing item or as a raised error, and both become an
    // empty value for a word-processor plan. For other storage the error goes on to the caller.
    // The storage kind is read before the try, so a failure there is raised in either case.
    try {
        const QVariant item = LateBound::call(planSettings(), QStringLiteral("Item"), {name});
        if (document && com::isNothing(item))
            return QVariant();
        return LateBound::call(item, QStringLiteral("Value"));
    } catch (const com::ComError&) {
        if (document)
            return QVariant();
        throw;
    }
}

} // namespace WXN8_App::Actions
