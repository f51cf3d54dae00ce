/*
 * Decides what an old plan database is by which read succeeds: registry strings mean version 5,
 * otherwise a first plan row means version 4. recognize() takes the database through open,
 * registryStrings, firstPlanRow and close, and returns one OldPlanInfo holding the identity, an
 * error, or both. The helpers above it turn stored texts into product values and a template id,
 * ignoring letter case.
 */
#include "WXN8_PlanData/plan/OldPlanRecognizer.h"

#include "WXN8_PlanData/plan/PlanTexts.h"

#include "common/AppGlobal.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

namespace {

constexpr qint32 kObjectErrorBase = qint32(0x80040000u);

// Matches anywhere in the text, so "x-vzt5-1" gives wxnVZT; with several codes present the first
// test wins.
qint32 version5Product(const QString& value)
{
    const QString upper = value.toUpper();
    if (upper.contains(u"VZT5"_s))
        return wxnVZT;
    if (upper.contains(u"RZK5"_s))
        return wxnRZK;
    if (upper.contains(u"KVR5"_s))
        return wxnKVR;
    return wxnUnknown;
}

// Compares the whole text, unlike version 5, and an empty product id counts as wxnVZT.
qint32 version4Product(const QString& value)
{
    const QString upper = value.toUpper();
    if (upper.isEmpty() || upper == u"QDX4"_s)
        return wxnVZT;
    if (upper == u"RZK4"_s)
        return wxnRZK;
    if (upper == u"KVR4"_s)
        return wxnKVR;
    return wxnUnknown;
}

QString templateIdOf(const QString& value)
{
    const QString lower = value.toLower();
    const qsizetype start = lower.indexOf(u"<value>"_s);
    if (start < 0)
        return lower;
    // The opening tag is 7 characters long; the id runs to the next angle bracket, or to the end
    // of the text when none follows.
    const qsizetype from = start + 7;
    const qsizetype end = lower.indexOf(u'<', from);
    return end < 0 ? lower.mid(from) : lower.mid(from, end - from);
}

} // namespace

QString OldPlanRecognizer::defaultPassword()
{
    return u"quorvine"_s;
}

QString OldPlanRecognizer::password()
{
    return common::AppGlobal::GetSetting(false, QString(), u"PlanDatabasePassword"_s, defaultPassword());
}

OldPlanInfo OldPlanRecognizer::recognize(OldPlanDatabase& database, const QString& path, const QString& password)
{
    OldPlanInfo info;
    // Closes the database on every way out, including a failed open and an exception.
    struct Closer
    {
        OldPlanDatabase& database;
        ~Closer() { database.close(); }
    } closer{database};

    if (!database.open(path, password)) {
        info.errorNumber = kObjectErrorBase + 2000;
        info.errorText = PlanTexts::text(u"databasenotopened"_s, u"CreateObject(\"ADODB.Connection\") Failed"_s);
        return info;
    }
    // Only the presence of the list is tested, so an empty registry table still means version 5.
    if (const auto rows = database.registryStrings()) {
        info.planType = wxnDEDE5;
        info.storage = u"ADOJET"_s;
        info.majorVersion = 5;
        for (const auto& [key, value] : *rows) {
            const QString id = key.toUpper();
            if (id == u"TEMPLATE"_s)
                info.templateId = templateIdOf(value);
            else if (id == u"PRODUCTID"_s)
                info.product = version5Product(value);
            else if (id == u"VERSION"_s)
                info.version = value;
        }
        return info;
    }
    const auto row = database.firstPlanRow();
    if (!row) {
        info.errorNumber = kObjectErrorBase + 2100;
        info.errorText = PlanTexts::text(u"unknownadofile"_s, u"Unknown ADO file"_s);
        return info;
    }
    info.planType = wxnZURO4;
    info.storage = u"ADOJET"_s;
    info.majorVersion = 4;
    // A row without a version reports an error but keeps storage and major version 4 filled in, so
    // the caller gets both.
    if (!row->version) {
        info.errorNumber = kObjectErrorBase;
        info.errorText = PlanTexts::text(u"earlyversion4"_s, u"Early version 4 product not supported"_s);
        info.product = wxnVZT;
        info.planType = wxnEarly4;
        return info;
    }
    info.version = *row->version;
    info.product = version4Product(row->productId);
    return info;
}

} // namespace WXN8_PlanData
