#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

#include <memory>

namespace common {
class Resources;
}

namespace Wxn8_TableWizard2 {
class commonEditColumn;
}

namespace Wxn8_SettingRZK {

/**
 * Figures of the plan's workbook typed straight into their cells (the column body fills the page): the page's
 * resources name the ranges, columns and label, the body writes every change into the workbook. The summary is the
 * label, a blank and one cell's value in that cell's number format.
 */
class ColumnPage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(QString pTitle READ pTitle)

public:
    enum class Mode {
        Once,           // filled on the first Init only
        OnceWithSuffix, // as Once, handing the "suffix" text to the body
        EveryTime,      // filled again from the workbook on every Init; Initialized stays false
    };

    ColumnPage(const QString& name, Mode mode, QWidget* parent = nullptr);

    QString pTitle() const;
    /** Worked out anew on every read from the workbook's current value. */
    QString pSummary() override;

    void Init() override;
    void Reset() override {}

    Wxn8_TableWizard2::commonEditColumn* body() const { return m_body; }
    /** The workbook range whose cells the page writes. */
    QString dataRange() const;

    /** A cell's format mask as the summary uses it: locale tags dropped, the first section up to any "_". */
    static QString reducedMask(const QString& mask);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /**
     * The range a resource of the page names: the variant the plan's answers choose, or the page's general one when
     * the workbook, made with an earlier model, lacks the variant's range.
     */
    static QString rangeNamed(const std::shared_ptr<common::Resources>& item, const QString& id);

    Mode m_mode;
    Wxn8_TableWizard2::commonEditColumn* m_body;
};

} // namespace Wxn8_SettingRZK
