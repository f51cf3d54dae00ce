/*
 * Chart definitions, table definitions and logistics values share one lazy path: the first read
 * makes the object, stores it and passes this Builder to its Init. The chart collection's Init
 * reaches the workbook through the master, so a master must be attached before that first read.
 * Table templates and dialogs are made on demand too, but without a binding step.
 */
#include "WXN8_Workbook/definitions/Builder.h"

#include "WXN8_Workbook/definitions/ChartDefinitions.h"
#include "WXN8_Workbook/definitions/Logistics.h"
#include "WXN8_Workbook/definitions/TableDefinitions.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"
#include "WXN8_Workbook/dialogs/SelectTemplateDialogs.h"

namespace WXN8_Workbook {

namespace {

/** Makes a collection on first read and binds it once; a failed binding answers null but keeps the object. */
template <class T> std::shared_ptr<T> bound(std::shared_ptr<T>& held, Builder& builder)
{
    if (held)
        return held;
    // Stored before Init runs, so a getter called again during the binding finds this object
    // instead of making a second one.
    held = std::make_shared<T>();
    try {
        held->Init(builder);
    } catch (const std::exception&) {
        return nullptr;
    }
    return held;
}

} // namespace

Builder::Builder(QObject* parent) : QObject(parent) {}

Builder::~Builder()
{
    // Released in this order, so no collection outlives the templates it may show.
    m_tableTemplates.reset();
    // The master is not owned, so only the pointer is cleared; collections released below can no
    // longer reach it through this builder.
    m_master = nullptr;
    m_tableDefinitions.reset();
    m_chartDefinitions.reset();
    m_logistics.reset();
}

std::shared_ptr<ChartDefinitions> Builder::chartDefinitions()
{
    return bound(m_chartDefinitions, *this);
}

void Builder::setChartDefinitions(std::shared_ptr<ChartDefinitions> collection)
{
    // A collection set here is handed out as it is, without Init; setting null makes the next read
    // create and bind a new one.
    m_chartDefinitions = std::move(collection);
}

std::shared_ptr<TableDefinitions> Builder::tableDefinitions()
{
    return bound(m_tableDefinitions, *this);
}

void Builder::setTableDefinitions(std::shared_ptr<TableDefinitions> collection)
{
    m_tableDefinitions = std::move(collection);
}

std::shared_ptr<Logistics> Builder::logistics()
{
    return bound(m_logistics, *this);
}

void Builder::setLogistics(std::shared_ptr<Logistics> collection)
{
    m_logistics = std::move(collection);
}

std::shared_ptr<TableTemplates> Builder::tableTemplates()
{
    if (!m_tableTemplates)
        m_tableTemplates = std::make_shared<TableTemplates>();
    return m_tableTemplates;
}

void Builder::setTableTemplates(std::shared_ptr<TableTemplates> templates)
{
    m_tableTemplates = std::move(templates);
}

BuilderDialogs& Builder::dialogs()
{
    if (!m_dialogs)
        m_dialogs = std::make_shared<SelectTemplateDialogs>();
    return *m_dialogs;
}

} // namespace WXN8_Workbook
