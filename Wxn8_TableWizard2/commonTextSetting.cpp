/*
 * Asks for one line of text: a header, a label beside a text box, and an HTML footer whose actions
 * go to the wizard's document. The typed text lives only in the text box. m_fullLabel keeps the
 * label uncut, since the label widget may hold a shortened text, and layOut starts from it each
 * time. Setting the header or the label, or a resize, runs layOut, where each row's place depends
 * on the height of the one above.
 */
#include "Wxn8_TableWizard2/commonTextSetting.h"

#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/Document.h"
#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonTextSetting", commonTextSetting);

using namespace WizardCommon;

namespace {

constexpr int kFooterWidth = 457;

QFont labelFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    return font;
}

} // namespace

commonTextSetting::commonTextSetting(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("lblHeader"), this)),
      m_label(new QLabel(QStringLiteral("lblLabel"), this)),
      m_setting(new QLineEdit(QStringLiteral("txtSetting"), this)), m_footer(new WXN8_HTMLViewer::HTMLViewer(this))
{
    setObjectName(QStringLiteral("commonTextSetting"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_header->setFont(labelFont());
    m_label->setObjectName(QStringLiteral("lblLabel"));
    m_label->setFont(labelFont());
    m_label->adjustSize();
    // layOut rewrites the label from this copy, so without it the first resize would blank the
    // label.
    m_fullLabel = m_label->text();
    m_setting->setObjectName(QStringLiteral("txtSetting"));
    m_setting->resize(145, 25);
    m_setting->installEventFilter(this);
    m_footer->setObjectName(QStringLiteral("htmFooter"));
    m_footer->setScrollBars(false);
    m_footer->setBorder(false);
    m_footer->setMargins(false);
    m_footer->setDefaultFontSize(QStringLiteral("10pt"));
    m_footer->resize(kFooterWidth, m_footer->height());
    // The host's answer goes back to the viewer through the reference parameter. An answer that
    // holds no node becomes a default XmlNode.
    connect(m_footer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [](const XmlNode& action, XmlNode& result) {
        result =
            TableWizard::document().DoAction(QStringLiteral("doaction"), QVariant::fromValue(action)).value<XmlNode>();
    });
}

QString commonTextSetting::pHeader() const
{
    return m_header->text();
}

void commonTextSetting::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

QString commonTextSetting::pLabel() const
{
    return m_label->text();
}

void commonTextSetting::setPLabel(const QString& label)
{
    // Stored before layOut, which builds the shown text from it; the tooltip keeps the whole text
    // readable when the label is cut.
    m_fullLabel = label;
    m_label->setText(label);
    m_label->setToolTip(label);
    m_label->adjustSize();
    layOut();
}

void commonTextSetting::setPFooter(const QVariant& footer)
{
    // The type must match exactly, with no conversion: a number ends in error 13 and is not shown
    // as text.
    if (footer.metaType() == QMetaType::fromType<QString>()) {
        XmlDocument document;
        // The text becomes the html child of a page element, the same shape a host passes as a
        // node. CDATA lets markup load that is not well-formed XML, such as an unclosed paragraph.
        document.loadXML(QStringLiteral("<html><html><![CDATA[") + footer.toString() +
                         QStringLiteral("]]></html></html>"));
        m_footer->ShowHTML(document.documentElement());
        return;
    }
    if (footer.metaType() != QMetaType::fromType<XmlNode>())
        com::raise(com::ComError::TypeMismatch);
    m_footer->ShowHTML(footer.value<XmlNode>());
}

QString commonTextSetting::pSetting() const
{
    return m_setting->text();
}

void commonTextSetting::setPSetting(const QString& setting)
{
    m_setting->setText(setting);
}

void commonTextSetting::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool commonTextSetting::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the base class, so the box still takes the focus.
    if (watched == m_setting && event->type() == QEvent::FocusIn)
        TableWizard::document().LogEvent(QStringLiteral("Step.TextSetting.GotFocus"));
    return QWidget::eventFilter(watched, event);
}

void commonTextSetting::layOut()
{
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    const int labelTop = m_header->height() + 10;
    // The label ends at the middle when there is room, and is shortened to what it then spans.
    m_label->setText(m_fullLabel);
    m_label->adjustSize();
    // In a width of 480 a label 70 wide starts at 170 and ends at 240, with the box at 250. One
    // 300 wide starts at 0 and pushes the box to 310.
    const int labelLeft = std::max(0, width() / 2 - m_label->width());
    m_label->move(labelLeft, labelTop);
    m_label->setText(ShortenToWidth(m_fullLabel, m_label->width(), font()));
    m_setting->move(labelLeft + m_label->width() + 10, labelTop);
    const int footerTop = labelTop + m_label->height() + 10;
    // Only the top and the height follow the body; the width stays as the constructor set it. In a
    // body too short for a footer the height is held at 0.
    m_footer->setGeometry(m_footer->x(), footerTop, m_footer->width(), std::max(0, height() - footerTop));
}

} // namespace Wxn8_TableWizard2
