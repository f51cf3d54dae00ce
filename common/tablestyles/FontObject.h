#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

namespace common {

/** A font description as scripts and callers by name see it: face, size, bold and italic. */
class FontObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(double Size MEMBER Size)
    Q_PROPERTY(bool Bold MEMBER Bold)
    Q_PROPERTY(bool Italic MEMBER Italic)
public:
    Q_INVOKABLE explicit FontObject(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    QString Name = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
};

} // namespace common
