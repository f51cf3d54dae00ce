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
    /** Starts the platform's system information tool; without one, shows the program's own system information. */
    void SysInfo();

    /** The version recorded for the program on this machine, else the program's own. */
    static QString programVersion();
    /** The versions of the program, Qt and the browser engine and the system's name, as the box shows them. */
    static QString systemInformation();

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
