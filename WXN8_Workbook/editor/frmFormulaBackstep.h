#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

namespace platform::sheet {
class View;
}

namespace platform::xml {
class XmlNode;
}

namespace WXN8_Workbook {

/** Lists the range names and cell references of a formula and lets the user go to one of them. */
class frmFormulaBackstep : public QDialog
{
    Q_OBJECT

public:
    explicit frmFormulaBackstep(QWidget* parent = nullptr);
    ~frmFormulaBackstep() override;

    /** Fills the list with the formula's names that the book accepts as a selection. */
    void Init(const QString& formula, platform::sheet::View& book);
    /** The chosen name. */
    QString SelectedRange() const;
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);
    /** The dialog keeps its own captions: resources change nothing. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);

signals:
    void ButtonClick(const QString& id, bool& cancel);

private:
    void goTo();
    void cancelClicked();

    QListWidget* m_list = nullptr;
    QPushButton* m_goTo = nullptr;
    QString m_localeID;
};

} // namespace WXN8_Workbook
