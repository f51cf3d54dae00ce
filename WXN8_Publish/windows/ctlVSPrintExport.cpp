/*
 * Joins a print surface with the preview that shows it and stands between them and the engine.
 * Mouse and key events from the preview become page jumps, pointer changes and page moves on the
 * surface, while print errors and requests to build go out as signals for an owner to act on.
 * Resources for the current locale are read into collections the control holds.
 */
#include "WXN8_Publish/windows/ctlVSPrintExport.h"

#include "WXN8_Publish/engine/PictureRtf.h"
#include "WXN8_Publish/engine/PublishLibrary.h"

#include "common/XmlElementOf.h"

#include "platform/print/PreviewView.h"
#include "platform/print/PrintControl.h"

#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace WXN8_Publish {

ctlVSPrintExport::ctlVSPrintExport(QWidget* parent)
    : QWidget(parent), m_printer(std::make_shared<platform::print::PrintControl>()),
      m_messages(std::make_shared<common::ResXMLDeserialize::MessageCollection>()),
      m_types(std::make_shared<common::ResXMLDeserialize::TypeCollection>()),
      m_otherResources(std::make_shared<common::ResXMLDeserialize::MessageCollection>())
{
    setObjectName(u"ctlVSPrintExport1"_s);
    m_preview = new platform::print::PreviewView(m_printer.get(), this);
    m_preview->setObjectName(u"VSPrinter1"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    connect(m_preview,
            &platform::print::PreviewView::previewMouseDown,
            this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, qint32 x, qint32 y) { onMouseDown(x, y); });
    connect(m_preview,
            &platform::print::PreviewView::previewMouseMove,
            this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, qint32 x, qint32 y) { onMouseMove(x, y); });
    connect(m_preview, &platform::print::PreviewView::previewKeyDown, this, &ctlVSPrintExport::onKeyDown);
    connect(m_printer.get(), &platform::print::PrintControl::printError, this, [this](qint32 number) {
        emit errorRaised(number);
    });
    setLocaleID(u"en-us"_s);
}

ctlVSPrintExport::~ctlVSPrintExport() = default;

void ctlVSPrintExport::BuildDocument()
{
    emit buildDocumentRequested();
}

// Uses error 0 to report that the window is closing, and returns true whatever the listeners do.
bool ctlVSPrintExport::FormQueryUnload()
{
    emit errorRaised(0);
    return true;
}

QVariant ctlVSPrintExport::Execute(const QString& Action, const QVariant& Args)
{
    // The name is matched without regard to case; an unknown action gives an invalid QVariant
    // instead of an error.
    if (Action.compare(u"getimagertf"_s, Qt::CaseInsensitive) == 0)
        return GetImageRTF(Args.toString());
    return QVariant();
}

void ctlVSPrintExport::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    common::ResXMLDeserialize reader;
    reader.setCollectOtherResources(true);
    reader.Init(this, resourceData, true);
    reader.Go();
    // The results are taken after Go() has run; each load replaces all three collections instead
    // of adding to them.
    m_messages = reader.Messages();
    m_types = reader.TypeResourceXML();
    m_otherResources = reader.OtherResources();
}

QList<QObject*> ctlVSPrintExport::Controls() const
{
    return children();
}

void ctlVSPrintExport::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale == m_localeId)
        return;
    // Stored before the file is read: if no XML comes of it, the earlier resources stay while the
    // new name is kept, and setting the same name again returns at once.
    m_localeId = locale;
    const platform::xml::XmlNode element =
        common::GetXMLElement(PublishLibrary::ReadTextFile(PublishLibrary::resourceFile(locale)));
    if (!element.isNull())
        DeserializeResources(element);
}

QString ctlVSPrintExport::HelpFile() const
{
    return PublishLibrary::helpFile();
}

void ctlVSPrintExport::setHelpFile(const QString& path)
{
    PublishLibrary::setHelpFile(path);
}

void ctlVSPrintExport::onMouseDown(qint32 x, qint32 y)
{
    platform::print::PrintControl& printer = *m_printer;
    if (printer.mouseMode() == 1)
        return;
    const QString text = printer.tagAtPreview(x, y);
    if (!text.startsWith(u"TOC|"_s))
        return;
    const QStringList fields = text.split(u'|');
    if (fields.size() < 4)
        return;
    // The contents carry the pages as built; the first heading shows how far the pages moved since.
    const qint32 first = printer.findTag(u"H1|1"_s);
    // A line for built page 7, with the first heading now on page 5, shows 7 + 5 - 1 = 11. This
    // relies on the first heading having been built on page 1.
    printer.setPreviewPage(fields.at(1).toInt() + first - 1);
    printer.showPreviewArea(0, fields.at(2).toInt(), 300, fields.at(3).toInt());
}

void ctlVSPrintExport::onMouseMove(qint32 x, qint32 y)
{
    platform::print::PrintControl& printer = *m_printer;
    // From page 3 on, and in mouse mode 1, the pointer is left as it was and not set back to 0.
    if (printer.mouseMode() == 1 || printer.previewPage() >= 3)
        return;
    printer.setMousePointer(printer.tagAtPreview(x, y).isEmpty() ? 0 : platform::print::PrintControl::PointerLink);
}

void ctlVSPrintExport::onKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+M moves the shown page to the front; M with Shift or Alt alone is too easily typed by mistake.
    if (key == Qt::Key_M && (modifiers & Qt::ControlModifier)) {
        const qint32 page = m_printer->previewPage();
        m_printer->movePages(page, page);
    }
}

} // namespace WXN8_Publish
