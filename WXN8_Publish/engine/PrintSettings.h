#pragma once

#include "platform/print/PrintFont.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace WXN8_Publish {

/**
 * The set-up of one kind of page: fonts, margins, header and footer. Header and footer are stored with every
 * "% " doubled, and read back as given; with UseHeaderAndFooter off they and both border lines read as empty.
 */
class PrintSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool UseHeaderAndFooter MEMBER UseHeaderAndFooter)
    Q_PROPERTY(QVariant MarginFooter MEMBER MarginFooter)
    Q_PROPERTY(QVariant MarginHeader MEMBER MarginHeader)
    Q_PROPERTY(QVariant MarginBottom MEMBER MarginBottom)
    Q_PROPERTY(QVariant MarginLeft MEMBER MarginLeft)
    Q_PROPERTY(QVariant MarginRight MEMBER MarginRight)
    Q_PROPERTY(QVariant MarginTop MEMBER MarginTop)
    Q_PROPERTY(QVariant IndentLeft MEMBER IndentLeft)
    Q_PROPERTY(QVariant TOCHeader MEMBER TOCHeader)
    Q_PROPERTY(bool MarginTopBorder READ MarginTopBorder WRITE setMarginTopBorder)
    Q_PROPERTY(bool MarginBottomBorder READ MarginBottomBorder WRITE setMarginBottomBorder)
    Q_PROPERTY(QString Header READ Header WRITE setHeader)
    Q_PROPERTY(QString Footer READ Footer WRITE setFooter)
public:
    Q_INVOKABLE explicit PrintSettings(QObject* parent = nullptr);

    std::shared_ptr<platform::print::PrintFont> DefaultFont;
    std::shared_ptr<platform::print::PrintFont> HeaderFont;
    std::shared_ptr<platform::print::PrintFont> FooterFont;
    bool UseHeaderAndFooter = true;
    /** Stored only. */
    QVariant MarginFooter;
    /** Distance of the header from the top edge. */
    QVariant MarginHeader;
    QVariant MarginBottom;
    QVariant MarginLeft;
    QVariant MarginRight;
    QVariant MarginTop;
    /** Left indent of body text inside the margin. */
    QVariant IndentLeft;
    /** Header of the table of contents pages. */
    QVariant TOCHeader = QStringLiteral("|Table of Contents|");

    bool MarginTopBorder() const { return UseHeaderAndFooter && m_marginTopBorder; }
    void setMarginTopBorder(bool border) { m_marginTopBorder = border; }
    bool MarginBottomBorder() const { return UseHeaderAndFooter && m_marginBottomBorder; }
    void setMarginBottomBorder(bool border) { m_marginBottomBorder = border; }
    QString Header() const;
    void setHeader(const QString& header);
    QString Footer() const;
    void setFooter(const QString& footer);

    /** "% " doubled, as the page surface takes header and footer texts. */
    static QString doublePercent(const QString& text);

private:
    bool m_marginTopBorder = true;
    bool m_marginBottomBorder = true;
    QString m_header;
    QString m_footer;
};

} // namespace WXN8_Publish
