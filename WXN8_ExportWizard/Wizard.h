#pragma once

#include "WXN8_ExportWizard/ExportTypes.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace WXN8_PlanData {
class PlanData;
}
namespace WXN8_Template {
class ItemTypeRules;
}
namespace WXN8_Wizard {
class Wizard;
}

namespace WXN8_ExportWizard {

/**
 * The export wizard: format, items, options and target, page by page on the modal wizard host. It exports
 * nothing; its caller reads the answers from its properties once Go returned True.
 */
class Wizard : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint32 ExportType MEMBER ExportType)
    Q_PROPERTY(QString Filename MEMBER Filename)
    Q_PROPERTY(QString Foldername MEMBER Foldername)
    Q_PROPERTY(bool IncludeFormulas MEMBER IncludeFormulas)
    Q_PROPERTY(QString ProductName MEMBER ProductName)
    Q_PROPERTY(QString DocumentName MEMBER DocumentName)
    Q_PROPERTY(bool OpenExport MEMBER OpenExport)
    Q_PROPERTY(bool WordEnhanced MEMBER WordEnhanced)
    Q_PROPERTY(bool UseNotes MEMBER UseNotes)
    Q_PROPERTY(bool OutlineOnly MEMBER OutlineOnly)
    Q_PROPERTY(bool FormatsOnly MEMBER FormatsOnly)
    Q_PROPERTY(bool Report MEMBER Report)

public:
    Q_INVOKABLE explicit Wizard(QObject* parent = nullptr);
    ~Wizard() override;

    WXN8_PlanData::PlanData* Plandata = nullptr;
    std::shared_ptr<WXN8_Template::ItemTypeRules> Rules;
    qint32 ExportType = Export_Word;
    QString Filename;
    QString Foldername;
    bool IncludeFormulas = false;
    QString ProductName;
    QString DocumentName;
    bool OpenExport = false;
    bool WordEnhanced = false;
    bool UseNotes = false;
    bool OutlineOnly = false;
    bool FormatsOnly = false;
    /** The plan handed in is a report: the item page offers the whole report, not the whole plan. */
    bool Report = false;

    /** The locale of the texts and of the item tree, and the application help file. Call before Go. */
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& Helpfile);
    /** Runs the wizard modally; True only when the user finished it. */
    Q_INVOKABLE bool Go();
    /** The items to export: the chosen outline nodes as a list, or the outline's own node list. */
    Q_INVOKABLE QVariant GetPublishItems() const;
    /** The format's file extension (".docx"...); empty for the chart folder and unknown formats. */
    Q_INVOKABLE QString GetExtension(qint32 Type) const;
    /** The format's file-dialog filter ("Name (*.ext)|*.ext"); empty as the extension is. */
    Q_INVOKABLE QString GetFilter(qint32 Type) const;

    /** The host while it exists (for tests and screenshots). */
    WXN8_Wizard::Wizard* host() const { return m_host.get(); }
    /** Called with the host's window each time a page was added; tests drive the pages from it. */
    std::function<void()> onPageAdded;
    /**
     * Writes the export on Finish, while the wizard is still open and its answers are read. False (the write
     * failed, its cause told by the writer) keeps the wizard open on its last page with every choice.
     */
    std::function<bool()> exportOnFinish;

private:
    void onNext();
    void addPage(const QString& className, const QString& group, const QString& id);
    void addSelectItems();
    void addSaveAs(bool folder);
    bool leaveSaveAs();
    void addFinish();
    bool chosenItemsHoldATable() const;
    bool planHasNotes() const;

    std::unique_ptr<WXN8_Wizard::Wizard> m_host;
    std::shared_ptr<WXN8_Template::ItemTypeRules> m_savedRules;
    std::optional<QStringList> m_chosen;
    QSet<qint32> m_excludedTypes;
    bool m_finished = false;
};

} // namespace WXN8_ExportWizard
