#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QRadioButton;

namespace WXN8_EditText {

/**
 * The paste-special dialog: filtered text (recommended), formatted text or unformatted text. Mode 1 explains that
 * the clipboard holds a word processor's text.
 */
class PasteSpecialDialog : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Filtered = 3, Formatted = 4, Unformatted = 5 };

    explicit PasteSpecialDialog(QWidget* parent = nullptr);

    qint32 Mode() const { return m_mode; }
    /** 1: the word-processor layout and wording; anything else: the plain layout. */
    void setMode(qint32 mode);
    Choice choice() const;
    QRadioButton* option(Choice choice) const;
    QLabel* explanation() const { return m_explanation; }

private:
    qint32 m_mode = 0;
    QLabel* m_explanation = nullptr;
    QWidget* m_rule = nullptr;
    QWidget* m_options = nullptr;
    QRadioButton* m_filtered = nullptr;
    QRadioButton* m_formatted = nullptr;
    QRadioButton* m_unformatted = nullptr;
    QWidget* m_ok = nullptr;
    QWidget* m_cancel = nullptr;
};

} // namespace WXN8_EditText
