#pragma once

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace WXN8_App {

/** A question or warning with two buttons and a box that asks not to show the message again. */
class frmMsgBoxEx : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(qint32 Args READ Args WRITE setArgs)
    Q_PROPERTY(qint32 result READ result)
public:
    explicit frmMsgBoxEx(QWidget* parent = nullptr);

    qint32 Args() const { return m_args; }
    /** Stores the message-box style bits: the question picture for icon value 32, else the exclamation picture;
     *  Yes/No captions with bit 4, else OK/Cancel. */
    void setArgs(qint32 args);
    void setPrompt(const QString& prompt);
    /** 1 for the first button, 2 for the second, plus 1024 when the box was ticked. */
    qint32 result() const { return m_result; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void answer(qint32 button);

    QLabel* m_pctQuestion = nullptr;
    QLabel* m_pctExclamation = nullptr;
    QLabel* m_lblPrompt = nullptr;
    QCheckBox* m_chkNoPrompt = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    qint32 m_args = 0;
    qint32 m_result = 0;
};

} // namespace WXN8_App
