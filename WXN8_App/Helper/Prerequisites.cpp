#include "WXN8_App/Helper/Prerequisites.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/PdfViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "platform/com/ComError.h"
#include "platform/html/HtmlObject.h"

using namespace Qt::StringLiterals;

namespace WXN8_App::Prerequisites {

bool HtmlEngineOK()
{
    try {
        WXN8_HTMLViewer::HTMLViewerBasic probe;
        probe.resize(64, 64);
        probe.LoadHTML(u"<p id=\"probe\">1</p>"_s);
        const auto element = probe.element(u"probe"_s);
        return element && element->get(u"innerText"_s).toString() == u"1"_s;
    } catch (const std::exception&) {
        return false;
    }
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

void Check()
{
    const auto fail = [](const QString& id) {
        throw com::ComError::object(0, u"WXN8_App.Application"_s, appText(u"startup"_s, id));
    };
    if (!HtmlEngineOK())
        fail(u"prerequisite_htmlengine"_s);
    if (!IsPDFReaderInstalled())
        fail(u"prerequisite_pdfviewer"_s);
    if (IsBadScriptVersion())
        fail(u"prerequisite_script"_s);
    if (!HasAccessibility())
        fail(u"prerequisite_accessibility"_s);
}

} // namespace WXN8_App::Prerequisites
