#pragma once

#include <QtWidgets/QDialog>

#include <QtCore/QPointer>

class QCheckBox;
class QPushButton;

namespace WXN8_QB2004 {

class QBDataExchange;

/** The four export choices; nothing reads them, as no export into the accounting package exists. */
class OptionsWXNtoQB : public QWidget
{
    Q_OBJECT
public:
    explicit OptionsWXNtoQB(QWidget* parent = nullptr);
    QCheckBox* chkImport(int index) const { return m_checks.value(index); }

private:
    QList<QCheckBox*> m_checks;
};

/** The options dialog: import mode shows only the buttons, export mode the export choices too. */
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    enum OptionsQBWXNEnum : qint16 { OptionsWXNtoQB_ = 1, OptionsQBtoWXN = 2 };

    explicit frmOptions(QWidget* parent = nullptr);

    void setQBDataExchangeObject(QBDataExchange* exchange) { m_exchange = exchange; }
    QBDataExchange* QBDataExchangeObject() const { return m_exchange; }
    void setMode(qint16 mode);
    QPushButton* cmdButton(int index) const;
    OptionsWXNtoQB* OptionsWXNtoQB1() const { return m_panel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QBDataExchange> m_exchange;
    QPushButton* m_import = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_help = nullptr;
    OptionsWXNtoQB* m_panel = nullptr;
};

/** The about box; it also asks for a company or plan file with its file dialog. */
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    /** A standard file-open dialog; empty when cancelled. `filter` uses "Name (*.x)|*.x" pairs. */
    QString askForFile(const QString& title, const QString& defaultSuffix, const QString& filter);
};

} // namespace WXN8_QB2004
