/*
 * Edits one text setting in a shared text body. Init fills header, footer and label from the
 * resources, the text comes from the plan, and Validate stores what the box holds. Reading or
 * setting the title also rebuilds the summary, so the two agree after either call. The mode
 * decides whether entering the page again reloads the stored text.
 */
#include "Wxn8_SettingRZK/pages/TextPage.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"

#include "Wxn8_TableWizard2/commonTextSetting.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"

#include <QtGui/QResizeEvent>

using platform::xml::XmlNode;

namespace Wxn8_SettingRZK {

TextPage::TextPage(const QString& name, Mode mode, QWidget* parent)
    : SetupPage(name, parent), m_mode(mode), m_body(new Wxn8_TableWizard2::commonTextSetting(this))
{
    m_body->setObjectName(QStringLiteral("commonTextSetting1"));
}

// Reading has a side effect: the summary is rebuilt from the text now in the box, so Validate
// leaves it up to date.
QString TextPage::pTitle()
{
    const QString text = m_body->pSetting();
    summarise(text);
    return text;
}

void TextPage::setPTitle(const QString& text)
{
    m_body->setPSetting(text);
    summarise(text);
}

void TextPage::summarise(const QString& text)
{
    // The title page reads its label as stored; the label pages evaluate theirs.
    const auto item = m_mode == Mode::LoadOnce ? PageSupport::storedItem(objectName())
                                               : PageSupport::evaluatedItem(objectName(), false);
    m_summary = item->ItemValue(QStringLiteral("label")) + u' ' + text;
}

QString TextPage::storedText()
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    return PlanValues::text(PlanValues::requiredSetting(item->ItemValue(QStringLiteral("setting"))));
}

void TextPage::Init()
{
    // A LoadOnce page stops here on re-entry, which keeps the typed text; a Reload page runs
    // through again.
    if (m_mode == Mode::LoadOnce && m_initialized)
        return;
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    m_body->setPHeader(item->ItemValue(QStringLiteral("header")));
    const XmlNode footer = item->item(QStringLiteral("footer"));
    if (footer.isNull())
        com::raise(com::ComError::ObjectVariableNotSet);
    // White space before the first element is skipped. A footer holding an element is passed on as
    // that node, one holding plain text as a string.
    XmlNode page = footer.firstChild();
    while (!page.isNull() && !page.isElement())
        page = page.nextSibling();
    if (page.isNull())
        m_body->setPFooter(footer.text());
    else
        m_body->setPFooter(QVariant::fromValue(page));
    m_body->setPLabel(item->ItemValue(QStringLiteral("label")));
    if (m_mode == Mode::LoadOnce)
        setPTitle(storedText());
    else
        Reset();
}

void TextPage::Reset()
{
    // Does nothing on a LoadOnce page, whose typed text must survive until Validate.
    if (m_mode == Mode::Reload)
        setPTitle(storedText());
}

void TextPage::Validate()
{
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    // The text is stored as typed, with leading and trailing blanks.
    PlanValues::setSetting(item->ItemValue(QStringLiteral("setting")), pTitle());
}

void TextPage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    m_body->setGeometry(rect());
}

} // namespace Wxn8_SettingRZK
