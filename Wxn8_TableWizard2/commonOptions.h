#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QButtonGroup;
class QFrame;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace Wxn8_TableWizard2 {

/**
 * A question with a fixed set of answers: a header, an optional help link and one option button per answer in a
 * scrolled panel. The chosen position is logged and remembered in the plan under the context's key.
 */
class commonOptions : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qint32 pHelpID READ pHelpID WRITE setPHelpID)
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pHelp READ pHelp WRITE setPHelp)
    Q_PROPERTY(QString pHelpFile READ pHelpFile WRITE setPHelpFile)
    Q_PROPERTY(qint16 pOptionIndex READ pOptionIndex WRITE setPOptionIndex)
    Q_PROPERTY(QVariant pStringArray READ pStringArray WRITE setPStringArray)

public:
    explicit commonOptions(QWidget* parent = nullptr);

    qint32 pHelpID() const { return m_helpId; }
    void setPHelpID(qint32 id) { m_helpId = id; }
    QString pHeader() const;
    void setPHeader(const QString& header);
    QString pHelp() const;
    void setPHelp(const QString& help);
    QString pHelpFile() const { return m_helpFile; }
    void setPHelpFile(const QString& path) { m_helpFile = path; }
    qint16 pOptionIndex() const { return m_chosen; }
    /** Selects option `index` (from 1) as a click would; error 9 when there is none. */
    void setPOptionIndex(qint16 index);
    /** The texts given last: elements 1 to n are the answers. */
    QVariant pStringArray() const { return m_texts; }
    /** Shows one option per element from 1; error 13 for anything but an array of texts. */
    void setPStringArray(const QVariant& texts);

    /** Option button and label of answer `index` (from 1), for tests and screenshots. */
    QRadioButton* option(int index) const;
    QLabel* optionLabel(int index) const;
    QScrollBar* scrollBar() const { return m_bar; }
    QWidget* innerPanel() const { return m_inner; }
    QWidget* outerPanel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionClicked(int index);
    void helpClicked();
    void layOut();

    QLabel* m_header;
    QLabel* m_helpIcon;
    QLabel* m_help;
    QFrame* m_outer;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QButtonGroup* m_group;
    QList<QRadioButton*> m_options;
    QList<QLabel*> m_labels;
    QVariant m_texts;
    QString m_helpFile;
    qint32 m_helpId = 0;
    qint16 m_chosen = 0;
};

} // namespace Wxn8_TableWizard2
