#pragma once

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QRadioButton;

namespace platform::xml {
class XmlNode;
}

namespace WXN8_Workbook {

/** Asks how a block from another spreadsheet program is pasted: all, formulas, values or formats. */
class frmPasteSpecial : public QDialog
{
    Q_OBJECT

public:
    explicit frmPasteSpecial(QWidget* parent = nullptr);
    ~frmPasteSpecial() override;

    /** "all", "formulas", "values" or "formats": the first chosen option. */
    QString kind() const;
    QString LocaleID() const { return m_localeID; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);
    /** The dialog keeps its own captions: resources change nothing. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);

signals:
    void ButtonClick(const QString& id);

private:
    QRadioButton* m_options[4] = {};
    QString m_localeID;
};

} // namespace WXN8_Workbook
