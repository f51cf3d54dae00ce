#pragma once

#include "platform/xml/XmlNode.h"

#include <QtWidgets/QDialog>

class QListWidget;

namespace common {
class PropsFont;
}

namespace WXN8_EditText {

/**
 * The style dialog: the styles of a style sheet (`style` elements with an `id`, a `title` and a `fontformat`)
 * listed by title, the font of the chosen one on the font page. The sheet is changed in place; the caller uses it
 * only when OK() is true.
 */
class StyleDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StyleDialog(QWidget* parent = nullptr);

    platform::xml::XmlNode stylesXML() const { return m_styles; }
    void setStylesXML(const platform::xml::XmlNode& styles) { m_styles = styles; }
    /** Lists the styles and shows the first; false (and nothing listed) when a style has no title. */
    bool Init();
    bool OK() const { return m_ok; }

    QListWidget* styleList() const { return m_list; }
    common::PropsFont* fontPage() const { return m_font; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void commit();
    void choose(int row);
    void finish(bool ok);

    platform::xml::XmlNode m_styles;
    platform::xml::XmlNode m_shown;
    QListWidget* m_list = nullptr;
    common::PropsFont* m_font = nullptr;
    bool m_ok = false;
};

} // namespace WXN8_EditText
