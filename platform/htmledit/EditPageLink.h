#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

class QWebEnginePage;

namespace platform::htmledit {

class EditElement;
class TextRange;

/**
 * The surface's channel to its page script: one synchronous call per operation. Objects of the page that C++
 * holds are handles, given back (in the next call) when their wrapper ends. Used by the surface's own classes.
 */
class EditPageLink : public QObject
{
    Q_OBJECT
public:
    EditPageLink(QWebEnginePage* page, QObject* parent);

    /**
     * Runs operation `op` on the page object `target` (0: the document); raises com::ComError when the page refuses
     * it, PageUnanswered when the page does not answer within the call's time.
     */
    QVariant call(const QString& op, qint64 target = 0, const QVariantList& args = {});
    int callTimeout() const { return m_timeoutMs; }
    void setCallTimeout(int ms) { m_timeoutMs = ms; }
    /** True while a call waits for the page. */
    bool isCalling() const { return m_depth > 0; }
    /** Hands the handle back to the page with the next call. */
    void release(qint64 handle);
    /** The page was loaded anew: handles of the old one answer error 91 from now on. */
    void newPage();
    /** The page's process ended: calls fail at once until the page is loaded anew. */
    void pageLost();
    int generation() const { return m_generation; }
    /** Raises error 91 for a handle of an earlier page. */
    void checkGeneration(int generation) const;

    /** An element or range as a call argument. */
    QVariant argument(const EditElement& element) const;
    QVariant argument(const TextRange& range) const;
    std::shared_ptr<EditElement> element(const QVariant& result);
    QList<std::shared_ptr<EditElement>> elements(const QVariant& result);
    std::shared_ptr<TextRange> range(const QVariant& result);

signals:
    /** The outermost call returned: reports held back meanwhile may go out. */
    void idle();

private:
    QPointer<QWebEnginePage> m_page;
    QList<qint64> m_released;
    int m_depth = 0;
    int m_timeoutMs = 20000;
    int m_generation = 0;
    bool m_lost = false;
};

} // namespace platform::htmledit
