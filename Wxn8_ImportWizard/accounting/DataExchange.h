#pragma once

#include "Wxn8_ImportWizard/UserSet.h"

#include "WXN8_AcctgTables/StartMove.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class QWidget;

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Wizard {
class Wizard;
}
namespace WXN8_ODBCAcctg {
class ODBCAcctgDataExchange;
}

namespace Wxn8_ImportWizard {

class ImportWizard;

/**
 * The steps of an import from an accounting data source: the data source, a log-in when it asks for one, the
 * fiscal year, what to bring in and how it grows, then the run and its outcome. One object serves one press of
 * Next: Steps replays the sequence from its start by the answers in the store and builds only the page wanted.
 * The plan's settings change only after an import that succeeded.
 */
class DataExchange : public QObject
{
    Q_OBJECT
public:
    explicit DataExchange(QObject* parent = nullptr);
    /** Gives the exchange back once more. */
    ~DataExchange() override;

    qint16 CurrentID() const { return m_currentId; }
    void setCurrentID(qint16 id) { m_currentId = id; }
    std::shared_ptr<Wxn8_ImportWizard::UserSet> UserSet() const { return m_store; }
    void setUserSet(const std::shared_ptr<Wxn8_ImportWizard::UserSet>& store) { m_store = store; }
    ImportWizard* Parent() const { return m_driver; }
    void setParent(ImportWizard* driver) { m_driver = driver; }
    WXN8_PlanData::PlanData* TargetPlandata() const { return m_plan; }
    void setTargetPlandata(WXN8_PlanData::PlanData* plan) { m_plan = plan; }
    qint32 WTHID() const { return m_helpBase; }
    void setWTHID(qint32 base) { m_helpBase = base; }
    WXN8_Wizard::Wizard* MyWizard() const { return m_wizard; }
    void setMyWizard(WXN8_Wizard::Wizard* wizard) { m_wizard = wizard; }

    /** Reads the chosen option: its texts' group and the kind of accounting package (1 or 2). */
    void Init();
    /** One pass of the sequence: shows the page numbered CurrentID, or finishes the wizard. */
    void Steps();

    qint16 applicationKind() const { return m_kind; }
    /** The month's name, the number first brought into 1..12; empty for 0 and below. */
    static QString monthName(int month);

Q_SIGNALS:
    void LogEvent(const QString& Data);
    /** Asks the holder for a fresh exchange object bound to the plan. */
    void RequestODBCDAtaExchange(std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange>& ODBC);
    /** Tells the holder to let go of the exchange object. */
    void DestroyODBC();

private:
    enum class Pass { Shown, Finished, Stopped, Going };

    Pass pass();
    QString text(const QString& page, const QString& id) const;
    QString pageTitle() const;
    bool turn();
    QWidget* enter(const QString& control);
    void showControl() const;
    bool setting(const QString& name) const;
    qint16 startingYear() const;
    /**
     * The year past figures are read from: the year before the plan's, or the plan's own first year when the last
     * past-figures import made the plan start with it.
     */
    qint16 pastYear() const;
    bool chosen(UserSetEnum key, const QString& choice) const;
    bool salesGo() const;
    /** Whether the books offer personnel: payroll books that keep wages. */
    bool offersPersonnel() const;
    QStringList dataSources() const;
    QString dataSourceName() const;
    QString locale() const;

    bool showInstruction(const QString& page, const QString& caption, bool atEnd = false);
    bool showIntroduction();
    bool showDataSources();
    bool showLogin();
    bool showFiscalYearNote();
    bool showHistorical();
    bool showForecastType();
    bool showSalesPrompt();
    bool showFiscalList(const QString& page, UserSetEnum key);
    bool showForecast2nd();
    bool showGrowth();
    bool showPastType();
    bool showImportComplete();
    bool showConnectionFailed();

    /** What the last run's failure was, in words before the data source's own detail. */
    QString runFailure() const;
    /** Why the data source did not open, in words. */
    QString connectionFailure() const;
    bool loginNeeded();
    bool connectSource();
    bool runImport();
    /**
     * Readies the plan's tables for a run: the sales forecast in amounts alone when the run switches it from units,
     * the rows from the books and Past Performance moved with the plan's start when the run moves it to `to`.
     * Keeps what moved in m_moved; answers the tables as they were, to put back when the run fails.
     */
    QStringList readyTables(bool unitsReplaced, const WXN8_AcctgTables::PlanStart& to);

    qint16 m_currentId = 0;
    std::shared_ptr<Wxn8_ImportWizard::UserSet> m_store;
    QPointer<ImportWizard> m_driver;
    WXN8_PlanData::PlanData* m_plan = nullptr;
    qint32 m_helpBase = 36000;
    WXN8_Wizard::Wizard* m_wizard = nullptr;

    QString m_group;
    qint16 m_kind = 0;
    bool m_initialised = false;
    qint16 m_counter = 0;
    qint16 m_previous = 0;
    bool m_shown = false;
    std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange> m_exchange;
    // What left the tables with the plan's new start in the last run.
    WXN8_AcctgTables::StartMoved m_moved;
    // Why the last run changed nothing before it read the books; empty when it read them.
    QString m_refusal;
    // The typed figures the user let the last run take out of the plan, a line a row; empty when none.
    QString m_typedLeft;
};

} // namespace Wxn8_ImportWizard
