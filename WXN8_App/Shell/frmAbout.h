#pragma once

#include <QtWidgets/QDialog>

class QLabel;
class QTextBrowser;

namespace WXN8_App {

class Application;

/** What is running: product name, versions, introduction and warning, the edition's licence and icon. */
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    /** Fills the box for the application; the caller then shows it modally. */
    void Init(Application* application);
    /** Starts the system information tool, or says that there is none. */
    void SysInfo();

private:
    Application* m_application = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_intro = nullptr;
    QLabel* m_appdataVersion = nullptr;
    QLabel* m_coreVersion = nullptr;
    QTextBrowser* m_agreement = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace WXN8_App
