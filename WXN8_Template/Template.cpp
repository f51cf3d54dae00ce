/*
 * Represents one template: its description, its resource files, its registry entries and its
 * settings. Init must come first, as it creates the store on the template's folder, reads the
 * "appdata" description through Deserialize and picks a mode; Path, Resources and ResourceFile
 * raise without that store. Resource lookups start in the template's own folder and go on through
 * its parents, so a template need hold just what differs. Settings and the recent file list live
 * under a key named after the edition, while registration uses a key named after the template's
 * ID.
 */
#include "WXN8_Template/Template.h"

#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/TemplateMode.h"
#include "WXN8_Template/TemplateXml.h"

#include "WXN8_AppData/AppData.h"
#include "WXN8_AppData/ResourceCollection.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "common/SpecialFolder.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/settings/RegistryKey.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::settings::RegistryKey;
using platform::settings::RegistryValue;
using platform::settings::Scope;
using platform::settings::Status;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Template {

namespace {

const QString kTemplateBaseKey = u"Software\\Quendral Software\\8.0"_s;
const QString kSource = u"WXN8_Template.Template"_s;

void raiseOnFailedWrite(Status status, const QString& what)
{
    // NotFound counts as done, so removing a key or value that is already gone raises nothing.
    if (status == Status::Ok || status == Status::NotFound)
        return;
    com::raise(com::ComError::PermissionDenied, kSource, what);
}

/** Parts of a version "major.minor" as major + minor / 100 in 32-bit floating point. */
float versionValue(const QString& version)
{
    // The minor part counts in hundredths: "8.2" becomes 8.02 and "8.10" becomes 8.1, so 8.10 is
    // the later one. A text without a dot raises SubscriptOutOfRange, and parts after the second
    // are ignored.
    const QStringList parts = version.split(u'.');
    if (parts.size() < 2)
        com::raise(com::ComError::SubscriptOutOfRange);
    bool okMajor = false;
    bool okMinor = false;
    const float major = parts.at(0).trimmed().toFloat(&okMajor);
    const float minor = parts.at(1).trimmed().toFloat(&okMinor);
    if (!okMajor || !okMinor)
        com::raise(com::ComError::TypeMismatch);
    return major + minor / 100.0f;
}

common::ResourcesGlobal& resourcesGlobal()
{
    // The address of a static in this module is what moduleFolder gets, so the anchor has to stay
    // defined here.
    static const int anchor = 0;
    static common::ResourcesGlobal global(u"WXN8_Template"_s, common::ResourcesGlobal::moduleFolder(&anchor));
    return global;
}

/** Logs an error that `step` went on after. */
void logIgnored(const com::ComError& error, const QString& step)
{
    qInfo().noquote() << u"%1 went on after error %2: %3"_s.arg(step, QString::number(error.number()),
                                                                 error.description());
}

bool isPrefixIgnoringCase(const QString& prefix, const QString& text)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

/** A key of ResourceFile: relative, without "..", so the path stays in the template folder. */
bool isSafeRelativePath(const QString& key)
{
    if (key.isEmpty() || QDir::isAbsolutePath(key) || key.startsWith(u'\\'))
        return false;
    // Backslashes are turned into slashes first, so "x\..\y" is refused like "x/../y". A name such
    // as "a..b" passes, because just a whole part equal to ".." counts.
    const QStringList parts = QString(key).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == u".."_s)
            return false;
    }
    return !parts.isEmpty();
}

} // namespace

Template::Template(QObject* parent)
    : QObject(parent)
{
}

Template::~Template() = default;

// The chosen mode's name wins; the description's name serves when the template has no modes.
QString Template::ProductName() const
{
    return m_mode ? m_mode->ProductName() : m_defaultProductname;
}

// The path is built from the edition, so templates of the same edition share one backup folder.
QString Template::GetBackupFolder() const
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) + u"/Quendral Software/8.0/"_s +
           m_editionId + u"/Backup"_s;
}

void Template::Register() const
{
    // The folder goes into the default value of the subkey named by the ID, where
    // GlobalTemplates::InitTemplates looks for it. Path raises before anything is written if Init
    // has not run.
    const QString folder = Path();
    raiseOnFailedWrite(RegistryKey(Scope::Machine, kTemplateBaseKey).subkey(m_id).setString(QString(), folder), m_id);
}

void Template::Unregister() const
{
    raiseOnFailedWrite(RegistryKey(Scope::Machine, kTemplateBaseKey).subkey(m_id).remove(), m_id);
}

QString Template::userTemplatesFolder()
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::AppData) + u"/Quendral Software/8.0/Templates"_s;
}

QString Template::userTemplatesKey()
{
    return kTemplateBaseKey + u"\\UserTemplates"_s;
}

// Writing the key is not enough for the template to be listed: GlobalTemplates::addUserTemplates
// also wants the folder to lie inside userTemplatesFolder and the ID to pass isSafeTemplateId.
void Template::RegisterForUser() const
{
    raiseOnFailedWrite(RegistryKey(Scope::User, userTemplatesKey()).subkey(m_id).setString(QString(), Path()), m_id);
}

void Template::UnregisterForUser() const
{
    raiseOnFailedWrite(RegistryKey(Scope::User, userTemplatesKey()).subkey(m_id).remove(), m_id);
}

bool Template::IsUserTemplate() const
{
    // Canonical paths resolve links and "..", and are empty for a folder that does not exist,
    // which gives false. The added slash keeps a sibling such as "TemplatesOld" from matching
    // "Templates".
    const QString root = QFileInfo(userTemplatesFolder()).canonicalFilePath();
    const QString folder = QFileInfo(Path()).canonicalFilePath();
    return !root.isEmpty() && !folder.isEmpty() && folder.startsWith(root + u'/');
}

std::shared_ptr<TemplateMode> Template::Mode() const
{
    return m_mode;
}

std::shared_ptr<ItemTypeRules> Template::ItemTypeRules()
{
    if (m_itemTypeRules)
        return m_itemTypeRules;
    // The namespace is spelled out because inside the class the plain name means this method, not
    // the type.
    m_itemTypeRules = std::make_shared<WXN8_Template::ItemTypeRules>();
    const auto outline = Resources(u"outline"_s);
    if (!outline)
        com::raise(com::ComError::ObjectVariableNotSet);
    const XmlNode root = outline->DomDocument().documentElement();
    if (root.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    m_itemTypeRules->Deserialize(root);
    return m_itemTypeRules;
}

bool Template::Init(const QString& TemplateID, const QString& TemplatePath)
{
    bool ok = true;
    // Provisional: a description that loads replaces it with its own id attribute.
    m_id = TemplateID;
    QString path = TemplatePath;
    if (path.isEmpty()) {
        try {
            // Failing to find a folder does not end Init. It goes on with an empty path so that
            // the store exists, and the result is false.
            path = GetSetting(false, QString());
        } catch (const com::ComError& error) {
            logIgnored(error, u"Template::Init"_s);
            ok = false;
        }
    }
    try {
        // The store is made before the folder is checked, so Path and ResourceFile work for a
        // template whose folder has yet to be created.
        m_store = std::make_unique<WXN8_AppData::AppData>();
        m_store->setPath(path);
    } catch (const com::ComError& error) {
        logIgnored(error, u"Template::Init"_s);
        return false;
    }
    // A template being made has no folder yet: it keeps the description it holds until that is written there.
    if (!QFileInfo(path).isDir()) {
        chooseMode();
        return false;
    }
    try {
        // Errors in the description are logged and turned into a false result, so one bad template
        // does not stop GlobalTemplates from loading the others.
        const auto description = m_store->Resources(u"appdata"_s);
        if (!description)
            com::raise(com::ComError::ObjectVariableNotSet);
        if (!Deserialize(description->DomDocument()))
            ok = false;
    } catch (const com::ComError& error) {
        logIgnored(error, u"Template::Init"_s);
        ok = false;
    }
    // Comes after Deserialize because it needs the modes and the edition ID, which names the key
    // the wanted mode is read from.
    chooseMode();
    return ok;
}

void Template::SetSetting(bool PerUser, const QString& Name, const QVariant& NewValue) const
{
    // Booleans take the same text form as in the XML files; QVariant alone would write "true" or
    // "false".
    const QString text = NewValue.typeId() == QMetaType::Bool ? TemplateXml::booleanText(NewValue.toBool())
                                                               : NewValue.toString();
    const RegistryKey key(PerUser ? Scope::User : Scope::Machine, editionKey());
    raiseOnFailedWrite(key.setString(Name, text), Name);
}

QString Template::GetSetting(bool PerUser, const QString& Name, const QString& Default) const
{
    const RegistryKey key(PerUser ? Scope::User : Scope::Machine, editionKey());
    const std::optional<RegistryValue> value = key.value(Name);
    if (!value)
        return Default;
    // Numbers come back as hexadecimal text with a "&h" prefix: 255 gives "&hFF". Callers that
    // expect a decimal number must allow for this.
    if (value->type == RegistryValue::Number)
        return u"&h"_s + QString::number(quint32(value->number), 16).toUpper();
    if (value->type == RegistryValue::String)
        return value->text;
    // Reached for a value that is neither number nor text. A stored empty text was returned above
    // as it is, not replaced by Default.
    return Default;
}

void Template::RemoveSetting(bool PerUser, const QString& Name) const
{
    const RegistryKey key(PerUser ? Scope::User : Scope::Machine, editionKey());
    raiseOnFailedWrite(key.deleteValue(Name), Name);
}

// Both versions go through the same conversion. A template at "8.2" against an application at
// "8.10" compares 8.02 with 8.1 and gives VersionOldTemplate.
int Template::CompareVersion(const QString& AppVersion) const
{
    const float app = versionValue(AppVersion);
    const float mine = versionValue(m_version);
    if (mine < app)
        return VersionOldTemplate;
    if (mine > app)
        return VersionOldApp;
    return VersionOK;
}

bool Template::ModeExists(const QString& ID) const
{
    return m_modes.contains(ID);
}

bool Template::TemplateSupported(const QString& ID, bool Extended) const
{
    // The template's own plans need no conversion entry: with edition "PRO", an ID such as "pro8x"
    // is accepted at once, whatever Extended says.
    if (isPrefixIgnoringCase(ID, m_editionId + u'8'))
        return true;
    for (const auto& conversion : m_supportingTemplates) {
        if (conversion->MustBeExtended() && !Extended)
            continue;
        if (isPrefixIgnoringCase(ID, conversion->ID()))
            return true;
    }
    return false;
}

bool Template::IsRootTemlate() const
{
    return m_id.compare(m_editionId, Qt::CaseInsensitive) == 0;
}

bool Template::Deserialize(const XmlDocument& xmlDoc)
{
    const XmlNode root = xmlDoc.documentElement();
    if (root.isNull())
        return false;
    // Fields are assigned as they are read, so an error raised further down leaves the earlier
    // ones already replaced. False is returned just for a document without a root.
    m_id = TemplateXml::requiredAttribute(root, u"id"_s);
    m_editionId = TemplateXml::requiredChildText(root, u"editionid"_s);
    m_parentId = TemplateXml::requiredChildText(root, u"parentid"_s);
    m_version = TemplateXml::requiredChildText(root, u"version"_s);
    m_title = TemplateXml::requiredChildText(root, u"title"_s);
    // Optional, like "canremove" below: when the element is absent the member keeps the value it
    // had.
    if (!root.selectSingleNode(u"description"_s).isNull())
        m_description = TemplateXml::requiredChildText(root, u"description"_s);
    m_extension = TemplateXml::requiredChildText(root, u"ext"_s);
    m_workbookExtension = TemplateXml::requiredChildText(root, u"workbookext"_s);
    m_locale = TemplateXml::requiredChildText(root, u"locale"_s);
    m_defaultProductname = TemplateXml::requiredChildText(root, u"productname"_s);
    if (!root.selectSingleNode(u"canremove"_s).isNull()) {
        bool ok = false;
        // Any number but zero means true, so "-1" and "1" both allow removal; text that is no
        // integer raises TypeMismatch.
        const int value = TemplateXml::requiredChildText(root, u"canremove"_s).trimmed().toInt(&ok);
        if (!ok)
            com::raise(com::ComError::TypeMismatch);
        m_canRemove = value != 0;
    }
    const XmlNode supporting = root.selectSingleNode(u"supportingtemplates"_s);
    if (supporting.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    m_customConversionPrompts = supporting.attribute(u"customprompts"_s) == u"-1"_s;

    // A fresh collection, as for the modes below, so that reading a second description replaces
    // the entries instead of adding to them.
    m_supportingTemplates = ConversionCollection();
    for (const XmlNode& element : root.selectNodes(u"supportingtemplates/template"_s)) {
        auto conversion = std::make_shared<Conversion>();
        conversion->Deserialize(element);
        m_supportingTemplates.add(conversion, conversion->ID());
    }
    m_modes = ModeCollection();
    for (const XmlNode& element : root.selectNodes(u"mode"_s)) {
        auto mode = std::make_shared<TemplateMode>();
        mode->Deserialize(element);
        m_modes.add(mode, mode->ID());
    }
    return true;
}

XmlDocument Template::Serialize() const
{
    XmlDocument document;
    XmlNode root = document.appendChild(document.createElement(u"template"_s));
    root.setAttribute(u"id"_s, m_id);
    TemplateXml::appendTextElement(root, u"editionid"_s, m_editionId);
    TemplateXml::appendTextElement(root, u"parentid"_s, m_parentId);
    TemplateXml::appendTextElement(root, u"version"_s, m_version);
    TemplateXml::appendTextElement(root, u"title"_s, m_title);
    TemplateXml::appendTextElement(root, u"description"_s, m_description);
    TemplateXml::appendTextElement(root, u"ext"_s, m_extension);
    TemplateXml::appendTextElement(root, u"workbookext"_s, m_workbookExtension);
    TemplateXml::appendTextElement(root, u"locale"_s, m_locale);
    TemplateXml::appendTextElement(root, u"canremove"_s, TemplateXml::booleanText(m_canRemove));
    TemplateXml::appendTextElement(root, u"productname"_s, m_defaultProductname);
    // Written even when there are no conversions, because Deserialize raises if this element is
    // missing.
    XmlNode supporting = TemplateXml::appendTextElement(root, u"supportingtemplates"_s, QString());
    supporting.setAttribute(u"customprompts"_s, TemplateXml::booleanText(m_customConversionPrompts));
    for (const auto& conversion : m_supportingTemplates)
        supporting.appendChild(conversion->Serialize());
    for (const auto& mode : m_modes)
        root.appendChild(mode->Serialize());
    return document;
}

std::shared_ptr<WXN8_AppData::ResourceCollection> Template::Resources(const QString& Key) const
{
    // Called for its check alone: it raises if Init has not made the store.
    store();
    QSet<const Template*> visited;
    // The nearest template that has the resource supplies all of it; nothing is merged with a
    // parent's. The visited set ends the walk if parents form a loop, which setParent could
    // produce after GlobalTemplates has cut the loops it found.
    for (const Template* t = this; t && !visited.contains(t); t = t->m_parent.get()) {
        visited.insert(t);
        if (!t->m_store)
            continue;
        if (auto collection = t->m_store->Resources(Key))
            return collection;
    }
    return nullptr;
}

bool Template::Deserialize(const QVariant& xmlDoc)
{
    XmlDocument document;
    // Three forms are accepted: a document, a node, or anything else as XML text. The node is
    // cloned so the caller's stays in its own document, and text that does not parse gives false.
    if (xmlDoc.canConvert<XmlDocument>() && xmlDoc.metaType() == QMetaType::fromType<XmlDocument>())
        document = xmlDoc.value<XmlDocument>();
    else if (xmlDoc.metaType() == QMetaType::fromType<XmlNode>())
        document.setDocumentElement(xmlDoc.value<XmlNode>().cloneNode(true));
    else if (!document.loadXML(com::CStr(xmlDoc)))
        return false;
    return Deserialize(document);
}

QVariant Template::modesArray() const
{
    QVariantList modes;
    for (const auto& mode : m_modes.items())
        modes.append(com::fromObject(mode));
    return QVariant::fromValue(com::VariantArray::fromList(modes));
}

QVariant Template::parentValue() const
{
    return m_parent ? com::fromObject(m_parent) : com::Nothing();
}

QVariant Template::supportingTemplatesArray() const
{
    QVariantList conversions;
    for (const auto& conversion : m_supportingTemplates.items())
        conversions.append(com::fromObject(conversion));
    return QVariant::fromValue(com::VariantArray::fromList(conversions));
}

QVariant Template::modeValue() const
{
    return m_mode ? com::fromObject(m_mode) : com::Nothing();
}

QVariant Template::itemTypeRulesValue()
{
    // May read the outline on first use and so raise, unlike the other value getters here.
    return com::fromObject(ItemTypeRules());
}

QStringList Template::mruList() const
{
    return GetMRUList().items();
}

QVariant Template::Resources(const QVariant& Key) const
{
    return com::fromObject(Resources(com::CStr(Key)));
}

QString Template::ResourceFile(const QString& Key, bool FileMustExist) const
{
    store();
    // The key is checked before it is joined to a folder; a refused key raises rather than looking
    // like a missing file.
    if (!isSafeRelativePath(Key))
        com::raise(com::ComError::InvalidProcedureCall, kSource, Key);
    QSet<const Template*> visited;
    for (const Template* t = this; t && !visited.contains(t); t = t->m_parent.get()) {
        visited.insert(t);
        if (!t->m_store)
            continue;
        const QString path = QDir(t->m_store->Path()).filePath(Key);
        // With FileMustExist false the first pass returns the path in this template's own folder,
        // whether or not the file exists, which suits a file about to be written. Otherwise the
        // parents are tried, and an empty result means no folder has it.
        if (!FileMustExist || QFileInfo::exists(path))
            return path;
    }
    return QString();
}

std::optional<XmlDocument> Template::ResourceDom(const QString& Key) const
{
    const QString path = ResourceFile(Key, true);
    XmlDocument document;
    // A missing file and one that does not parse give the same empty result;
    // GlobalTemplates::UnreadableFile can tell which file failed.
    if (path.isEmpty() || !document.load(path))
        return std::nullopt;
    return document;
}

QVariant Template::ResourceDom(const QVariant& Key) const
{
    std::optional<XmlDocument> document = ResourceDom(com::CStr(Key));
    return document ? QVariant::fromValue(*document) : com::Nothing();
}

QString Template::Path() const
{
    return store().Path();
}

QString Template::GetFileFilter(bool IncludeAllFiles) const
{
    // Label and pattern alternate, parted by bars: title "Plan" with extension "abc" gives "Plan
    // (*.abc)|*.abc".
    QString filter = m_title + u" (*."_s + m_extension + u")|*."_s + m_extension;
    if (IncludeAllFiles)
        filter += u'|' + resourcesGlobal().GetResources()->ItemValue(u"allfiles"_s) + u"|*.*"_s;
    return filter;
}

void Template::ClearMRUList() const
{
    saveMRUList(StringCollection());
}

StringCollection Template::GetMRUList() const
{
    // The list ends at the first missing or empty entry. An entry that holds no text, or that names a file listed
    // already, is passed over: no stored value can stop a start or an open.
    StringCollection list;
    const RegistryKey key(Scope::User, editionKey());
    for (int n = 1;; ++n) {
        const QString name = u"MRU"_s + QString::number(n);
        const std::optional<RegistryValue> value = key.value(name);
        if (!value || (value->type == RegistryValue::String && value->text.isEmpty()))
            break;
        if (value->type != RegistryValue::String) {
            qInfo().noquote() << "Recent file entry" << name << "passed over: it holds no path";
            continue;
        }
        const QString path = value->text;
        // Lower case serves as the key, so "C:\A.abc" and "c:\a.ABC" are one file; the first
        // spelling found is kept.
        if (list.contains(path.toLower())) {
            qInfo().noquote() << "Recent file entry" << name << "passed over: it names" << path << "again";
            continue;
        }
        list.add(path, path.toLower());
    }
    return list;
}

void Template::InsertMRU(const QString& Filename) const
{
    StringCollection list = GetMRUList();
    const QString key = Filename.toLower();
    // An older entry is removed first, so opening a listed file again moves it to the front with
    // the new spelling.
    if (list.contains(key))
        list.remove(key);
    // An empty list has no first item to insert before, hence the separate call.
    if (list.isEmpty())
        list.add(Filename, key);
    else
        list.add(Filename, key, qint32(1));
    saveMRUList(list);
}

void Template::RemoveMRU(const QString& Filename) const
{
    StringCollection list = GetMRUList();
    const QString key = Filename.toLower();
    if (list.contains(key))
        list.remove(key);
    saveMRUList(list);
}

QString Template::Helpfile() const
{
    // This search covers the parents as well, so a parent's help.chm is chosen before a "help"
    // folder in the template itself.
    const QString file = ResourceFile(u"help.chm"_s, true);
    if (!file.isEmpty())
        return file;
    // Help here is a folder of pages with a context map, the "help" folder of the template or of a parent.
    const QString map = ResourceFile(u"help/contextmap.xml"_s, true);
    return map.isEmpty() ? QString() : QFileInfo(map).absolutePath();
}

QString Template::templatesFolder()
{
    return common::SpecialFolder::FolderPath(common::SpecialFolder::CommonAppData) + u"/Quendral Software/8.0"_s;
}

bool Template::isSafeTemplateId(const QString& id)
{
    // IDs serve as registry key names, so just ASCII letters, digits, "_" and "-" pass, up to 64
    // of them: "My-Plan_2" is accepted, "a.b" and "a\b" are not.
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
              u == u'-'))
            return false;
    }
    return true;
}

bool Template::isPlainFileName(const QString& name)
{
    // Accepts a single name without any folder part; "." and ".." are refused as whole names,
    // while "a..b" is fine.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0)) && !QDir::isAbsolutePath(name);
}

QString Template::editionKey() const
{
    // For a template whose ID equals its edition ID, this is also the key Register writes to,
    // where the folder sits in the default value beside the named settings.
    return kTemplateBaseKey + u'\\' + m_editionId;
}

void Template::chooseMode()
{
    m_mode.reset();
    if (m_modes.isEmpty())
        return;
    QString wanted;
    try {
        // The user's choice goes before the machine's. If the registry raises, the choice counts
        // as empty and the first mode is used.
        wanted = GetSetting(true, u"Mode"_s);
        if (wanted.isEmpty())
            wanted = GetSetting(false, u"Mode"_s);
    } catch (const com::ComError& error) {
        logIgnored(error, u"Template::chooseMode"_s);
        wanted.clear();
    }
    // A stored mode that the description no longer lists also falls back to the first one, so
    // m_mode is set whenever there are modes.
    m_mode = !wanted.isEmpty() && m_modes.contains(wanted) ? m_modes.item(wanted) : m_modes.at(0);
}

void Template::saveMRUList(const StringCollection& list) const
{
    // Writes the list from MRU1 on, then deletes what is left of a longer one. With 2 files to
    // save and 4 stored, MRU1 and MRU2 are written, MRU3 and MRU4 removed, and the loop ends at
    // MRU5. The numbering has no gaps afterwards, which GetMRUList relies on, as it stops at the
    // first missing entry.
    for (int n = 1;; ++n) {
        const QString name = u"MRU"_s + QString::number(n);
        if (n <= list.count()) {
            SetSetting(true, name, list.at(n - 1));
            continue;
        }
        if (GetSetting(true, name).isEmpty())
            break;
        RemoveSetting(true, name);
    }
}

WXN8_AppData::AppData& Template::store() const
{
    // Turns use before Init into a raised error instead of a null dereference.
    if (!m_store)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *m_store;
}

} // namespace WXN8_Template
