#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

class QFrame;
class QLabel;
class QScrollBar;

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace Wxn8_SettingRZK {

/** The welcome page: the resources' HTML, whose links run the program's actions through the document. */
class IntroPage : public SetupPage
{
    Q_OBJECT

public:
    explicit IntroPage(const QString& name, QWidget* parent = nullptr);
    void Init() override;
    WXN8_HTMLViewer::HTMLViewer* viewer() const { return m_viewer; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WXN8_HTMLViewer::HTMLViewer* m_viewer;
};

/** A header and, when the resources give one, a help link: the closing page and the section introductions. */
class HeaderPage : public SetupPage
{
    Q_OBJECT
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pHelp READ pHelp WRITE setPHelp)
    Q_PROPERTY(qint32 pHelpID MEMBER m_helpId)

public:
    explicit HeaderPage(const QString& name, QWidget* parent = nullptr);
    QString pHeader() const;
    void setPHeader(const QString& header);
    QString pHelp() const;
    void setPHelp(const QString& help);
    void Init() override;
    QLabel* helpLink() const { return m_help; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QLabel* m_header;
    QLabel* m_helpIcon;
    QLabel* m_help;
    qint32 m_helpId = 0;
};

/**
 * Every answer under its section heading, each a link back to its page; built afresh from the plan and the pages
 * each time the page is entered.
 */
class SummaryPage : public SetupPage
{
    Q_OBJECT

public:
    explicit SummaryPage(const QString& name, QWidget* parent = nullptr);
    void Init() override;

    /** The lines as shown, and the step or heading each stands for. */
    QStringList lines() const { return m_texts; }
    QStringList lineSteps() const { return m_steps; }
    QLabel* line(int index) const { return index >= 1 && index <= m_labels.size() ? m_labels.at(index - 1) : nullptr; }
    /** What a click on line `index` (from 1) does. */
    void clickLine(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLine(const QString& name, bool link, bool heading);
    void layOut();

    QLabel* m_header;
    QFrame* m_outer;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QList<QLabel*> m_labels;
    QStringList m_texts;
    QStringList m_steps;
    QList<bool> m_links;
    QList<bool> m_headings;
};

} // namespace Wxn8_SettingRZK
