#pragma once

#include "Wxn8_ImportWizard/ImportOptions.h"
#include "Wxn8_ImportWizard/UserSet.h"
#include "Wxn8_Port/PlanRef.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Template {
class ItemTypeRules;
}
namespace WXN8_Wizard {
class Wizard;
}
namespace WXN8_WizardFramework {
class Step;
}
namespace Wxn8_Port {
class Import;
}

namespace WXN8_QB2004 {
class QBDataExchange;
}
namespace WXN8_ODBCAcctg {
class ODBCAcctgDataExchange;
}

namespace Wxn8_ImportWizard {

class DataExchange;
class ImportSequence;
class Quickbooks;

/**
 * Leads the user through one import in a modal wizard: the list of import options, then the steps of the chosen
 * kind, answers kept in a choice store. Plan files and spreadsheet files are imported here. Set Bookview and Import,
 * call Go, then Dispose.
 */
class ImportWizard : public QObject
{
    Q_OBJECT
public:
    explicit ImportWizard(QObject* parent = nullptr);
    ~ImportWizard() override;

    QObject* Bookview() const { return m_bookview; }
    void setBookview(QObject* bookview) { m_bookview = bookview; }
    std::shared_ptr<Wxn8_Port::Import> Import() const { return m_import; }
    void setImport(const std::shared_ptr<Wxn8_Port::Import>& engine);
    WXN8_PlanData::PlanData* TargetPlandata() const { return m_target; }
    const platform::xml::XmlDocument& ImportOptions() const { return m_options; }
    qint16 CurrentID() const { return m_currentId; }
    std::shared_ptr<UserSet> userSet();

    /** Runs the wizard; returns when its window has closed. An options text without options shows a message. */
    void Go(WXN8_PlanData::PlanData* Plandata,
            const std::shared_ptr<WXN8_Template::ItemTypeRules>& ItemTypeRules,
            const QString& ImportXML,
            const QString& LocaleID,
            const QString& Helpfile);
    void Dispose();
    /** The month's name, the number first brought into 1..12 by taking 12 off; empty for 0 and below. */
    static QString GetMonth(qint16& Month);

    static QString StepKey(qint16 number) { return QStringLiteral("key_%1").arg(number); }
    static qint16 StepNumber(const QString& id) { return qint16(id.mid(4).toInt()); }

    /** The window while it runs (tests drive it through this). */
    WXN8_Wizard::Wizard* host() const { return m_wizard.get(); }

    // What the sequences of the other kinds use of the driver.
    std::shared_ptr<WXN8_Template::ItemTypeRules> Rules() const { return m_rules; }
    std::shared_ptr<WXN8_WizardFramework::Step> CurrentStep() const { return m_currentStep; }
    QString LocaleID() const { return m_locale; }
    /** Makes the numbered page current, adding it when missing; false when it already is the current one. */
    bool EnterStep(const QString& control, const QString& title, qint16 number);
    /** When the condition holds: the page number becomes `number`, the message of group and key is shown. */
    bool RejectStep(bool condition, const QString& group, const QString& key, qint16 number);
    /**
     * The "next-click" message that refuses the file chosen on the file page: none chosen, or a name that is no file
     * to read (a folder, a pipe, a device); empty when the choice stands.
     */
    QString fileChoiceRefusal();

Q_SIGNALS:
    void ClickLog(qint32& ID);
    void LogEvent(const QString& Data);
    /** A sequence asks for the template's document of that name; it stays without a root when there is none. */
    void GetAppDataXML(QString& Name, platform::xml::XmlDocument& TargetXmlDoc);
    /** The accounting import asks for the exchange object the program keeps for the plan, and lets go of it. */
    void RequestQBDAtaExchange(std::shared_ptr<WXN8_QB2004::QBDataExchange>& exchange);
    void DestroyQB();
    /** The import from an accounting data source asks for a fresh exchange object each pass, and lets go of it. */
    void RequestODBCDAtaExchange(std::shared_ptr<WXN8_ODBCAcctg::ODBCAcctgDataExchange>& ODBC);
    void DestroyODBC();

private:
    friend class SheetToTable;

    template <class Page> Page* page() const;
    void showPage() const;

    void next();
    void back();
    void showImportType();
    void showGetFile(const QString& group);
    void planNext(const platform::xml::XmlNode& option);
    void excelNext();
    bool accepted(const platform::xml::XmlNode& option);
    /** A plan kept in a word-processor document has something to import: a topic, cover page or legal page. */
    static bool holdsPlanItems(WXN8_PlanData::PlanData& plan);
    /** The item list of a word-processor plan: its topics, and its pages that the open plan also has. */
    void addDocumentItems();
    void showMap(bool fromDocument = false);
    void showFinishMap();
    void applyImport();
    void showSheets(const QString& group = QStringLiteral("step-excel-show"));
    void accountingNext();
    void dataExchangeNext();
    /** Hands a fresh accounting sequence its context and runs one pass of it. */
    template <class Sequence> void runPass(Sequence& sequence);
    void guarded(void (ImportWizard::*handler)());
    void runSequence(ImportEnum kind, const platform::xml::XmlNode& option);

    QPointer<QObject> m_bookview;
    std::shared_ptr<Wxn8_Port::Import> m_import;
    WXN8_PlanData::PlanData* m_target = nullptr;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_rules;
    platform::xml::XmlDocument m_options;
    std::shared_ptr<WXN8_WizardFramework::Step> m_currentStep;
    std::unique_ptr<WXN8_Wizard::Wizard> m_wizard;
    std::shared_ptr<UserSet> m_store;
    std::shared_ptr<ImportSequence> m_sequence;
    qint16 m_currentId = 0;
    ImportEnum m_lastKind = EnumPlandata;
    QString m_lastCaption;
    QString m_locale;
    std::unique_ptr<Quickbooks> m_quickbooks;
    std::unique_ptr<DataExchange> m_dataExchange;
};

} // namespace Wxn8_ImportWizard
