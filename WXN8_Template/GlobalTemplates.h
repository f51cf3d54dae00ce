#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlParseError.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace WXN8_Template {

class Template;

using TemplateCollection = com::KeyedCollection<std::shared_ptr<Template>>;

/** The templates registered on the machine, each linked to its parent. */
class GlobalTemplates : public QObject
{
    Q_OBJECT

public:
    explicit GlobalTemplates(QObject* parent = nullptr);
    ~GlobalTemplates() override;

    /** The component's own registry object, made on first use. */
    static GlobalTemplates& instance();

    /** The registered templates, or nothing before InitTemplates. */
    std::shared_ptr<TemplateCollection> Templates() const;
    void setTemplates(std::shared_ptr<TemplateCollection> templates);
    /** Templates of the same EditionID (compared exactly), in the order of Templates; raises 91 before Init. */
    TemplateCollection GetFamily(const Template& Template) const;
    /** Builds Templates from the registry when it is nothing; nothing registered gives an empty list. */
    Q_INVOKABLE void InitTemplates();
    /**
     * The first file that does not load of those the template `id` reads as XML, in its registered folder and its
     * parents'; `id` empty looks in every registered template's folder. No error when every one loads.
     */
    platform::xml::XmlParseError UnreadableFile(const QString& id) const;

private:
    static QString GetBaseSetting(bool PerUser, const QString& SubKey, const QString& Name, const QString& Default);
    void addUserTemplates();
    void linkParents();
    void breakParentCycles();

    std::shared_ptr<TemplateCollection> m_templates;
};

} // namespace WXN8_Template
