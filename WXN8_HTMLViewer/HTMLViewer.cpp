/*
 * Shows a page described by XML and passes the page's actions to the host through the RunAction
 * signal. ShowHTML asks the old page whether it may be left, stores the new source, writes its
 * images to a temporary folder, loads the page and runs its "initialize" action. Actions are found
 * by id in XML islands of the shown page and among the children of the stored source. Links,
 * images and text to substitute come back from the inner view as signals, while edit commands and
 * display properties are handed through to it.
 */
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_HTMLViewer/HTMLViewerBasic.h"
#include "WXN8_HTMLViewer/LibraryResources.h"
#include "WXN8_HTMLViewer/PlainFileName.h"

#include "common/ActionFailures.h"
#include "common/TempFolder.h"
#include "platform/files/AnsiCodePage.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/html/HtmlObject.h"
#include "platform/html/WebBrowser.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtWidgets/QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_HTMLViewer {

WXN8_REGISTER_CLASS("WXN8_HTMLViewer.HTMLViewer", HTMLViewer);

namespace {

// A "terminate" result read as a Boolean: only a false value keeps the page.
bool allowsLeaving(const XmlNode& result)
{
    if (result.isNull())
        return true;
    const QString text = result.text().trimmed();
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    // "0" keeps the page and "-1" lets it go; text that is neither a number nor one of the two
    // words lets it go too.
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return !isNumber || number != 0;
}

// Link ids name a child element of the page: anything but a plain element name selects nothing.
bool isElementName(const QString& id)
{
    static const QRegularExpression name(QStringLiteral(R"re(^[A-Za-z_][A-Za-z0-9_.\-]*$)re"));
    return name.match(id).hasMatch();
}

// Callers that work with variants get Nothing instead of a null node.
QVariant nodeOrNothing(const XmlNode& node)
{
    return node.isNull() ? com::Nothing() : QVariant::fromValue(node);
}

} // namespace

HTMLViewer::HTMLViewer(QWidget* parent)
    : QWidget(parent)
{
    // Gives m_source a real but empty node, so a refresh or an action before the first ShowHTML
    // finds no children and does nothing.
    m_nothingDocument.loadXML(QStringLiteral("<nothing/>"));
    m_source = m_nothingDocument.documentElement();

    m_view = new HTMLViewerBasic(this);
    m_view->setObjectName(QStringLiteral("HTMLView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_view, &HTMLViewerBasic::StateChanged, this, &HTMLViewer::StateChanged);
    // This signal and the next two bring back their answer through a reference parameter, so the
    // slots must run directly and not queued.
    connect(m_view, &HTMLViewerBasic::LoadImage, this, &HTMLViewer::loadImage);
    connect(m_view, &HTMLViewerBasic::SubstituteText, this, &HTMLViewer::substituteText);
    connect(m_view, &HTMLViewerBasic::LoadURLEvent, this, &HTMLViewer::followLink);
}

HTMLViewer::~HTMLViewer() = default;

void HTMLViewer::Init(const QString& LangID)
{
    resourcesGlobal().setLocaleID(LangID);
    m_view->Init(LangID);
}

// Shows the stored source again with events ignored, so neither "terminate" nor "initialize" runs.
void HTMLViewer::DoRefresh()
{
    if (!m_source.isNull())
        ShowHTML(m_source, true);
}

// Returns false only when the old page refuses to be left, in which case source and view stay as
// they were. A null source is stored and gives true, but the view keeps what it shows.
bool HTMLViewer::ShowHTML(const XmlNode& xmlData, bool IgnoreEvents)
{
    // Lets waiting work finish first, such as a link action queued by followLink, while the old
    // page is still the source.
    if (!IgnoreEvents)
        QCoreApplication::processEvents();
    if (!IgnoreEvents && !leavePage())
        return false;
    // Must come after leavePage, which looks for "terminate" in the old source, and before
    // "initialize", which is looked up in the new one.
    m_source = xmlData;
    if (xmlData.isNull())
        return true;
    // The images have to be on disk before the page that asks for them is loaded.
    writeImages(xmlData.selectSingleNode(QStringLiteral("images")));
    // The "html" child is itself run as an action, and the host's answer is the page to show.
    // Without an answer the view is left alone.
    const XmlNode page = ExecuteAction(xmlData.selectSingleNode(QStringLiteral("html")));
    if (!page.isNull()) {
        if (page.attribute(QStringLiteral("source")) == u"url") {
            m_view->LoadURL(page.text(), true);
            m_urlPageShown = true;
        } else {
            if (m_urlPageShown)
                m_view->ShowDefaultPage();
            m_view->LoadHTML(page.text());
        }
    }
    if (!IgnoreEvents)
        ExecuteActions(QStringLiteral("initialize"));
    return true;
}

// A "terminate" action that throws counts as consent, so a failing page cannot hold the user.
bool HTMLViewer::leavePage()
{
    try {
        return allowsLeaving(ExecuteActions(QStringLiteral("terminate")));
    } catch (const std::exception&) {
        return true;
    }
}

// Each child element is one image: its name gives the file name and its typed value the bytes. A
// name that yields no plain file name is skipped.
void HTMLViewer::writeImages(const XmlNode& images)
{
    if (images.isNull())
        return;
    for (XmlNode child = images.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString name = plainFileName(child.nodeName());
        if (name.isEmpty())
            continue;
        const QString folder = imageFolder();
        // Without a folder none of the remaining images could be written either, so the loop ends
        // here.
        if (folder.isEmpty())
            return;
        const QString path = folder + u'/' + name;
        // A file left by an earlier page is removed instead of written over, as the folder is
        // shared by all pages of this viewer.
        QFile::remove(path);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(child.nodeTypedValue().toByteArray());
    }
}

// Creates the folder on first use and keeps it for the life of the viewer; QTemporaryDir then
// deletes it with its files. A failure gives an empty string and is not remembered, so the next
// call tries again.
QString HTMLViewer::imageFolder() const
{
    if (!m_imageFolder) {
        const QString root = common::TempFolder::path();
        if (root.isEmpty())
            return QString();
        auto folder = std::make_unique<QTemporaryDir>(root + u"/images-XXXXXX"_s);
        if (!folder->isValid())
            return QString();
        m_imageFolder = std::move(folder);
    }
    return m_imageFolder->path();
}

void HTMLViewer::PrintDoc() { m_view->PrintDoc(); }
bool HTMLViewer::CanClear() { return m_view->CanClear(); }
void HTMLViewer::Clear() { m_view->Clear(); }
bool HTMLViewer::CanSelectAll() { return m_view->CanSelectAll(); }
void HTMLViewer::SelectAll() { m_view->SelectAll(); }
bool HTMLViewer::CanUndo() { return m_view->CanUndo(); }
void HTMLViewer::Undo() { m_view->Undo(); }
bool HTMLViewer::CanRedo() { return m_view->CanRedo(); }
void HTMLViewer::Redo() { m_view->Redo(); }
bool HTMLViewer::CanCut() { return m_view->CanCut(); }
void HTMLViewer::Cut() { m_view->Cut(); }
bool HTMLViewer::CanCopy() { return m_view->CanCopy(); }
void HTMLViewer::Copy() { m_view->Copy(); }
bool HTMLViewer::CanPaste() { return m_view->CanPaste(); }

// Asks the view first, so a call with nothing to paste does nothing.
void HTMLViewer::Paste()
{
    if (m_view->CanPaste())
        m_view->Paste();
}

QString HTMLViewer::bgColor() const { return m_view->bgColor(); }
bool HTMLViewer::Border() const { return m_view->Border(); }
bool HTMLViewer::ScrollBars() const { return m_view->ScrollBars(); }
bool HTMLViewer::Margins() const { return m_view->Margins(); }
int HTMLViewer::ContextHelpID() const { return m_view->ContextHelpID(); }
bool HTMLViewer::CatchShortcuts() const { return m_view->CatchShortcuts(); }
QString HTMLViewer::DefaultFontName() const { return m_view->DefaultFontName(); }
QString HTMLViewer::DefaultFontSize() const { return m_view->DefaultFontSize(); }
void HTMLViewer::setDefaultFontName(const QString& name) { m_view->setDefaultFontName(name); }
void HTMLViewer::setDefaultFontSize(const QString& size) { m_view->setDefaultFontSize(size); }

// Like the setters below, this tells listeners on each call, even when the value is the same as
// before.
void HTMLViewer::setBgColor(const QString& color)
{
    m_view->setBgColor(color);
    emit PropertyChanged(QStringLiteral("bgColor"));
}

void HTMLViewer::setBorder(bool border)
{
    m_view->setBorder(border);
    emit PropertyChanged(QStringLiteral("Border"));
}

void HTMLViewer::setScrollBars(bool scrollBars)
{
    m_view->setScrollBars(scrollBars);
    emit PropertyChanged(QStringLiteral("scrollbars"));
}

void HTMLViewer::setMargins(bool margins)
{
    m_view->setMargins(margins);
    emit PropertyChanged(QStringLiteral("Margins"));
}

void HTMLViewer::setContextHelpID(int id)
{
    m_view->setContextHelpID(id);
    emit PropertyChanged(QStringLiteral("ContextHelpID"));
}

void HTMLViewer::setCatchShortcuts(bool catchShortcuts)
{
    m_view->setCatchShortcuts(catchShortcuts);
    emit PropertyChanged(QStringLiteral("CatchShortcuts"));
}

// Runs both the island with this id and the source's child of the same name, in that order. The
// source's result wins; the island's counts only when the source gave none.
XmlNode HTMLViewer::ExecuteActions(const QString& ID, const QString& Framename)
{
    const XmlNode islandResult = ExecuteAction(GetAction(ID, Framename));
    XmlNode sourceResult;
    if (!m_source.isNull() && isElementName(ID)) {
        const XmlNode child = m_source.selectSingleNode(ID);
        // The host gets a deep copy, so whatever it does to the action leaves the stored source as
        // it was.
        if (!child.isNull())
            sourceResult = ExecuteAction(child.cloneNode(true));
    }
    return sourceResult.isNull() ? islandResult : sourceResult;
}

// The receiver fills in result while the signal is being sent, so it must be connected directly.
// Without an action or an answer the result is null; an exception from the receiver reaches the
// caller.
XmlNode HTMLViewer::ExecuteAction(const XmlNode& ActionXML)
{
    XmlNode result;
    if (!ActionXML.isNull())
        emit RunAction(ActionXML, result);
    return result;
}

// Gives a null node when the view has no such island, which ExecuteAction takes as nothing to do.
XmlNode HTMLViewer::GetAction(const QString& ID, const QString& Framename)
{
    const auto island = m_view->island(ID, Framename);
    return island ? island->XMLDocument().documentElement() : XmlNode();
}

QObject* HTMLViewer::ViewWindow() const
{
    return m_view;
}

QVariant HTMLViewer::ExecuteActions(const QVariant& ID)
{
    return nodeOrNothing(ExecuteActions(com::CStr(ID), QString()));
}

QVariant HTMLViewer::ExecuteActions(const QVariant& ID, const QVariant& Framename)
{
    return nodeOrNothing(ExecuteActions(com::CStr(ID), com::isMissing(Framename) ? QString() : com::CStr(Framename)));
}

// A variant that holds no node gives a null one, and no action is run.
QVariant HTMLViewer::ExecuteAction(const QVariant& ActionXML)
{
    return nodeOrNothing(ExecuteAction(ActionXML.value<XmlNode>()));
}

bool HTMLViewer::ShowHTML(const QVariant& xmlData)
{
    return ShowHTML(xmlData.value<XmlNode>(), false);
}

bool HTMLViewer::ShowHTML(const QVariant& xmlData, bool IgnoreEvents)
{
    return ShowHTML(xmlData.value<XmlNode>(), IgnoreEvents);
}

bool HTMLViewer::isRemotePage() const
{
    const QString scheme = QUrl(m_view->browser()->currentUrl()).scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

void HTMLViewer::followLink(const QString& url, const QString& targetFrame, bool& cancel)
{
    const qsizetype colon = url.indexOf(u':');
    const QString scheme = colon >= 1 ? url.left(colon).toLower() : QString();
    // The scheme is compared in lower case, the rest is decoded: "WXN:Save%20As" gives "wxn" and
    // "Save As". An id with a blank like this one is no element name, so ExecuteActions looks for
    // it among the islands only.
    const QString id = colon >= 1 ? platform::files::AnsiCodePage::decodeUrl(url.mid(colon + 1)) : QString();
    if (scheme == u"wxn") {
        // Set before the check for a web page, so the browser does not follow the link even when
        // no action runs.
        cancel = true;
        // A page from the web never reaches the program's actions.
        if (isRemotePage())
            return;
        try {
            ExecuteActions(id, targetFrame);
        } catch (const std::exception& error) {
            // A failure the host did not report itself never crosses into the browser: it is told as the program
            // tells failures, the link named in its log.
            common::ActionFailures::tell(this, u"Page.Link "_s + id, error);
        }
    } else if (scheme == u"http" || scheme == u"https") {
        // The view does not open web links itself; the address goes to the host as the text of a
        // "launchurl" action.
        cancel = true;
        XmlDocument doc;
        doc.loadXML(QStringLiteral("<action type=\"launchurl\"/>"));
        doc.documentElement().setText(url);
        // Run once the browser has left its navigation call, as every action is.
        QMetaObject::invokeMethod(this, [this, doc] {
            try {
                ExecuteAction(doc.documentElement());
            } catch (const std::exception&) {
            }
        }, Qt::QueuedConnection);
    } else if (id == u"window.close();") {
        // Reached by any other scheme with this text after the colon, such as
        // "javascript:window.close();". For all remaining links cancel is left as it came.
        cancel = true;
        emit CloseWindow();
    }
}

// A file in the set image path comes first; otherwise the answer points into the temporary folder,
// whether or not the file is there. The path is empty when that folder cannot be made.
void HTMLViewer::loadImage(const QString& name, QString& path)
{
    path = m_imagePath + u'/' + name;
    if (m_imagePath.isEmpty() || !QFileInfo::exists(path)) {
        const QString folder = imageFolder();
        path = folder.isEmpty() ? QString() : folder + u'/' + name;
    }
}

// Text that is not well-formed XML, an action without a result and a failing action all leave
// resultText unchanged.
void HTMLViewer::substituteText(const QString& sourceText, QString& resultText)
{
    XmlDocument doc;
    if (!doc.loadXML(sourceText))
        return;
    try {
        const XmlNode result = ExecuteAction(doc.documentElement());
        if (!result.isNull())
            resultText = com::CStr(result.nodeTypedValue());
    } catch (const std::exception&) {
    }
}

} // namespace WXN8_HTMLViewer
