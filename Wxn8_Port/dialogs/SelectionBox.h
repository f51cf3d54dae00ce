#pragma once

#include "Wxn8_Port/PlanRef.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QListWidget;

namespace Wxn8_Port {

/**
 * The sheets of a spreadsheet file as a list to tick; Import turns each ticked sheet into a new table of the plan.
 * The spreadsheet work is the workbook master's (its text commands, called by name); the list adds the plan's side:
 * a unique title on a clash, the save, the table's place, the refresh and "TableItemChanged". The workbook is
 * closed when the control ends.
 */
class SelectionBox : public QWidget
{
    Q_OBJECT
public:
    explicit SelectionBox(QWidget* parent = nullptr);
    ~SelectionBox() override;

    QString sFileName() const { return m_fileName; }
    void setsFileName(const QString& name) { m_fileName = name; }
    QObject* oBookview() const { return m_bookview; }
    void setoBookview(QObject* bookview) { m_bookview = bookview; }
    PlanRef PlanData() const { return m_plan; }
    void setPlanData(const PlanRef& plan) { m_plan = plan; }
    bool Success() const { return m_success; }
    void setSuccess(bool value) { m_success = value; }
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale) { m_localeId = locale; }
    void Import();
    void Init();

    QListWidget* list() const { return m_list; }

private:
    QVariant execute(const QString& action, const QVariantList& args = {});
    void fail(const QString& description);

    QString m_fileName;
    QPointer<QObject> m_bookview;
    PlanRef m_plan;
    bool m_success = false;
    QString m_localeId;
    QStringList m_names;
    QListWidget* m_list;
};

} // namespace Wxn8_Port
