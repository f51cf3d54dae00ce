/*
 * Finds spelling dictionaries and thesauri by testing for their files in two lists of folders,
 * without reading the files. Names go through normalName before they become part of a path, and
 * one that does not fit its pattern ends in an empty result. A locale is tried under its full name
 * and then under its language alone. The folder lists are shared by the whole process and nothing
 * found is remembered, so setFolders takes effect with the next search.
 */
#include "WXN8_EditText/Dictionaries.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace WXN8_EditText {

namespace {

// An empty list means the system's folder, and each list falls back by itself.
struct Folders
{
    QStringList spelling;
    QStringList thesaurus;
};

// Created at the first call. Only that creation is guarded by the language, so setFolders must not
// run while another thread searches.
Folders& folders()
{
    static Folders kept;
    return kept;
}

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

/** The locale's own name, then its language's. */
QStringList candidates(const QString& locale)
{
    // "en-gb" gives en_GB and en; "en" gives itself once, so it is not searched twice; "english"
    // gives nothing.
    const QString name = Dictionaries::normalName(locale);
    if (name.isEmpty())
        return {};
    const QString language = name.section(u'_', 0, 0);
    return language == name ? QStringList{name} : QStringList{name, language};
}

} // namespace

QStringList Dictionaries::spellingFolders()
{
    return folders().spelling.isEmpty() ? QStringList{QStringLiteral("/usr/share/hunspell")} : folders().spelling;
}

QStringList Dictionaries::thesaurusFolders()
{
    return folders().thesaurus.isEmpty() ? QStringList{QStringLiteral("/usr/share/mythes")} : folders().thesaurus;
}

void Dictionaries::setFolders(const QStringList& spelling, const QStringList& thesaurus)
{
    folders() = {spelling, thesaurus};
}

QStringList Dictionaries::installed()
{
    QStringList names;
    for (const QString& folder : spellingFolders()) {
        for (const QFileInfo& dic : QDir(folder).entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
            const QString name = normalName(dic.completeBaseName());
            // The lookup by normal name drops a .dic without its .aff, and makes sure that a
            // listed name can be found again by dictionaryFile. The same name in two folders is
            // listed once.
            if (!name.isEmpty() && !names.contains(name) && !dictionaryFile(name).isEmpty())
                names << name;
        }
    }
    names.sort();
    return names;
}

QString Dictionaries::dictionaryFile(const QString& name)
{
    const QString normal = normalName(name);
    if (normal.isEmpty())
        return QString();
    for (const QString& folder : spellingFolders()) {
        const QString base = QDir(folder).filePath(normal);
        // Both files must lie in the same folder; a folder holding only one of them is passed over
        // for the next.
        if (isFile(base + QStringLiteral(".dic")) && isFile(base + QStringLiteral(".aff")))
            return base + QStringLiteral(".dic");
    }
    return QString();
}

QString Dictionaries::thesaurusFile(const QString& name)
{
    // The candidate is the outer loop, so a thesaurus for en_GB in the last folder goes before one
    // for en in the first. Within a folder the _v2 name is tried first.
    for (const QString& candidate : candidates(name)) {
        for (const QString& folder : thesaurusFolders()) {
            for (const QString& base :
                 {QStringLiteral("th_%1_v2").arg(candidate), QStringLiteral("th_%1").arg(candidate)}) {
                const QString path = QDir(folder).filePath(base);
                if (isFile(path + QStringLiteral(".dat")) && isFile(path + QStringLiteral(".idx")))
                    return path + QStringLiteral(".dat");
            }
        }
    }
    return QString();
}

QString Dictionaries::forLocale(const QString& locale)
{
    for (const QString& candidate : candidates(locale)) {
        if (!dictionaryFile(candidate).isEmpty())
            return candidate;
    }
    return QString();
}

QString Dictionaries::inUse(const QString& chosen, const QString& editionLocale, const QLocale& user)
{
    // The chosen name must be installed itself: with en_GB chosen and only en there, the choice is
    // passed over and the user's language is tried.
    if (!chosen.isEmpty() && !dictionaryFile(chosen).isEmpty())
        return normalName(chosen);
    // The C locale names no language, so the edition's locale decides.
    if (user.language() != QLocale::C) {
        const QString users = forLocale(user.name());
        if (!users.isEmpty())
            return users;
    }
    return forLocale(editionLocale);
}

QString Dictionaries::thesaurusInUse(const QString& dictionary, const QString& editionLocale)
{
    // This already falls back to the dictionary's language, so the edition's thesaurus comes in
    // only when neither name has one.
    const QString own = thesaurusFile(dictionary);
    return own.isEmpty() ? thesaurusFile(editionLocale) : own;
}

QString Dictionaries::displayName(const QString& name)
{
    const QString normal = normalName(name);
    const QLocale locale(normal);
    // A name Qt does not know is shown as it was given.
    if (locale.language() == QLocale::C)
        return name;
    // A language alone names no country: "English", not the language of its first country.
    if (!normal.contains(u'_'))
        return QLocale::languageToString(locale.language());
    QString shown = locale.nativeLanguageName();
    // Many languages write their own name in lower case; "français" is shown as "Français".
    if (!shown.isEmpty())
        shown[0] = shown.at(0).toUpper();
    return shown.isEmpty() ? name : shown;
}

QString Dictionaries::normalName(const QString& locale)
{
    // Cuts an encoding off first: "en-gb.UTF-8" becomes "en-gb" and then "en_GB". A third part, as
    // in "de_DE_x", does not match and gives an empty name.
    const QString trimmed = locale.trimmed().section(u'.', 0, 0);
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]{2,3})(?:[-_]([A-Za-z]{2}))?$"));
    const QRegularExpressionMatch match = form.match(trimmed);
    if (!match.hasMatch())
        return QString();
    const QString language = match.captured(1).toLower();
    return match.captured(2).isEmpty() ? language : language + u'_' + match.captured(2).toUpper();
}

} // namespace WXN8_EditText
