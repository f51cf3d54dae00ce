#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

namespace Wxn8_TableWizard2 {
class commonTextSetting;
}

namespace Wxn8_SettingRZK {

/**
 * One text plan setting, named by the page's resources, edited in the text body: the plan title, and the labels of
 * the sales and expense breakdown groups. The title page loads once and keeps what the user typed; a label page
 * reloads the stored text every time it is entered or reset. The summary is the label, a blank and the text.
 */
class TextPage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(QString pTitle READ pTitle WRITE setPTitle)

public:
    enum class Mode { LoadOnce, Reload };

    TextPage(const QString& name, Mode mode, QWidget* parent = nullptr);

    QString pTitle();
    void setPTitle(const QString& text);

    void Init() override;
    void Reset() override;
    void Validate() override;

    Wxn8_TableWizard2::commonTextSetting* body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void summarise(const QString& text);
    QString storedText();

    Mode m_mode;
    Wxn8_TableWizard2::commonTextSetting* m_body;
};

} // namespace Wxn8_SettingRZK
