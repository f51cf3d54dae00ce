#pragma once

#include "WXN8_Document/DocumentHooks.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace WXN8_Document {

/** Asks whether a title the user wrote by hand is to be overwritten: Yes, No, Yes to All or No to All. */
class frmAskSeries : public QDialog
{
    Q_OBJECT

public:
    explicit frmAskSeries(QWidget* parent = nullptr);

    /** Shows the question modally; closing the window without a button counts as No. */
    EnumOverwrite ask(const QString& question, const QString& caption);
    EnumOverwrite answer() const { return m_answer; }
    QPushButton* button(EnumOverwrite index) const;
    QLabel* message() const { return m_message; }
    void prepare(const QString& question, const QString& caption);

private:
    QLabel* m_message = nullptr;
    QList<QPushButton*> m_buttons;
    EnumOverwrite m_answer = Overwrite_Unknown;
};

} // namespace WXN8_Document
