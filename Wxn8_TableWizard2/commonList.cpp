/*
 * Asks a question through a header and a drop-down list, keeping the chosen position from 0. A
 * click and a position set by the host both end in listClicked, which stores and logs it. The plan
 * is read or written only when texts are set: a body with no choice takes up the remembered one, a
 * body with a choice saves it. Position 0 counts as no choice there.
 */
#include "Wxn8_TableWizard2/commonList.h"

#include "Wxn8_TableWizard2/StepTexts.h"
#include "Wxn8_TableWizard2/WizardCommon.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonList", commonList);

using namespace WizardCommon;

namespace {

// The list's place under the header, 10, 20 and 30 twips.
constexpr int kListLeft = 1;
constexpr int kListGap = 1;
constexpr int kListMargin = 2;

} // namespace

commonList::commonList(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("Label2"), this)), m_list(new QComboBox(this))
{
    setObjectName(QStringLiteral("commonList"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_list->setObjectName(QStringLiteral("Combo1"));
    m_list->setEditable(false);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    m_list->setFont(font);
    connect(m_list, &QComboBox::activated, this, &commonList::listClicked);
}

QString commonList::pHeader() const
{
    return m_header->text();
}

void commonList::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

void commonList::setPOptionIndex(qint16 index)
{
    m_chosen = index;
    if (index < 0 || index >= m_list->count())
        com::raise(com::ComError::SubscriptOutOfRange);
    // setCurrentIndex does not emit activated, so the click handler is called by hand to log the
    // choice.
    m_list->setCurrentIndex(index);
    listClicked(index);
}

void commonList::setPStringArray(const QVariant& texts)
{
    // Read before the list is cleared, so texts that answersOf refuses leave the old items in
    // place.
    const QStringList answers = answersOf(texts);
    m_texts = texts;
    m_list->clear();
    m_list->addItems(answers);
    layOut();
    if (m_chosen <= 0) {
        const qint16 remembered = rememberedChoice();
        // With three answers a remembered 1 or 2 is selected; 3 is past the end and would raise
        // error 9 in setPOptionIndex.
        if (remembered >= 1 && remembered < answers.size())
            setPOptionIndex(remembered);
    } else {
        rememberChoice(m_chosen);
    }
}

void commonList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void commonList::listClicked(int position)
{
    m_chosen = qint16(position);
    logStep(QStringLiteral("Step.List.Click"), position);
}

void commonList::layOut()
{
    m_header->move(0, 0);
    // Fitted first because the list hangs from the header's height. A body 480 wide gives a list
    // 478 wide from x 1.
    FitLabel(m_header, width(), kKeepCaption);
    m_list->setGeometry(kListLeft, m_header->height() + kListGap, width() - kListMargin, m_list->sizeHint().height());
}

} // namespace Wxn8_TableWizard2
