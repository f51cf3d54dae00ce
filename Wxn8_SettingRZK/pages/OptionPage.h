#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

namespace Wxn8_TableWizard2 {
class commonOptions;
}

namespace Wxn8_SettingRZK {

/**
 * A question answered with one of a short list of options (the option body fills the page). The page's rule says
 * which answer it proposes from the plan and what each option writes: one plan setting, the cover page, or the
 * remembered position of the financial section. A "help me decide" option (Guide) writes nothing; the wizard then
 * shows the next page of the question's chain. The review question writes nothing at all: its host reads the choice.
 */
class OptionPage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(QString pTitle READ pTitle)
    Q_PROPERTY(qint16 pOptionIndex READ pOptionIndex WRITE setPOptionIndex)

public:
    enum class Rule {
        Services,          // ProductsServices: options Product, Services, Both stored as 0, 1, 2
        YesUnlessAnswered, // proposes No until answered; Yes writes true
        StartupYes,        // proposes Yes until answered
        InvertedTerm,      // StandardTerm: Yes writes false
        Cover,             // Yes writes the cover page from its template
        SalesByUnits1,     // Yes, No, Guide; proposes again on every Reset
        SalesByUnits2,     // Yes writes false, Guide writes nothing
        SalesByUnits3,     // Yes, No by the stored value
        Stored,            // proposes the stored true or false
        FinancialSection,  // remembers the position in the plan's other settings
        FirstPage,         // Yes, No, Guide; proposes again on every Reset, a null value leaves the choice
        FirstPageAll,      // as FirstPage, every option variant listed
        FollowUp,          // Yes, No by the stored value while nothing is chosen
        PeopleFirst,       // No, Yes, Guide; proposes again on every Reset
        PeopleSecond,      // No, Guide; Guide writes nothing
        GuardedFirst,      // as FirstPage, but only while nothing is chosen
        GuardedYes,        // Yes, No; Yes while unanswered, only while nothing is chosen
        Review,            // Yes, No; writes nothing
    };

    OptionPage(const QString& name, Rule rule, const QString& setting, QWidget* parent = nullptr);

    QString pTitle() const;
    qint16 pOptionIndex();
    void setPOptionIndex(qint16 index);
    qint16 chosenOption() override { return pOptionIndex(); }
    bool wroteAnswer() const override { return m_wrote; }

    void Init() override;
    void Reset() override;
    void Validate() override;

    Wxn8_TableWizard2::commonOptions* body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void summarise(qint16 index);
    void writeCover();

    Rule m_rule;
    QString m_setting;
    Wxn8_TableWizard2::commonOptions* m_body;
    bool m_wrote = false;
};

} // namespace Wxn8_SettingRZK
