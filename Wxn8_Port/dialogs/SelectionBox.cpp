/*
 * Lists the sheets of a workbook and brings the ticked ones into a plan as tables. All spreadsheet
 * work is sent as named commands through execute() to the bookview object. The file name, bookview
 * and locale must be set before Init, which opens the workbook and fills the list; the plan is
 * needed only by Import. Errors raised on the way end in fail(), which shows them and clears
 * m_success, so callers read Success() instead of catching.
 */
#include "Wxn8_Port/dialogs/SelectionBox.h"

#include "Wxn8_Port/PortLibrary.h"
#include "Wxn8_Port/PortTexts.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/TableItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

SelectionBox::SelectionBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"SelectionBox"_s);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    // Sizes are in twips, 15 to the pixel: 4215 / 15 by 2985 / 15 is 281 by 199 pixels.
    m_list->setGeometry(0, 0, 4215 / 15, 2985 / 15);
    resize(4800 / 15, 3600 / 15);
}

SelectionBox::~SelectionBox()
{
    // The pointer turns null by itself if the bookview is destroyed first, and then there is
    // nothing left to close. Otherwise the close command goes out even if Init failed or never
    // ran.
    if (!m_bookview)
        return;
    // An exception leaving a destructor would end the program, so a failed close is only reported.
    try {
        execute(u"close_excel_workbook"_s);
    } catch (const com::ComError& error) {
        fail(error.description());
    }
}

QVariant SelectionBox::execute(const QString& action, const QVariantList& args)
{
    if (!m_bookview)
        com::raise(com::ComError::ObjectVariableNotSet);
    // Execute gets exactly two parameters, the command and one list holding its arguments; the
    // list is there even when it is empty.
    QVariantList parameters{action, QVariant(args)};
    return com::Dispatch::call(m_bookview, u"Execute"_s, parameters);
}

void SelectionBox::fail(const QString& description)
{
    QString title = PortTexts::text(u"selectionbox"_s, u"title"_s);
    PortLibrary::ShowMessage(
        PortTexts::text(u"selectionbox"_s, u"error-prefix"_s) + description, PortLibrary::Critical, title);
    m_success = false;
}

void SelectionBox::Init()
{
    PortTexts::setLocale(m_localeId);
    m_success = true;
    try {
        const bool ok = com::CBool(execute(u"open_excel_workbook"_s, {m_fileName}));
        m_success = ok;
        if (ok) {
            // Row n of the list must stay entry n of m_names, because Import finds the sheet name
            // by row. Sorting the list or inserting rows would import the wrong sheets.
            m_names = execute(u"get_excel_sheetnames"_s).toStringList();
            for (const QString& name : m_names) {
                auto* entry = new QListWidgetItem(name, m_list);
                entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
                // An item shows its check box only once a check state is set; the flag alone draws
                // none.
                entry->setCheckState(Qt::Unchecked);
            }
            const qint64 leftOut = execute(u"get_excel_leftout"_s).toLongLong();
            if (leftOut > 0) {
                QString title = PortTexts::text(u"selectionbox"_s, u"title"_s);
                PortLibrary::ShowMessage(PortTexts::text(u"selectionbox"_s, u"left-out"_s)
                                             .replace(u"#COUNT#"_s, QString::number(leftOut))
                                             .replace(u"#FILE#"_s, QFileInfo(m_fileName).fileName()),
                                         PortLibrary::Information,
                                         title);
            }
            return;
        }
        platform::xml::XmlDocument reply;
        // A refused open is explained by a reply whose root is excelError with a description
        // child. Any other reply is raised with its raw text, so the catch below reports it;
        // m_success is already false here.
        const QString text = com::CStr(execute(u"get_excel_error"_s));
        const platform::xml::XmlNode description =
            reply.loadXML(text) ? reply.documentElement().selectSingleNode(u"description"_s) : platform::xml::XmlNode();
        if (reply.documentElement().nodeName() != u"excelError"_s || description.isNull())
            com::raise(com::ComError::ObjectVariableNotSet, u"SelectionBox"_s, text);
        QString title = PortTexts::text(u"selectionbox"_s, u"title"_s);
        PortLibrary::ShowMessage(
            PortTexts::text(u"selectionbox"_s, u"error"_s) + description.text(), PortLibrary::Critical, title);
    } catch (const com::ComError& error) {
        fail(error.description());
    }
}

// Handles the ticked rows one by one. The first error ends the loop, but sheets imported before it
// stay in the plan, as each is saved at once.
void SelectionBox::Import()
{
    m_success = true;
    try {
        for (int row = 0; row < m_list->count(); ++row) {
            if (m_list->item(row)->checkState() != Qt::Checked)
                continue;
            // Checked only for a ticked row, so a run with nothing ticked succeeds even without a
            // plan.
            if (!hasData(m_plan))
                com::raise(com::ComError::ObjectVariableNotSet);
            const QString name = m_names.value(row);
            const auto data = m_plan->Data();
            const auto tables = data->Tables();
            // Asked before the import, because the command leaves its new table among these same
            // tables; a later search could find that table and report a clash with itself.
            const bool clash = tables->ItemByPropertyValue(u"title"_s, name) != nullptr;
            const QString id = com::CStr(execute(u"import_excel_sheet"_s, {name}));
            auto table = tables->Item(id);
            if (!table)
                com::raise(com::ComError::ObjectVariableNotSet, u"SelectionBox"_s, name);
            if (clash)
                table->setTitle(tables->GetUniqueTitle(name, QString()));
            std::shared_ptr<QObject> item = table;
            // The table is saved and given its place before the outline is refreshed, and the
            // event comes last, so its handlers find the plan complete.
            data->Save(item);
            data->ParentChild()->SetRelationship2(item, QString(), QString(), false);
            m_plan->Outline()->Refresh();
            std::shared_ptr<QObject> none;
            m_plan->ForceEvent(u"TableItemChanged"_s, none);
        }
    } catch (const com::ComError& error) {
        fail(error.description());
    }
}

} // namespace Wxn8_Port
