/*
 * Performs one check of one edition: it completes the address, sends the request and turns the
 * reply into a TestResult. Both the address asked and the address offered are tested, the first
 * before anything is sent. Every failure leaves as a ComError whose text UpdateCheck::Check sorts
 * by its opening words into refusals, failed checks and the rest.
 */
#include "WXN8_Update/Engine/UpdateTest.h"

#include "WXN8_Update/Engine/Http.h"
#include "WXN8_Update/Engine/UpdateSettings.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include "common/AppGlobal.h"
#include "common/RegAPI.h"
#include "platform/com/Clock.h"
#include "platform/com/ComError.h"

using namespace Qt::StringLiterals;

namespace WXN8_Update {

namespace {

const QString kUpdateSource = u"WXN8_Update.UpdateTest"_s;

// The stored last use is a day number from 30 December 1899 with the time as its fraction.
QString lastUse(const QString& id)
{
    const QString stored = common::RegAPI::GetValue(
        common::RegAPI::Hive::User, common::AppGlobal::SettingsKey(id), u"LastUse"_s, QString());
    bool number = false;
    // Empty or non-numeric text yields an empty string, and the LastUse parameter is then sent
    // without a value.
    const double days = stored.trimmed().toDouble(&number);
    if (!number)
        return QString();
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Adding half a millisecond, away from zero, makes the cut to a whole number round to the
    // nearest. A stored 2.25 is 194400000 ms, which gives 1900-01-01T06:00:00.
    return base.addMSecs(qint64(days * 86400000.0 + (days < 0 ? -0.5 : 0.5))).toString(Qt::ISODate);
}

} // namespace

TestResult UpdateTest::DoTest(const QList<std::pair<QString, QString>>& AdditionalParams, const HttpStop* stop)
{
    QUrl address(URL, QUrl::StrictMode);
    if (!Http::isAllowedAddress(address))
        com::raise(
            com::ComError::ObjectErrorBase, kUpdateSource, UpdateTexts::refusal(u"why_address"_s, {{u"url"_s, URL}}));
    QList<std::pair<QString, QString>> values{{u"LastUse"_s, lastUse(id)},
                                              {u"appmanVer"_s, UpdateSettings::coreVersion()}};
    values += AdditionalParams;
    // A query already in the address is kept and extended: "a=1" becomes "a=1&LastUse=...". Names
    // and values are encoded one by one, so an "&" inside a value cannot start a new parameter.
    QByteArray query = address.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& [name, value] : values) {
        if (!query.isEmpty())
            query += '&';
        query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    address.setQuery(QString::fromLatin1(query), QUrl::StrictMode);

    const int seconds = UpdateSettings::timeLimitSeconds();
    const HttpAnswer answer = Http::get(address, seconds * 1000, Http::kLargestAnswer, stop);
    // Tested before `ok`, so that an oversized answer is reported as a refusal and not as a
    // service that could not be reached.
    if (answer.tooLarge)
        com::raise(com::ComError::ObjectErrorBase,
                   kUpdateSource,
                   UpdateTexts::refusal(u"why_answerlength"_s, {{u"limit"_s, QString::number(Http::kLargestAnswer)}}));
    if (!answer.ok) {
        // Why no answer came, in the user's words; a connection that failed keeps the network's own.
        const QString status = QString::number(answer.status);
        const QString why =
            answer.stopped    ? UpdateTexts::text(u"canceled"_s)
            : answer.timedOut ? UpdateTexts::text(u"why_notintime"_s).replace(u"#seconds#"_s, QString::number(seconds))
            : answer.status >= 300 && answer.status <= 399
                ? UpdateTexts::text(u"why_redirected"_s).replace(u"#status#"_s, status)
            : answer.status != 0 ? UpdateTexts::text(u"why_status"_s).replace(u"#status#"_s, status)
                                 : UpdateTexts::text(u"why_unreachable"_s).replace(u"#detail#"_s, answer.error);
        com::raise(com::ComError::ObjectErrorBase,
                   kUpdateSource,
                   UpdateTexts::text(u"couldnotcheck"_s).replace(u"#reason#"_s, why));
    }
    TestResult result = TestResult::Deserialize(answer.body);
    // The id of the edition asked replaces the one in the answer, since rows are looked up by it.
    // It also goes into the signed statement, so an archive signed for another id fails
    // verification.
    result.id = id;
    // An offer must come from the service that was asked.
    if (result.Available && !Http::isSameService(QUrl(result.URL, QUrl::StrictMode), address))
        com::raise(com::ComError::ObjectErrorBase,
                   kUpdateSource,
                   UpdateTexts::refusal(u"why_address"_s, {{u"url"_s, result.URL}}));
    // Set last, so that any failure above leaves the edition due for the next pass.
    LastTest = com::Clock::now();
    return result;
}

} // namespace WXN8_Update
