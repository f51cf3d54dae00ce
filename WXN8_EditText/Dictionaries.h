#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace WXN8_EditText {

/**
 * The spelling dictionaries and thesauri installed, each named by its locale ("en_GB"): a Hunspell `en_GB.dic` with
 * `en_GB.aff` beside it, a MyThes `th_en_GB_v2.dat` with its `.idx`. The one of a locale is the one of its name, else
 * the one of its language alone ("en"). The spelling check takes the dictionary chosen for the plan, else the user's
 * language's, else the edition's; the thesaurus follows the dictionary in use where one is installed for it.
 */
class Dictionaries
{
public:
    /** The folders searched, the first first. */
    static QStringList spellingFolders();
    static QStringList thesaurusFolders();
    /** Points the search elsewhere; empty lists put the system's folders back. */
    static void setFolders(const QStringList& spelling, const QStringList& thesaurus);

    /** The names of the installed dictionaries, sorted. */
    static QStringList installed();
    /** The `.dic` file of the dictionary of that name or locale ("en-gb" reads as "en_GB"); empty when none. */
    static QString dictionaryFile(const QString& name);
    /** The `.dat` file of the thesaurus of that name or locale; empty when none. */
    static QString thesaurusFile(const QString& name);
    /** The name of the installed dictionary of the locale, its own or its language's; empty when none. */
    static QString forLocale(const QString& locale);

    /** The dictionary in use: `chosen` where installed, else the user's language's, else the edition's; its name. */
    static QString inUse(const QString& chosen, const QString& editionLocale, const QLocale& user = QLocale());
    /** The thesaurus of the dictionary in use, else the edition's: its `.dat` file, empty when none. */
    static QString thesaurusInUse(const QString& dictionary, const QString& editionLocale);

    /** The name a dictionary shows to the user: its language in that language ("British English"). */
    static QString displayName(const QString& name);
    /** "en-gb", "en_GB" and "en_gb" as "en_GB"; a language alone in lower case. */
    static QString normalName(const QString& locale);
};

} // namespace WXN8_EditText
