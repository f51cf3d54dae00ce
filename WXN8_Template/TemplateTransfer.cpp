// Template export to one XML file and import from it.
#include "WXN8_Template/Template.h"

#include "WXN8_Template/TemplateHooks.h"

#include "WXN8_AppData/AppData.h"

#include "common/FileAPI.h"

#include "platform/com/ComError.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_Template {

namespace {

const QString kTemplateTransferSource = u"WXN8_Template.Template"_s;

[[noreturn]] void raiseImport(EnumErrorImporting error, const QString& description = QString())
{
    com::raise(com::ComError::objectNumber(error), kTemplateTransferSource, description);
}

/** Moves a finished folder into place over `target`; the old folder goes only once the new one is in. */
void moveIntoPlace(const QString& staging, const QString& target)
{
    const QString backup = staging + u".old"_s;
    const QFileInfo old(target);
    const bool hadTarget = old.exists() || old.isSymLink();
    if (hadTarget && !QDir().rename(target, backup))
        com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, target);
    if (!QDir().rename(staging, target)) {
        if (hadTarget)
            QDir().rename(backup, target);
        com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, target);
    }
    if (!hadTarget)
        return;
    // A link is removed as a link: nothing outside the templates folder is ever deleted.
    if (QFileInfo(backup).isSymLink())
        QFile::remove(backup);
    else
        QDir(backup).removeRecursively();
}

/** The folder of an installed template: ids ignore letter case, so "VZT" finds a folder "vzt". */
QString installedFolder(const QString& parentFolder, const QString& id)
{
    const QDir parent(parentFolder);
    const QStringList names = parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.compare(id, Qt::CaseInsensitive) == 0)
            return parent.filePath(name);
    }
    return parent.filePath(id);
}

} // namespace

void Template::Export(const QString& Filename)
{
    const QDir folder(Path());
    if (!folder.exists())
        com::raise(com::ComError::PathNotFound, kTemplateTransferSource, folder.path());
    XmlDocument document = Serialize();
    XmlNode root = document.documentElement();
    root.setAttribute(u"xmlns:dt"_s, QString::fromUtf16(platform::xml::kDataTypesNamespace));
    XmlNode files = root.appendChild(document.createElement(u"appdata"_s));
    // Regular files only: a link (above all one pointing outside the folder) is never followed.
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (info.fileName().toLower() == u"appdata.xml"_s)
            continue;
        XmlNode file = document.createElement(u"file"_s);
        file.setAttribute(u"id"_s, info.fileName());
        file.setDataType(u"bin.base64"_s);
        file.setNodeTypedValue(common::FileAPI::File2ByteArray(info.filePath()));
        files.appendChild(file);
    }
    QString message;
    if (!document.save(Filename, &message))
        com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, message);
}

void Template::Import(const QString& Filename)
{
    Import(Filename, templatesFolder());
}

void Template::Import(const QString& Filename, const QString& parentFolder)
{
    XmlDocument document;
    if (!document.load(Filename) || document.documentElement().isNull())
        raiseImport(Error_UnknownFormat);
    XmlNode root = document.documentElement();
    const XmlNode version = root.selectSingleNode(u"version"_s);
    if (version.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    const QString first = version.text().left(1);
    // A template a user made with this program carries the generation its editions run (2.xx): such a file comes
    // back into the user's own folder; installed packages keep to export files of generation 4.
    if (first != u"2"_s || parentFolder != userTemplatesFolder()) {
        if (first > u"4"_s)
            raiseImport(Error_InvalidVersion);
        if (first < u"4"_s)
            raiseImport(Error_OlderVersion);
    }

    // Everything is checked before anything changes: the description reads whole, the id and every file id
    // are safe names, so no file can land outside the new folder.
    Template probe;
    probe.Deserialize(document);
    if (!isSafeTemplateId(probe.ID()))
        raiseImport(Error_UnknownFormat, probe.ID());
    const XmlNode files = root.selectSingleNode(u"appdata"_s);
    if (files.isNull())
        raiseImport(Error_UnknownFormat);
    const platform::xml::XmlNodeList fileElements = files.selectNodes(u"file"_s);
    for (const XmlNode& file : fileElements) {
        if (!isPlainFileName(file.attribute(u"id"_s)))
            raiseImport(Error_UnknownFormat, file.attribute(u"id"_s));
    }

    if (!QDir().mkpath(parentFolder))
        com::raise(com::ComError::PathNotFound, kTemplateTransferSource, parentFolder);
    const QString target = installedFolder(parentFolder, probe.ID());
    const QFileInfo existing(target);
    if (existing.exists() || existing.isSymLink()) {
        TemplateHooks* hooks = TemplateHooks::installed();
        if (!hooks || !hooks->confirmReplaceTemplate(probe.ID()))
            com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, probe.ID());
    }

    QTemporaryDir staging(parentFolder + u"/.import-"_s + probe.ID() + u"-XXXXXX"_s);
    if (!staging.isValid())
        com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, parentFolder);
    for (const XmlNode& file : fileElements) {
        const QVariant value = file.dataType().isEmpty() ? QVariant(QByteArray::fromBase64(file.text().toLatin1()))
                                                         : file.nodeTypedValue();
        const QString path = staging.path() + u'/' + file.attribute(u"id"_s);
        if (!common::FileAPI::ByteArray2File(path, value.toByteArray(), false))
            com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, path);
    }
    root.removeChild(files);
    QString message;
    if (!document.save(staging.path() + u"/appdata.xml"_s, &message))
        com::raise(com::ComError::PermissionDenied, kTemplateTransferSource, message);

    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    staging.setAutoRemove(false);
    try {
        moveIntoPlace(staging.path(), target);
    } catch (...) {
        QDir(staging.path()).removeRecursively();
        throw;
    }

    Deserialize(document);
    m_store = std::make_unique<WXN8_AppData::AppData>();
    m_store->setPath(target);
    m_itemTypeRules.reset();
    chooseMode();
}

} // namespace WXN8_Template
