#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

class QWidget;

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Wizard {
class Wizard;
}
namespace WXN8_QB2004 {
class QBDataExchange;
}

namespace Wxn8_ImportWizard {

class ImportWizard;

/**
 * The steps of an import from an accounting company file: introduction, the plan's consent, the company file, its
 * fiscal year, forecast or past results, the tables, the expense accounts, one or two fiscal years, the growth
 * rates, then the run and its outcome. One object serves one press of Next: Steps replays the walk from its start
 * by the answers in the store, the plan and the company, and builds only the page wanted. The plan's settings
 * change only after a run that succeeded.
 */
class Quickbooks : public QObject
{
    Q_OBJECT
public:
    explicit Quickbooks(QObject* parent = nullptr);
    /** Gives the exchange back (DestroyQB) when the pass held one. */
    ~Quickbooks() override;

    std::shared_ptr<Wxn8_ImportWizard::UserSet> UserSet() const { return m_store; }
    void setUserSet(const std::shared_ptr<Wxn8_ImportWizard::UserSet>& store) { m_store = store; }
    ImportWizard* Parent() const { return m_driver; }
    void setParent(ImportWizard* driver) { m_driver = driver; }
    WXN8_PlanData::PlanData* TargetPlandata() const { return m_plan; }
    void setTargetPlandata(WXN8_PlanData::PlanData* plan) { m_plan = plan; }
    qint32 WTHID() const { return m_helpBase; }
    void setWTHID(qint32 base) { m_helpBase = base; }
    qint16 CurrentID() const { return m_currentId; }
    void setCurrentID(qint16 id) { m_currentId = id; }
    WXN8_Wizard::Wizard* MyWizard() const { return m_wizard; }
    void setMyWizard(WXN8_Wizard::Wizard* wizard) { m_wizard = wizard; }

    /** Reads the plan's edition key. */
    void Init();
    /** One pass of the walk: shows the page numbered CurrentID, skips past it, or finishes the wizard. */
    void Steps();
    /** The English month name, Month first brought into 1..12 (the caller's variable changes); empty below 1. */
    static QString GetMonth(qint16& Month);

Q_SIGNALS:
    void LogEvent(const QString& Data);
    /** Asks the holder for the exchange object it keeps for the open plan. */
    void RequestQBDAtaExchange(std::shared_ptr<WXN8_QB2004::QBDataExchange>& QBDataExchange);
    /** Tells the holder to let go of that exchange object. */
    void DestroyQB();

private:
    // Each step answers whether the pass stops there (a page shown, the wizard finished or a refusal).
    bool isCurrentStep();
    QWidget* enterStep(const QString& control, const QString& title);
    void showStep() const;
    void skipStep();
    void stepBack();
    QString text(const QString& page, const QString& id) const;
    QString replaceMonthFields(QString text) const;
    void message(const QString& prompt) const;
    QString errorText(qint32 number) const;
    bool planHolds(const QString& id) const;
    /** The plan holds the table, or will once a run tells it of the accounting program the table waits for. */
    bool planHoldsBooksTable(const QString& id) const;
    bool salesByUnits() const;
    /** The sales choice: a plan that holds the sales forecast, in amounts rather than units. */
    bool salesOffered() const;
    /** The page's footer, which says why sales are not offered on a plan that sells by units. */
    QString footer(const QString& page) const;
    bool planHoldsExpenses() const;
    bool rzEdition() const;
    bool forecastPath() const;
    bool pastPath() const;
    bool secondYear() const;
    bool expenseListOnWalk() const;
    QString companyPath() const;
    WXN8_QB2004::QBDataExchange& company();
    /**
     * A company file that names no first month of its fiscal year has the year start in the plan's first month:
     * true when the exchange's session found no such month, which it then takes.
     */
    static bool takePlanMonthWhenUnknown(WXN8_QB2004::QBDataExchange& qb);

    void pass();
    bool instruction(const QString& page);
    bool setting();
    bool settingEnd();
    bool companyFile();
    bool fiscalYear();
    bool historical();
    bool forecastType(bool rzTables);
    bool pastType();
    bool expenseAccounts();
    bool fiscalList(const QString& page, UserSetEnum key);
    bool forecast2nd();
    bool growth();
    bool runImport();
    bool finish();

    void applyChoices(bool& nothingChosen);
    qint16 balancesFlags() const;
    void writePlanSettings(qint16 month);

    std::shared_ptr<Wxn8_ImportWizard::UserSet> m_store;
    QPointer<ImportWizard> m_driver;
    WXN8_PlanData::PlanData* m_plan = nullptr;
    qint32 m_helpBase = 36000;
    qint16 m_currentId = 0;
    WXN8_Wizard::Wizard* m_wizard = nullptr;

    std::shared_ptr<WXN8_QB2004::QBDataExchange> m_exchange;
    QString m_editionKey;
    qint16 m_counter = 1;
    qint16 m_backLimit = 0;
    bool m_shown = false;
};

} // namespace Wxn8_ImportWizard
