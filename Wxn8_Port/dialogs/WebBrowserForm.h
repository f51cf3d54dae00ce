#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QPushButton;
class QTextBrowser;

namespace Wxn8_Port {

/**
 * The preview of an item's page: a local page and the pictures beside it, shown again each time the window
 * becomes active. The view runs no script and reads nothing but the page and picture files of the page's own
 * folder.
 */
class WebBrowserForm : public QDialog
{
    Q_OBJECT
public:
    explicit WebBrowserForm(QWidget* parent = nullptr);

    /** The page to show, a file path. */
    QString URL;

    QTextBrowser* browser() const { return m_browser; }
    QPushButton* closeButton() const { return m_close; }
    /** Loads URL again. */
    void reload();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser;
    QPushButton* m_close;
};

} // namespace Wxn8_Port
