#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtWidgets/QDialog>

class QPushButton;

namespace WXN8_Workbook {

class Forecaster;

/** The forecaster's dialog: the forecaster above OK and Cancel; each button is reported, then the dialog closes. */
class frmForecaster : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT
    Q_PROPERTY(QString LocaleID READ LocaleID WRITE setLocaleID)
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)

public:
    explicit frmForecaster(QWidget* parent = nullptr);
    ~frmForecaster() override;

    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QString LocaleID() const { return m_localeID; }
    /** A new locale applies that locale's resource file of the library. */
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& file);

    Forecaster* Forecaster1() const { return m_forecaster; }
    /** The buttons: 0 OK, 1 Cancel, 2 Help. */
    QPushButton* cmdButton(int index) const;

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

protected:
    /** Esc is the Cancel button. */
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buttonClicked(int index);

    Forecaster* m_forecaster = nullptr;
    QList<QPushButton*> m_buttons;
    QString m_localeID;
};

} // namespace WXN8_Workbook
