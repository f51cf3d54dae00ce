#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

class QWidget;

namespace WXN8_SamplePlans {

class frmSamplePlanBrowser;

/**
 * The sample plan browser for a host ("WXN8_SamplePlans.Browser"): Go shows the process's one browser window and
 * every Browser that holds the window receives its events. A handler that leaves Cancel false after OpenSample or
 * ImportSample lets the window close itself shortly afterwards.
 */
class Browser : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool AllowImport READ AllowImport WRITE setAllowImport)
    Q_PROPERTY(bool Academic READ Academic WRITE setAcademic)

public:
    Q_INVOKABLE explicit Browser(QObject* parent = nullptr);
    ~Browser() override;

    /**
     * Shows the browser for the edition: the two samples folders (each may hold "#EditionID#"), the service
     * address (empty for samples that come with the edition), the texts' locale, the help file and the owner
     * window. Faults of the index are raised; the window is then not shown.
     */
    Q_INVOKABLE void Go(const QString& LocalSamplesPath,
                        const QString& CommonSamplesPath,
                        const QString& SamplesURL,
                        const QString& LangID,
                        const QString& HelpFile,
                        const QString& EditionID,
                        QObject* ParentWindow);
    /** Closes the browser window. */
    Q_INVOKABLE void Shutdown();
    bool AllowImport() const { return m_allowImport; }
    void setAllowImport(bool allow) { m_allowImport = allow; }
    /** Whether the window lists only the samples the index marks academic (plan type "academic"). */
    bool Academic() const { return m_academic; }
    void setAcademic(bool academic) { m_academic = academic; }
    /** Shows the sample with that key (its PDF's name without the extension). */
    Q_INVOKABLE void ViewSample(const QString& Filename);

    /** The window this Browser holds; null before Go and after the window closed. */
    frmSamplePlanBrowser* window() const;

signals:
    void OpenSample(const QString& Filename, bool& Cancel);
    void ImportSample(const QString& Filename, bool& Cancel);
    /** A sample's PDF is about to be shown from this local file. */
    void SampleViewed(const QString& Filename);
    void ChooseCategory(const QString& Category);
    void SearchText(const QString& Text);
    void RefreshList();

private:
    bool m_allowImport = true;
    bool m_academic = false;
    QPointer<frmSamplePlanBrowser> m_samplePlanBrowser;
};

} // namespace WXN8_SamplePlans
