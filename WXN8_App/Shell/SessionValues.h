#pragma once

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

namespace WXN8_App {

/** The application's session: values kept for its life by text keys that ignore letter case. */
class SessionValues : public QObject
{
    Q_OBJECT

public:
    explicit SessionValues(QObject* parent = nullptr);

    /** The value under the key; Empty when there is none. */
    Q_INVOKABLE QVariant Item(const QString& Key) const;
    /** Stores the value under the key, replacing one stored under any spelling of it. */
    Q_INVOKABLE void Item(const QString& Key, const QVariant& Value);
    Q_INVOKABLE bool Exists(const QString& Key) const;
    Q_INVOKABLE void Remove(const QString& Key);
    Q_INVOKABLE void RemoveAll();
    Q_INVOKABLE qint32 Count() const;

private:
    QMap<QString, QVariant> m_values;
};

} // namespace WXN8_App
