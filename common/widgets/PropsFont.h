#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace common {

/** What the font dialog takes and gives back: the font with its effects and the colour as 0x00BBGGRR. */
struct FontChoice
{
    QFont font;
    quint32 colour = 0;
};

/**
 * The font page: one font shown on an example label with a one-line description, changed through the font dialog
 * ("Modify Font..."), read and written as a `fontformat` element
 * (`<fontformat name=".." ptsize=".." bold=".." italic=".." strickthru=".." underline=".." fcolor=".."/>`).
 */
class PropsFont : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AllowEffects READ AllowEffects WRITE setAllowEffects)

public:
    /** Shows the font dialog preset with `choice`; false when the user cancelled. `effects`: colour and lines too. */
    using FontChooser = std::function<bool(FontChoice& choice, bool effects)>;

    explicit PropsFont(QWidget* parent = nullptr);

    /** Applies the localized texts of the page's controls. */
    void DeserializeResources(const platform::xml::XmlNode& ResourceData);
    /** All seven attributes; the name is escaped. */
    QString SerializeFontFormat() const;
    /** Loads a `fontformat` element of any root name; empty or unreadable text changes nothing, a missing or
     *  unreadable attribute keeps its property. */
    void DeserializeFontFormat(const QString& sXML);
    /** A `fontformat` element with only `name`, `ptsize` and `fcolor`. */
    static QString GetInitFontXML(const QString& sFontname, qint16 nFontSize, qint32 nFontColor);

    bool AllowEffects() const { return m_allowEffects; }
    void setAllowEffects(bool allow);
    QLabel* LabelFontExample() const { return m_example; }
    /** The name and size held by the font dialog: last chosen there or set here. */
    QString FontName() const { return m_dialogName; }
    void setFontName(const QString& name) { m_dialogName = name; }
    float FontSize() const { return m_dialogSize; }
    void setFontSize(float size) { m_dialogSize = size; }
    /** The example's text colour, 0x00BBGGRR. */
    quint32 colour() const { return m_colour; }
    QString description() const;
    QPushButton* modifyButton() const { return m_modify; }

    /** The font dialog the page shows; replaceable so that hosts and tests can answer. */
    void setFontChooser(FontChooser chooser) { m_chooser = std::move(chooser); }
    /** Presses "Modify Font...". */
    void ModifyFont();

signals:
    void ModifyFontClick();
    void FontModified();
    void AllowEffectsChanged();

private:
    void describe();
    void setColour(quint32 colour);

    QLabel* m_example = nullptr;
    QLabel* m_description = nullptr;
    QPushButton* m_modify = nullptr;
    quint32 m_colour = 0;
    bool m_allowEffects = false;
    QString m_dialogName = QStringLiteral("Times New Roman");
    float m_dialogSize = 10;
    FontChooser m_chooser;
};

} // namespace common
