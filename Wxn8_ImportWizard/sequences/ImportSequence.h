#pragma once

#include "Wxn8_ImportWizard/UserSet.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace WXN8_Wizard {
class Wizard;
}

namespace Wxn8_ImportWizard {

class ImportWizard;

/**
 * The steps of one import kind after the list of kinds. The driver makes a new one at every Next, sets
 * MyWizard, UserSet, Parent and CurrentID, then calls StepCase; what must last lives in the choice store.
 */
class ImportSequence : public QObject
{
    Q_OBJECT
public:
    explicit ImportSequence(QObject* parent = nullptr);
    ~ImportSequence() override;

    qint16 CurrentID() const { return m_currentId; }
    void setCurrentID(qint16 id) { m_currentId = id; }
    std::shared_ptr<Wxn8_ImportWizard::UserSet> UserSet() const { return m_store; }
    void setUserSet(const std::shared_ptr<Wxn8_ImportWizard::UserSet>& store) { m_store = store; }
    ImportWizard* Parent() const { return m_driver; }
    void setParent(ImportWizard* driver) { m_driver = driver; }
    WXN8_Wizard::Wizard* MyWizard() const { return m_wizard; }
    void setMyWizard(WXN8_Wizard::Wizard* wizard) { m_wizard = wizard; }

    /** The work of one press of Next on the page numbered CurrentID. */
    virtual void StepCase() = 0;

Q_SIGNALS:
    void LogEvent(const QString& Data);
    /** Asks the holder for the template's document of that name; it stays without a root when there is none. */
    void GetAppDataXML(QString& Name, platform::xml::XmlDocument& TargetXmlDoc);

protected:
    /** Points the driver's engine at the open plan in its present state and starts it afresh. */
    void prepareEngine();
    /**
     * Has the engine read the plan-component text; false, with the engine's reason shown and the page kept,
     * when it refuses the text.
     */
    bool readComponent(QString text);
    /** Shows the engine's reason for refusing the component and keeps the page. */
    void refuseComponent();
    /** After readComponent: false, with a message and the page kept, when the document brought nothing. */
    bool holdsSomething();
    /** The other settings, the overwrite questions, the items, then the window closes. */
    void finishImport();
    /** A page with a title and one text, the last of the wizard; Next stays usable only when `canFinish`. */
    void showTextPage(const QString& group, const QString& textKey, bool canFinish);
    /** The template's document of that name, asked of the holder; none when it has none. */
    std::optional<platform::xml::XmlDocument> templateDocument(const QString& name);
    /**
     * Rewrites the document with the style sheet, as its text reloaded; false, with a message and the page kept,
     * when the style sheet is missing or fails.
     */
    bool transform(platform::xml::XmlDocument& document, const std::optional<platform::xml::XmlDocument>& sheet);
    /** The texts of this sequence's pages and messages. */
    QString stepsText(const QString& group, const QString& id) const;

    /** The group of the sequences' pages and messages in the library's texts. */
    QString m_stepsGroup;

private:
    qint16 m_currentId = 0;
    std::shared_ptr<Wxn8_ImportWizard::UserSet> m_store;
    // Both belong to the driver, which drops its sequence before them.
    ImportWizard* m_driver = nullptr;
    WXN8_Wizard::Wizard* m_wizard = nullptr;
};

/** A plan-component file (.pdc, .pdp) chosen on a file page, read by the engine and applied. */
class ImportPlanComponent : public ImportSequence
{
    Q_OBJECT
public:
    using ImportSequence::ImportSequence;
    void StepCase() override;

private:
    void ShowFileStep();
    void FinishImport();
};

/**
 * A document of the option's "transform" element made a plan component by its style sheets in turn. The source is
 * a file below a special folder or a template document; style sheets come only from the template.
 */
class ImportTransform : public ImportSequence
{
    Q_OBJECT
public:
    using ImportSequence::ImportSequence;
    void Init();
    void StepCase() override;

    /** The option's source: none when a template document is missing; a file's document may hold a parse error. */
    std::optional<platform::xml::XmlDocument> LoadSource(const platform::xml::XmlNode& element);

private:
    void ShowReadyStep();
    void ShowNoSourceStep();

    platform::xml::XmlNode m_option;
    std::optional<platform::xml::XmlDocument> m_source;
};

/**
 * A mini-plan kept in the user's application data, made a plan component by the template's two mini-plan style
 * sheets and applied.
 */
class ImportYMiniplan : public ImportSequence
{
    Q_OBJECT
public:
    explicit ImportYMiniplan(QObject* parent = nullptr);
    void StepCase() override;

    /** Where the mini-plan is looked for. */
    static QString miniplanPath();

private:
    void ShowReadyStep();
    void ShowNoMiniplanStep();
};

} // namespace Wxn8_ImportWizard
