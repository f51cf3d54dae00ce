/*
 * Drives one print job from Init through StartDoc and the content calls to EndDoc, drawing on a
 * page surface that belongs to the preview window's host. The parts share m_state, which holds the
 * target, the print range, the contents pages and the picture layout. EndDoc finishes the pages,
 * puts contents and front pages in order, and then prints or converts them. ShowModal instead runs
 * the build inside a wait window or the preview. The surface can be dropped whenever events are
 * processed, so code that pumps events must test m_printer again afterwards.
 */
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "WXN8_Publish/engine/PictureRtf.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/TextWrapBlock.h"
#include "WXN8_Publish/html/HtmlImages.h"
#include "WXN8_Publish/html/HtmlRenderer.h"
#include "WXN8_Publish/tables/PlanTablePrinter.h"
#include "WXN8_Publish/tables/TableOfContents.h"
#include "WXN8_Publish/windows/ctlVSPrintExport.h"
#include "WXN8_Publish/windows/frmPrintExport.h"
#include "WXN8_Publish/windows/frmWait.h"

#include "common/tablestyles/colTableStyles.h"
#include "common/widgets/ResXMLMessageItem.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/htmledit/TopicMarkup.h"
#include "platform/print/PdfConverter.h"
#include "platform/print/PrintControl.h"
#include "platform/print/Units.h"
#include "platform/wmf/Metafile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

WXN8_REGISTER_CLASS("WXN8_Publish.VSPrintExport", VSPrintExport);

namespace {

// The most pixels a picture may have to be printed: far beyond what a page shows at printer resolution.
constexpr qint64 kMaxPicturePixels = 40'000'000;

/** Runs one step whose failure is skipped; false when it failed. */
template <class F> bool step(F&& f)
{
    // Only exceptions derived from std::exception are swallowed, and they are logged at debug
    // level. Callers that must not go on after a failure have to test the result, as ShowModal
    // does before converting a range.
    try {
        f();
        return true;
    } catch (const std::exception& error) {
        qCDebug(lcPublish) << "A step was skipped:" << error.what();
        return false;
    }
}

// Tells a length that was not given from a length of zero: Empty and Null give no value, so the
// caller keeps its own, while 0 is a real margin.
std::optional<qint32> lengthOf(const QVariant& value)
{
    if (com::isEmpty(value) || com::isNull(value))
        return std::nullopt;
    return com::CLng(value);
}

/** Shows a modal window with the engine's owner form as its owner. */
void showModally(QDialog& window, QWidget* owner)
{
    window.setWindowModality(Qt::ApplicationModal);
    if (owner) {
        // Asking for winId makes Qt create the native window; before that windowHandle returns
        // null and no owner could be set.
        window.winId();
        if (window.windowHandle() && owner->window()->windowHandle())
            window.windowHandle()->setTransientParent(owner->window()->windowHandle());
    }
    window.exec();
}

/** The program window a preview opens over: the owner's, else the active one, past any dialog in front of it. */
QWidget* windowUnder(QWidget* owner)
{
    QWidget* under = owner ? owner->window() : QApplication::activeWindow();
    // Climbs from dialog to parent until it meets a window that is not a dialog. A dialog without
    // a parent ends the climb, and the result is then null.
    while (qobject_cast<QDialog*>(under) && under->parentWidget())
        under = under->parentWidget()->window();
    return qobject_cast<QDialog*>(under) ? nullptr : under;
}

} // namespace

VSPrintExport::VSPrintExport(QObject* parent)
    : QObject(parent), m_otherResources(std::make_shared<ResourceItems>()),
      m_messages(std::make_shared<ResourceItems>())
{
    // If any of this fails the engine still exists but may have no surface; calls that go through
    // printer() then raise an error instead of reading a null pointer.
    step([&] {
        m_previewWindow = std::make_unique<frmPrintExport>();
        m_host = m_previewWindow->host();
        m_printer = m_host->vsPrinterObject();
        connectPrinter();
        connect(m_host, &ctlVSPrintExport::buildDocumentRequested, this, [this] { emit BuildDocument(); });
        connect(m_host, &ctlVSPrintExport::errorRaised, this, [this](const QVariant& code) {
            // A finished document, or a surface already dropped, has nothing left to stop.
            if (m_state.DocumentEnded || !m_printer)
                return;
            m_state.CancelRequested = true;
            dropPrinter();
            raiseError(code);
        });
        connect(m_previewWindow.get(), &frmPrintExport::ButtonClick, this, [this](const QString& id, bool&) {
            emit NotifyEvent(id);
        });
        // The host goes with its window, so the pointer is cleared too. After that ShowModal shows
        // no preview, and placePicture calls GetImageRTF directly.
        connect(m_previewWindow.get(), &frmPrintExport::unloading, this, [this] {
            dropPrinter();
            m_host = nullptr;
        });
    });
    // Made outside the guarded steps because StartTag, EndTag and CreateTOC use it without a null
    // test.
    m_toc = std::make_unique<TableOfContents>(*this);
    step([&] { setLocaleID(u"en-us"_s); });
    // resourceText writes the fallback before it looks the text up, so a missing entry leaves the
    // caption empty.
    resourceText(u"previewcaption"_s, QString(), &m_previewFormCaption);
}

VSPrintExport::~VSPrintExport()
{
    // dropPrinter returns early when the surface is already gone, so the text wraps are released
    // once more here for that case.
    dropPrinter();
    m_state.WrapBlocks.reset();
}

// The common way to the surface: with none left it raises the error for an unset object, which
// callers inside step() turn into a skipped step.
PrintControl& VSPrintExport::printer() const
{
    if (!m_printer)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *m_printer;
}

void VSPrintExport::connectPrinter()
{
    PrintControl* control = m_printer.get();
    // Wraps a member function as a slot, so that the six page events below share one way of
    // catching errors.
    const auto handle = [this](void (VSPrintExport::*handler)()) {
        return [this, handler] {
            // A handler's failure ends it; it never reaches the page surface's own work.
            try {
                (this->*handler)();
            } catch (const std::exception& error) {
                qCWarning(lcPublish) << "A page event handler failed:" << error.what();
            }
        };
    };
    connect(control, &PrintControl::lineStarted, this, handle(&VSPrintExport::onLineStarted));
    connect(control, &PrintControl::pageStarted, this, handle(&VSPrintExport::onPageStarted));
    connect(control, &PrintControl::headerStarting, this, handle(&VSPrintExport::onHeaderStarting));
    connect(control, &PrintControl::headerDone, this, handle(&VSPrintExport::onHeaderDone));
    connect(control, &PrintControl::footerStarting, this, handle(&VSPrintExport::onFooterStarting));
    connect(control, &PrintControl::footerDone, this, handle(&VSPrintExport::onFooterDone));
}

// Can be called repeatedly; later calls find no surface and return. The order matters: a wrap's
// destructor writes indents and margins back to the surface, so it needs the surface alive. The
// events are disconnected next, so none reaches the engine while the surface goes.
void VSPrintExport::dropPrinter()
{
    if (!m_printer)
        return;
    // Text wraps let go of the surface before it goes.
    m_state.WrapBlocks.reset();
    disconnect(m_printer.get(), nullptr, this, nullptr);
    m_printer.reset();
}

void VSPrintExport::raiseError(const QVariant& code)
{
    emit Error(code);
}

qint16 VSPrintExport::messageLoop() const
{
    // Pending events run here, including a cancel or the closing of the preview, and both drop the
    // surface. A PrintControl reference taken before this call may be dead after it.
    QCoreApplication::processEvents();
    return 0;
}

// Returns the prompt of a message and, if asked, its title. An unknown id gives an empty prompt
// with the fallback title, and an entry whose own title is empty keeps the fallback as well.
QString VSPrintExport::resourceText(const QString& id, const QString& fallbackTitle, QString* title) const
{
    if (title)
        *title = fallbackTitle;
    if (!m_messages || !m_messages->contains(id))
        return QString();
    const auto item = m_messages->item(id);
    if (title && !item->Title().toString().isEmpty())
        *title = item->Title().toString();
    return item->prompt().toString();
}

void VSPrintExport::showFailure(const QString& messageId, const QString& file, const QString& reason)
{
    qCWarning(lcPublish).noquote() << "Could not write" << file << ":" << reason;
    // The cause goes into the message; a folder that is not there is named as such.
    QString cause = reason;
    // The folder is tested only after the write has failed, and a missing folder replaces the
    // given reason only if the resources have a text for it.
    const QString folder = QFileInfo(file).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        const QString missing = resourceText(u"nofolder"_s, QString(), nullptr);
        if (!missing.isEmpty())
            cause = QString(missing).replace(u"#folder#"_s, QDir::toNativeSeparators(folder));
    }
    QString title;
    QString text = resourceText(messageId, QString(), &title);
    // The file name goes in before the reason, so a "#file#" that happens to stand in the reason
    // is left as it is.
    text.replace(u"#file#"_s, file);
    text.replace(u"#reason#"_s, cause);
    PublishLibrary::showMessage(text, title);
}

// Settings and plain members.

void VSPrintExport::setDocPrintSettings(const std::shared_ptr<PrintSettings>& settings)
{
    m_docPrintSettings = settings;
    ApplyPrintSettings();
}

void VSPrintExport::setDocTablePrintSettings(const std::shared_ptr<PrintSettings>& settings)
{
    // Unlike the document settings these are only stored; pageSettings hands them out while the
    // appendix is printed.
    m_docTablePrintSettings = settings;
}

std::shared_ptr<PrintSettings> VSPrintExport::pageSettings() const
{
    return m_state.AppendixMode ? m_docTablePrintSettings : m_docPrintSettings;
}

QVariant VSPrintExport::Device() const
{
    return printer().device();
}

void VSPrintExport::setDevice(const QVariant& device)
{
    printer().setDevice(com::CStr(device));
}

bool VSPrintExport::AbortWindow() const
{
    return printer().abortWindow();
}

void VSPrintExport::setAbortWindow(bool show)
{
    printer().setAbortWindow(show);
}

qint32 VSPrintExport::Orientation() const
{
    return printer().orientation();
}

void VSPrintExport::setOrientation(qint32 orientation)
{
    printer().setOrientation(orientation);
}

std::shared_ptr<platform::print::PrintFont> VSPrintExport::Font() const
{
    return printer().font();
}

void VSPrintExport::setFont(const std::shared_ptr<platform::print::PrintFont>& font)
{
    if (!font)
        com::raise(com::ComError::ObjectVariableNotSet);
    printer().setFont(*font);
}

QVariant VSPrintExport::CurrentX() const
{
    return printer().currentX();
}

void VSPrintExport::setCurrentX(const QVariant& x)
{
    printer().setCurrentX(com::CLng(x));
}

QVariant VSPrintExport::CurrentY() const
{
    return printer().currentY();
}

void VSPrintExport::setCurrentY(const QVariant& y)
{
    printer().setCurrentY(com::CLng(y));
}

QString VSPrintExport::TempPath() const
{
    QString path = m_tempPath.isEmpty() ? PublishLibrary::GetTempFolder() : m_tempPath;
    // Callers append file names directly, so a folder set without a separator gets one: "C:\temp"
    // becomes "C:\temp/". Either kind of slash at the end counts as a separator.
    if (!path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    return path;
}

qint16 VSPrintExport::PageCount() const
{
    return qint16(printer().pageCount());
}

QString VSPrintExport::HelpFile() const
{
    return PublishLibrary::helpFile();
}

void VSPrintExport::setHelpFile(const QString& path)
{
    PublishLibrary::setHelpFile(path);
}

// Content.

void VSPrintExport::PrintText(const QString& Item)
{
    // An opening brace marks the text as RTF. It goes through only to RTF targets, with a space on
    // each side; for other targets it is dropped so that no raw markup gets printed.
    if (Item.startsWith(u'{')) {
        if (isRtfType(m_state.TargetDocType))
            printer().addRtf(u' ' + Item + u' ');
        return;
    }
    printer().addText(Item);
}

void VSPrintExport::PrintHTML(const QString& Item)
{
    // Lends the renderer callbacks for rules, pictures and text wrap. They capture locals such as
    // control and sources by reference, so they may run only during this call.
    PrintControl& control = printer();
    HtmlRenderer renderer(control, m_state, m_runs);
    renderer.printRule = [&control](const QString& tag) { PrintHorizontalRule(control, tag); };
    const PictureSources sources{TempPath(), m_templatePath};
    renderer.printImage = [this, &control, &sources](const QString& tag) {
        PrintHTMLImage(control,
                       m_state,
                       tag,
                       sources,
                       [this](const QString& path, const QString& align, qint32 height, qint32 width) {
                           return placePicture(path, false, align, height, width);
                       });
    };
    m_runs.updateTextWrap = [this, &control] { UpdateTextWrap(control, m_state); };
    // Default settings stand in when no document settings were given, because the renderer takes a
    // reference and not a pointer.
    const PrintSettings defaults;
    // The text is laid out as the editor would have written it: nothing of a script or a style sheet shows.
    renderer.RenderHTML(platform::htmledit::TopicMarkup::clean(Item),
                        m_docPrintSettings ? *m_docPrintSettings : defaults);
    // m_runs is a member and outlives this call, whereas the surface its hook refers to may not,
    // so the hook is taken out again.
    m_runs.updateTextWrap = nullptr;
}

void VSPrintExport::PrintParagraph(const QString& Item)
{
    printer().addParagraph(Item);
}

void VSPrintExport::PrintTable(const QVariant& Item, const QString& Title, const QString& FormatStyleID)
{
    PlanTablePrinter::print(*this, Item, Title, FormatStyleID);
}

void VSPrintExport::PrintImage(const QVariant& Image, const QVariant& ResizeImage, QVariant* Args, QString*)
{
    QString align = u"center"_s;
    qint32 height = 0;
    qint32 width = 0;
    // Args holds side, height and width in that order, as a COM array with its own lower bound or
    // as a plain list. ("left", 900, 1200) gives a picture 1200 wide and 900 high at the left.
    if (Args && Args->isValid()) {
        QVariantList items;
        if (Args->canConvert<com::VariantArray>() && Args->metaType() == QMetaType::fromType<com::VariantArray>()) {
            const auto array = Args->value<com::VariantArray>();
            for (qint32 i = array.lbound(); i <= array.ubound(); ++i)
                items << array.at(i);
        } else {
            items = Args->toList();
        }
        // value() returns an empty variant past the end of the list, so a short list needs no
        // length check; an unknown or absent side means centred.
        const QString side = items.value(0).toString().toUpper();
        align = side == u"LEFT"_s ? u"left"_s : side == u"RIGHT"_s ? u"right"_s : u"center"_s;
        bool heightOk = false;
        bool widthOk = false;
        height = items.value(1).toInt(&heightOk);
        width = items.value(2).toInt(&widthOk);
        // One unusable number discards both, and placePicture then falls back to the picture's
        // natural size.
        if (!heightOk || !widthOk)
            height = width = 0;
    }
    // A picture that fails is skipped, so the rest of the document still prints.
    step([&] { placePicture(Image, ResizeImage.toBool(), align, height, width); });
}

QImage VSPrintExport::readPicture(const QString& path)
{
    // Without a file there is no picture to name (a chart that could not be drawn gives none).
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcPublish) << "Picture not printed: there is no such file:" << path;
        return QImage();
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A picture's size is read from its header; one that would take more memory than any page needs is not decoded.
    const QSize size = reader.size();
    // The product is formed in 64 bits: 50,000 by 50,000 pixels is 2,500,000,000, more than a
    // 32-bit integer holds.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        noteUnprintedPicture(path,
                             resourceText(u"picturetoolarge"_s, QString(), nullptr)
                                 .replace(u"#width#"_s, QString::number(size.width()))
                                 .replace(u"#height#"_s, QString::number(size.height())));
        return QImage();
    }
    // A reader that cannot tell the size stops at the memory such a picture takes (eight bytes a pixel at most).
    reader.setAllocationLimit(int((kMaxPicturePixels * 8 + (1 << 20) - 1) >> 20));
    // The limit just set is 320,000,000 bytes rounded up to 306 mebibytes. It is static in Qt and
    // so holds for later readers in the process too. A picture beyond it comes back null, just
    // like one that cannot be decoded.
    QImage image = reader.read();
    if (image.isNull())
        noteUnprintedPicture(path, resourceText(u"pictureunreadable"_s, QString(), nullptr));
    return image;
}

void VSPrintExport::noteUnprintedPicture(const QString& path, const QString& reason)
{
    qCWarning(lcPublish) << "Picture not printed:" << path << reason;
    // The wording depends on whether an item is current, so that no message names an empty item.
    const QString entry =
        resourceText(m_state.CurrentItem.isEmpty() ? u"pictureentry"_s : u"pictureentryinitem"_s, QString(), nullptr);
    m_state.UnprintedPictures << QString(entry)
                                     .replace(u"#picture#"_s, QFileInfo(path).fileName())
                                     .replace(u"#item#"_s, m_state.CurrentItem)
                                     .replace(u"#reason#"_s, reason);
}

void VSPrintExport::tellUnprintedPictures()
{
    if (m_state.UnprintedPictures.isEmpty())
        return;
    QString title;
    const QString text = resourceText(u"picturesnotprinted"_s, QString(), &title)
                             .replace(u"#pictures#"_s, m_state.UnprintedPictures.join(u"\r\n"_s));
    // Cleared once the text is composed and before the message is shown, so each picture is
    // reported a single time even if showing the message lets other code run.
    m_state.UnprintedPictures.clear();
    PublishLibrary::showMessage(text, title);
}

// Draws a picture at the current position and records its edges in m_state for text that flows
// beside it. With resize it fills 95 per cent of the text width; otherwise it uses the given or
// natural size with the alignment. True means that it was drawn on the page. False also covers RTF
// targets, where the picture may well have been embedded but has no place on the surface to wrap
// text around.
bool VSPrintExport::placePicture(const QVariant& image, bool resize, const QString& align, qint32 height, qint32 width)
{
    using platform::print::kTwipsPerPixel;
    PrintControl& control = printer();
    // Resets the wrap values to those of no picture: 60 is what x2 + 60 gives for an x2 of 0.
    // ImageLeft keeps its last value.
    const auto giveUp = [&] {
        m_state.ImageWrapMargin = 60;
        m_state.ImageBottom = 0;
        return false;
    };
    // The picture and its own size in twips at the screen's resolution.
    QImage raster;
    QPicture vector;
    QSize natural;
    QString path;
    // An image passed by value has no path, so it can be drawn but not embedded in RTF, which
    // works from the file. Anything else is read as a path.
    if (image.metaType() == QMetaType::fromType<QImage>()) {
        raster = image.value<QImage>();
        natural = raster.size() * kTwipsPerPixel;
    } else {
        path = image.toString();
        // Tried before the raster reader so that a metafile stays a list of drawing commands and
        // scales without pixels.
        const platform::wmf::Metafile metafile = platform::wmf::Metafile::fromFile(path);
        if (metafile.isValid()) {
            natural = metafile.sizeInTwips();
            QPainter painter(&vector);
            metafile.play(painter, QRectF(QPointF(0, 0), QSizeF(natural)));
        } else {
            raster = readPicture(path);
            natural = raster.size() * kTwipsPerPixel;
        }
        if (raster.isNull() && vector.isNull())
            return giveUp();
    }
    if (isRtfType(m_state.TargetDocType)) {
        // The word processor gets the picture's own bytes; sizes and alignment do not apply there.
        const QString rtf = path.isEmpty()
                                ? QString()
                                : (m_host ? m_host->Execute(u"getimagertf"_s, path).toString() : GetImageRTF(path));
        if (!rtf.isEmpty()) {
            control.addParagraph(QString());
            control.addRtf(rtf);
            control.addParagraph(QString());
        }
        return giveUp();
    }
    // Also protects the division by w in scaledBottom, since an empty size has a width or height
    // of zero or less.
    if (natural.isEmpty())
        return giveUp();
    qint32 w = natural.width();
    qint32 h = natural.height();
    // A given size counts only when both numbers are non-zero and no resizing was asked for.
    if (!resize && height != 0 && width != 0) {
        w = width;
        h = height;
    }
    qint32 x1 = 0;
    qint32 x2 = 0;
    // Reads x1, x2, w and h by reference, so it may be called only once these are set. A picture
    // of 6000 by 3000 stretched to a width of 9000 ends 4500 below its top.
    const auto scaledBottom = [&](qint32 top) {
        return resize ? top + qint32(std::nearbyint(double(h) / w * (x2 - x1))) : top + h;
    };
    if (resize) {
        // Takes a length from the document settings, and from the surface when there are no
        // settings or they leave that length unset.
        const auto setting = [&](QVariant PrintSettings::*field, qint32 fallback) {
            return m_docPrintSettings ? lengthOf((*m_docPrintSettings).*field).value_or(fallback) : fallback;
        };
        const qint32 left = setting(&PrintSettings::MarginLeft, control.marginLeft());
        const qint32 indent = setting(&PrintSettings::IndentLeft, control.indentLeft());
        const qint32 right = setting(&PrintSettings::MarginRight, control.marginRight());
        x1 = left + indent;
        // On a page 12240 wide with margins of 1440 and no indent, 0.95 * 9360 = 8892, so x2 is
        // 10332.
        x2 = x1 + qint32(std::nearbyint(0.95 * (control.pageWidth() - left - indent - right)));
    } else {
        // Centring uses the space between indent and right margin: at a page width of 12240,
        // margins of 1440 and no indent, a picture 3000 wide starts at 1440 + 3180 = 4620.
        if (align == u"left"_s)
            x1 = control.marginLeft() + control.indentLeft();
        else if (align == u"right"_s)
            x1 = control.pageWidth() - control.marginRight() - w;
        else
            x1 = control.marginLeft() + control.indentLeft() +
                 qint32(std::nearbyint(
                     (control.pageWidth() - control.marginLeft() - control.marginRight() - control.indentLeft() - w) /
                     2.0));
        x2 = x1 + w;
    }
    qint32 y1 = control.currentY();
    qint32 y2 = scaledBottom(y1);
    // The break is made at most once: a picture taller than the page is still placed on the new
    // page and not moved on forever.
    if (y2 > control.pageHeight() - control.marginBottom()) {
        control.newPageForRoom();
        // Below the title line that went over with the picture.
        y1 = qMax(control.currentY(), control.marginTop() + 200);
        y2 = scaledBottom(y1);
    }
    control.setX1(x1);
    control.setX2(x2);
    control.setY1(y1);
    control.setY2(y2);
    if (vector.isNull())
        control.setPicture(raster);
    else
        control.setPicture(vector);
    // The position moves below the picture before the empty paragraph is added, so the following
    // text starts beneath it.
    control.setCurrentY(control.y2());
    control.addParagraph(QString());
    m_state.ImageWrapMargin = x2 + 60;
    m_state.ImageBottom = y2;
    m_state.ImageLeft = x1;
    return true;
}

// Document lifecycle.

void VSPrintExport::Init(bool bPrintPreview, const QString& sExportFile, qint16 ExportDocType, QWidget* oOwnerForm)
{
    // The preview flag also decides what EndDoc does later: with it off the finished pages go to
    // the printer.
    printer().setPreview(bPrintPreview);
    m_state.TargetFile = sExportFile;
    m_state.TargetDocType = ExportDocType;
    if (m_state.TargetFile.isEmpty() && printer().isPreview() && m_previewWindow)
        m_previewWindow->setWindowTitle(m_previewFormCaption);
    // The first owner form wins; a later Init does not replace it.
    if (!m_ownerForm)
        m_ownerForm = oOwnerForm;
}

void VSPrintExport::StartDoc()
{
    PrintControl& control = printer();
    // The export format, file and first page number have to stand before startDoc opens the
    // document. An offset of 4 starts the numbering at 5.
    if (isRtfType(m_state.TargetDocType)) {
        control.setExportFormat(PrintControl::ExportRtf);
        control.setExportFile(m_state.TargetFile);
        control.setPageNumberStart(m_state.FirstPageOffset + 1);
    }
    control.startDoc();
    // Both belong to a single document, so a second run does not report the pictures of the first.
    m_state.CurrentItem.clear();
    m_state.UnprintedPictures.clear();
}

void VSPrintExport::NewPage()
{
    // The flag works once: it swallows a single page break and is cleared, so the next call breaks
    // as usual.
    if (m_state.SkipNextNewPage) {
        m_state.SkipNextNewPage = false;
        return;
    }
    printer().newPage();
}

// Makes room for what comes next by starting a new page when little of this one is left. True
// means that the position was moved, which also happens without a break when printing stands right
// at the top margin.
bool VSPrintExport::CheckNewPageTrigger()
{
    PrintControl& control = printer();
    if (m_triggerPercent <= 0)
        return false;
    const qint32 top = control.marginTop();
    const qint32 y = control.currentY();
    // An unset margin has no value and so never equals y; the test then fails and the break rules
    // below apply.
    if (m_docPrintSettings && lengthOf(m_docPrintSettings->MarginTop) == y) {
        control.setCurrentY(top + 200);
        return true;
    }
    // Tall pages break at a fixed distance from the bottom: 16838 high with a margin of 1440 gives
    // 16838 - 1440 - 3240 = 12158. Others break at a percentage of the height: 75 per cent of
    // 15840 is 11880.
    bool breakPage = false;
    if (control.pageHeight() > 15840)
        breakPage = y > control.pageHeight() - control.marginBottom() - 3240;
    else
        breakPage = y > control.pageHeight() * m_triggerPercent / 100;
    if (!breakPage)
        return false;
    control.newPageForRoom();
    // Keeps at least 200 twips below the top margin, but never moves back over what the new page
    // already holds.
    control.setCurrentY(qMax(control.currentY(), top + 200));
    return true;
}

void VSPrintExport::ApplyPrintSettings()
{
    // Settings may be stored with no surface left; the call then does nothing instead of raising
    // an error.
    if (!m_printer || !m_docPrintSettings)
        return;
    PrintControl& control = *m_printer;
    const PrintSettings& settings = *m_docPrintSettings;
    if (settings.DefaultFont)
        control.setFont(*settings.DefaultFont);
    // Header() hands the text back with single percent signs, so it is doubled again for the
    // surface. With headers and footers turned off both texts are empty, which clears those of
    // earlier settings.
    control.setHeader(PrintSettings::doublePercent(settings.Header()));
    if (settings.HeaderFont)
        control.setHeaderFont(*settings.HeaderFont);
    control.setFooter(PrintSettings::doublePercent(settings.Footer()));
    // A margin the settings do not give keeps the page surface's own.
    if (const auto value = lengthOf(settings.MarginBottom))
        control.setMarginBottom(*value);
    if (const auto value = lengthOf(settings.MarginLeft))
        control.setMarginLeft(*value);
    if (const auto value = lengthOf(settings.MarginRight))
        control.setMarginRight(*value);
    if (const auto value = lengthOf(settings.MarginTop))
        control.setMarginTop(*value);
    if (const auto value = lengthOf(settings.MarginHeader))
        control.setMarginHeader(*value);
    if (const auto value = lengthOf(settings.IndentLeft))
        control.setIndentLeft(*value);
    // The top border counts 2 and the bottom border 1, so both together give 3 and neither gives
    // 0.
    control.setPageBorder(2 * (settings.MarginTopBorder() ? 1 : 0) + (settings.MarginBottomBorder() ? 1 : 0));
}

// Ends the layout, waits for the surface to finish, and then delivers the pages. For a printer,
// the pages are put in order, printed, and unprinted pictures reported last. Otherwise the report
// comes first, then the ordering and any PDF conversion, so the PDF has the final page order.
void VSPrintExport::EndDoc()
{
    PrintControl& control = printer();
    // A printer gets the pages once they stand in their order: they are kept until then.
    const bool toPrinter = !control.isPreview();
    control.setPreview(true);
    try {
        control.endDoc();
    } catch (const com::ComError& error) {
        // Only a failed RTF export kept off the printer is turned into a message here; other
        // errors go on to the caller.
        if (!isRtfType(m_state.TargetDocType) || toPrinter)
            throw;
        showFailure(u"exportfailed"_s, m_state.TargetFile, error.description());
    }
    // Waiting pumps events, so the surface may be dropped in mid-wait; that is why m_printer is
    // tested in each round before its state is read.
    while (m_printer && m_printer->engineState() != 0 && m_printer->engineState() != 2)
        messageLoop();
    if (toPrinter) {
        moveFrontPages();
        if (m_printer) {
            m_printer->setPreview(false);
            m_printer->printDoc(false);
        }
        m_state.DocumentEnded = true;
        tellUnprintedPictures();
        return;
    }
    // Set before the message is shown: events handled meanwhile can raise a surface error, and the
    // error handler ignores those once the document has ended.
    m_state.DocumentEnded = true;
    tellUnprintedPictures();
    moveFrontPages();
    if (!m_printer)
        return;
    if (!m_state.TargetFile.isEmpty() && m_state.TargetDocType == docPDF)
        convertToPdf();
}

// Contents, cover and legal pages are printed after the body and brought to the front here. Ranges
// are given as page positions, so the order of the moves matters.
void VSPrintExport::moveFrontPages()
{
    // A range is cut from the pages as they were printed, by the numbers they bear.
    if (m_state.RangeBuild)
        return;
    // Front pages that already start at page 1 need no move, and 0 means that there are none.
    if (m_state.TOCFirstPage == 0 && m_state.FrontFirstPage > 1) {
        // Without contents the cover and legal pages still open the document.
        messageLoop();
        if (!m_printer)
            return;
        try {
            const qint16 count = qint16(m_printer->pageCount());
            if (m_state.FrontFirstPage <= count)
                m_printer->movePages(m_state.FrontFirstPage, count);
        } catch (const com::ComError& error) {
            showFailure(u"exportfailed"_s, m_state.TargetFile, error.description());
        }
    }
    if (m_state.TOCFirstPage > 0) {
        messageLoop();
        // The preview may have been closed meanwhile: then there is nothing left to order.
        if (!m_printer)
            return;
        try {
            const qint16 count = qint16(m_printer->pageCount());
            // Pages after the contents go in front of them. With contents on 12 to 14 of 16 pages,
            // 12 to 14 move first and then 15 to 16, so the document opens with 15 and 16. The
            // first move shuffles only earlier pages, so the second range still holds.
            if (m_state.TOCLastPage < count) {
                m_printer->movePages(m_state.TOCFirstPage, m_state.TOCLastPage);
                m_printer->movePages(m_state.TOCLastPage + 1, count);
            } else {
                m_printer->movePages(m_state.TOCFirstPage, count);
            }
        } catch (const com::ComError& error) {
            // Moving pages rewrites an RTF export.
            showFailure(u"exportfailed"_s, m_state.TargetFile, error.description());
        }
    }
}

void VSPrintExport::convertToPdf()
{
    messageLoop();
    QString error;
    // The message loop above may have dropped the surface, so it is tested before use, and the
    // message then gives the cancellation as the reason.
    if (!m_printer || !platform::print::PdfConverter::convertDocument(*m_printer, m_state.TargetFile, &error))
        showFailure(u"pdffailed"_s, m_state.TargetFile, m_printer ? error : u"The document was cancelled"_s);
}

// Replaces the document by the chosen range, saving only those pages and loading them back. User
// page numbers become positions by subtracting the offset: with offset 4, pages 6 to 8 are
// positions 2 to 4. An end of -1 becomes -5, which is below 1 and so goes out as -1, the last
// page.
void VSPrintExport::saveAndLoadRange(const QString& file)
{
    PrintControl& control = printer();
    const qint32 from = m_state.PrintRangeFrom - m_state.FirstPageOffset;
    const qint32 to = m_state.PrintRangeTo - m_state.FirstPageOffset;
    control.saveDoc(file, from, to < 1 ? -1 : to);
    control.loadDoc(file);
}

// Has three outcomes: a target file runs the build in the wait window and returns; a range build
// for print or preview does the same and then cuts the range; otherwise the preview opens and
// requests the build itself. Failures along the way are skipped, not raised.
void VSPrintExport::ShowModal()
{
    QString file;
    // Brings the range into one form: a start of 0 or -1 becomes 1, and an end of 0 becomes -1, so
    // 0 to 0 means the whole document.
    if (m_state.UsePrintRange) {
        if (m_state.PrintRangeFrom == -1 || m_state.PrintRangeFrom == 0)
            m_state.PrintRangeFrom = 1;
        if (m_state.PrintRangeTo == 0)
            m_state.PrintRangeTo = -1;
        file = TempPath() + u"publishdoc.tmp"_s;
    }
    // The window lives on the stack, so m_waitWindow points to it only while it is shown.
    // Cancelling sets the flag before the surface is dropped, so code running after the window
    // closes can tell a cancel from a failure.
    const auto runWaitWindow = [this](const QString& captionId) {
        frmWait window;
        m_waitWindow = &window;
        if (!captionId.isEmpty()) {
            QString caption;
            resourceText(captionId, QString(), &caption);
            if (!caption.isEmpty())
                window.setWindowTitle(caption);
        }
        connect(&window, &frmWait::BuildDocument, this, [this] { emit BuildDocument(); });
        connect(&window, &frmWait::Cancel, this, [this] {
            m_state.CancelRequested = true;
            dropPrinter();
            raiseError(0);
        });
        showModally(window, m_ownerForm);
        m_waitWindow = nullptr;
    };

    if (!m_state.TargetFile.isEmpty()) {
        step([&] { runWaitWindow(QString()); });
        // A cancelled export writes nothing more (and reports no failure for it).
        if (m_state.RangeBuild && !m_state.CancelRequested) {
            // The conversion depends on the step's result, so no PDF is made from the full
            // document when cutting the range failed.
            if (step([&] { saveAndLoadRange(file); }) && m_state.TargetDocType == docPDF)
                convertToPdf();
            QFile::remove(file);
        }
        return;
    }
    if (m_state.RangeBuild) {
        step([&] { runWaitWindow(u"buildingdocument"_s); });
        if (m_state.CancelRequested)
            return;
        step([&] { saveAndLoadRange(file); });
        QFile::remove(file);
    }
    // The pages go straight to the printer, with the abort window on so that the user can still
    // stop the job.
    if (m_state.PrintAfterRangeBuild) {
        step([&] {
            printer().setAbortWindow(true);
            printer().printDoc(false);
        });
        return;
    }
    step([&] {
        if (!m_previewWindow || !m_host)
            return;
        // The preview covers the window it opens over, so that no part of the page it previews shows around it.
        if (QWidget* under = windowUnder(m_ownerForm); under && under->isVisible())
            m_previewWindow->setGeometry(under->geometry());
        showModally(*m_previewWindow, m_ownerForm);
    });
}

void VSPrintExport::SaveDoc(qint32)
{
    // The type argument is ignored; the file is the one given to Init.
    printer().saveDoc(m_state.TargetFile);
}

void VSPrintExport::CancelDoc()
{
    // A surface dropped on an error or a closed preview took its document with it: nothing is left to cancel.
    if (!m_printer)
        return;
    // Cancelling often follows an error, so a failure of killDoc itself is skipped.
    step([&] { m_printer->killDoc(); });
}

void VSPrintExport::KillDoc()
{
    printer().killDoc();
}

void VSPrintExport::ClearDoc()
{
    // Starting and at once killing a document leaves the surface without the pages of the previous
    // one.
    printer().startDoc();
    printer().killDoc();
}

// Contents.

void VSPrintExport::StartTag(
    const QString& Tag, bool forTOC, const QVariant&, const QVariant&, const QVariant&, const QVariant&)
{
    // Contents entries read "number|title" or "id|title|number".
    if (forTOC)
        m_state.CurrentItem = Tag.section(u'|', 1, 1);
    // A tag kept out of the contents leaves CurrentItem alone, so pictures printed under it are
    // reported with the last item that had an entry.
    m_toc->StartTag(Tag, forTOC);
}

void VSPrintExport::EndTag()
{
    m_toc->EndTag();
}

void VSPrintExport::CreateTOC()
{
    m_toc->CreateTOC();
}

} // namespace WXN8_Publish
