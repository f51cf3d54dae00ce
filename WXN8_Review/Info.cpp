/*
 * Lays out an information page and fills it from a review element. Init filters the title and the
 * text by the plan's conditions, puts plan item titles in place of the text's "#id#" marks and
 * hands the finished page to the HTML viewer. The document must be set before Init, because both
 * the filtering and the title lookup read it.
 */
#include "WXN8_Review/Info.h"

#include "WXN8_HTMLViewer/HTMLViewer.h"
#include "WXN8_Review/PageLayout.h"
#include "WXN8_Review/ReviewText.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;
using platform::xml::XmlNode;

namespace WXN8_Review {

Info::Info(QWidget* parent)
    : QWidget(parent), m_lblTitle(pageHeading(this)), m_pictureOther(pagePicture(this, "PictureOther", "info")),
      m_viewer(new WXN8_HTMLViewer::HTMLViewer(this))
{
    setObjectName(u"Info"_s);
    m_viewer->setObjectName(u"HTMLViewer"_s);
    m_viewer->setBorder(false);
    m_viewer->setDefaultFontSize(u"10pt"_s);
    QGridLayout* grid = pageGrid(this);
    grid->addWidget(m_pictureOther, 0, 0, Qt::AlignTop);
    grid->addWidget(m_lblTitle, 0, 1);
    grid->addWidget(m_viewer, 1, 1);
    // The page's own text comes back unchanged; no link of an information page runs anything.
    connect(m_viewer, &WXN8_HTMLViewer::HTMLViewer::RunAction, this, [](const XmlNode& action, XmlNode& result) {
        result = action;
    });
}

Info::~Info() = default;

void Info::Init(const XmlNode& ReviewXML)
{
    // The title skips placeholder replacement, so a "#" in it stays as written.
    m_title = filteredText(m_document, ReviewXML.selectSingleNode(u"title"_s));
    m_lblTitle->setText(m_title);
    // Inserted titles are escaped by pageText, but the text itself is not, so its own markup
    // reaches the viewer.
    const QString text =
        replacePlaceholders(filteredText(m_document, ReviewXML.selectSingleNode(u"text"_s)),
                            [this](const QString& id) { return pageText(qualifiedTitle(m_document, id)); });
    const platform::xml::XmlDocument page = pageDocument(text, m_title);
    m_viewer->ShowHTML(page.documentElement());
}

} // namespace WXN8_Review
