#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace platform::print {

/** A font as a value: face, size in points and the four style flags. */
struct FontSpec
{
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const FontSpec& other) const = default;
};
size_t qHash(const FontSpec& font, size_t seed = 0) noexcept;

/**
 * A font object handed around by reference: the print control's own current and header fonts are such objects, so
 * changing a flag on the object the control hands out changes the control's font.
 */
class PrintFont : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(double Size MEMBER Size)
    Q_PROPERTY(bool Bold MEMBER Bold)
    Q_PROPERTY(bool Italic MEMBER Italic)
    Q_PROPERTY(bool Underline MEMBER Underline)
    Q_PROPERTY(bool Strikethrough MEMBER Strikethrough)
public:
    Q_INVOKABLE explicit PrintFont(QObject* parent = nullptr);
    static std::shared_ptr<PrintFont> create(const FontSpec& spec);

    FontSpec spec() const;
    void setSpec(const FontSpec& spec);
    /** A new object with the same values. */
    std::shared_ptr<PrintFont> clone() const;

    QString Name = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
};

} // namespace platform::print
