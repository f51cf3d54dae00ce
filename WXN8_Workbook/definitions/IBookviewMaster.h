#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

/** What the definitions use of the workbook master that owns their builder. */
class IBookviewMaster
{
public:
    virtual ~IBookviewMaster() = default;

    /** The master's own view of the plan workbook. */
    virtual platform::sheet::View* BookView() = 0;
    /** Runs a command by name ("ApplyTableTemplate": table id, template id, worksheet name). */
    virtual QVariant Execute(const QString& action, const QVariantList& args) = 0;
    virtual void RefreshTableTitles() = 0;
    virtual void RefreshTableDefinition(const QString& tableID) = 0;
    virtual void RefreshChartTitles() = 0;
    virtual void RefreshChartDefinition(const QString& chartID) = 0;
};

} // namespace WXN8_Workbook
