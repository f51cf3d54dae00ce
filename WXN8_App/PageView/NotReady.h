#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QFrame;
class QLabel;

namespace WXN8_App::PageView {

/** The placeholder shown instead of an item that is not set up yet: one link that asks for the item's wizard. */
class NotReady : public QWidget
{
    Q_OBJECT
public:
    explicit NotReady(QWidget* parent = nullptr);

    /** The link's caption (a resource text). */
    void setCaption(const QString& caption);
    /** Where the run-log line of a click goes. */
    void setLog(std::function<void(const QString&)> log) { m_log = std::move(log); }

    QLabel* link() const { return m_link; }
    QLabel* picture() const { return m_picture; }

signals:
    void ShowWizard();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QFrame* m_frame = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_link = nullptr;
    std::function<void(const QString&)> m_log;
};

} // namespace WXN8_App::PageView
