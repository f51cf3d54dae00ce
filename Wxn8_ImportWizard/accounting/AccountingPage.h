#pragma once

#include <QtWidgets/QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace Wxn8_ImportWizard {

/**
 * One page of the accounting-package import: a title and instruction, and what the page asks for: the company
 * file, check boxes, a fiscal year, or growth rates.
 */
class AccountingPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountingPage(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& instruction, const QString& footer = QString());
    /** A path box with a Browse button, which raises browse(). */
    void addPath(const QString& path, const QString& browseCaption);
    void addCheck(const QString& key, const QString& caption, bool checked);
    void addChoices(const QStringList& entries, int index);
    void addRate(const QString& key, const QString& caption, int value);

    QLabel* Title() const { return m_title; }
    QLabel* Instruction() const { return m_instruction; }
    QLineEdit* Path() const { return m_path; }
    QPushButton* Browse() const { return m_browse; }
    QComboBox* Choices() const { return m_choices; }
    QCheckBox* check(const QString& key) const;
    QSpinBox* rate(const QString& key) const;
    QStringList checkedKeys() const;

Q_SIGNALS:
    void browse();

private:
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_instruction = nullptr;
    QLabel* m_footer = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_choices = nullptr;
};

} // namespace Wxn8_ImportWizard
