/*
 * Turns each operation on the page into one script call and waits for its reply, so that callers
 * see plain synchronous functions. A request carries the operation, an optional target handle, the
 * arguments and the handles released since the last request; the reply is a map with either a
 * result or an error. Handles in a result become element and range wrappers, which later come back
 * as arguments. A generation number, raised with each new page, tells handles of an earlier page
 * from current ones.
 */
#include "platform/htmledit/EditPageLink.h"
#include "platform/htmledit/PageUnanswered.h"
#include "platform/htmledit/WebEditElement.h"
#include "platform/htmledit/WebTextRange.h"

#include "platform/com/ComError.h"
#include "platform/html/SyncWait.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineScript>

using namespace Qt::StringLiterals;

namespace platform::htmledit {

namespace {

const QString kSource = QStringLiteral("HTML editing surface");

} // namespace

EditPageLink::EditPageLink(QWebEnginePage* page, QObject* parent) : QObject(parent), m_page(page) {}

QVariant EditPageLink::call(const QString& op, qint64 target, const QVariantList& args)
{
    QJsonObject request{{u"op"_s, op}, {u"a"_s, QJsonArray::fromVariantList(args)}};
    if (target)
        request.insert(u"t"_s, double(target));
    // Released handles travel with the next request instead of costing a call of their own. The
    // list is emptied here, so an entry goes out with one request only.
    if (!m_released.isEmpty()) {
        QJsonArray released;
        for (const qint64 handle : std::as_const(m_released))
            released.append(double(handle));
        request.insert(u"rel"_s, released);
        m_released.clear();
    }
    // Compact JSON is also a valid script literal, so the request needs no further quoting. A page
    // without its script object answers in the same shape as a refusal, with error 5.
    const QString script = u"window.__wxe ? __wxe.call("_s +
                           QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)) +
                           u") : {x: 'The page is not ready.', n: 5}"_s;

    if (!m_page)
        throw PageUnanswered(QStringLiteral("The page has gone."));
    bool done = false;
    QVariant reply;
    // A reply after a time-out lands in a flag that outlives this call.
    auto alive = std::make_shared<bool>(true);
    // The surface, and this link with it, may be deleted while the call waits: nothing of it is touched then.
    const QPointer<EditPageLink> self(this);
    // A counter and not a flag: when a call starts during another's wait, the depth goes from 2
    // back to 1 and idle() stays unsent until the outer call ends.
    ++m_depth;
    // The callback refers to locals of this call, so it must test the flag, which it holds by
    // value, before it touches them.
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&, alive](const QVariant& value) {
        if (!*alive)
            return;
        reply = value;
        done = true;
    });
    const bool answered =
        !m_lost && html::SyncWait::waitUntil([&] { return !self || !m_page || done || m_lost; }, m_timeoutMs);
    *alive = false;
    if (!self)
        throw PageUnanswered(QStringLiteral("The page has gone."));
    if (--m_depth == 0)
        emit idle();
    if (!m_page)
        throw PageUnanswered(QStringLiteral("The page has gone."));
    // A reply that arrived before the page was lost still counts, so this asks for both.
    if (m_lost && !done)
        throw PageUnanswered(QStringLiteral("The page has stopped."));
    if (!answered)
        throw PageUnanswered(QStringLiteral("The page did not answer in time."));
    const QVariantMap map = reply.toMap();
    if (map.contains(u"x"_s)) {
        // A missing or zero error number falls back to InvalidProcedureCall.
        const qint32 number = map.value(u"n"_s).toInt();
        com::raise(number ? number : com::ComError::InvalidProcedureCall, kSource, map.value(u"x"_s).toString());
    }
    return map.value(u"r"_s);
}

void EditPageLink::release(qint64 handle)
{
    m_released.append(handle);
}

void EditPageLink::newPage()
{
    // These handles belong to the old page and must not be sent to the new one.
    m_released.clear();
    ++m_generation;
    m_lost = false;
}

void EditPageLink::pageLost()
{
    m_lost = true;
}

void EditPageLink::checkGeneration(int generation) const
{
    // A wrapper made in generation 0 raises here after one newPage(), because 0 no longer equals
    // 1.
    if (generation != m_generation)
        com::raise(com::ComError::ObjectVariableNotSet, kSource, QStringLiteral("The page has been loaded anew."));
}

QVariant EditPageLink::argument(const EditElement& element) const
{
    // A handle has meaning only within its own link, so both a foreign implementation and a
    // wrapper of another link are refused.
    const auto* web = dynamic_cast<const WebEditElement*>(&element);
    if (!web || !web->belongsTo(this))
        com::raise(com::ComError::TypeMismatch, kSource, QStringLiteral("The element belongs to another surface."));
    checkGeneration(web->generation());
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    return QVariantMap{{u"e"_s, double(web->handle())}};
}

QVariant EditPageLink::argument(const TextRange& range) const
{
    const auto* web = dynamic_cast<const WebTextRange*>(&range);
    if (!web || !web->belongsTo(this))
        com::raise(com::ComError::TypeMismatch, kSource, QStringLiteral("The range belongs to another surface."));
    checkGeneration(web->generation());
    return QVariantMap{{u"g"_s, double(web->handle())}};
}

std::shared_ptr<EditElement> EditPageLink::element(const QVariant& result)
{
    const QVariantMap map = result.toMap();
    if (!map.contains(u"e"_s))
        return nullptr;
    return std::make_shared<WebEditElement>(this, qint64(map.value(u"e"_s).toDouble()));
}

QList<std::shared_ptr<EditElement>> EditPageLink::elements(const QVariant& result)
{
    QList<std::shared_ptr<EditElement>> list;
    for (const QVariant& item : result.toList()) {
        // Items without an element handle are skipped, so the list can be shorter than the reply.
        if (auto made = element(item))
            list.append(std::move(made));
    }
    return list;
}

std::shared_ptr<TextRange> EditPageLink::range(const QVariant& result)
{
    const QVariantMap map = result.toMap();
    if (!map.contains(u"g"_s))
        return nullptr;
    return std::make_shared<WebTextRange>(this, qint64(map.value(u"g"_s).toDouble()));
}

} // namespace platform::htmledit
