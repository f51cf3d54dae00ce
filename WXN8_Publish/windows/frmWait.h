#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPushButton;

namespace WXN8_Publish {

/** "Please wait..." with Cancel, shown while a document is built; it asks for the build when it first shows and
 *  closes itself when the build is done. Cancel and the title bar's close both cancel. */
class frmWait : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);
    ~frmWait() override;

    /** Accepts the resources and does nothing with them: the window reads its texts by locale. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& path);

    void done(int result) override;

signals:
    void Cancel();
    void BuildDocument();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyResources(const platform::xml::XmlNode& resourceData);

    QLabel* m_label = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_activated = false;
    bool m_closingByItself = false;
    bool m_unloaded = false;
    QString m_localeId;
};

} // namespace WXN8_Publish
