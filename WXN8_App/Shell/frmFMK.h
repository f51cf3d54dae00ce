#pragma once

#include <QtWidgets/QDialog>

class QCheckBox;

namespace WXN8_App {

/** The first-run dialog: automatic updates and the usage-log programme. */
class frmFMK : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool OK READ OK)
    Q_PROPERTY(bool EnableAutoUpdate READ EnableAutoUpdate WRITE setEnableAutoUpdate)
    Q_PROPERTY(bool EnableFMK READ EnableFMK WRITE setEnableFMK)

public:
    explicit frmFMK(QWidget* parent = nullptr);

    /** True once the OK button was pressed. */
    bool OK() const { return m_ok; }
    bool EnableAutoUpdate() const;
    void setEnableAutoUpdate(bool value);
    bool EnableFMK() const;
    void setEnableFMK(bool value);

signals:
    /** The "learn more" link was clicked. */
    void learnMoreRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QCheckBox* m_chkUpdate = nullptr;
    QCheckBox* m_chkFMK = nullptr;
    bool m_ok = false;
};

} // namespace WXN8_App
