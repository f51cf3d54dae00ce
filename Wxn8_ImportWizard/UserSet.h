#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <utility>

namespace Wxn8_ImportWizard {

/** The keys of a run's answers. */
enum UserSetEnum : qint32 {
    Useless = 0,
    ImportType = 1,
    FilePath = 2,
    ItemMap = 3,
    QBHistorical = 4,
    QBForecastType = 5,
    QBPastType = 6,
    QBForecast2nd = 7,
    DEGrowthSales = 8,
    DEGrowthCogs = 9,
    DEGrowthExpenses = 10,
    DEGrowthPersonnel = 11,
    QBForecast1stFiscal = 12,
    QBForecast2ndFiscal = 13,
    QBSetting = 14,
    QBRzSelectedExpenses = 15,
    DEHistorical = 16,
    DEForecastType = 17,
    DEPastType = 18,
    DEForecast2nd = 19,
    DEForecast1stFiscal = 20,
    DEForecast2ndFiscal = 21,
    DESetting = 22,
    DEDNS = 23,
    DEUsername = 24,
    DEPassword = 25,
    DESalesPrompt = 26,
    ExcelSheet = 27, // the sheet whose cells go into a plan table
    ExcelRange = 28, // those cells
};

/**
 * The answers of one wizard run, one value per key in the order they were added. Objects are held by shared
 * reference (see com::fromObject), so they outlive the page that stored them. Adding under a present key and
 * reading or removing an absent one raise; a writer replaces its entry with Remove, then Add (see replace()).
 */
class UserSet : public QObject
{
    Q_OBJECT
public:
    explicit UserSet(QObject* parent = nullptr);

    void Add(const QVariant& item, UserSetEnum key);
    void Remove(UserSetEnum key);
    qint32 Count() const { return qint32(m_entries.size()); }
    QVariant item(UserSetEnum key) const;
    static qint32 GetEnum(UserSetEnum key) { return qint32(key); }
    bool Exists(UserSetEnum key) const;
    void KillChildren();
    /** Remove when present, then Add: how every writer stores its answer. */
    void replace(const QVariant& item, UserSetEnum key);
    /** The values in insertion order. */
    QVariantList values() const;

private:
    qsizetype find(UserSetEnum key) const;

    QList<std::pair<QString, QVariant>> m_entries;
};

} // namespace Wxn8_ImportWizard
