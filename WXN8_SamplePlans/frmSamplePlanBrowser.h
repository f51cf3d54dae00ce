#pragma once

#include "WXN8_SamplePlans/SampleCache.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtWidgets/QMainWindow>

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPdfDocument;
class QPdfView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace WXN8_SamplePlans {

/**
 * The browser window: a search panel and the list of samples on the left, the introduction or a sample's PDF on the
 * right. It fetches what it shows through its cache and hands a chosen sample's plan file on by its events.
 */
class frmSamplePlanBrowser : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kHelpTopic = 1104;

    explicit frmSamplePlanBrowser(QWidget* parent = nullptr);
    ~frmSamplePlanBrowser() override;

    /** Whether the import command may be enabled. */
    bool AllowImport = true;
    /** Whether only the samples whose plan type is "academic" are listed. */
    bool Academic = false;

    /** Prepares the window for an edition and loads its samples; index faults are raised. */
    void Init(const QString& LocalSamplesPath,
              const QString& CommonSamplesPath,
              const QString& Edition,
              const QString& SamplesURL);
    void RefreshSamples(bool ForceDownload, bool Silent);
    /** Selects the sample with that key and shows its PDF; a key not in the index even after a refresh does nothing. */
    void ViewSample(const QString& Filename);
    /** Fetches the sample's plan file and raises OpenSample or ImportSample with it. */
    void OpenPlan(const std::shared_ptr<clsSamplePlan>& Sample, bool Import);

    /** Runs the command of that key, as the menus, tool bar and pop-up menu do. */
    void runCommand(const QString& key);
    void FillCategories();
    void FillList();
    void UpdateCommands();
    /** Cancels the download that runs. */
    void cancelDownload();

    const SampleCache& cache() const { return m_cache; }
    /** The key of the selected entry; empty without one. */
    QString selectedKey() const;
    /** Selects the entry of that key as a click would; false when it is not listed. */
    bool selectKey(const QString& key);

    static QStringList SplitWords(const QString& text, const QString& pluralChar);
    static bool AnyWordMatches(const QStringList& a, const QStringList& b);

signals:
    void OpenSample(const QString& Filename, bool& Cancel);
    void ImportSample(const QString& Filename, bool& Cancel);
    /** The sample's PDF is about to be shown, from this local file. */
    void SampleViewed(const QString& Filename);
    void ChooseCategory(const QString& Category);
    void SearchText(const QString& Text);
    void RefreshList();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void loadTexts();
    QWidget* buildSearchPanel();
    QWidget* buildPlansFrame();
    QWidget* buildIntroPanel();
    void sortByColumn(int column);
    void itemClicked(QTreeWidgetItem* item);
    void showPopup(const QPoint& position);
    void searchModeChanged();
    void categoryChosen(int index);
    void searchGo();
    /** Whether the sample is offered at all: every sample, or only academic ones. */
    bool offered(const clsSamplePlan& sample) const;
    bool listed(const clsSamplePlan& sample, const QStringList& searchWords) const;
    void ShowPDF(const std::shared_ptr<clsSamplePlan>& sample);
    /** The local copy of a sample's file, fetched when the rule says so; nothing when the command must stop. */
    std::optional<QString> fetchFile(const clsSamplePlan& sample,
                                     const QString& address,
                                     qint32 size,
                                     bool* downloaded);
    SampleCache::FileDownload DownloadFile(const QString& address, const QString& destination, qint64 size);
    void setBusy(bool busy);
    void message(const QString& id, bool critical);
    std::shared_ptr<clsSamplePlan> selectedSample() const;
    QTreeWidgetItem* itemOf(const QString& key) const;

    SampleCache m_cache;
    QHash<QString, QAction*> m_menuActions;
    QHash<QString, QAction*> m_toolActions;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_pluralChar;
    QString m_caption;
    bool m_cancelRequested = false;
    /** The window was asked to close while a transfer ran: it closes once the transfer has stopped. */
    bool m_closeWhenIdle = false;
    bool m_filling = false;

    QMenu* m_fileMenu = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_helpAction = nullptr;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_progressItem = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QWidget* m_filtering = nullptr;
    QLabel* m_searchBy = nullptr;
    QRadioButton* m_searchCategory = nullptr;
    QRadioButton* m_searchKeyword = nullptr;
    QComboBox* m_categories = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_go = nullptr;
    QWidget* m_plans = nullptr;
    QTreeWidget* m_list = nullptr;
    QTextEdit* m_description = nullptr;
    QSplitter* m_splitter = nullptr;
    QStackedWidget* m_rightPane = nullptr;
    QWidget* m_intro = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_title2 = nullptr;
    QLabel* m_introText = nullptr;
    QLabel* m_poweredBy = nullptr;
    QPdfView* m_pdfView = nullptr;
    QPdfDocument* m_pdf = nullptr;
    QTimer* m_closeTimer = nullptr;
};

} // namespace WXN8_SamplePlans
