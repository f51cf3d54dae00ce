/*
 * A text editor widget: two tool bars above an HTML page, and a plain view of the page's source
 * that can take its place. setTextEmbedded fills the picture list from XML and then the page,
 * whose pictures are pointed at the list's temporary files; TextEmbedded first matches the list to
 * the pictures in the page and then writes text and list. The page's document and body are bound
 * by bindPage, and again when the picture folder changes. m_loading marks changes made by code,
 * and m_dirty tells TextEmbedded that the pictures need matching. Many calls to the page run
 * inside ignoringErrors, so that a failed step is skipped and the control goes on.
 */
#include "WXN8_EditText/EditText.h"

#include "common/IgnoringErrors.h"

#include "WXN8_EditText/Helpers.h"
#include "WXN8_EditText/MetafilePictures.h"
#include "WXN8_EditText/Spelling.h"

#include "common/TempFolder.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "common/widgets/ResXMLMessageItem.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/ItemCollection.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/EditEvent.h"
#include "platform/htmledit/EditSurface.h"
#include "platform/htmledit/PageUnanswered.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"
#include "platform/xml/ModuleTexts.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

using platform::commandbar::CommandBar;
using platform::commandbar::ItemKind;

namespace {

/** The body's font size for a point size: whole points, halves to the even one. The page is in standards mode,
 *  where the size keywords run one step smaller than in older engines; points keep the default font's size. */
QString bodyFontSize(double points)
{
    // 10.5 gives "10pt" and 11.5 gives "12pt".
    return QString::number(qint64(std::nearbyint(points))) + QStringLiteral("pt");
}

// Ignores letter case and works on its own copy. An empty `what` leaves the text alone, so callers
// need not test for it.
QString removeAll(QString text, const QString& what)
{
    if (!what.isEmpty())
        text.remove(what, Qt::CaseInsensitive);
    return text;
}

QString normalisedUrl(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!value.endsWith(QLatin1Char('/')))
        value += QLatin1Char('/');
    if (!value.startsWith(QStringLiteral("file:///"), Qt::CaseInsensitive))
        value = QStringLiteral("file:///") + (value.startsWith(QLatin1Char('/')) ? value.mid(1) : value);
    return value;
}

// An object of the library: its address finds the folder beside the library.
const int kLibraryAnchor = 0;

} // namespace

// The views are made before the texts are loaded, because loading them ends in layOut, which
// places the bars, the surface and the raw view. Binding the page is left to bindPage. A surface
// passed in becomes a child of this control and is deleted by the destructor, like one made here.
EditText::EditText(QWidget* parent, platform::htmledit::EditSurface* surface) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditText"));
    setFocusPolicy(Qt::StrongFocus);
    // Needed by setText, which writes an empty text as one paragraph in this format.
    m_paragraphFormat = std::make_shared<ParagraphTag>();
    m_message = [this](const QString& title, const QString& text) {
        // A message of a dialog (Find and Replace) shows over that dialog, never behind it.
        QWidget* modal = QApplication::activeModalWidget();
        QMessageBox::information(modal ? modal : this, title, text, QMessageBox::Ok);
    };
    m_chooser = [this] {
        QString title;
        QString filter;
        // The resource text "insertimage" carries the dialog's title and, as its prompt, the file
        // filter. Without it both stay empty.
        message(QStringLiteral("insertimage"), title, filter);
        return QFileDialog::getOpenFileName(this, title, QString(), filter);
    };

    buildToolbars();
    // Metafile pictures of a text show through the surface's converter.
    MetafilePictures::installOnce();
    m_surface = surface ? surface : new platform::htmledit::WebEditSurface;
    m_surface->setParent(this);
    m_surface->setObjectName(QStringLiteral("HTMLEdit"));
    m_raw = new QPlainTextEdit(this);
    m_raw->setObjectName(QStringLiteral("txtRawHTML"));
    m_raw->setFont(QFont(QStringLiteral("Arial")));
    m_raw->hide();
    m_raw->installEventFilter(this);
    connect(m_raw, &QPlainTextEdit::textChanged, this, [this] {
        // ShowHTML fills the view itself under m_loading; without this test, opening the source
        // would count as an edit.
        if (!m_loading)
            m_dirty = true;
    });

    // A surface made here starts on its own empty page; that page loads while the host is built.
    if (surface) {
        ignoringErrors([&] {
            m_surface->navigate(QStringLiteral("about:blank"));
            m_surface->waitWhileBusy();
        });
    }
    ignoringErrors([&] { m_surface->setPictureFolder(TempPath()); });
    // While this is set, bindPage still has its work to do and setTempPath leaves the binding to
    // it.
    m_pagePending = true;
    m_document.setBinder([this] { bindPage(); });
    m_body.setBinder([this] { bindPage(); });
    connectSurface();
    setLocaleID(QStringLiteral("en-us"));
    m_sorted = true;
    layOut();
}

EditText::~EditText()
{
    // The surface, the raw view and the tool bar views go before the members they report to and show; each is
    // forgotten before it goes, as its going may move the focus back to this control.
    const auto release = [this](auto*& child) {
        QWidget* widget = child;
        child = nullptr;
        if (widget) {
            widget->disconnect(this);
            delete widget;
        }
    };
    // Nothing the bars or the surface report while they go reaches the commands any more.
    m_mainBar->disconnect(this);
    m_formatBar->disconnect(this);
    for (QObject* child : {static_cast<QObject*>(m_surface), static_cast<QObject*>(m_raw)})
        if (child)
            child->disconnect(this);
    release(m_mainView);
    release(m_formatView);
    release(m_surface);
    release(m_raw);
    delete m_symbols.data();
    m_body.reset();
    m_document.reset();
    if (m_blobs) {
        // Ended here, while the slot of adoptBlobs can still fill m_tempFiles; the loop below then
        // deletes those files. Left to the QObject base, the list would go only after m_tempFiles
        // itself is gone.
        m_blobs->End();
        delete m_blobs;
        m_blobs = nullptr;
    }
    // With m_useBuilder set the files stay on disk.
    if (!m_useBuilder)
        for (const QString& path : std::as_const(m_tempFiles))
            QFile::remove(path);
    m_tempFiles.clear();
}

// Document and body are set together, so m_body does not go on pointing into a page that has been
// replaced.
void EditText::bindDocument()
{
    ignoringErrors([&] {
        m_document.set(m_surface->document());
        m_body.set(m_document ? m_document->body() : nullptr);
    });
}

void EditText::bindPage()
{
    if (!m_pagePending || !m_surface)
        return;
    // Cleared before anything else: the steps below use m_document and m_body, which carry this
    // method as their binder, and a nested call must return at once.
    m_pagePending = false;
    bindDocument();
    ignoringErrors([&] { m_document->setDesignMode(QStringLiteral("on")); });
    applyDefaultFontAndZoom();
}

// The bars keep their preferred heights and the page and the source share the rest, one being
// hidden while the other shows.
void EditText::layOut()
{
    const int h1 = m_mainView->sizeHint().height();
    const int h2 = m_formatView->sizeHint().height();
    m_mainView->setGeometry(0, 0, width(), h1);
    m_formatView->setGeometry(0, h1, width(), h2);
    const int h = h1 + h2;
    // With bars of 30 and 30 in a control 50 high nothing is left, so the page keeps its last size
    // instead of getting a negative one.
    if (height() - h < 0)
        return;
    m_surface->setGeometry(0, h, width(), height() - h);
    m_raw->setGeometry(0, h, width(), height() - h);
}

void EditText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void EditText::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The destructor sets m_surface to null before deleting it, and the focus may come back here
    // in between.
    if (!m_surface)
        return;
    ignoringErrors([&] {
        // The web surface has an inner widget that takes the typing, so the focus goes to that
        // one.
        if (auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(m_surface))
            web->editorWidget()->setFocus();
        else
            m_surface->setFocus();
    });
}

QString EditText::bodyHtml() const
{
    return m_body ? m_body->innerHTML() : QString();
}

// Gives the text as it is stored: from the source view when that is open, else from the page,
// without the base address and without the picture folder.
QString EditText::Text() const
{
    QString html;
    // isVisibleTo also counts a source view that is switched on while the editor itself is not on
    // screen.
    ignoringErrors([&] { html = m_raw->isVisible() || m_raw->isVisibleTo(this) ? m_raw->toPlainText() : bodyHtml(); });
    html = removeAll(html, m_baselineUrl);
    // TempPath fills m_tempPath at its first use and so is not const.
    return StripImgSRCTempPath(html, const_cast<EditText*>(this)->TempPath());
}

QString EditText::StripImgSRCTempPath(const QString& html, const QString& tempPath) const
{
    QString path = tempPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return html;
    QString result = removeAll(html, normalisedUrl(path));
    return removeAll(result, path);
}

// Runs under m_loading from start to end. The page gets its new content before loadPictures looks
// for pictures in it, and the caret is set last, at the start of the text. Any source view is
// closed on the way.
void EditText::setText(const QString& value)
{
    m_loading = true;
    m_titleEdited = false;
    m_ready = false;
    m_currentId.clear();
    ShowHTML(false);
    applyDefaultFontAndZoom();
    // An empty text is one empty paragraph; its line break gives the caret a place to type in.
    const QString html =
        value.isEmpty() ? m_paragraphFormat->Serialize(sptHTMLStartTag) + QStringLiteral("<BR></P>") : value;
    bool refused = false;
    try {
        if (!m_body)
            throw std::runtime_error("no body");
        m_body->setInnerHTML(html);
    } catch (const platform::htmledit::PageUnanswered&) {
        // The page refused nothing: it takes the text when it answers, and the text is never stripped for it.
    } catch (const std::exception&) {
        refused = true;
        // A second try without the tags, so that the words are kept when the markup is refused.
        ignoringErrors([&] { m_body->setInnerHTML(StripHTMLTags(html)); });
    }
    ignoringErrors([&] { m_surface->waitWhileBusy(); });
    if (refused)
        showResourceMessage(QStringLiteral("invalidformatting"));
    loadPictures();
    ignoringErrors([&] {
        auto range = m_document->bodyRange();
        range->collapse(true);
        range->select();
    });
    m_lastGoodText = html;
    RefreshToolbars();
    m_ready = true;
    m_loading = false;
    m_titleEdited = false;
    // Set even though the text was only loaded, so that the next TextEmbedded matches the picture
    // list to the new page.
    m_dirty = true;
}

// Stored text names a picture without its folder, so each picture known by its id is given the
// full address of its temporary file again.
void EditText::loadPictures()
{
    if (!m_document)
        return;
    ignoringErrors([&] {
        const auto images = m_document->elementsByTagName(QStringLiteral("IMG"));
        const QString prefix = QString::fromLatin1(kPicturePrefix);
        for (const auto& image : images) {
            // Caught for each picture, so one that fails does not stop the others; a return in
            // here only goes on to the next.
            ignoringErrors([&] {
                const QString id = image->id();
                if (!id.startsWith(prefix, Qt::CaseInsensitive))
                    return;
                const QString blobId = id.mid(prefix.size());
                QString extension;
                if (auto blob = Blobs()->Item(blobId))
                    extension = blob->Extension;
                // Without a held blob the ending of the present source is used: "x.png" gives
                // "png".
                if (extension.isEmpty()) {
                    const QString src = image->attribute(QStringLiteral("src"));
                    const qsizetype dot = src.lastIndexOf(QLatin1Char('.'));
                    extension = dot < 0 ? src : src.mid(dot + 1);
                }
                // Only names made of an id and a short extension point into the pictures' folder.
                if (!IsPictureFileName(blobId, extension))
                    return;
                image->setSrc(TempPathURL() + blobId + QLatin1Char('.') + extension);
            });
        }
        m_surface->waitWhileBusy();
    });
}

QString EditText::TextEmbedded()
{
    // Must come before Text() is read: it rewrites ids and sources of the pictures in the page,
    // and the stored text has to carry those.
    if (m_dirty)
        ignoringErrors([&] { ReconcileImageBlobs(); });
    QString xml = QStringLiteral("<textEmbedded>\r\n");
    ignoringErrors([&] {
        // The replacement splits the marker over two sections: for "a]]>b" the first ends in "a]]"
        // and the second starts with ">b". A reader joins them to the same text.
        QString text = Text();
        // A CDATA section cannot hold its own end marker.
        text.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        xml += Indent(1) + QStringLiteral("<text><![CDATA[") + text + QStringLiteral("]]></text>");
    });
    // Kept apart from the text above, so an error in one still lets the other be stored.
    ignoringErrors([&] { xml += Indent(1) + Blobs()->Serialize(1, QStringLiteral("blobs")); });
    return xml + QStringLiteral("</textEmbedded>\r\n");
}

void EditText::setTextEmbedded(const QVariant& value)
{
    const platform::xml::XmlNode element = GetXMLElement(value, QStringLiteral("textEmbedded"));
    auto* blobs = new colBlobItems;
    // Set before Deserialize, which writes each picture's file while it reads.
    blobs->setTempPath(TempPath());
    setBlobs(blobs);
    // Data that holds no such element leaves an empty text and an empty picture list, not the
    // former ones.
    if (element.isNull()) {
        setText(QString());
        return;
    }
    // The pictures go in before the text, as setText asks the list for their extensions and points
    // the page at their files.
    ignoringErrors([&] {
        const platform::xml::XmlNode part = element.selectSingleNode(QStringLiteral("blobs"));
        if (!part.isNull())
            m_blobs->Deserialize(part.xml());
    });
    const platform::xml::XmlNode text = element.selectSingleNode(QStringLiteral("text"));
    setText(text.isNull() ? QString() : text.text());
}

// Makes the list at the first request, so callers in this class need not test for null.
colBlobItems* EditText::Blobs()
{
    if (!m_blobs) {
        auto* blobs = new colBlobItems;
        blobs->setUseBuilder(m_useBuilder);
        blobs->setTempPath(TempPath());
        adoptBlobs(blobs);
    }
    return m_blobs;
}

// Takes ownership of the new list and deletes the old one. The old one is ended first, so its
// files still reach m_tempFiles.
void EditText::setBlobs(colBlobItems* blobs)
{
    // Without this, passing the list already held would delete it while it is in use.
    if (blobs == m_blobs)
        return;
    colBlobItems* old = m_blobs;
    adoptBlobs(blobs);
    if (old) {
        old->End();
        delete old;
    }
}

void EditText::adoptBlobs(colBlobItems* blobs)
{
    m_blobs = blobs;
    if (!blobs)
        return;
    blobs->setParent(this);
    connect(blobs, &colBlobItems::BlobTempFile, this, [this](const QString& file, const QString& id) {
        // The first file reported for an id is kept. These are the files the destructor deletes.
        if (!m_tempFiles.contains(id))
            m_tempFiles.insert(id, file);
    });
}

void EditText::setUseBuilder(bool value)
{
    m_useBuilder = value;
    Blobs()->setUseBuilder(value);
}

// Marks and sweeps: every blob starts as unused, each picture in the page marks or creates its
// own, and those left unmarked are removed together with their files.
void EditText::ReconcileImageBlobs()
{
    if (!m_document)
        return;
    colBlobItems* blobs = Blobs();
    for (const auto& blob : blobs->items())
        blob->SaveThisBlob = false;
    const auto images = m_document->elementsByTagName(QStringLiteral("IMG"));
    for (const auto& image : images) {
        ignoringErrors([&] {
            const QString fullId = image->id();
            // An id of six characters or fewer counts as none; one of 38 leaves the last 32 as the
            // blob's id.
            const QString id = fullId.size() > 6 ? fullId.mid(6) : QString();
            if (!id.isEmpty()) {
                if (auto blob = blobs->Item(id)) {
                    blob->SaveThisBlob = true;
                    return;
                }
            }
            // A file URL becomes a plain path, as IsInsideFolder and QFile work on paths; another
            // address stays as it is.
            QString path = QUrl(image->src()).isLocalFile() ? QUrl(image->src()).toLocalFile() : image->src();
            path.replace(QStringLiteral("%20"), QStringLiteral(" "), Qt::CaseInsensitive);
            std::shared_ptr<BlobItem> blob;
            if (id.isEmpty()) {
                // A linked picture: its bytes are read when the text is stored, from inside the folder only. One
                // the paste wrote there is named as the editor names its own: it keeps that name as its id, so that
                // its source names the stored picture.
                const QFileInfo file(path);
                const bool named =
                    IsInsideFolder(path, TempPath()) && IsPictureFileName(file.completeBaseName(), file.suffix());
                // With a name as key, Add gives back a blob already held under it, so two links to
                // one pasted file share one blob. An empty key makes a new blob each time.
                blob = blobs->Add(named ? file.completeBaseName() : QString(), path);
                blob->SaveThisBlob = true;
            } else {
                // A picture from another text gets its own copy here.
                blob = blobs->Add(QString(), path);
                const QString target = blobs->TempFileOf(*blob);
                if (!target.isEmpty() && IsInsideFolder(path, TempPath())) {
                    // The copy gives this blob a file of its own, so removing it later does not
                    // take the other picture's file. It is not marked here because a new blob
                    // starts with SaveThisBlob true.
                    QFile::copy(path, target);
                    blob->Value = target;
                    image->setSrc(TempPathURL() + blob->ID + QLatin1Char('.') + blob->Extension);
                }
            }
            // Written back to the page, so that the next pass finds the blob by its id and adds no
            // second one.
            image->setId(QString::fromLatin1(kPicturePrefix) + blob->ID);
        });
    }
    // The ids are collected first, because Remove changes the list that the loop walks.
    QStringList unused;
    for (const auto& blob : blobs->items())
        if (!blob->SaveThisBlob)
            unused << blob->ID;
    for (const QString& id : unused)
        blobs->Remove(id);
}

// Returns true only when the picture stands in the page. An empty path, an unreadable file or an
// extension that cannot name a picture file gives false and leaves no blob behind.
bool EditText::InsertImageFile(const QString& path)
{
    if (path.isEmpty() || !m_document)
        return false;
    QByteArray bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const std::exception&) {
        return false;
    }
    auto blob = Blobs()->Add(QString(), path);
    blob->Extension = blob->Extension.toLower();
    // Add needed the path for the extension. The bytes then take its place, so storing the text no
    // longer depends on the user's file, which Serialize would not read outside the picture
    // folder.
    blob->Value = bytes;
    const QString target = m_blobs->TempFileOf(*blob);
    if (target.isEmpty()) {
        m_blobs->Remove(blob->ID);
        return false;
    }
    // Written before the page is given the address, so the picture is there when the page loads
    // it.
    WriteFileBytes(target, bytes);
    bool placed = false;
    ignoringErrors([&] {
        auto image = m_document->createElement(QStringLiteral("image"));
        image->setId(QString::fromLatin1(kPicturePrefix) + blob->ID);
        image->setSrc(TempPathURL() + blob->ID + QLatin1Char('.') + blob->Extension);
        auto range = m_document->selectionRange();
        // Collapsed to the start of the selection, so the paste does not replace selected text.
        range->collapse(true);
        range->pasteHTML(image->outerHTML());
        placed = true;
    });
    // Set even when the paste failed: the next TextEmbedded then finds the blob unused and removes
    // it.
    m_dirty = true;
    return placed;
}

void EditText::InsertEmbeddedImage()
{
    ignoringErrors([&] {
        auto range = m_document->selectionRange();
        // Goes up from the selection through all its ancestors, so a cell deep inside a table is
        // noticed too.
        for (auto element = range->parentElement(); element; element = element->parentElement()) {
            if (element->tagName() == u"TABLE") {
                showResourceMessage(QStringLiteral("imageintable"));
                // Leaves the whole lambda, not only the loop, so the file dialog does not open
                // after the message.
                throw std::runtime_error("table");
            }
        }
        // A cancelled dialog gives an empty path, which InsertImageFile turns down.
        const QString path = m_chooser ? m_chooser() : QString();
        InsertImageFile(path);
    });
}

// Switches the views and fills the source from the page. Closing the source does not carry its
// text back; toggleRawView does that through setText.
void EditText::ShowHTML(bool show)
{
    // isHidden tells how the view was set, even while the editor itself is not on screen.
    const bool rawShown = !m_raw->isHidden();
    if (rawShown == show)
        return;
    // Put back as found rather than cleared, since setText calls this in the middle of its own
    // loading.
    const bool wasLoading = m_loading;
    m_loading = true;
    m_raw->setVisible(show);
    m_surface->setVisible(!show);
    if (show) {
        QString html = removeAll(bodyHtml(), m_baselineUrl);
        QString local = m_baselineUrl.mid(8);
        html = removeAll(html, local);
        // The source names pictures as they are stored, without the private folder they show from.
        m_raw->setPlainText(StripImgSRCTempPath(html, TempPath()));
    }
    m_loading = wasLoading;
}

bool EditText::rawViewShown() const
{
    return m_raw && !m_raw->isHidden();
}

// Opening the source only switches the view. Closing it first tries the markup on the page, and
// only markup the page accepts goes on to setText.
void EditText::toggleRawView()
{
    if (!rawViewShown()) {
        ShowHTML(true);
        return;
    }
    const QString text = m_raw->toPlainText();
    const bool dirty = m_dirty;
    // Markup the surface refuses keeps the last good text; a page that does not answer keeps the source shown.
    bool refused = false;
    try {
        if (m_body) {
            const QString before = m_body->innerHTML();
            m_body->setInnerHTML(text);
            // The trial leaves the page as it was; setText then loads the markup in full, with its
            // pictures.
            m_body->setInnerHTML(before);
        }
    } catch (const platform::htmledit::PageUnanswered&) {
        return;
    } catch (const std::exception&) {
        refused = true;
    }
    if (refused) {
        showResourceMessage(QStringLiteral("rawhtmlrefused"));
        ShowHTML(false);
        m_dirty = dirty;
        return;
    }
    // setText clears m_currentId, but this is still the same text, so the id is carried across.
    const QString id = m_currentId;
    setText(text);
    m_currentId = id;
}

QString EditText::Title()
{
    // The bar's item holds what the user typed, so m_title is refreshed from it at each call.
    m_title = m_mainBar->item(QStringLiteral("Title")).value().toString();
    return m_title;
}

void EditText::setTitle(const QString& title)
{
    m_title = title;
    auto& item = m_mainBar->item(QStringLiteral("Title"));
    const bool wasLoading = m_loading;
    m_loading = true;
    item.setValue(title);
    m_loading = wasLoading;
    const auto& entries = item.subItems().items();
    if (entries.isEmpty())
        return;
    // With the titles A, B and C, "A" switches Previous off, "C" switches Next off and "B" leaves
    // both on.
    m_mainBar->item(QStringLiteral("Previous"))
        .setEnabled(entries.first()->caption().compare(title, Qt::CaseInsensitive) != 0);
    m_mainBar->item(QStringLiteral("Next"))
        .setEnabled(entries.last()->caption().compare(title, Qt::CaseInsensitive) != 0);
}

QString EditText::DesignMode() const
{
    return m_document ? m_document->designMode() : QString();
}

void EditText::setDesignMode(const QString& mode)
{
    if (m_document)
        m_document->setDesignMode(mode);
}

// Corrects the size in the caller's own font object, which stays shared with this control.
void EditText::setDefaultFont(const std::shared_ptr<QFont>& font)
{
    m_defaultFont = font;
    if (font) {
        double size = font->pointSizeF();
        // Sizes above 600 are taken as hundredths and the result is held at 36: 1200 gives 12,
        // 4800 gives 48 and then 36, and 500 gives 36 at once. A font sized in pixels reports -1
        // and is left as it is.
        if (size > 600)
            size /= 100;
        if (size > 36)
            size = 36;
        if (size != font->pointSizeF() && size > 0)
            font->setPointSizeF(size);
    }
    applyDefaultFontAndZoom();
}

// The styles sit on the body element, so they have to be set again whenever another body is bound.
void EditText::applyDefaultFontAndZoom()
{
    ignoringErrors([&] {
        if (!m_body)
            return;
        if (m_defaultFont) {
            m_body->setStyleProperty(QStringLiteral("font-family"), m_defaultFont->family());
            // A plain default sets no weight or slant on the body: the engine would push such a style down into
            // the paragraphs around a word made bold or italic.
            m_body->setStyleProperty(QStringLiteral("font-style"),
                                     m_defaultFont->italic() ? QStringLiteral("italic") : QString());
            m_body->setStyleProperty(QStringLiteral("font-weight"),
                                     m_defaultFont->bold() ? QStringLiteral("bold") : QString());
            m_body->setStyleProperty(QStringLiteral("font-size"), bodyFontSize(m_defaultFont->pointSizeF()));
        }
        // The zoom is set even when there is no default font.
        m_body->setStyleProperty(QStringLiteral("zoom"), m_formatBar->item(QStringLiteral("Zoom")).value().toString());
    });
}

void EditText::setBaselineURL(const QString& url)
{
    m_baselineUrl = normalisedUrl(url);
}

// Chooses the common temporary folder when none is set and returns it with a trailing separator,
// so callers can append a file name directly. A folder that was set is kept in the member as
// given.
QString EditText::TempPath()
{
    if (m_tempPath.isEmpty())
        m_tempPath = common::TempFolder::path();
    if (m_tempPath.endsWith(QLatin1Char('/')) || m_tempPath.endsWith(QLatin1Char('\\')))
        return m_tempPath;
    return m_tempPath + QLatin1Char('/');
}

void EditText::setTempPath(const QString& path)
{
    m_tempPath = path;
    // The surface shows its page again for another folder: its body is bound anew.
    ignoringErrors([&] { m_surface->setPictureFolder(TempPath()); });
    // bindPage has not run yet and will bind the page and set font and zoom itself.
    if (m_pagePending)
        return;
    bindDocument();
    applyDefaultFontAndZoom();
}

QString EditText::TempPathURL()
{
    return normalisedUrl(TempPath());
}

// An empty locale or the present one changes nothing. The locale is noted before its texts are
// read, so a failed load is not tried again for the same name.
void EditText::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale.compare(m_locale, Qt::CaseInsensitive) == 0)
        return;
    m_locale = locale;
    ignoringErrors([&] {
        // The texts lie beside the library: the locale's own file, else the English one for an English locale.
        const QDir folder(platform::xml::ModuleTexts::moduleFolder(&kLibraryAnchor));
        QString path = folder.filePath(QStringLiteral("EditText-") + locale + QStringLiteral(".xml"));
        // Only an English locale falls back to the English file; for another one without a file
        // the texts loaded before stay.
        if (!QFileInfo::exists(path) && locale.startsWith(QStringLiteral("en"), Qt::CaseInsensitive))
            path = folder.filePath(QStringLiteral("EditText.xml"));
        const platform::xml::XmlNode root = GetXMLElement(ReadTextFile(path), QString());
        if (!root.isNull())
            DeserializeResources(root);
    });
}

void EditText::DeserializeResources(const platform::xml::XmlNode& ResourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, ResourceData, true);
    applier.Go();
    m_messages = applier.Messages();
    m_typeResources = applier.TypeResourceXML();
    // New captions can change the height of the bars, so the control is laid out again.
    layOut();
}

// When the id is unknown, or no texts are loaded, title and prompt stay as the caller set them.
bool EditText::message(const QString& id, QString& title, QString& prompt) const
{
    if (!m_messages || !m_messages->contains(id))
        return false;
    const auto& item = m_messages->item(id);
    title = item->Title().toString();
    prompt = item->prompt().toString();
    return true;
}

void EditText::showResourceMessage(const QString& id)
{
    QString title;
    QString prompt;
    if (message(id, title, prompt))
        showMessage(title, prompt);
}

// Gives an empty text when the page has no selection to offer or fails.
QString EditText::SelText() const
{
    QString text;
    ignoringErrors([&] { text = m_document->selectionRange()->text(); });
    return text;
}

void EditText::setSelText(const QString& text)
{
    // Set before the page is asked, so the change is noted even if the call fails partway.
    m_dirty = true;
    ignoringErrors([&] { m_document->selectionRange()->setText(text); });
}

QString EditText::SelTextHTML() const
{
    QString html;
    ignoringErrors([&] { html = m_document->selectionRange()->htmlText(); });
    return html;
}

void EditText::setSelTextHTML(const QString& html)
{
    m_dirty = true;
    ignoringErrors([&] { m_document->selectionRange()->pasteHTML(html); });
}

void EditText::showMessage(const QString& title, const QString& text)
{
    if (m_message)
        m_message(title, text);
}

// Puts one paragraph format on all paragraphs of a piece of HTML. A single pass copies the text
// and swaps each start tag of a paragraph, division or list item for the new one, dropping its old
// attributes. The format comes either as formatParagraph XML or as a ready start tag. An error
// gives an empty string.
QString EditText::ApplyParagraphFormatToString(const QString& sFormattedText, const QString& sParagraphFormat) const
{
    try {
        const Qt::CaseSensitivity any = Qt::CaseInsensitive;
        const bool noParagraph = !sFormattedText.contains(QStringLiteral("<P"), any);
        const bool listItems = sFormattedText.contains(QStringLiteral("<LI"), any);
        QString start;
        if (sParagraphFormat.left(16).compare(QStringLiteral("<formatParagraph"), any) == 0) {
            ParagraphTag tag;
            // List items without paragraphs start from no spacing after them; this is set before
            // the given format is read.
            if (noParagraph && listItems)
                tag.DefaultSpacingAfter = 0;
            tag.Deserialize(sParagraphFormat);
            start = tag.Serialize(sptHTMLStartTag);
        } else if (sParagraphFormat.startsWith(QStringLiteral("<P"), any)) {
            start = sParagraphFormat;
        }
        QString text = sFormattedText;
        // Bare text has no start tag to swap, so it is wrapped first: "abc" comes out as the new
        // start tag, abc and the closing paragraph tag.
        if (!text.contains(QStringLiteral("<DIV"), any) && noParagraph && !listItems)
            text = QStringLiteral("<P>") + text + QStringLiteral("</P>");
        QString item = start;
        // List items get the same attributes under their own tag name; the added space keeps name
        // and attributes apart.
        item.replace(QStringLiteral("<P"), QStringLiteral("<LI "), any);
        QString result;
        result.reserve(text.size() + text.size() / 4);
        const qsizetype length = text.size();
        qsizetype at = 0;
        // Skips a start tag: the scan goes on after the next ">" from `from` characters on (or at the end).
        const auto after = [&](qsizetype from) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), at + from);
            return close < 0 ? length : close + 1;
        };
        while (at < length) {
            const QChar c = text.at(at);
            if (c != QLatin1Char('<')) {
                result += c;
                ++at;
                continue;
            }
            const QStringView rest = QStringView(text).mid(at);
            if (rest.startsWith(u"<P", any)) {
                result += start;
                at = after(2);
            } else if (rest.startsWith(u"<DIV", any)) {
                result += start;
                at = after(4);
            } else if (rest.startsWith(u"</DIV>", any)) {
                // Divisions have become paragraphs above, so their end tags must change with them.
                result += QStringLiteral("</P>");
                at += 6;
            } else if (rest.startsWith(u"<LI", any)) {
                result += item;
                at = after(3);
            } else {
                // Other tags, closing paragraph tags among them, are copied whole. A "<" with no
                // ">" after it is plain text and is copied alone, which also moves the scan on.
                const qsizetype close = text.indexOf(QLatin1Char('>'), at);
                if (close < 0) {
                    result += c;
                    ++at;
                } else {
                    result += rest.left(close - at + 1);
                    at = close + 1;
                }
            }
        }
        return result;
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace WXN8_EditText
