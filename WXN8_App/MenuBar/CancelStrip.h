#pragma once

#include <QtWidgets/QWidget>

class QPushButton;

namespace WXN8_App::MenuBar {

/**
 * The Cancel button shown beside the progress item while a progress runs. It is a small window of its own, so it
 * stays usable while the main window disables itself for the length of the operation.
 */
class CancelStrip : public QWidget
{
    Q_OBJECT

public:
    CancelStrip();

    QPushButton* button() const { return m_button; }
    /**
     * Shows the strip just right of `anchor` (its top right corner). Under a modal dialog the strip becomes a window
     * of that dialog's, which the dialog does not block.
     */
    void showBeside(QWidget* anchor);
    /** Hides the strip and makes it a window of its own again. */
    void withdraw();

signals:
    void cancelRequested();

private:
    QPushButton* m_button;
};

} // namespace WXN8_App::MenuBar
