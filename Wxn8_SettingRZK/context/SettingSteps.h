#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace common {
class Resources;
class ResourcesGlobal;
} // namespace common

namespace WXN8_Document {
class Document;
}

namespace WXN8_PlanData {
class IcolPlanSettings;
class IData;
class PlanData;
} // namespace WXN8_PlanData

namespace Wxn8_SettingRZK {

/**
 * The setup wizard's one context in the process: the open plan's document, the evaluated resource element of the
 * page being worked on, the step last entered, and the lookup of the library's resource file "SettingRZK".
 */
class SettingSteps : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* pSettingStepsDocument READ documentObject)
    Q_PROPERTY(QObject* pSettingStepsDocumentCopy READ pSettingStepsDocumentCopy WRITE setPSettingStepsDocumentCopy)

public:
    explicit SettingSteps(QObject* parent = nullptr);

    static std::shared_ptr<WXN8_Document::Document> pSettingStepsDocument();
    /** Also the step bodies' document. */
    static void setPSettingStepsDocument(std::shared_ptr<WXN8_Document::Document> document);
    static platform::xml::XmlNode pSettingStepsContextNode();
    static void setPSettingStepsContextNode(const platform::xml::XmlNode& node);
    /** Always none; setting keeps nothing. */
    QObject* pSettingStepsDocumentCopy() const { return nullptr; }
    void setPSettingStepsDocumentCopy(QObject*) {}

    /** Sets the page's element as this context's node and the step bodies' context node. */
    static void setContextNodes(const platform::xml::XmlNode& node);
    static QString currentStepID();
    static void setCurrentStepID(const QString& id);

    /** The document, or error 91 when none is set. */
    static WXN8_Document::Document& document();
    static WXN8_PlanData::PlanData& plan();
    static WXN8_PlanData::IData& data();
    static WXN8_PlanData::IcolPlanSettings& planSettings();

    /** The lookup of the library's resource file; its folder and locale follow the template when refreshed. */
    static common::ResourcesGlobal& resourcesGlobal();
    /** Points the lookup at the locale and folder of the document's template. */
    static void refreshResourceContext();
    /** The same for `document`, the wizard open or not. */
    static void refreshResourceContext(WXN8_Document::Document& document);
    /** The edition's locale with the user's region, which chooses the texts written for a region. */
    static QString regionalLocale();
    /** A freshly loaded view of the resource file. */
    static std::shared_ptr<common::Resources> freshResources();
    /** The item `id` of a freshly loaded file, rooted at its element (a null root when missing). */
    static std::shared_ptr<common::Resources> pageItem(const QString& id);
    /** The help file named by the template when the wizard started. */
    static QString helpFile();
    static void setHelpFile(const QString& path);

    /** Drops the document and the context node, as the wizard's form does when it ends. */
    static void release();

private:
    QObject* documentObject() const;
};

} // namespace Wxn8_SettingRZK
