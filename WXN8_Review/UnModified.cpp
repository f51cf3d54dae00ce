/*
 * Lists the topics of a plan whose stored text is blank, or shows a success text when there are
 * none. The constructor lays out both sides with the success side visible. Init then fills the
 * list and switches the paired widgets by a single flag, whether the list has rows. It can be
 * called again on the same page, because it empties the list first and works out the sides anew.
 */
#include "WXN8_Review/UnModified.h"

#include "WXN8_PlanData/outline/OutlineNodeItem.h"
#include "WXN8_PlanData/outline/OutlineNodes.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "WXN8_Review/PageLayout.h"
#include "WXN8_Review/ReviewLibrary.h"
#include "platform/com/Variant.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

using namespace Qt::StringLiterals;

namespace WXN8_Review {

UnModified::UnModified(QWidget* parent)
    : QWidget(parent), m_lblTitle(pageHeading(this)), m_lstItems(new QListWidget(this)), m_lblSuccess(new QLabel(this)),
      m_lblWarning(new QLabel(this)), m_pictureSuccess(pagePicture(this, "PictureSuccess", "success")),
      m_pictureFailure(pagePicture(this, "PictureFailure", "warning"))
{
    setObjectName(u"UnModified"_s);
    m_lstItems->setObjectName(u"lstItems"_s);
    m_lblSuccess->setObjectName(u"lblSuccess"_s);
    m_lblWarning->setObjectName(u"lblWarning"_s);
    // The list is for reading only.
    m_lstItems->setSelectionMode(QAbstractItemView::NoSelection);
    m_lstItems->setFocusPolicy(Qt::NoFocus);
    for (QLabel* label : {m_lblSuccess, m_lblWarning}) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_lblSuccess->setText(resourceText(u"unmodified"_s, u"success_text"_s));
    m_lblWarning->setText(resourceText(u"unmodified"_s, u"warning_text"_s));
    // Until Init has looked at a plan, the page stands on its success side.
    m_pictureFailure->setVisible(false);
    m_lblWarning->setVisible(false);
    m_lstItems->setVisible(false);

    QGridLayout* grid = pageGrid(this);
    grid->addWidget(m_pictureSuccess, 0, 0, Qt::AlignTop);
    grid->addWidget(m_pictureFailure, 0, 0, Qt::AlignTop);
    grid->addWidget(m_lblTitle, 0, 1);
    grid->addWidget(m_lblWarning, 1, 1);
    grid->addWidget(m_lstItems, 2, 1);
    // The success text takes the list's place.
    grid->addWidget(m_lblSuccess, 2, 1);
    grid->setRowStretch(1, 0);
    // The list or the success text takes the spare height, while the warning above keeps to its
    // own.
    grid->setRowStretch(2, 1);
}

UnModified::~UnModified() = default;

// "<P>\r\n</P>" comes out empty and is blank. An entity is neither a tag nor one of the four
// blanks, so "<P>&nbsp;</P>" leaves "&nbsp;" and counts as written; so does a "<" that no ">"
// follows.
bool UnModified::isBlank(const QString& text)
{
    // Every tag, across lines, up to its first ">".
    static const QRegularExpression tags(u"<[^>]*>"_s);
    static const QRegularExpression blanks(u"[\\r\\n \\t]"_s);
    QString rest = text;
    rest.remove(tags);
    rest.remove(blanks);
    return rest.isEmpty();
}

void UnModified::Init(WXN8_PlanData::PlanData& Plandata)
{
    m_lstItems->clear();
    const auto nodes = Plandata.Outline()->Nodes();
    for (const auto& node : nodes->items()) {
        if (node->NodeType() != WXN8_PlanData::nodeTopic)
            continue;
        const auto item = node->GetDataItem();
        // A topic node without a data item is passed over, not listed as blank.
        if (item && isBlank(com::CStr(item->property("Text"))))
            m_lstItems->addItem(node->Title());
    }
    const bool blanks = m_lstItems->count() > 0;
    m_lstItems->setVisible(blanks);
    m_lblSuccess->setVisible(!blanks);
    m_lblWarning->setVisible(blanks);
    m_lblTitle->setText(resourceText(u"unmodified"_s, blanks ? u"warning"_s : u"success"_s));
    m_pictureSuccess->setVisible(!blanks);
    m_pictureFailure->setVisible(blanks);
}

} // namespace WXN8_Review
