#pragma once

#include "common/widgets/ResXMLDeserialize.h"
#include "common/widgets/ResourceReceiver.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace platform::print {
class PreviewView;
class PrintControl;
} // namespace platform::print

namespace WXN8_Publish {

/**
 * The host of the page surface: holds it with its preview, turns the preview's clicks on contents lines into
 * jumps to the headings, and raises the build and error events that the engine passes on.
 */
class ctlVSPrintExport : public QWidget, public common::ResourceReceiver
{
    Q_OBJECT
public:
    explicit ctlVSPrintExport(QWidget* parent = nullptr);
    ~ctlVSPrintExport() override;

    /** The page surface. */
    std::shared_ptr<platform::print::PrintControl> vsPrinterObject() const { return m_printer; }
    /** Raises buildDocumentRequested. */
    void BuildDocument();
    /** Raises errorRaised with code 0, then answers true: the window may close. */
    bool FormQueryUnload();
    /** "getimagertf" with a picture file's path gives its RTF picture group (or ""); other actions give nothing. */
    QVariant Execute(const QString& Action, const QVariant& Args);
    void DeserializeResources(const platform::xml::XmlNode& resourceData) override;
    QList<QObject*> Controls() const;
    QString LocaleID() const { return m_localeId; }
    /** Reads the library's resource file of that locale when it differs from the current one (letter case counts). */
    void setLocaleID(const QString& locale);
    QString HelpFile() const;
    void setHelpFile(const QString& path);

    platform::print::PreviewView* preview() const { return m_preview; }
    std::shared_ptr<common::ResXMLDeserialize::MessageCollection> Messages() const { return m_messages; }

signals:
    void buildDocumentRequested();
    void errorRaised(const QVariant& ErrCode);

private:
    void onMouseDown(qint32 x, qint32 y);
    void onMouseMove(qint32 x, qint32 y);
    void onKeyDown(int key, Qt::KeyboardModifiers modifiers);

    std::shared_ptr<platform::print::PrintControl> m_printer;
    platform::print::PreviewView* m_preview = nullptr;
    QString m_localeId;
    std::shared_ptr<common::ResXMLDeserialize::MessageCollection> m_messages;
    std::shared_ptr<common::ResXMLDeserialize::TypeCollection> m_types;
    std::shared_ptr<common::ResXMLDeserialize::MessageCollection> m_otherResources;
};

} // namespace WXN8_Publish
