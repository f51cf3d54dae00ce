/*
 * Edits the fonts of a style sheet's styles in one dialog, with a single font page shared between
 * them. The caller hands over the sheet and then calls Init, whose selection of the first row
 * sends control through choose. There commit first writes the font page back to the style in
 * m_shown, and then the new style's font is loaded. Leaving by a button or by closing the window
 * commits once more, so the sheet also changes on Cancel, and only m_ok tells the two apart.
 */
#include "WXN8_EditText/StyleDialog.h"

#include "common/widgets/Divider.h"
#include "common/widgets/PropsFont.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace WXN8_EditText {

using platform::xml::XmlNode;

StyleDialog::StyleDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Style"));
    setModal(true);
    // The layout is fixed: the font page (168 + 329), the divider (8 + 489) and the Cancel button
    // (416 + 81) end at 497, which leaves a margin of 8. A new width has to be carried through
    // these numbers.
    setFixedSize(505, 283);
    auto* stylesLabel = new QLabel(QStringLiteral("Styles:"), this);
    stylesLabel->setGeometry(8, 8, 153, 17);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstStyles"));
    m_list->setGeometry(8, 24, 153, 195);
    auto* fontLabel = new QLabel(QStringLiteral("Font:"), this);
    fontLabel->setGeometry(168, 8, 153, 17);
    m_font = new common::PropsFont(this);
    m_font->setObjectName(QStringLiteral("PropsFont"));
    m_font->setGeometry(168, 24, 329, 129);
    auto* divider = new common::Divider(this);
    divider->setGeometry(8, 232, 489, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(328, 248, 81, 25);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(416, 248, 81, 25);
    connect(ok, &QPushButton::clicked, this, [this] { finish(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(m_list, &QListWidget::currentRowChanged, this, &StyleDialog::choose);
}

bool StyleDialog::Init()
{
    m_list->clear();
    // With m_shown null, the choose that setCurrentRow sets off has nothing to commit. Otherwise
    // it would write the font page into the style shown before.
    m_shown = XmlNode();
    if (m_styles.isNull())
        return false;
    QStringList titles;
    // Titles are gathered before the list is filled, so one missing title leaves the list empty.
    // One title for each style also keeps list row n equal to style n, which choose relies on.
    for (const XmlNode& style : m_styles.selectNodes(QStringLiteral("./style"))) {
        const XmlNode title = style.selectSingleNode(QStringLiteral("./title"));
        if (title.isNull())
            return false;
        titles << title.text();
    }
    if (titles.isEmpty())
        return false;
    m_list->addItems(titles);
    m_list->setCurrentRow(0);
    return true;
}

void StyleDialog::commit()
{
    if (m_shown.isNull())
        return;
    const XmlNode old = m_shown.selectSingleNode(QStringLiteral("./fontformat"));
    platform::xml::XmlDocument format;
    // When the page's XML can't be parsed, the style keeps the font it had.
    if (!format.loadXML(m_font->SerializeFontFormat()))
        return;
    // The page's element goes into the sheet's own document.
    XmlNode fresh = m_styles.ownerDocument().createElement(QStringLiteral("fontformat"));
    const XmlNode written = format.documentElement();
    // Just these seven attributes are carried over; since the old element is replaced whole,
    // anything else it held is dropped.
    for (const char* name : {"name", "ptsize", "bold", "italic", "strickthru", "underline", "fcolor"})
        fresh.setAttribute(QLatin1String(name), written.attribute(QLatin1String(name)));
    if (old.isNull())
        m_shown.appendChild(fresh);
    else
        m_shown.replaceChild(fresh, old);
}

void StyleDialog::choose(int row)
{
    // Must come before m_shown changes, as the font page still shows the previous style's font.
    commit();
    m_shown = XmlNode();
    const auto styles = m_styles.selectNodes(QStringLiteral("./style"));
    // A row of -1 means that no row is current, for instance after the list is cleared; m_shown
    // then stays null.
    if (row < 0 || row >= styles.size())
        return;
    m_shown = styles.item(row);
    const XmlNode format = m_shown.selectSingleNode(QStringLiteral("./fontformat"));
    if (!format.isNull())
        m_font->DeserializeFontFormat(format.xml());
}

void StyleDialog::finish(bool ok)
{
    // Set before accept or reject, so that whoever reacts to their signals already reads the final
    // answer from OK().
    m_ok = ok;
    commit();
    if (ok)
        accept();
    else
        reject();
}

void StyleDialog::closeEvent(QCloseEvent* event)
{
    m_ok = false;
    commit();
    // The event is ignored because reject itself ends the dialog, with the rejected result.
    event->ignore();
    reject();
}

} // namespace WXN8_EditText
