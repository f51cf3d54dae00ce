#pragma once

#include "common/widgets/ResourceReceiver.h"

#include <QtWidgets/QDialog>

class QPushButton;

namespace WXN8_Publish {

class ctlVSPrintExport;

/**
 * The preview window: the host control with the page surface's preview, and a Close button on the preview's tool
 * bar (so the host's resources caption it). Its first activation asks for the document; closing it always succeeds and
 * tells the host first.
 */
class frmPrintExport : public QDialog, public common::ResourceReceiver
{
    Q_OBJECT
public:
    explicit frmPrintExport(QWidget* parent = nullptr);
    ~frmPrintExport() override;

    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QString LocaleID() const { return m_localeId; }
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& path);

    ctlVSPrintExport* host() const { return m_host; }
    QPushButton* closeButton() const { return m_close; }

    void done(int result) override;

signals:
    void unloading();
    /** A button or key of the window: "help_preview" for F1. */
    void ButtonClick(const QString& id, bool& cancel);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ctlVSPrintExport* m_host = nullptr;
    QPushButton* m_close = nullptr;
    bool m_notYetActivated = true;
    bool m_unloaded = false;
    QString m_localeId;
};

} // namespace WXN8_Publish
