/*
 * Looks up the wizard's texts in one store shared by the whole process, filled from an XML file at
 * the first lookup. Changing the locale only marks the store as unread, so the next lookup reads
 * the other file. The dialogs the pages need go through a second shared object, a set of
 * replaceable functions.
 */
#include "WXN8_ExportWizard/ExportTexts.h"

#include "common/widgets/PlainMessageBox.h"
#include "platform/xml/ModuleTexts.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

using namespace Qt::StringLiterals;

namespace WXN8_ExportWizard {

namespace {

struct TextStore
{
    QString locale = u"en-us"_s;
    QString helpFile;
    // Says that reading was tried, not that it worked.
    bool loaded = false;
    QHash<QString, QString> texts; // "group/id" or "id"
};

TextStore& store()
{
    static TextStore texts;
    return texts;
}

// Flattens nested resources into keys by recursion: "ext" inside "doc" inside "choices" becomes
// "choices/doc/ext". A resource with a resource directly inside it is a group, and text of its own
// is not stored. Where a key occurs twice, the later text wins.
void collect(const platform::xml::XmlNode& element, const QString& prefix, QHash<QString, QString>& texts)
{
    for (platform::xml::XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || child.nodeName() != u"resource"_s)
            continue;
        const QString key = prefix + child.attribute(u"id"_s);
        bool group = false;
        for (platform::xml::XmlNode inner = child.firstChild(); !inner.isNull(); inner = inner.nextSibling())
            group = group || (inner.isElement() && inner.nodeName() == u"resource"_s);
        if (group)
            collect(child, key + u'/', texts);
        else
            texts.insert(key, child.text());
    }
}

void load()
{
    TextStore& texts = store();
    if (texts.loaded)
        return;
    // Set before reading, so a missing or broken file gives empty texts and is not tried again at
    // each lookup until the locale changes.
    texts.loaded = true;
    texts.texts.clear();
    // The address of a function in this library tells which module's folder is wanted.
    const QString folder = platform::xml::ModuleTexts::moduleFolder(reinterpret_cast<const void*>(&load));
    QString path = folder + u"/ExportWizard-"_s + texts.locale + u".xml"_s;
    if (!QFileInfo::exists(path))
        path = folder + u"/ExportWizard.xml"_s;
    platform::xml::XmlDocument document;
    if (document.load(path))
        collect(document.documentElement(), QString(), texts.texts);
}

// Takes the parts in pairs, so a last part without a partner is dropped and an empty filter gives
// an empty result. A name that already has a bracket is kept as it is, because Qt reads the
// patterns from the brackets.
QString qtFilter(const QString& filter)
{
    // "Name (*.ext)|*.ext|Other|*.x" -> "Name (*.ext);;Other (*.x)"
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i);
        out << (name.contains(u'(') ? name : name + u" ("_s + parts.at(i + 1) + u')');
    }
    return out.join(u";;"_s);
}

ExportTexts::Hooks defaultHooks()
{
    ExportTexts::Hooks hooks;
    hooks.message = [](const QString& text, const QString& caption) {
        common::PlainMessageBox::information(nullptr, caption, text);
    };
    hooks.question = [](const QString& text, const QString& caption) {
        // No is the preset button, and any answer but Yes counts as a refusal.
        return common::PlainMessageBox::question(
                   nullptr, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    hooks.saveFile = [](QWidget* owner, const QString& filter, const QString& defaultExt, const QString& start) {
        QFileDialog dialog(owner, QString(), start, qtFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Both ".doc" and "doc" give the suffix "doc".
        dialog.setDefaultSuffix(QString(defaultExt).remove(0, defaultExt.startsWith(u'.') ? 1 : 0));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                       : QString();
    };
    hooks.browseFolder = [](QWidget* owner, const QString& title) {
        return QFileDialog::getExistingDirectory(owner, title);
    };
    // Does nothing until a handler is put in its place, but can still be called.
    hooks.showHelp = [](qint32, const QString&) {};
    return hooks;
}

} // namespace

void ExportTexts::setLocale(const QString& localeId)
{
    // Lower case makes "en-GB" and "en-gb" one locale, and it also goes into the file name that is
    // looked for.
    const QString locale = localeId.isEmpty() ? u"en-us"_s : localeId.toLower();
    if (locale == store().locale)
        return;
    store().locale = locale;
    store().loaded = false;
}

QString ExportTexts::locale()
{
    return store().locale;
}

QString ExportTexts::text(const QString& id)
{
    load();
    return store().texts.value(id);
}

QString ExportTexts::text(const QString& group, const QString& id)
{
    load();
    return store().texts.value(group + u'/' + id);
}

QString ExportTexts::withNames(QString text, const QString& productName, const QString& documentName)
{
    // A "#docname#" that comes in with the product name is replaced too, since the document name
    // goes second.
    return text.replace(u"#productname#"_s, productName).replace(u"#docname#"_s, documentName);
}

void ExportTexts::setHelpFile(const QString& helpFile)
{
    store().helpFile = helpFile;
}

QString ExportTexts::helpFile()
{
    return store().helpFile;
}

QString ExportTexts::formatKey(qint32 exportType)
{
    switch (exportType) {
    case Export_Word:
        return u"doc"_s;
    case Export_Excel:
        return u"xls"_s;
    case Export_PDF:
        return u"pdf"_s;
    case Export_RTF:
        return u"rtf"_s;
    case Export_HTML:
        return u"htm"_s;
    case Export_PowerPoint:
        return u"ppt"_s;
    case Export_Plancomponent:
        return u"pdp"_s;
    default:
        return QString();
    }
}

ExportTexts::Hooks& ExportTexts::hooks()
{
    // Built at first use and handed out by reference, so a hook assigned by one caller holds for
    // all later calls. Resetting assigns to this same object, which keeps references to it valid.
    static Hooks installed = defaultHooks();
    return installed;
}

void ExportTexts::resetHooks()
{
    hooks() = defaultHooks();
}

} // namespace WXN8_ExportWizard
