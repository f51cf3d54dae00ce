/*
 * Sends a request, returns once the transfer is done, and hands the reply back as a variant. Go
 * and Go2 share request, which fills an HttpTransfer and connects it to the optional progress
 * object. Go treats every good reply as XML, while Go2 chooses between an XML element, text and
 * raw bytes by media type. The progress object is called by member name, and the COM errors it
 * raises are dropped so that they cannot stop a transfer.
 */
#include "WXN8_App/Helper/Xfer.h"

#include "WXN8_App/Actions/HttpTransfer.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QStringDecoder>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

#include <cmath>

namespace WXN8_App {

using Actions::HttpTransfer;

struct Xfer::Result
{
    HttpTransfer::Answer answer;
};

namespace {

/** The wait cursor while an object of this kind lives. */
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; a copy of this
    // object would restore twice.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

platform::xml::XmlNode documentElementOf(const QByteArray& body)
{
    platform::xml::XmlDocument document;
    if (!document.loadBytes(body))
        return {};
    return document.documentElement();
}

QString textOf(const HttpTransfer::Answer& answer)
{
    const qsizetype at = answer.contentType.indexOf(QStringLiteral("charset="));
    if (at >= 0) {
        // The 8 skips "charset=" and the section ends at the next parameter: "text/html;
        // charset=ISO-8859-1; a=b" gives ISO-8859-1. A name the decoder does not know falls back
        // to UTF-8.
        const QString charset = answer.contentType.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed();
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(answer.body);
    }
    return QString::fromUtf8(answer.body);
}

} // namespace

Xfer::Xfer(QObject* parent)
    : QObject(parent)
{
}

// Each pass covers 0.5 % of what is left, so the value keeps rising without a known length and
// never exceeds 100: 0 passes give 1 and 100 passes give 40.
qint16 Xfer::percentAfter(int passes)
{
    double x = 0.01;
    for (int i = 0; i < passes; ++i)
        x += (1 - x) * 0.005;
    return qint16(std::nearbyint(x * 100));
}

void Xfer::progressCall(const QString& member)
{
    if (!m_progress)
        return;
    try {
        com::Dispatch::call(m_progress, member);
    } catch (const com::ComError&) {
    }
}

Xfer::Result Xfer::request(const QString& url, const QVariant& postData)
{
    Result result;
    HttpTransfer transfer;
    transfer.url = url;
    transfer.timeoutMs = m_timeoutMs;
    // An omitted argument leaves the post data unset. Byte arrays go out unchanged; anything else
    // is converted to text and sent as UTF-8.
    if (postData.isValid() && !com::isMissing(postData))
        transfer.postData = postData.typeId() == QMetaType::QByteArray ? postData.toByteArray()
                                                                        : com::CStr(postData).toUtf8();
    // The count starts anew with each request, and the tick callback raises it by reference while
    // run is working.
    int passes = 0;
    transfer.canceled = [this] {
        try {
            return m_progress && com::CBool(com::Dispatch::get(m_progress, QStringLiteral("Canceled")));
        } catch (const com::ComError&) {
            // A progress object that cannot answer counts as not cancelled, so the transfer goes
            // on.
            return false;
        }
    };
    transfer.tick = [this, &passes] {
        if (!m_progress)
            return;
        try {
            com::Dispatch::set(m_progress, QStringLiteral("PercentFinished"), percentAfter(++passes));
        } catch (const com::ComError&) {
        }
    };
    progressCall(QStringLiteral("Start"));
    result.answer = transfer.run();
    // Also called when the answer is a failure or a cancellation, so that it pairs with Start.
    progressCall(QStringLiteral("Finish"));
    return result;
}

QVariant Xfer::Go(const QString& URL, const QVariant& PostData)
{
    WaitCursor wait;
    const Result result = request(URL, PostData);
    const platform::xml::XmlNode element = result.answer.ok ? documentElementOf(result.answer.body)
                                                            : platform::xml::XmlNode();
    // A failed transfer and a body that is not XML both give Nothing, so the caller cannot tell
    // them apart; Go2 returns an empty variant in these cases.
    return element.isNull() ? com::Nothing() : QVariant::fromValue(element);
}

QVariant Xfer::Go2(const QString& URL, const QVariant& PostData)
{
    const Result result = request(URL, PostData);
    if (!result.answer.ok)
        return QVariant();
    const QString type = result.answer.mediaType();
    // Only these two types are parsed; another XML type, such as application/xhtml+xml, comes back
    // as raw bytes.
    if (type == QStringLiteral("text/xml") || type == QStringLiteral("application/xml")) {
        const platform::xml::XmlNode element = documentElementOf(result.answer.body);
        return element.isNull() ? QVariant() : QVariant::fromValue(element);
    }
    if (type == QStringLiteral("text/html"))
        return textOf(result.answer);
    return result.answer.body;
}

} // namespace WXN8_App
