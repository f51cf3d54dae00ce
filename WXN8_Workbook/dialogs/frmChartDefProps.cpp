/*
 * Edits one chart definition through a property list. setChartDefinition fills the list, turning
 * stored codes into captions; row buttons open further dialogs whose results go back into the
 * list; saving turns captions back into codes, writes them to the definition and then raises
 * ButtonClicked. Edits stay in the dialog until then, so cancelling drops them. Series formats
 * differ from the other rows: their XML is kept in m_seriesFormats and the row shows only a
 * summary. The owner sets BookViewObject and BuilderObject before each showing, since closing the
 * dialog clears them.
 */
#include "WXN8_Workbook/dialogs/frmChartDefProps.h"

#include "common/widgets/Twips.h"

#include "common/IgnoringErrors.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/ChartDefItem.h"
#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/TableDefItem.h"
#include "WXN8_Workbook/dialogs/PropertyList.h"
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"
#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmSeriesFormats.h"
#include "WXN8_Workbook/editor/EditorHooks.h"
#include "WXN8_Workbook/helper/WorkbookHelper.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlNodeList.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Kind = WXN8_Workbook::PropertyList::Kind;

namespace WXN8_Workbook {

using common::twips;

using common::ignoringErrors;

namespace {

// Trims the text and accepts a whole decimal integer only: " 3 " gives 3, while "Line" and empty
// text give false and leave number at 0.
bool readsAsNumber(const QString& text, int& number)
{
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

QStringList choices(const QString& list)
{
    return list.split(u';');
}

const QString kBoolean = u"True;False"_s;
// These have no choice for code 0, so PropertyList shows its caption "(None)" as free text.
const QString kLocations = u"Align top;Align right;Align bottom;Align left"_s;

} // namespace

// Works both ways, and only the input decides which: text that reads as a number is taken as a
// code and gives a caption, and other text is taken as a caption and gives a code. So "3" gives
// "Align left", and "Align left" gives "3".
QString frmChartDefProps::ConvertLocation(const QString& value)
{
    int number = 0;
    if (readsAsNumber(value, number)) {
        switch (number) {
        case 0:
            return u"(None)"_s;
        case 1:
            return u"Align top"_s;
        case 3:
            return u"Align left"_s;
        case 6:
            return u"Align bottom"_s;
        // Every other number shows as right, a caption that goes back as 4, so a stored 2 is saved
        // as 4.
        default:
            return u"Align right"_s;
        }
    }
    const QString lower = value.toLower();
    if (lower == u"(none)"_s)
        return u"0"_s;
    if (lower == u"align top"_s)
        return u"1"_s;
    if (lower == u"align bottom"_s)
        return u"6"_s;
    if (lower == u"align left"_s)
        return u"3"_s;
    return u"4"_s;
}

// Follows the same two-way rule as ConvertLocation, but what it does not know falls to "(None)" or
// "0".
QString frmChartDefProps::ConvertFrame(const QString& value)
{
    int number = 0;
    if (readsAsNumber(value, number)) {
        switch (number) {
        case 1:
            return u"Single line"_s;
        case 2:
            return u"Double line"_s;
        case 3:
            // The drop-down spells this "Thick inner"; the two still match because PropertyList
            // ignores letter case when it looks for a choice.
            return u"Thick Inner"_s;
        case 4:
            return u"Thick Outer"_s;
        default:
            return u"(None)"_s;
        }
    }
    const QString lower = value.toLower();
    if (lower == u"double line"_s)
        return u"2"_s;
    if (lower == u"single line"_s)
        return u"1"_s;
    if (lower == u"thick inner"_s)
        return u"3"_s;
    if (lower == u"thick outer"_s)
        return u"4"_s;
    return u"0"_s;
}

// Numbers other than 1 and 2 show as "(None)", so a stored 5 is saved as 0.
QString frmChartDefProps::ConvertBackdrop(const QString& value)
{
    int number = 0;
    if (readsAsNumber(value, number))
        return number == 1 ? u"Brush"_s : number == 2 ? u"Gradient"_s : u"(None)"_s;
    const QString lower = value.toLower();
    return lower == u"brush"_s ? u"1"_s : lower == u"gradient"_s ? u"2"_s : u"0"_s;
}

frmChartDefProps::frmChartDefProps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmChartDefProps"_s);
    setWindowTitle(u"Chart Definition Properties"_s);
    setFixedSize(5760 / 15, 5316 / 15);
    m_list = new PropertyList(this);
    m_list->setGeometry(twips(120, 120, 5472, 4572));
    m_save = new QPushButton(u"&Save"_s, this);
    m_save->setObjectName(u"cmdSave"_s);
    m_save->setGeometry(twips(1320, 4800, 1455, 375));
    m_save->setDefault(true);
    m_cancel = new QPushButton(u"&Cancel"_s, this);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setGeometry(twips(2940, 4800, 1455, 375));
    m_cancel->setAutoDefault(false);

    connect(m_list, &PropertyList::buttonClicked, this, [this](const QString& key) { entryButton(key); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The definition is updated before the signal, so a listener that reads it sees the new
        // values.
        writeBack();
        bool cancel = false;
        emit ButtonClicked(u"save"_s, cancel);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished follows both accept and reject. The signal for saving comes earlier, so its
    // handlers still find both objects set.
    connect(this, &QDialog::finished, this, [this] {
        BookViewObject = nullptr;
        BuilderObject = nullptr;
    });
}

frmChartDefProps::~frmChartDefProps() = default;

void frmChartDefProps::setChartDefinition(ChartDefItem* definition)
{
    // The pointer is kept but not owned, and must stay valid until saving is over. Null is allowed
    // and empties the list.
    m_definition = definition;
    fill();
}

QString frmChartDefProps::seriesSummary() const
{
    if (!m_seriesFormats.isNull() && m_seriesFormats.selectNodes(u".//seriesformat"_s).length() > 0)
        return u"(Custom formatting)"_s;
    return u"(None)"_s;
}

void frmChartDefProps::fill()
{
    // The rows and series XML of the former definition go first, so that none of it can be saved
    // into the next one.
    m_list->removeAll();
    m_seriesFormats = {};
    if (!m_definition)
        return;
    const ChartDefItem& d = *m_definition;
    const auto add = [this](const QString& key, Kind kind, const QStringList& entries, const auto& shown) {
        // The entry is added before shown() is called, so a getter that throws still leaves its
        // row in place.
        ignoringErrors([&] {
            m_list->addEntry(key, kind, entries);
            m_list->setValue(key, shown());
        });
    };
    const QStringList none;
    m_list->addGroup(u"Miscellaneous"_s);
    add(u"ID"_s, Kind::ReadOnly, none, [&] { return d.ID(); });
    add(u"Title"_s, Kind::Text, none, [&] { return d.Title(); });
    add(u"RangeName"_s, Kind::Button, none, [&] { return d.RangeName; });
    // Only the label changes; writeBack and entryButton go on using the key RangeName.
    m_list->setLabel(u"RangeName"_s, u"Data Range"_s);
    add(u"PAVObject"_s, Kind::DropDown, choices(kBoolean), [&] { return d.PAVObject ? u"True"_s : u"False"_s; });
    add(u"PAVNumber"_s, Kind::DropDown, choices(u"Actual;Planned;Variance"_s), [&] {
        switch (d.PAVNumber) {
        case 0:
        case tbplanned:
            return u"Planned"_s;
        case tbActual:
            return u"Actual"_s;
        case tbVariance:
            return u"Variance"_s;
        case tbPlannedYear2:
            // This caption is not among the three choices, so PropertyList makes the box editable
            // to show it, and writeBack knows it by the same words.
            return u"2nd Year Planned"_s;
        default:
            return QString();
        }
    });
    add(u"GroupID"_s, Kind::Button, none, [&] { return d.GroupID; });
    m_list->addGroup(u"Chart Formatting"_s);
    // A definition without settings shows the rows of the first group and an empty "Chart
    // Formatting" header.
    if (!d.FormatSettings)
        return;
    for (const QStringList& setting : *d.FormatSettings) {
        ignoringErrors([&] {
            QString name = setting.value(0);
            const QString value = setting.value(1);
            // The new name becomes the key that writeBack saves, so a setting read as legend is
            // stored as legendvisible from then on.
            if (name.compare(u"legend"_s, Qt::CaseInsensitive) == 0)
                name = u"legendvisible"_s;
            const QString lower = name.toLower();
            Kind kind = Kind::Text;
            QStringList entries;
            QString shown = value;
            if (lower == u"titlevisible"_s || lower == u"legendvisible"_s || lower == u"footnotevisible"_s ||
                lower == u"typerows"_s) {
                kind = Kind::DropDown;
                entries = choices(kBoolean);
            } else if (lower == u"titlelocation"_s || lower == u"legendlocation"_s || lower == u"footnotelocation"_s) {
                kind = Kind::DropDown;
                entries = choices(kLocations);
                shown = ConvertLocation(value);
            } else if (lower == u"type"_s) {
                kind = Kind::DropDown;
                entries = choices(u"Bubble;ClusteredBar;Gantt;Line;Pie;Radar"_s);
                const QString word = value.toLower();
                // Both spellings of the clustered bar lead to one choice, and a type that is not
                // in the table is shown as stored.
                static const QHash<QString, QString> types{{u"clusterbar"_s, u"ClusteredBar"_s},
                                                           {u"clusteredbar"_s, u"ClusteredBar"_s},
                                                           {u"gantt"_s, u"Gantt"_s},
                                                           {u"bubble"_s, u"Bubble"_s},
                                                           {u"line"_s, u"Line"_s},
                                                           {u"pie"_s, u"Pie"_s},
                                                           {u"radar"_s, u"Radar"_s}};
                shown = types.value(word, value);
            } else if (lower == u"dimensions"_s) {
                kind = Kind::DropDown;
                entries = choices(u"2-Dimension;3-Dimension"_s);
                shown = value.trimmed() == u"2"_s ? u"2-Dimension"_s : u"3-Dimension"_s;
            } else if (lower == u"style"_s) {
                kind = Kind::DropDown;
                entries = choices(u"Not Stacked;Stacked"_s);
                // Only 1 means not stacked. A stored 0 shows as "Stacked" and is saved as 2.
                shown = value.trimmed() == u"1"_s ? u"Not Stacked"_s : u"Stacked"_s;
            } else if (lower == u"backdrop"_s) {
                kind = Kind::DropDown;
                entries = choices(u"(None);Brush;Gradient"_s);
                shown = ConvertBackdrop(value);
            } else if (lower == u"frame"_s) {
                kind = Kind::DropDown;
                entries = choices(u"(None);Single line;Double line;Thick inner;Thick outer"_s);
                shown = ConvertFrame(value);
            } else if (lower == u"backdropcolor"_s || lower == u"framecolor"_s || lower == u"seriesformats"_s) {
                kind = Kind::Button;
                if (lower == u"seriesformats"_s) {
                    // The XML must be kept before seriesSummary is called, since the summary is
                    // made from it.
                    m_seriesFormats = WorkbookHelper::GetXMLElement(value, QString());
                    shown = seriesSummary();
                }
            }
            m_list->addEntry(name, kind, entries);
            m_list->setValue(name, shown);
        });
    }
}

void frmChartDefProps::writeBack()
{
    if (!m_definition)
        return;
    ChartDefItem& d = *m_definition;
    // Settings are gathered in a fresh collection that replaces the old one in a single step at
    // the end, so a key that is to be kept needs a branch of its own below.
    auto settings = std::make_shared<FormatCollection>();
    const auto put = [&settings](const QString& name, const QString& value) {
        settings->add(QStringList{name, value}, name);
    };
    for (const QString& key : m_list->keys()) {
        const QVariant value = m_list->value(key);
        const QString text = com::CStr(value);
        const QString lower = key.toLower();
        ignoringErrors([&] {
            // The branches undo what fill did: "Thick inner" goes back to 3, "Align bottom" to 6
            // and "Stacked" to 2. Text that fits no caption takes the fallback of its branch, such
            // as 3 for dimensions or tbplanned for PAVNumber. Series formats are saved from the
            // kept XML, and only when there is some.
            if (lower == u"id"_s)
                d.setID(text);
            else if (lower == u"title"_s)
                d.setTitle(text);
            else if (lower == u"rangename"_s)
                d.RangeName = text;
            else if (lower == u"groupid"_s)
                d.GroupID = text;
            else if (lower == u"pavobject"_s)
                d.PAVObject = com::CBool(value);
            else if (lower == u"pavnumber"_s)
                d.PAVNumber = text.compare(u"Actual"_s, Qt::CaseInsensitive) == 0             ? tbActual
                              : text.compare(u"Variance"_s, Qt::CaseInsensitive) == 0         ? tbVariance
                              : text.compare(u"2nd Year Planned"_s, Qt::CaseInsensitive) == 0 ? tbPlannedYear2
                                                                                              : tbplanned;
            else if (lower == u"type"_s || lower == u"yformat"_s || lower == u"typerows"_s || lower == u"footnote"_s ||
                     lower == u"framewidth"_s || lower == u"framecolor"_s || lower == u"backdropcolor"_s)
                put(key, text);
            else if (lower == u"dimensions"_s)
                put(key, text.toLower() == u"2-dimension"_s ? u"2"_s : u"3"_s);
            else if (lower == u"style"_s)
                put(key, text.toLower() == u"stacked"_s ? u"2"_s : u"1"_s);
            else if (lower == u"titlevisible"_s || lower == u"legendvisible"_s || lower == u"footnotevisible"_s)
                put(key, WorkbookHelper::TextToBool(text) ? u"True"_s : u"False"_s);
            else if (lower == u"titlelocation"_s || lower == u"legendlocation"_s || lower == u"footnotelocation"_s)
                put(key, ConvertLocation(text));
            else if (lower == u"frame"_s)
                put(key, ConvertFrame(text));
            else if (lower == u"backdrop"_s)
                put(key, ConvertBackdrop(text));
            else if (lower == u"seriesformats"_s && !m_seriesFormats.isNull())
                put(key, m_seriesFormats.xml());
        });
    }
    d.FormatSettings = settings;
}

void frmChartDefProps::entryButton(const QString& key)
{
    // Keys are tested in lower case because format settings keep the spelling they were stored
    // with.
    const QString lower = key.toLower();
    if (lower == u"seriesformats"_s) {
        frmSeriesFormats dialog(this);
        dialog.setXMLObject(m_seriesFormats);
        connect(&dialog, &frmSeriesFormats::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
            if (tag.toLower() != u"ok"_s)
                return;
            m_seriesFormats = dialog.XMLObject();
            m_list->setValue(key, seriesSummary());
        });
        EditorHooks::exec(dialog);
        return;
    }
    if (lower == u"groupid"_s) {
        frmGoToRange dialog(this);
        dialog.BuilderObject = BuilderObject;
        dialog.Init(BookViewObject, u"selectgroupidchart"_s);
        connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
            const int position = dialog.selectedNumber();
            // BuilderObject is a QPointer and turns null if the builder is destroyed while the
            // dialog is open, so it is tested here, at the time of use. A position of 0 or less
            // counts as nothing picked.
            if (tag != u"ok"_s || position <= 0 || !BuilderObject)
                return;
            ignoringErrors([&] {
                m_list->setValue(u"GroupID"_s, BuilderObject->chartDefinitions()->ItemByIndex(position)->ID());
            });
        });
        EditorHooks::exec(dialog);
        return;
    }
    if (lower == u"backdropcolor"_s || lower == u"framecolor"_s) {
        bool ok = false;
        const qint64 number = com::CStr(m_list->value(key)).trimmed().toLongLong(&ok);
        if (!ok)
            return;
        // Stored as a BGR number, as the chart reads it.
        const QColor start(int(number & 0xff), int((number >> 8) & 0xff), int((number >> 16) & 0xff));
        QColorDialog dialog(start, this);
        EditorHooks::exec(dialog);
        const QColor chosen = dialog.result() == QDialog::Accepted ? dialog.currentColor() : start;
        // Red sits in the lowest byte: red 255, green 128 and blue 0 give 255 + 32768 = 33023.
        // After a cancel the start colour is written, which is the same number for a value from 0
        // to 16777215.
        m_list->setValue(key, QString::number(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16)));
        return;
    }
    frmBuilderRange dialog(this);
    if (key == u"RangeName"_s)
        dialog.setWindowTitle(u"Set 'Chart' Range"_s);
    // Typing mode is chosen so that the present value is ready for editing; for RangeName the list
    // holds just the names that contain chart_.
    dialog.Init(BookViewObject, key == u"RangeName"_s ? u"chart_"_s : QString(), m_list->value(key), RangeEntryEdit);
    connect(&dialog, &frmBuilderRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        // Cancelling the range dialog raises no ButtonClicked, so the row then keeps its value.
        if (tag == u"save"_s)
            m_list->setValue(key, dialog.Value());
    });
    EditorHooks::exec(dialog);
}

} // namespace WXN8_Workbook
