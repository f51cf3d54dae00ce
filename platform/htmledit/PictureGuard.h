#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>

#include <memory>

namespace platform::htmledit {

/**
 * What an editing page may load: its own page, and files inside the picture folder, nothing else. Pictures the
 * engine cannot show (metafiles) are drawn as PNG by the installed PictureConverter into a private folder, and
 * the request goes there instead.
 */
class PictureGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit PictureGuard(QObject* parent = nullptr);
    ~PictureGuard() override;

    void setPictureFolder(const QString& folder);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    /** The decision for one address: empty to refuse it, else the address to load (the same, or a drawing). */
    QUrl route(const QUrl& url, bool mainFrame);

private:
    QString convert(const QString& path);
    static bool isInside(const QString& path, const QString& folder);

    struct Drawn
    {
        QDateTime modified;
        qint64 size = -1;
        QString png;
    };

    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_drawings;
    QHash<QString, Drawn> m_drawn;
};

} // namespace platform::htmledit
