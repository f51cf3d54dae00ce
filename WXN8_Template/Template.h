#pragma once

#include "platform/com/KeyedCollection.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_AppData {
class AppData;
class ResourceCollection;
} // namespace WXN8_AppData

namespace WXN8_Template {

class Conversion;
class ItemTypeRules;
class TemplateMode;

enum EnumVersionCompare { VersionOK = 0, VersionOldTemplate = 1, VersionOldApp = 2 };
enum EnumErrorImporting { Error_InvalidVersion = 1, Error_UnknownFormat = 2, Error_OlderVersion = 3 };

using ConversionCollection = com::KeyedCollection<std::shared_ptr<Conversion>>;
using ModeCollection = com::KeyedCollection<std::shared_ptr<TemplateMode>>;
using StringCollection = com::KeyedCollection<QString>;

/**
 * One installed template: its folder, description and resources (with the parent as fallback), the settings
 * and recent-file list of its edition, registration, import and export.
 */
class Template : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(QString EditionID READ EditionID WRITE setEditionID)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString Extension READ Extension WRITE setExtension)
    Q_PROPERTY(QString WorkbookExtension READ WorkbookExtension WRITE setWorkbookExtension)
    Q_PROPERTY(QString ParentID READ ParentID WRITE setParentID)
    Q_PROPERTY(QString Version READ Version WRITE setVersion)
    Q_PROPERTY(QString Locale READ Locale WRITE setLocale)
    Q_PROPERTY(QString DefaultProductname READ DefaultProductname WRITE setDefaultProductname)
    Q_PROPERTY(bool CanRemove READ CanRemove WRITE setCanRemove)
    Q_PROPERTY(bool CustomConversionPrompts READ CustomConversionPrompts WRITE setCustomConversionPrompts)
    // Members whose C++ form hands out what a caller by name cannot hold: the same, as objects, arrays and lists.
    Q_PROPERTY(QVariant Modes READ modesArray)
    Q_PROPERTY(QVariant Parent READ parentValue)
    Q_PROPERTY(QVariant SupportingTemplates READ supportingTemplatesArray)
    Q_PROPERTY(QVariant Mode READ modeValue)
    Q_PROPERTY(QVariant ItemTypeRules READ itemTypeRulesValue)
    Q_PROPERTY(QString Path READ Path)
    Q_PROPERTY(QStringList GetMRUList READ mruList)

public:
    explicit Template(QObject* parent = nullptr);
    ~Template() override;

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString EditionID() const { return m_editionId; }
    void setEditionID(const QString& value) { m_editionId = value; }
    QString Title() const { return m_title; }
    void setTitle(const QString& value) { m_title = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString Extension() const { return m_extension; }
    void setExtension(const QString& value) { m_extension = value; }
    QString WorkbookExtension() const { return m_workbookExtension; }
    void setWorkbookExtension(const QString& value) { m_workbookExtension = value; }
    QString ParentID() const { return m_parentId; }
    void setParentID(const QString& value) { m_parentId = value; }
    QString Version() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    ModeCollection& Modes() { return m_modes; }
    const ModeCollection& Modes() const { return m_modes; }
    void setModes(const ModeCollection& modes) { m_modes = modes; }
    std::shared_ptr<Template> Parent() const { return m_parent; }
    void setParent(std::shared_ptr<Template> parent) { m_parent = std::move(parent); }
    QString Locale() const { return m_locale; }
    void setLocale(const QString& value) { m_locale = value; }
    ConversionCollection& SupportingTemplates() { return m_supportingTemplates; }
    const ConversionCollection& SupportingTemplates() const { return m_supportingTemplates; }
    void setSupportingTemplates(const ConversionCollection& conversions) { m_supportingTemplates = conversions; }
    QString DefaultProductname() const { return m_defaultProductname; }
    void setDefaultProductname(const QString& value) { m_defaultProductname = value; }
    Q_INVOKABLE QString ProductName() const;
    Q_INVOKABLE QString GetBackupFolder() const;
    /** Writes Path as the machine-wide registration of ID; raises when the write fails. */
    Q_INVOKABLE void Register() const;
    Q_INVOKABLE void Unregister() const;
    /** Registers the template for the current user only (a template a user made or imported); no rights needed. */
    void RegisterForUser() const;
    void UnregisterForUser() const;
    /** Whether the template's folder lies inside the user's template folder. */
    bool IsUserTemplate() const;
    std::shared_ptr<TemplateMode> Mode() const;
    /** The outline rules, read once from the "outline" resource of the chain; 91 when no template has it. */
    std::shared_ptr<WXN8_Template::ItemTypeRules> ItemTypeRules();
    /** Loads the template from its folder; false when the description cannot be read. Never raises. */
    Q_INVOKABLE bool Init(const QString& TemplateID, const QString& TemplatePath = QString());
    /** Stores a value of the edition key (a Boolean as -1 / 0); raises when the write fails. */
    Q_INVOKABLE void SetSetting(bool PerUser, const QString& Name, const QVariant& NewValue) const;
    Q_INVOKABLE QString GetSetting(bool PerUser, const QString& Name, const QString& Default = QString()) const;
    Q_INVOKABLE void RemoveSetting(bool PerUser, const QString& Name) const;
    Q_INVOKABLE int CompareVersion(const QString& AppVersion) const;
    Q_INVOKABLE bool ModeExists(const QString& ID) const;
    Q_INVOKABLE bool TemplateSupported(const QString& ID, bool Extended = false) const;
    /** Writes the description and every file of the folder into one XML file. */
    Q_INVOKABLE void Export(const QString& Filename);
    /** Installs an export file as a template folder under the common data folder. */
    Q_INVOKABLE void Import(const QString& Filename);
    /** Installs an export file as a template folder under `parentFolder`. */
    void Import(const QString& Filename, const QString& parentFolder);
    Q_INVOKABLE bool IsRootTemlate() const;
    bool Deserialize(const platform::xml::XmlDocument& xmlDoc);
    /** For callers by name: a document, an element (its own document) or the XML text. */
    Q_INVOKABLE bool Deserialize(const QVariant& xmlDoc);
    Q_INVOKABLE platform::xml::XmlDocument Serialize() const;
    /** The collection of Key from this template or the nearest ancestor that has it, or nothing. */
    std::shared_ptr<WXN8_AppData::ResourceCollection> Resources(const QString& Key) const;
    /** Resources for callers by name: the collection as a shared object, or Nothing. */
    Q_INVOKABLE QVariant Resources(const QVariant& Key) const;
    Q_INVOKABLE QString ResourceFile(const QString& Key, bool FileMustExist = true) const;
    std::optional<platform::xml::XmlDocument> ResourceDom(const QString& Key) const;
    /** ResourceDom for callers by name: the document, or Nothing. */
    Q_INVOKABLE QVariant ResourceDom(const QVariant& Key) const;
    QString Path() const;
    Q_INVOKABLE QString GetFileFilter(bool IncludeAllFiles = true) const;
    Q_INVOKABLE void ClearMRUList() const;
    StringCollection GetMRUList() const;
    Q_INVOKABLE void InsertMRU(const QString& Filename) const;
    Q_INVOKABLE void RemoveMRU(const QString& Filename) const;
    Q_INVOKABLE QString Helpfile() const;
    bool CanRemove() const { return m_canRemove; }
    void setCanRemove(bool value) { m_canRemove = value; }
    bool CustomConversionPrompts() const { return m_customConversionPrompts; }
    void setCustomConversionPrompts(bool value) { m_customConversionPrompts = value; }

    QVariant modesArray() const;
    QVariant parentValue() const;
    QVariant supportingTemplatesArray() const;
    QVariant modeValue() const;
    QVariant itemTypeRulesValue();
    QStringList mruList() const;

    /** The folder under which Import installs templates: common data + "Quendral Software/8.0". */
    static QString templatesFolder();
    /** The folder of the templates a user made or imported: the user's data folder + "Quendral Software/8.0/Templates". */
    static QString userTemplatesFolder();
    /** The per-user key under which those templates are registered by id. */
    static QString userTemplatesKey();
    /** Letters, digits, "_" and "-", at most 64 characters. */
    static bool isSafeTemplateId(const QString& id);
    /** A plain file name: no separator, not "." or "..", not empty. */
    static bool isPlainFileName(const QString& name);

private:
    QString editionKey() const;
    void chooseMode();
    void saveMRUList(const StringCollection& list) const;
    WXN8_AppData::AppData& store() const;

    QString m_id;
    QString m_editionId;
    QString m_title;
    QString m_description;
    QString m_extension;
    QString m_workbookExtension;
    QString m_parentId;
    QString m_version;
    QString m_locale;
    QString m_defaultProductname;
    bool m_canRemove = true;
    bool m_customConversionPrompts = false;
    ModeCollection m_modes;
    ConversionCollection m_supportingTemplates;
    std::shared_ptr<Template> m_parent;
    std::unique_ptr<WXN8_AppData::AppData> m_store;
    std::shared_ptr<TemplateMode> m_mode;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_itemTypeRules;
};

} // namespace WXN8_Template
