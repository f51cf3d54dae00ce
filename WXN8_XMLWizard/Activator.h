#pragma once

#include "platform/xml/XmlNode.h"
#include "platform/xml/XmlNodeList.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Wizard {
class Wizard;
}

namespace WXN8_XMLWizard {

/**
 * Runs a wizard described by one XML element: each "step" below the root is a page shown in an HTML viewer inside
 * the modal wizard host. Every caption, test and action of the description is handed to the client through
 * Execute, whose answer (or the element itself when it gives none) the runner uses.
 */
class Activator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool InProgress READ InProgress WRITE setInProgress)

public:
    explicit Activator(QObject* parent = nullptr);
    ~Activator() override;

    bool InProgress() const { return m_inProgress; }
    void setInProgress(bool inProgress) { m_inProgress = inProgress; }
    /** The viewer of the page shown now, or null before the first page. */
    Q_INVOKABLE QObject* HTMLViewer() const;
    Q_INVOKABLE void Init(const QString& LocaleID, const QString& HelpFile);
    /** Shows the wizard window modally; returns once it has closed. */
    Q_INVOKABLE void Show();
    Q_INVOKABLE void Deserialize(const QVariant& AppData);
    void Deserialize(const platform::xml::XmlNode& AppData);
    Q_INVOKABLE void ShowItem(const QVariant& Item);
    void ShowItem(const platform::xml::XmlNode& Item);
    /** One step forward (Direction 1 or more) or back. */
    Q_INVOKABLE void MoveNext(int Direction);
    Q_INVOKABLE void Nav_Back();
    Q_INVOKABLE void Nav_Next();
    platform::xml::XmlNode CurrentStep() const { return m_currentStep; }
    /** Makes New the current step: the old step's "onterminate", then the new one's finish flag and "oninitialize". */
    void setCurrentStep(const platform::xml::XmlNode& New);
    Q_INVOKABLE void MoveFirst();
    /** Evaluates the description's "terminate". */
    Q_INVOKABLE void Destroy();

    /** The modal host the pages live in. */
    WXN8_Wizard::Wizard& host() const { return *m_wizard; }

Q_SIGNALS:
    void Hide();
    void ShowHelp(int HelpID);
    void Execute(const platform::xml::XmlNode& SourceXML, platform::xml::XmlNode& ResultXML);

private:
    platform::xml::XmlNode EvaluateElement(const platform::xml::XmlNode& element);
    bool EvaluateFlag(const platform::xml::XmlNode& element, bool Default);
    QString evaluateText(const platform::xml::XmlNode& element);
    bool StepIsValid(const platform::xml::XmlNode& step);
    platform::xml::XmlNode FirstStep();
    platform::xml::XmlNode NextStep(const platform::xml::XmlNode& Anchor);
    platform::xml::XmlNode PreviousStep(const platform::xml::XmlNode& Current);
    void expandSteps(const platform::xml::XmlNode& anchor);
    bool isAvailable(const platform::xml::XmlNode& step);
    void pageShown();
    void runPageAction(const platform::xml::XmlNode& action, platform::xml::XmlNode& result);
    void guardedMove(int direction);
    QWidget* pageControl() const;

    std::unique_ptr<WXN8_Wizard::Wizard> m_wizard;
    QPointer<QWidget> m_htmlView;
    platform::xml::XmlNode m_wizardElement;
    QList<platform::xml::XmlNode> m_stepList;
    platform::xml::XmlNode m_currentStep;
    bool m_inProgress = false;
    bool m_reloadOnShow = false;
    bool m_reapplyAtEnd = false;
    bool m_stepAtEnd = false;
};

} // namespace WXN8_XMLWizard
