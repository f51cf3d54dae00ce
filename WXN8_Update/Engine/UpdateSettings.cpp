/*
 * Reads and writes the update settings kept machine-wide under the product key, and finds the
 * shared updates folder. Values are stored as text and read afresh on each call, so a change takes
 * effect at the next one. Missing or malformed values turn into a default or an empty result
 * instead of an error.
 */
#include "WXN8_Update/Engine/UpdateSettings.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "common/SpecialFolder.h"
#include "platform/com/ComError.h"

#include <QtCore/QDir>

using namespace Qt::StringLiterals;

namespace WXN8_Update::UpdateSettings {

namespace {

using common::RegAPI::Hive;

// The length of an Ed25519 public key; UpdatePackage::verify tests the key against libsodium's own
// constant as well.
constexpr int kPublicKeyBytes = 32;

} // namespace

QString appPathKey(const QString& program)
{
    return u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"_s + program + u".exe"_s;
}

// The fallback covers only a missing value: text that is neither "True" nor a number reads as
// false. "-1" is true, and "0.4" rounds to 0 and is false.
bool machineFlag(const QString& name, bool fallback)
{
    QString text;
    if (!common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::ProductKey(), name, text))
        return fallback;
    if (text.compare(u"True"_s, Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && qRound64(number) != 0;
}

bool setMachineFlag(const QString& name, bool value)
{
    return common::RegAPI::SetValue(
        Hive::Machine, common::AppGlobal::ProductKey(), name, value ? u"-1"_s : u"0"_s, common::RegAPI::String);
}

bool machineValueExists(const QString& name)
{
    QString text;
    return common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::ProductKey(), name, text);
}

int timeLimitSeconds()
{
    constexpr int kDefault = 60;
    QString text;
    if (!common::RegAPI::QueryValue(Hive::Machine, common::AppGlobal::ProductKey(), u"UpdateTimeLimit"_s, text))
        return kDefault;
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    // Out-of-range values are not clamped: "900" gives 60, not 600, and so does "30.5", which is
    // no whole number.
    return ok && seconds >= 1 && seconds <= 600 ? seconds : kDefault;
}

QString coreVersion()
{
    return common::RegAPI::GetValue(Hive::Machine, common::AppGlobal::ProductKey(), u"Version"_s, QString()).trimmed();
}

QByteArray publicKey()
{
    const QString text =
        common::RegAPI::GetValue(Hive::Machine, common::AppGlobal::ProductKey(), u"UpdatePublicKey"_s, QString());
    // Decoding stops at the first invalid character instead of skipping it, so a damaged entry
    // gives no key rather than a different one.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeyBytes)
        return QByteArray();
    return decoded.decoded;
}

QString updatesFolder()
{
    QString common;
    try {
        common = common::SpecialFolder::FolderPath(common::SpecialFolder::CommonAppData);
    } catch (const com::ComError&) {
        return QString();
    }
    const QString folder = common + u"/Quendral Software/8.0/Updates"_s;
    // mkpath also succeeds when the folder already exists.
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace WXN8_Update::UpdateSettings
