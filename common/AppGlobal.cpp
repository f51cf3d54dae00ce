/*
 * Reads and writes settings below one product key, with a flag choosing the user or the machine
 * hive. Every access builds its key through SettingsKey. Booleans are stored as -1 or 0, a form
 * the Boolean reader understands. The program title is kept apart from the settings, on the
 * application object, and lasts as long as that object.
 */
#include "common/AppGlobal.h"

#include "common/RegAPI.h"

#include <QtCore/QCoreApplication>

using namespace Qt::StringLiterals;

namespace common::AppGlobal {

namespace {

// A property of the application object: each shared library has its own copy of this module's statics.
constexpr char kProgramTitle[] = "wxn8ProgramTitle";

RegAPI::Hive hiveOf(bool perUser)
{
    return perUser ? RegAPI::Hive::User : RegAPI::Hive::Machine;
}

} // namespace

QString ProductKey()
{
    return u"Software\\Quendral Software\\8.0"_s;
}

// Both "Wizard" and "\Wizard" give the product key followed by "\Wizard"; the separator is not
// doubled.
QString SettingsKey(const QString& subKey)
{
    if (subKey.isEmpty())
        return ProductKey();
    if (subKey.startsWith(u'\\'))
        return ProductKey() + subKey;
    return ProductKey() + u'\\' + subKey;
}

QString GetSetting(bool perUser, const QString& subKey, const QString& name, const QString& defaultValue)
{
    return RegAPI::GetValue(hiveOf(perUser), SettingsKey(subKey), name, defaultValue);
}

// The text is read with an empty default, so a missing value falls through to defaultValue, as
// does "1".
bool GetBoolSetting(bool perUser, const QString& subKey, const QString& name, bool defaultValue)
{
    const QString text = GetSetting(perUser, subKey, name, QString()).trimmed();
    if (text == u"-1"_s || text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"0"_s || text.compare(u"False"_s, Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

bool SaveSetting(bool perUser, const QString& subKey, const QString& name, const QVariant& value)
{
    // Only a true Boolean is converted: an integer 1 is stored as "1", which GetBoolSetting does
    // not take for true.
    const QVariant stored = value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? -1 : 0) : value;
    return RegAPI::SetValue(hiveOf(perUser), SettingsKey(subKey), name, stored, RegAPI::String);
}

bool DeleteSetting(bool perUser, const QString& subKey, const QString& name)
{
    return RegAPI::DeleteValue(hiveOf(perUser), SettingsKey(subKey), name);
}

QString RedirectURL()
{
    return u"https://www.quendral.example/v8/redirect.asp?URL="_s;
}

QString ProgramTitle()
{
    const QCoreApplication* application = QCoreApplication::instance();
    const QString title = application ? application->property(kProgramTitle).toString() : QString();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Without an application object there is nowhere to keep the title, and it is dropped.
void SetProgramTitle(const QString& title)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty(kProgramTitle, title);
}

} // namespace common::AppGlobal
