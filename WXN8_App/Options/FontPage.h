#pragma once

#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace WXN8_App::Options {

/**
 * The font page of the option pages: an example label in the page's font, its description and "Modify Font...",
 * read and written as a `fontformat` element (name, ptsize, bold, italic, strickthru, underline, fcolor).
 */
class FontPage : public QWidget
{
    Q_OBJECT

public:
    /** Chooses a font for the page; false when the user cancels. The program asks through QFontDialog. */
    using Chooser = std::function<bool(QFont& font, QWidget* parent)>;

    explicit FontPage(QWidget* parent = nullptr);

    QString SerializeFontFormat() const;
    /** Loads a `fontformat` element; the empty text, or one that does not parse, changes nothing. */
    void DeserializeFontFormat(const QString& xml);
    static QString GetInitFontXML(const QString& fontName, qint16 fontSize, qint32 fontColor = 0);

    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    float FontSize() const { return m_fontSize; }
    void setFontSize(float size) { m_fontSize = size; }
    /** The example's font and colour (0x00BBGGRR). */
    QFont exampleFont() const;
    qint32 color() const { return m_color; }
    QString description() const;

    /** "Modify Font...": raises DirtyChanged, asks the chooser, shows the chosen font and raises FontChanged. */
    void modifyFont();
    /** As modifyFont with `font` as the user's choice (scripted runs). */
    void chooseFont(const QFont& font);

    /** Asks for a font through the chooser (the font dialog when none is installed); false when cancelled. */
    static bool askFont(QFont& font, QWidget* parent);
    /** The chooser every page uses; null restores the font dialog. */
    static void setChooser(Chooser chooser);

signals:
    /** The user pressed "Modify Font..." (before the dialog opens, also when it is cancelled). */
    void DirtyChanged();
    /** A font was chosen. */
    void FontChanged();

private:
    void showFont(const QFont& font);

    QLabel* m_example = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_modify = nullptr;
    QString m_fontName;
    float m_fontSize = 10;
    qint32 m_color = 0;
};

/** The size as the font page writes it: at most four decimals, no trailing zeros ("10", "10.5"). */
QString fontSizeText(double size);

} // namespace WXN8_App::Options
