#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_HTMLViewer {

class HTMLViewerBasic;

/**
 * The page viewer: shows pages described in XML (HTML or a URL from the host, pictures carried as base64
 * data, actions run on entering and leaving) and turns "wxn:" links, data islands and web links into actions
 * that its host runs through RunAction.
 */
class HTMLViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString ImagePath READ ImagePath WRITE setImagePath)
    Q_PROPERTY(QString bgColor READ bgColor WRITE setBgColor)
    Q_PROPERTY(bool Border READ Border WRITE setBorder)
    Q_PROPERTY(bool ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(bool Margins READ Margins WRITE setMargins)
    Q_PROPERTY(int ContextHelpID READ ContextHelpID WRITE setContextHelpID)
    Q_PROPERTY(bool CatchShortcuts READ CatchShortcuts WRITE setCatchShortcuts)
    Q_PROPERTY(QString DefaultFontName READ DefaultFontName WRITE setDefaultFontName)
    Q_PROPERTY(QString DefaultFontSize READ DefaultFontSize WRITE setDefaultFontSize)
public:
    explicit HTMLViewer(QWidget* parent = nullptr);
    ~HTMLViewer() override;

    platform::xml::XmlNode Source() const { return m_source; }
    void setSource(const platform::xml::XmlNode& source) { m_source = source; }
    QString ImagePath() const { return m_imagePath; }
    void setImagePath(const QString& path) { m_imagePath = path; }
    Q_INVOKABLE void Init(const QString& LangID = QStringLiteral("en-us"));
    Q_INVOKABLE void DoRefresh();
    /** Shows a page; false when the page shown refused to be left. */
    bool ShowHTML(const platform::xml::XmlNode& xmlData, bool IgnoreEvents = false);
    Q_INVOKABLE QObject* ParentWindow() const { return parentWidget(); }
    Q_INVOKABLE void PrintDoc();
    Q_INVOKABLE bool CanClear();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE bool CanSelectAll();
    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE bool CanUndo();
    Q_INVOKABLE void Undo();
    Q_INVOKABLE bool CanRedo();
    Q_INVOKABLE void Redo();
    Q_INVOKABLE bool CanCut();
    Q_INVOKABLE void Cut();
    Q_INVOKABLE bool CanCopy();
    Q_INVOKABLE void Copy();
    Q_INVOKABLE bool CanPaste();
    Q_INVOKABLE void Paste();
    QString bgColor() const;
    void setBgColor(const QString& color);
    bool Border() const;
    void setBorder(bool border);
    bool ScrollBars() const;
    void setScrollBars(bool scrollBars);
    bool Margins() const;
    void setMargins(bool margins);
    /** Runs the actions an id names: the data island's, then the Source child's; answers the latter's result. */
    platform::xml::XmlNode ExecuteActions(const QString& ID, const QString& Framename = QString());
    platform::xml::XmlNode ExecuteAction(const platform::xml::XmlNode& ActionXML);
    /** The action element of the data island of that id; null when there is none or it does not parse. */
    platform::xml::XmlNode GetAction(const QString& ID, const QString& Framename = QString());
    int ContextHelpID() const;
    void setContextHelpID(int id);
    bool CatchShortcuts() const;
    void setCatchShortcuts(bool catchShortcuts);
    QString DefaultFontName() const;
    void setDefaultFontName(const QString& name);
    QString DefaultFontSize() const;
    void setDefaultFontSize(const QString& size);
    /** The embedded browser wrapper, as scripts reach it. */
    Q_INVOKABLE QObject* ViewWindow() const;

    // The calls scripts make by name (elements as XML nodes, nothing as Nothing).
    Q_INVOKABLE QVariant ExecuteActions(const QVariant& ID);
    Q_INVOKABLE QVariant ExecuteActions(const QVariant& ID, const QVariant& Framename);
    Q_INVOKABLE QVariant ExecuteAction(const QVariant& ActionXML);
    Q_INVOKABLE bool ShowHTML(const QVariant& xmlData);
    Q_INVOKABLE bool ShowHTML(const QVariant& xmlData, bool IgnoreEvents);

    HTMLViewerBasic* view() const { return m_view; }
    /** The folder for the page's pictures, made inside the process's private temporary folder when first needed. */
    QString imageFolder() const;

signals:
    void RunAction(const platform::xml::XmlNode& action, platform::xml::XmlNode& result);
    void StateChanged();
    void CloseWindow();
    /** A saved property changed (its property-bag name). */
    void PropertyChanged(const QString& name);

private:
    bool leavePage();
    void writeImages(const platform::xml::XmlNode& images);
    void followLink(const QString& url, const QString& targetFrame, bool& cancel);
    void loadImage(const QString& name, QString& path);
    void substituteText(const QString& sourceText, QString& resultText);
    bool isRemotePage() const;

    HTMLViewerBasic* m_view = nullptr;
    platform::xml::XmlDocument m_nothingDocument;
    platform::xml::XmlNode m_source;
    QString m_imagePath;
    mutable std::unique_ptr<QTemporaryDir> m_imageFolder;
    bool m_urlPageShown = false;
};

} // namespace WXN8_HTMLViewer
