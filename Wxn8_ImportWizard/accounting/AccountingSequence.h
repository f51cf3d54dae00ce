#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <memory>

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

class AccountingPage;

/**
 * The steps of an import from an accounting company file: the company file, what to bring in, the fiscal year,
 * growth rates, then the run and its outcome. The plan's settings change only after an import that succeeded.
 */
class AccountingSequence : public QObject
{
    Q_OBJECT
public:
    /** Pages by number; the driver's kind list is step 1. */
    enum Page : qint16 { Company = 2, Contents = 3, FiscalYear = 4, Growth = 5, Ready = 6, Outcome = 7 };

    AccountingSequence(WXN8_Wizard::Wizard* wizard, WXN8_PlanData::PlanData* plan, qint16& currentId);
    ~AccountingSequence() override;

    /** Next on the page `currentId`: checks it and shows the following one. */
    void next();
    /** The fiscal-year list's entries for a first fiscal month and the plan's first year (index 3 is that year). */
    static QStringList fiscalYears(qint16 firstMonth, qint16 startingYear);

    bool succeeded() const { return m_succeeded; }

Q_SIGNALS:
    /** Asks the holder for the exchange object it keeps for the open plan (it may leave it empty). */
    void RequestQBDAtaExchange(std::shared_ptr<WXN8_QB2004::QBDataExchange>& exchange);
    /** Tells the holder to let go of its exchange object and reload the plan's tables. */
    void DestroyQB();
    void LogEvent(const QString& data);

private:
    AccountingPage* enter(Page page, const QString& group);
    std::shared_ptr<WXN8_QB2004::QBDataExchange> exchange();
    bool planHolds(const QString& tableId) const;
    qint16 planSetting(const QString& name) const;
    void showCompany();
    bool acceptCompany();
    void showContents();
    void showFiscalYears();
    void showGrowth();
    void run();
    void inform(const QString& text) const;

    WXN8_Wizard::Wizard* m_wizard;
    WXN8_PlanData::PlanData* m_plan;
    qint16& m_currentId;
    std::shared_ptr<WXN8_QB2004::QBDataExchange> m_exchange;
    QString m_company;
    QStringList m_contents;
    // The year before the plan's first year, the last one the company can have complete.
    int m_yearIndex = 4;
    std::array<int, 4> m_rates{};
    bool m_succeeded = false;
};

} // namespace Wxn8_ImportWizard
