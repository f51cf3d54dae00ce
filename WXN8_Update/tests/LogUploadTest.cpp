/*
 * Checks that run logs are sent only with the user's consent, oldest first and within a budget,
 * and that a log leaves the folder only once the service has accepted it. LogSite prepares the
 * logs, points the texts at a local service and answers its requests; the tests set the consent,
 * call UploadLogs and compare its count with the requests received and the files left. The folder
 * of the texts is set for the whole process, so the destructor of LogSite resets it for the tests
 * that follow.
 */
#include "TestService.h"
#include "UpdateMachine.h"

#include "testsupport/PrintQt.h"

#include "WXN8_Update/Engine/LogUpload.h"
#include "WXN8_Update/Engine/UpdateTexts.h"

#include <QtCore/QFile>
#include <QtCore/QTimeZone>
#include <QtCore/QUrlQuery>
#include <QtCore/QUuid>

using namespace Qt::StringLiterals;
using namespace updatetest;
using namespace WXN8_Update;

namespace {

const char* const kNames[] = {
    "0123456789ABCDEF0123456789ABCDEF", "1111111111111111AAAAAAAAAAAAAAAA", "2222222222222222BBBBBBBBBBBBBBBB"};

/** A machine with three finished run logs of 15,000 characters, oldest first, and the log service. */
struct LogSite
{
    UpdateMachine machine;
    TestService service;
    QString logs = machine.path("work") + u"/Logs"_s;
    bool accept = true;

    LogSite()
    {
        QDir().mkpath(logs);
        for (int i = 0; i < 3; ++i) {
            QFile file(logs + u'/' + QString::fromLatin1(kNames[i]) + u".txt"_s);
            file.open(QIODevice::WriteOnly);
            // "~~~>>>???" gives Base64 with "+" and "/", which a form must not send as they stand.
            file.write(QByteArray("~~~>>>???").repeated(1700).left(14999) + char('0' + i));
            // The bytes have to reach the file before its time is set; written later, on closing,
            // they would move the modification time to the present.
            file.flush();
            file.setFileTime(QDateTime(QDate(2024, 3, 1 + i), QTime(9, 30), Qt::UTC),
                             QFileDevice::FileModificationTime);
        }
        // The texts name the service of this machine.
        QFile texts(testsupport::built(u"WXN8_Update/Engine/Update.xml"_s));
        texts.open(QIODevice::ReadOnly);
        QByteArray xml = texts.readAll();
        xml.replace("https://updates.quendral.example/v8/logging_redirect.asp",
                    (service.address() + u"/v8/logging_redirect.asp"_s).toUtf8());
        QFile local(machine.path("work") + u"/Update.xml"_s);
        local.open(QIODevice::WriteOnly);
        local.write(xml);
        local.close();
        UpdateTexts::setFolder(machine.path("work"));
        // The handler reads accept at each request, so a test can change the answer after
        // construction: -1 reports success, 0 a refusal.
        service.handle(u"/v8/logging_redirect.asp"_s, [this](const Request&) {
            return TestService::Answer{200, accept ? "<r success=\"-1\"/>" : "<r success=\"0\"/>", "text/xml", -1};
        });
    }
    ~LogSite() { UpdateTexts::setFolder(QString()); }

    QStringList left() const { return QDir(logs).entryList({u"*.txt"_s}, QDir::Files, QDir::Name); }
};

} // namespace

TEST(LogUpload, NothingIsSentUnlessTheUserAgreed)
{
    LogSite site;
    // A missing setting counts as no consent, the same as the 0 set below.
    EXPECT_EQ(LogUpload::UploadLogs(site.logs), 0);
    site.machine.setMachine(u"FMK"_s, u"0"_s);
    EXPECT_EQ(LogUpload::UploadLogs(site.logs), 0);
    EXPECT_TRUE(site.service.requests().isEmpty());
    EXPECT_EQ(site.left().size(), 3);
}

TEST(LogUpload, SendsTheOldestLogsAsEncodedFormsUntilTheBudgetIsSpent)
{
    LogSite site;
    site.machine.setMachine(u"FMK"_s, u"-1"_s);

    // Two logs of 15,000 characters fit the budget and the third does not, though the service
    // would have accepted it.
    EXPECT_EQ(LogUpload::UploadLogs(site.logs), 2);

    const auto posts = site.service.requestsTo(u"/v8/logging_redirect.asp"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(site.left(), QStringList{QString::fromLatin1(kNames[2]) + u".txt"_s});
    const QString userId = site.machine.value(Hive::User, u"UserID"_s);
    EXPECT_TRUE(QUuid::fromString(userId).isNull() == false) << userId.toStdString();
    for (int i = 0; i < 2; ++i) {
        const QByteArray& body = posts.at(i).body;
        EXPECT_EQ(posts.at(i).method, "POST");
        EXPECT_FALSE(body.contains('+')) << "a plus would arrive as a blank";
        // "~~~" becomes "fn5+" in Base64, so the data is sure to hold a plus, which must show up
        // here in its escaped form.
        EXPECT_TRUE(body.contains("%2B"));
        const QUrlQuery form(QString::fromLatin1(body));
        EXPECT_EQ(form.queryItemValue(u"UserID"_s, QUrl::FullyDecoded), userId);
        // The date is the file's modification time in UTC; for i = 1 that is 2024-03-02T09:30:00Z.
        EXPECT_EQ(form.queryItemValue(u"DateCreated"_s, QUrl::FullyDecoded), u"2024-03-0%1T09:30:00Z"_s.arg(i + 1));
        const QByteArray data = QByteArray::fromBase64(form.queryItemValue(u"Data"_s, QUrl::FullyDecoded).toLatin1());
        EXPECT_EQ(data.size(), 15000);
        EXPECT_EQ(data.right(1), QByteArray(1, char('0' + i)));
    }
    // The session id is the log's file name, its 32 digits grouped 8-4-4-4-12 inside braces.
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(posts.at(0).body)).queryItemValue(u"SessionID"_s, QUrl::FullyDecoded),
              u"{01234567-89AB-CDEF-0123-456789ABCDEF}"_s);

    // The next run sends the third with the same user id.
    EXPECT_EQ(LogUpload::UploadLogs(site.logs), 1);
    EXPECT_TRUE(site.left().isEmpty());
    EXPECT_EQ(site.machine.value(Hive::User, u"UserID"_s), userId);
}

TEST(LogUpload, ALogTheServiceRefusesStaysForTheNextRun)
{
    LogSite site;
    site.machine.setMachine(u"FMK"_s, u"-1"_s);
    site.accept = false;
    EXPECT_EQ(LogUpload::UploadLogs(site.logs), 0);
    // One request, not three: the first refusal ends the run, and the logs behind it are not
    // tried.
    EXPECT_EQ(site.service.requests().size(), 1);
    EXPECT_EQ(site.left().size(), 3);
}
