#pragma once

#include <QtCore/QString>
#include <QtGui/QFont>

#include <functional>
#include <memory>

namespace common {
class Resources;
class ResourcesGlobal;
} // namespace common

namespace WXN8_Outline {

/**
 * What the controls of this library share: the locale and help file of the last Init, the lookup of the
 * library's texts in "Outline[-locale].xml(c)", the tree's system font and the yes/no question hook.
 */
class OutlineLibrary
{
public:
    /** The resource settings of this library (title "Outline", the library's folder). */
    static common::ResourcesGlobal& resourcesGlobal();
    /** Sets the library-wide help file and resource locale; the last call of any control decides. */
    static void init(const QString& localeId, const QString& helpfile);
    static QString localeId();
    static QString helpfile();
    /** A new collection loaded from the library's resource file. */
    static std::shared_ptr<common::Resources> resources();
    /** The text of a root resource id; empty when missing. */
    static QString text(const QString& id);
    /** The text of an id of the "outline" child collection; empty when missing. */
    static QString commandText(const QString& id);

    /** The desktop font of a kind: 0 menu, 1 status bar, 2 message box, 3 caption, 4 small caption, 5 icon title. */
    static QFont SystemFont(qint32 kind);
    /** A font size in points from a font height in device units at a vertical resolution, rounded half to even. */
    static qint32 fontPointSize(qint32 height, qint32 dotsPerInch);
    /** A new GUID: 32 upper-case hexadecimal digits, or the braced form with dashes. */
    static QString NewGUID(bool withBraces);

    /** Asks a Yes/No question; true for Yes. Tests and hosts may replace the asker. */
    using YesNoAsker = std::function<bool(const QString& prompt, const QString& title)>;
    static bool askYesNo(const QString& prompt, const QString& title);
    /** Installs an asker; an empty one restores the message box. */
    static void setYesNoAsker(YesNoAsker asker);
    /** Tells the user something, with an OK button. Tests and hosts may replace the teller. */
    using Teller = std::function<void(const QString& message, const QString& title)>;
    static void tell(const QString& message, const QString& title);
    /** Installs a teller; an empty one restores the message box. */
    static void setTeller(Teller teller);
};

} // namespace WXN8_Outline
