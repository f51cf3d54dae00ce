#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;

namespace WXN8_HTMLViewer {
class HTMLViewer;
}

namespace Wxn8_TableWizard2 {

/** One line of text to answer: a header, a label with its text box, and a footer page whose links run actions. */
class commonTextSetting : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pHeader READ pHeader WRITE setPHeader)
    Q_PROPERTY(QString pLabel READ pLabel WRITE setPLabel)
    Q_PROPERTY(QVariant pFooter READ pFooter WRITE setPFooter)
    Q_PROPERTY(QString pSetting READ pSetting WRITE setPSetting)

public:
    explicit commonTextSetting(QWidget* parent = nullptr);

    QString pHeader() const;
    void setPHeader(const QString& header);
    /** The label as shown, shortened when it had to be. */
    QString pLabel() const;
    void setPLabel(const QString& label);
    /** Always empty. */
    QVariant pFooter() const { return QString(); }
    /** Shows a text, or a page element (with its `html` child), as the footer; error 13 for anything else. */
    void setPFooter(const QVariant& footer);
    QString pSetting() const;
    void setPSetting(const QString& setting);

    QLineEdit* textBox() const { return m_setting; }
    QLabel* label() const { return m_label; }
    WXN8_HTMLViewer::HTMLViewer* footer() const { return m_footer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    QLabel* m_header;
    QLabel* m_label;
    QLineEdit* m_setting;
    WXN8_HTMLViewer::HTMLViewer* m_footer;
    QString m_fullLabel;
};

} // namespace Wxn8_TableWizard2
