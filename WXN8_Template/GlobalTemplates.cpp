/*
 * Builds the list of templates from the registry and links them into parent chains. InitTemplates
 * reads the machine's subkeys first, then adds the user's own templates, then links parents and
 * last cuts loops; each step works on the shared m_templates that the one before it left. The
 * links matter because Template looks up resources along the parent chain. UnreadableFile goes
 * back to the registry to find out which XML file kept a template from loading.
 */
#include "WXN8_Template/GlobalTemplates.h"

#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Template/TemplateXml.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/settings/RegistryKey.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSet>

using namespace Qt::StringLiterals;
using platform::settings::RegistryKey;
using platform::settings::Scope;

namespace WXN8_Template {

// The deleter is empty because instance() returns a static object: an ordinary delete, when the
// last handle goes, would destroy an object that was not allocated with new.
WXN8_REGISTER_FACTORY("WXN8_Template.GlobalTemplates", [] {
    // The global object: every creation by name reaches the component's one registry.
    return std::shared_ptr<QObject>(&GlobalTemplates::instance(), [](QObject*) {});
});
WXN8_REGISTER_CLASS("WXN8_Template.Template", Template);
WXN8_REGISTER_CLASS("WXN8_Template.Conversion", Conversion);
WXN8_REGISTER_CLASS("WXN8_Template.ItemTypeRules", ItemTypeRules);

namespace {
const QString kBaseKey = u"Software\\Quendral Software\\8.0"_s;
}

GlobalTemplates::GlobalTemplates(QObject* parent)
    : QObject(parent)
{
}

GlobalTemplates::~GlobalTemplates() = default;

GlobalTemplates& GlobalTemplates::instance()
{
    static GlobalTemplates templates;
    return templates;
}

std::shared_ptr<TemplateCollection> GlobalTemplates::Templates() const
{
    return m_templates;
}

void GlobalTemplates::setTemplates(std::shared_ptr<TemplateCollection> templates)
{
    m_templates = std::move(templates);
}

// The result shares its Template objects with the registry, so a changed member shows in both,
// while adding to or removing from the result leaves Templates as it is.
TemplateCollection GlobalTemplates::GetFamily(const Template& Template) const
{
    if (!m_templates)
        com::raise(com::ComError::ObjectVariableNotSet);
    TemplateCollection family;
    for (const auto& candidate : *m_templates) {
        if (candidate->EditionID() == Template.EditionID())
            family.add(candidate, candidate->ID());
    }
    return family;
}

void GlobalTemplates::InitTemplates()
{
    // A list that is already there is kept, even an empty one; setTemplates with nothing makes the
    // next call read the registry again.
    if (m_templates)
        return;
    m_templates = std::make_shared<TemplateCollection>();
    const std::optional<QStringList> names = RegistryKey(Scope::Machine, kBaseKey).subkeyNames();
    for (const QString& name : names.value_or(QStringList())) {
        // The empty value name reads the subkey's default value, which is where Template::Register
        // writes the folder.
        QString folder = GetBaseSetting(false, name, QString(), QString());
        if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
            folder.chop(1);
        auto entry = std::make_shared<Template>();
        // Subkeys that hold no loadable template are passed over here, since Init reports a
        // missing folder or a bad description as false.
        if (!entry->Init(name, folder))
            continue;
        // The ID now comes from the description file and may differ from the subkey's name, so two
        // subkeys can yield the same ID; the later one takes the place.
        if (m_templates->contains(entry->ID()))
            m_templates->remove(entry->ID());
        m_templates->add(entry, entry->ID());
    }
    // User templates go in before linking so that they get parents too, and loops can be found
    // once all links are set.
    addUserTemplates();
    linkParents();
    breakParentCycles();
}

platform::xml::XmlParseError GlobalTemplates::UnreadableFile(const QString& id) const
{
    // A template that could not be read is not in Templates: its folder comes from the registry.
    QStringList folders;
    const QStringList ids =
        id.isEmpty() ? RegistryKey(Scope::Machine, kBaseKey).subkeyNames().value_or(QStringList()) : QStringList{id};
    for (const QString& name : ids)
        folders.append(GetBaseSetting(false, name, QString(), QString()));
    // The count bounds the walk, so it ends even if the parents form a loop: with 3 templates at
    // most 3 parents are visited.
    if (!id.isEmpty() && m_templates && m_templates->contains(id)) {
        qsizetype left = m_templates->count();
        for (auto parent = m_templates->item(id)->Parent(); parent && left-- > 0; parent = parent->Parent())
            folders.append(parent->Path());
    }
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const platform::xml::XmlParseError error = TemplateXml::firstUnreadableFile(folder);
        if (error.isError())
            return error;
    }
    return platform::xml::XmlParseError();
}

void GlobalTemplates::addUserTemplates()
{
    // A user's own templates: only folders inside the user's template folder, never replacing an installed one.
    const std::optional<QStringList> names = RegistryKey(Scope::User, Template::userTemplatesKey()).subkeyNames();
    if (!names)
        return;
    for (const QString& name : *names) {
        if (!Template::isSafeTemplateId(name) || m_templates->contains(name))
            continue;
        const auto value = RegistryKey(Scope::User, Template::userTemplatesKey()).subkey(name).value(QString());
        if (!value)
            continue;
        auto entry = std::make_shared<Template>();
        // Init replaces the ID with the one in the description, so it is compared with the
        // subkey's name again; otherwise an ID already in the list could get past the check above.
        if (!entry->Init(name, value->toText()) || !entry->IsUserTemplate() || entry->ID() != name)
            continue;
        m_templates->add(entry, entry->ID());
    }
}

// Default is returned when the value is absent; a stored empty text comes back as it is. "ABC" and
// "\ABC" name the same subkey.
QString GlobalTemplates::GetBaseSetting(bool PerUser, const QString& SubKey, const QString& Name, const QString& Default)
{
    QString path = kBaseKey;
    if (!SubKey.isEmpty())
        path += SubKey.startsWith(u'\\') ? SubKey : u'\\' + SubKey;
    const auto value = RegistryKey(PerUser ? Scope::User : Scope::Machine, path).value(Name);
    return value ? value->toText() : Default;
}

void GlobalTemplates::linkParents()
{
    // A copy of the list, because entries without a parent are removed from m_templates inside the
    // loop.
    const QList<std::shared_ptr<Template>> pass = m_templates->items();
    for (const auto& entry : pass) {
        if (entry->ParentID().isEmpty())
            continue;
        // The named parent comes first, then the template whose ID is the entry's EditionID. With
        // neither present the entry is dropped from the list.
        std::shared_ptr<Template> parent;
        if (m_templates->contains(entry->ParentID()))
            parent = m_templates->item(entry->ParentID());
        else if (m_templates->contains(entry->EditionID()))
            parent = m_templates->item(entry->EditionID());
        if (!parent) {
            if (m_templates->contains(entry->ID()))
                m_templates->remove(entry->ID());
            continue;
        }
        entry->setParent(parent);
    }
}

void GlobalTemplates::breakParentCycles()
{
    // A template whose chain leads back to itself loses its parent link, so every chain ends.
    for (const auto& entry : m_templates->items()) {
        QSet<const Template*> seen;
        for (auto t = entry->Parent(); t; t = t->Parent()) {
            if (t == entry) {
                entry->setParent(nullptr);
                break;
            }
            // The loop found here does not contain the entry itself. For A to B to C to B, A keeps
            // its link, and B loses its own when its turn comes.
            if (seen.contains(t.get()))
                break;
            seen.insert(t.get());
        }
    }
}

} // namespace WXN8_Template
