/*
 * Tests what the program needs of the machine and raises the first unmet need as an object error
 * with a text for the user. The HTML engine is tested in two steps: the HtmlEngineCheck
 * constructor writes a tiny page and starts loading it, and result waits, reads the page back
 * through the document and keeps the answer. Other work can run between the two, since the time
 * limit counts from construction.
 */
#include "WXN8_App/Helper/Prerequisites.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/PdfViewer.h"
#include "platform/com/ComError.h"
#include "platform/files/PrivateFolder.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebBrowser.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace WXN8_App::Prerequisites {

namespace {

// As long as a synchronous load may take, counted from the start of the probe.
constexpr int kProbeTimeoutMs = 20000;

// The process's private folder, which goes at exit however the process ends; the temporary folder itself when the
// private folder is not (or no longer) inside it.
QString probeParent()
{
    const QString temporary = QDir::tempPath();
    const QString own = platform::files::PrivateFolder::path();
    // Only a private folder lying directly in the current temporary folder is accepted, because
    // the parent path is compared as a whole.
    return !own.isEmpty() && QFileInfo(own).path() == temporary ? own : temporary;
}

} // namespace

// Members are destroyed in reverse order, so the browser is gone before the folder with its page
// is removed.
struct HtmlEngineCheck::Probe
{
    QElapsedTimer started;
    QTemporaryDir folder{probeParent() + u"/probe-XXXXXX"_s};
    std::unique_ptr<platform::html::WebBrowser> browser;
};

HtmlEngineCheck::HtmlEngineCheck() : m_probe(std::make_unique<Probe>())
{
    m_probe->started.start();
    // The page is a file of its own: the browser loads it without waiting, like any page it is sent to.
    const QString page = m_probe->folder.filePath(u"probe.htm"_s);
    QFile file(page);
    const QByteArray probe = R"(<html><body><p id="probe">1</p></body></html>)";
    // The byte count and the flush bring out a full disk here, not later as a failed load. In that
    // case no browser is made, result answers false, and the recorded folder lets
    // htmlEngineMessage blame the folder instead of the engine.
    if (!m_probe->folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(probe) != probe.size() ||
        !file.flush()) {
        m_tempFolderFault = QDir::toNativeSeparators(QDir::tempPath());
        return;
    }
    file.close();
    try {
        m_probe->browser = std::make_unique<platform::html::WebBrowser>();
        m_probe->browser->resize(64, 64);
        m_probe->browser->navigate(QUrl::fromLocalFile(page).toString());
    } catch (const std::exception&) {
        // A browser that throws is dropped, and result takes the null pointer as a failed engine.
        m_probe->browser.reset();
    }
}

HtmlEngineCheck::~HtmlEngineCheck() = default;

bool HtmlEngineCheck::result()
{
    // Later calls must return here, because the first one frees m_probe.
    if (m_result)
        return *m_result;
    bool shown = false;
    try {
        platform::html::WebBrowser* browser = m_probe->browser.get();
        // Time since construction is deducted: after 5 s of other work 15000 ms remain, and after
        // 25 s the wait is 0 instead of negative.
        const int left = static_cast<int>(qMax<qint64>(0, kProbeTimeoutMs - m_probe->started.elapsed()));
        if (browser && (!browser->isBusy() || browser->waitWhileBusy(left))) {
            const auto element = browser->document()->object(u"getElementById"_s, {u"probe"_s});
            // Reading the text back shows that the page was parsed and can be reached by script
            // calls, which the end of loading alone would not prove.
            shown = element && element->get(u"innerText"_s).toString() == u"1"_s;
        }
    } catch (const std::exception&) {
        shown = false;
    }
    m_probe.reset();
    m_result = shown;
    return shown;
}

bool HtmlEngineOK()
{
    HtmlEngineCheck check;
    return check.result();
}

bool IsPDFReaderInstalled()
{
    return !PdfViewer::defaultEntry().isEmpty();
}

bool HasAccessibility()
{
    return true;
}

bool IsBadScriptVersion()
{
    return false;
}

QString tempFolderMessage(const QString& folder)
{
    return appText(u"startup"_s, u"prerequisite_tempfolder"_s).replace(u"#folder#"_s, folder);
}

QString htmlEngineMessage(const HtmlEngineCheck& check)
{
    if (!check.tempFolderFault().isEmpty())
        return tempFolderMessage(check.tempFolderFault());
    return appText(u"startup"_s, u"prerequisite_htmlengine"_s);
}

void Check()
{
    const auto fail = [](const QString& id) {
        throw com::ComError::object(0, u"WXN8_App.Application"_s, appText(u"startup"_s, id));
    };
    {
        HtmlEngineCheck engine;
        // The message can still be built after result has freed the probe, since the folder fault
        // is kept in the check object itself.
        if (!engine.result())
            throw com::ComError::object(0, u"WXN8_App.Application"_s, htmlEngineMessage(engine));
    }
    if (!IsPDFReaderInstalled())
        fail(u"prerequisite_pdfviewer"_s);
    if (IsBadScriptVersion())
        fail(u"prerequisite_script"_s);
    if (!HasAccessibility())
        fail(u"prerequisite_accessibility"_s);
}

} // namespace WXN8_App::Prerequisites
