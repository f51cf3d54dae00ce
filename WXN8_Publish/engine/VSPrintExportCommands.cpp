/*
 * Carries out print commands given by name, checks the room left for tables, and handles the
 * printer dialog and localised resources. A command either acts on the print control at once or
 * leaves a value in m_state for the page event handlers, so numbering, range and appendix commands
 * have to come before the pages they should affect. Resources arrive as XML, directly or through
 * the locale, and supply the messages and table styles.
 */
#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "common/XmlElementOf.h"
#include "common/tablestyles/TableStyleItem.h"
#include "common/tablestyles/colTableStyles.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "common/widgets/ResXMLMessageItem.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/print/PrintControl.h"

#include <QtCore/QVariantMap>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

// Logs a std::exception instead of passing it on. The step ends at the statement that threw, and
// what it changed before that stays changed, so the order of statements inside a step matters.
template <class F> void vsPrintExportCommandsStep(F&& f)
{
    try {
        f();
    } catch (const std::exception& error) {
        qCDebug(lcPublish) << "A command step was skipped:" << error.what();
    }
}

/** The first element of an array argument, or the argument itself. */
QVariant firstOf(const QVariant& args)
{
    if (args.typeId() == QMetaType::QVariantList) {
        const QVariantList list = args.toList();
        return list.isEmpty() ? QVariant() : list.first();
    }
    if (args.typeId() == QMetaType::QStringList) {
        const QStringList list = args.toStringList();
        return list.isEmpty() ? QVariant() : QVariant(list.first());
    }
    return args;
}

} // namespace

// The command name is matched without regard to case. An invalid QVariant comes back for an
// unknown name, for a command that only acts, and for a query that failed before it set its
// result.
QVariant VSPrintExport::Execute(const QString& Action, const QVariant& Args)
{
    const QString key = Action.toLower();
    QVariant result;
    if (key == u"printappendixflag"_s) {
        vsPrintExportCommandsStep([&] {
            m_state.AppendixMode = com::CBool(Args);
            if (m_state.AppendixMode) {
                // onFooterStarting adds one before each appendix page's footer is built, so the
                // first such page counts as 1.
                m_state.AppendixPageCount = 0;
                PrintControl& control = printer();
                if (m_docTablePrintSettings) {
                    control.setFooter(m_docTablePrintSettings->Footer());
                    control.setHeader(m_docTablePrintSettings->Header());
                    if (m_docTablePrintSettings->HeaderFont)
                        control.setHeaderFont(*m_docTablePrintSettings->HeaderFont);
                }
            } else {
                m_state.SkipNextNewPage = true;
            }
        });
    } else if (key == u"frontpages"_s) {
        vsPrintExportCommandsStep([&] { m_state.FrontFirstPage = qint16(printer().currentPage()); });
    } else if (key == u"keepwithnext"_s) {
        // The next paragraph (a heading) stays on one page with that many lines of what follows.
        vsPrintExportCommandsStep([&] { printer().keepWithNext(com::CInt(Args)); });
    } else if (key == u"checkfortablepagebreak"_s) {
        vsPrintExportCommandsStep([&] { CheckTablePageBreak(com::CInt(Args)); });
    } else if (key == u"papersize"_s) {
        // Width and height of an upright sheet in twips set the paper; the paper in use is given back.
        vsPrintExportCommandsStep([&] {
            PrintControl& control = printer();
            const QVariantList size = Args.toList();
            // Anything but two entries leaves the paper alone and only asks for the size. A failed
            // conversion skips the answer too, since that is built last.
            if (size.size() == 2)
                control.setPaperSize(com::CLng(size.at(0)), com::CLng(size.at(1)));
            result = QVariantList{control.paperWidth(), control.paperHeight()};
        });
    } else if (key == u"setcopies"_s) {
        vsPrintExportCommandsStep([&] { printer().setCopies(com::CInt(Args)); });
    } else if (key == u"setfirstpagenumber"_s) {
        // Holds the distance between printed and physical numbers: a first number of 5 stores 4,
        // so physical page 1 prints as 5.
        vsPrintExportCommandsStep([&] { m_state.FirstPageOffset = qint16(com::CInt(Args) - 1); });
    } else if (key == u"setuseprintrange"_s) {
        vsPrintExportCommandsStep([&] {
            // While TOCOnly is set the range cannot be switched off here; the argument is not even
            // converted.
            const bool use = m_state.TOCOnly ? true : com::CBool(Args);
            m_state.RangeBuild = use;
            m_state.UsePrintRange = use;
        });
    } else if (key == u"setprintrangefrom"_s) {
        vsPrintExportCommandsStep([&] { m_state.PrintRangeFrom = com::CInt(Args); });
    } else if (key == u"setprintrangeto"_s) {
        vsPrintExportCommandsStep([&] {
            const qint16 to = com::CInt(Args);
            // -1 means no upper limit: onPageStarted then skips its range check.
            m_state.PrintRangeTo = to == 0 ? qint16(-1) : to;
        });
    } else if (key == u"prepassandprint"_s) {
        vsPrintExportCommandsStep([&] {
            const bool value = com::CBool(Args);
            m_state.RangeBuild = value;
            m_state.PrintAfterRangeBuild = value;
        });
    } else if (key == u"tableofcontentsonly"_s) {
        vsPrintExportCommandsStep([&] {
            // Both true and false clear the limits, so SetPrintRangeFrom and SetPrintRangeTo have
            // to follow this command, not precede it.
            const bool value = com::CBool(Args);
            m_state.RangeBuild = value;
            m_state.UsePrintRange = value;
            m_state.PrintRangeFrom = -1;
            m_state.PrintRangeTo = -1;
            m_state.TOCOnly = value;
        });
    } else if (key == u"indentleft"_s) {
        vsPrintExportCommandsStep([&] { printer().setIndentLeft(com::CLng(Args)); });
    } else if (key == u"marginright"_s) {
        vsPrintExportCommandsStep([&] { printer().setMarginRight(com::CLng(Args)); });
    } else if (key == u"serializetablestyleitem"_s) {
        vsPrintExportCommandsStep([&] {
            // A style the engine does not have gives an empty text.
            if (m_tableStyles && m_tableStyles->ItemExists(firstOf(Args)))
                result = m_tableStyles->Item(firstOf(Args))->Serialize(1, u"tableStyleItem"_s);
        });
    } else if (key == u"getcolserializedtablestyleitems"_s) {
        // Without loaded styles the answer is an empty map. Entries are keyed by ID, so of two
        // styles with the same ID the later one remains.
        vsPrintExportCommandsStep([&] {
            QVariantMap texts;
            if (m_tableStyles) {
                for (const QVariant& value : m_tableStyles->NewEnum()) {
                    if (auto* style = qobject_cast<common::TableStyleItem*>(com::objectOf(value)))
                        texts.insert(style->ID, style->Serialize());
                }
            }
            result = texts;
        });
    }
    return result;
}

// Starts a new page when the given number of lines no longer fits above the bottom margin. With a
// page height of 15840, margins of 1440 and lines of 240, five lines need 1200: at a Y of 13200
// they just fit, at 13201 the page breaks. A block as tall as the text area or taller causes no
// break, as a fresh page would not help it.
void VSPrintExport::CheckTablePageBreak(qint16 lines)
{
    PrintControl& control = printer();
    vsPrintExportCommandsStep([&] {
        if (m_docTablePrintSettings && m_docTablePrintSettings->DefaultFont)
            control.setFont(*m_docTablePrintSettings->DefaultFont);
    });
    const qint32 line = qint32(std::lround(control.textHeight(u"ABCDEF"_s)));
    const qint32 need = line * lines;
    if (need < control.pageHeight() - control.marginBottom() - control.marginTop() &&
        control.currentY() + need > control.pageHeight() - control.marginBottom()) {
        control.newPageForRoom();
        // Text resumes at least 200 below the top margin; a position already lower is kept.
        control.setCurrentY(qMax(control.currentY(), control.marginTop() + 200));
    }
}

QStringList VSPrintExport::GetPrinterDevices()
{
    PrintControl& control = printer();
    QStringList names;
    for (qint32 i = 0; i < control.deviceCount(); ++i)
        names << control.devices(i);
    return names;
}

QString VSPrintExport::GetCurrentPrinter()
{
    return printer().device();
}

// False means that no device is installed or that the dialog returned 0; the caller cannot tell
// them apart.
bool VSPrintExport::ShowPrinterSetup()
{
    PrintControl& control = printer();
    if (control.deviceCount() == 0) {
        QString title;
        const QString text = resourceText(u"noprinter"_s, QString(), &title);
        qCWarning(lcPublish) << "No printer is installed";
        PublishLibrary::showMessage(text, title);
        return false;
    }
    QString title;
    const QString accept = resourceText(u"printersetup"_s, QString(), &title);
    control.setSetUpTexts(title, accept);
    const bool chosen = control.printDialog(0) != 0;
    control.setSetUpTexts(QString(), QString());
    return chosen;
}

// Other resources are replaced first, messages only when the XML has some, and table styles only
// when it carries a tablestyles entry, so a partial file keeps the earlier messages and styles.
void VSPrintExport::DeserializeResources(const QVariant& ResourceData)
{
    vsPrintExportCommandsStep([&] {
        platform::xml::XmlNode element = common::GetXMLElement(ResourceData);
        if (element.isNull())
            return;
        common::ResXMLDeserialize reader;
        reader.setCollectOtherResources(true);
        reader.Init(this, element, true);
        reader.Go();
        m_otherResources = reader.OtherResources();
        // The messages the engine shows come from the same file.
        if (reader.Messages()->count() > 0)
            m_messages = reader.Messages();
        if (!m_otherResources || m_otherResources->count() == 0 || !m_otherResources->contains(u"tablestyles"_s))
            return;
        // Filled before it is assigned, so an exception in Deserialize leaves the earlier styles
        // in use.
        auto styles = std::make_shared<common::colTableStyles>();
        styles->Deserialize(m_otherResources->item(u"tablestyles"_s)->prompt());
        m_tableStyles = styles;
    });
}

void VSPrintExport::setLocaleID(const QString& locale)
{
    if (locale.isEmpty() || locale.compare(m_localeId, Qt::CaseInsensitive) == 0)
        return;
    // Stored before loading, so asking again for the same locale does not read the file a second
    // time, whatever the first read gave.
    m_localeId = locale;
    vsPrintExportCommandsStep([&] {
        const QString text = PublishLibrary::ReadTextFile(PublishLibrary::resourceFile(locale.toLower()));
        const platform::xml::XmlNode element = common::GetXMLElement(text);
        if (!element.isNull())
            DeserializeResources(QVariant::fromValue(element));
    });
}

} // namespace WXN8_Publish
