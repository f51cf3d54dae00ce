#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace WXN8_App::Desktop {

/**
 * Gives the keyboard back when a window of the program closes and no window has it: to the modal window still
 * open, else to the closed window's owner, else to the main window. A window manager would do it; without one the
 * main window's shortcuts stay dead until it is clicked.
 */
class KeyboardReturn : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardReturn(QWidget* mainWindow);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void giveBack(const QPointer<QWidget>& owner);

    QWidget* m_mainWindow;
    bool m_queued = false;
};

} // namespace WXN8_App::Desktop
