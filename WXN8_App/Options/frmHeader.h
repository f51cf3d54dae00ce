#pragma once

#include <QtGui/QFont>
#include <QtWidgets/QDialog>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

namespace WXN8_PlanData {
class IData;
}

namespace WXN8_App::Options {

/**
 * "Plan Headers and Footers": the plan header and footer and the appendix header and footer, each the default text
 * or a custom text in a left, centre and right part with fields for the date, page number and time, and a font.
 * OK writes all twelve print options; Cancel writes nothing.
 */
class frmHeader : public QDialog
{
    Q_OBJECT

public:
    explicit frmHeader(QWidget* parent = nullptr);
    ~frmHeader() override;

    void Init(std::shared_ptr<WXN8_PlanData::IData> data);
    int CurrentIndex() const { return m_current; }
    /** Shows position 1 to 4, keeping what the boxes held for the position left. */
    void setCurrentIndex(int index);

    /** Inserts "[TIME]", "[PAGE#]" or "[DATE]" at the caret of the box that last had the focus. */
    void InsertField(const QString& field);
    /** Whether the caret (characters before it) lies in a field; its first and last positions from 1. */
    static bool InsideField(const QString& text, int caret, int* first = nullptr, int* last = nullptr);
    static QString GetDescription(const QFont& font);
    /** A part as stored: bars become slashes unless it is empty or a number. */
    static QString cleanPart(const QString& part);
    static QString fontText(const QFont& font);

    QLineEdit* part(int index) const { return m_parts.at(size_t(index)); }
    QRadioButton* customChoice() const { return m_custom; }
    QRadioButton* defaultChoice() const { return m_default; }
    QLabel* description() const { return m_description; }
    QString runningText(int position) const { return m_positions.at(size_t(position - 1)).text; }

    void ok();
    void modifyFont();

public slots:
    /** An unattended run's answer: "tab=N", "custom=1", "left=", "center=", "right=" settings, then "ok". */
    void applyAnswer(const QString& answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Position
    {
        QString text;
        bool useDefault = true;
        std::optional<QFont> font;
    };

    void joinBoxes();
    void showPosition();
    void setUseDefault(bool useDefault);
    void deleteField(QLineEdit* edit, int first, int last);

    std::shared_ptr<WXN8_PlanData::IData> m_data;
    std::array<Position, 4> m_positions;
    int m_current = 1;
    QTabBar* m_tabs = nullptr;
    QRadioButton* m_default = nullptr;
    QRadioButton* m_custom = nullptr;
    QWidget* m_panel = nullptr;
    std::array<QLineEdit*, 3> m_parts{};
    std::array<QPushButton*, 3> m_insert{};
    QLabel* m_description = nullptr;
    QLineEdit* m_currentBox = nullptr;
};

} // namespace WXN8_App::Options
