/*
 * Asks a question through radio buttons, each with a separate label, in a panel that scrolls under
 * the header and an optional help link. m_options and m_labels run in step: answer n sits at list
 * position n - 1 and its button has id n in the group. Clicks on buttons, clicks on labels and
 * positions set by the host meet in optionClicked, which stores and logs the choice. Setting the
 * texts rebuilds the rows, has layOut place them from top to bottom, and then reads or writes the
 * choice in the plan.
 */
#include "Wxn8_TableWizard2/commonOptions.h"

#include "Wxn8_TableWizard2/StepTexts.h"
#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/Document.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

namespace Wxn8_TableWizard2 {

WXN8_REGISTER_CLASS("Wxn8_TableWizard2.commonOptions", commonOptions);

using namespace WizardCommon;

namespace {

constexpr int kOptionSize = 17;
constexpr int kLabelLeft = 24;
constexpr int kCommonOptionsBarWidth = 17;

void setWindowBackground(QWidget* widget)
{
    QPalette colours = widget->palette();
    // Auto fill paints with the Window role, so the Base colour is copied there to give the widget
    // the background of an input field.
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

commonOptions::commonOptions(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(QStringLiteral("Label2"), this)), m_helpIcon(new QLabel(this)),
      m_help(new QLabel(QStringLiteral("lbHelp"), this)), m_outer(new QFrame(this)), m_inner(new QWidget(m_outer)),
      m_bar(new QScrollBar(Qt::Vertical, m_outer)), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("commonOptions"));
    setWindowBackground(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setWordWrap(true);
    m_helpIcon->setObjectName(QStringLiteral("imgHelp"));
    m_helpIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    m_helpIcon->resize(16, 16);
    m_helpIcon->setCursor(Qt::PointingHandCursor);
    m_helpIcon->setVisible(false);
    m_help->setObjectName(QStringLiteral("lblHelp"));
    QFont link(QStringLiteral("Verdana"));
    link.setPointSizeF(9.75);
    link.setUnderline(true);
    m_help->setFont(link);
    QPalette blue = m_help->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    m_help->setPalette(blue);
    m_help->setCursor(Qt::PointingHandCursor);
    m_help->setVisible(false);
    m_helpIcon->installEventFilter(this);
    m_help->installEventFilter(this);
    m_outer->setObjectName(QStringLiteral("Picture1"));
    m_inner->setObjectName(QStringLiteral("Picture2"));
    m_bar->setObjectName(QStringLiteral("VScroll1"));
    m_bar->resize(kCommonOptionsBarWidth, m_bar->height());
    // The bar only reports a value; ScrollInner moves the panel to match, so at value 40 the
    // panel's top is at -40.
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { ScrollInner(m_bar, m_inner); });
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &commonOptions::optionClicked);

    // The design's one option row.
    auto* button = new QRadioButton(m_inner);
    button->setObjectName(QStringLiteral("optOption"));
    button->setGeometry(0, 0, kOptionSize, kOptionSize);
    auto* label = new QLabel(QStringLiteral("lblOption"), m_inner);
    label->setObjectName(QStringLiteral("lblOption"));
    label->move(kLabelLeft, 0);
    label->installEventFilter(this);
    button->installEventFilter(this);
    // Ids start at 1 so that a click in the group reports the same number setPOptionIndex takes.
    m_group->addButton(button, 1);
    m_options.append(button);
    m_labels.append(label);
}

QString commonOptions::pHeader() const
{
    return m_header->text();
}

void commonOptions::setPHeader(const QString& header)
{
    FitLabel(m_header, width(), header);
    layOut();
}

QString commonOptions::pHelp() const
{
    return m_help->text();
}

void commonOptions::setPHelp(const QString& help)
{
    // An empty text leaves the link as it was: hidden at first, or still showing an earlier help
    // text.
    if (help.isEmpty())
        return;
    // Shown before layOut runs, because layOut leaves room for the link only when it is visible.
    m_help->setVisible(true);
    m_helpIcon->setVisible(true);
    FitLabel(m_help, width(), help);
    layOut();
}

void commonOptions::setPOptionIndex(qint16 index)
{
    QRadioButton* button = option(index);
    if (!button)
        com::raise(com::ComError::SubscriptOutOfRange);
    // A button already checked ends the call here, so no second step is logged.
    if (button->isChecked())
        return;
    // setChecked does not emit idClicked, so the handler is called by hand.
    button->setChecked(true);
    optionClicked(index);
}

void commonOptions::setPStringArray(const QVariant& texts)
{
    // Refused texts raise here, before any row is touched.
    const QStringList answers = answersOf(texts);
    m_texts = texts;
    // Drops rows from the end down to the first, which stays because layOut reads the last entry
    // of both lists. After five answers, two new ones delete rows 5 to 2 and then build row 2
    // again.
    while (m_options.size() > 1) {
        m_group->removeButton(m_options.last());
        delete m_options.takeLast();
        delete m_labels.takeLast();
    }
    for (qsizetype j = 1; j <= answers.size(); ++j) {
        if (j >= 2) {
            auto* button = new QRadioButton(m_inner);
            button->setObjectName(QStringLiteral("optOption"));
            button->resize(kOptionSize, kOptionSize);
            button->installEventFilter(this);
            auto* label = new QLabel(m_inner);
            label->setObjectName(QStringLiteral("lblOption"));
            label->move(kLabelLeft, 0);
            label->installEventFilter(this);
            m_group->addButton(button, int(j));
            m_options.append(button);
            m_labels.append(label);
            // Widgets added to a parent already on screen stay hidden until they are shown.
            button->setVisible(true);
            label->setVisible(true);
        }
        m_labels.at(j - 1)->setText(answers.at(j - 1));
    }
    // A choice no longer shown is forgotten with its button.
    if (m_chosen > m_options.size())
        m_chosen = 0;
    layOut();
    if (m_chosen <= 0) {
        const qint16 remembered = rememberedChoice();
        // A remembered position the new answers cannot show is left unselected.
        if (remembered >= 1 && remembered <= answers.size())
            setPOptionIndex(remembered);
    } else {
        // A click alone does not reach the plan; the choice is saved here, when the texts are set
        // again.
        rememberChoice(m_chosen);
    }
}

QRadioButton* commonOptions::option(int index) const
{
    return index >= 1 && index <= m_options.size() ? m_options.at(index - 1) : nullptr;
}

QLabel* commonOptions::optionLabel(int index) const
{
    return index >= 1 && index <= m_labels.size() ? m_labels.at(index - 1) : nullptr;
}

QWidget* commonOptions::outerPanel() const
{
    return m_outer;
}

void commonOptions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool commonOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_help || watched == m_helpIcon) {
            helpClicked();
            return true;
        }
        // Labels stand apart from their buttons, so a click on one is turned into its number: the
        // label at list position 2 selects option 3.
        const auto label = std::find(m_labels.cbegin(), m_labels.cend(), watched);
        if (label != m_labels.cend()) {
            setPOptionIndex(qint16(label - m_labels.cbegin() + 1));
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The Tab key can move the focus to a button scrolled out of view. The event still goes on
        // to the button afterwards.
        if (auto* button = qobject_cast<QRadioButton*>(watched))
            EnsureVisible(button, m_bar);
    }
    return QWidget::eventFilter(watched, event);
}

void commonOptions::optionClicked(int index)
{
    m_chosen = qint16(index);
    logStep(QStringLiteral("Step.Options.Click"), index);
}

void commonOptions::helpClicked()
{
    TableWizard::document().DoAction(QStringLiteral("showhelp"), QVariant::fromValue(m_helpId));
}

void commonOptions::layOut()
{
    m_header->move(0, 0);
    m_helpIcon->move(0, m_helpIcon->y());
    m_help->move(m_helpIcon->width() + 5, m_help->y());
    FitLabel(m_header, width(), kKeepCaption);
    FitLabel(m_help, width(), kKeepCaption);
    int outerTop = m_header->height() + 10;
    // isVisibleTo tells whether the link would show once this widget does, so the layout is right
    // before the window opens. With a header 20 high and a link 16 high, the link is at 30 and the
    // panel at 56.
    if (m_help->isVisibleTo(this)) {
        m_help->move(m_help->x(), m_header->height() + 10);
        m_helpIcon->move(0, m_help->y());
        outerTop = m_help->y() + m_help->height() + 10;
    }
    m_outer->setGeometry(0, outerTop, width(), std::max(0, height() - outerTop));
    m_bar->move(std::max(0, m_outer->width() - m_bar->width()), 0);
    // The inner panel ends where the bar starts: a width of 480 less a bar of 17 leaves 463, and
    // 437 of that for a label.
    m_inner->resize(m_bar->x(), m_inner->height());
    for (qsizetype i = 0; i < m_labels.size(); ++i) {
        QLabel* label = m_labels.at(i);
        // Each label is fitted before the next is placed, since the next hangs from its bottom: a
        // first label 16 high puts the second at 20 and its button at 22.
        FitLabel(label, m_inner->width() - kLabelLeft - 2, kKeepCaption);
        if (i >= 1) {
            label->move(kLabelLeft, m_labels.at(i - 1)->y() + m_labels.at(i - 1)->height() + 4);
            m_options.at(i)->move(0, label->y() + 2);
        }
    }
    // The last button reaches below its label when the label is a single short line.
    QLabel* last = m_labels.last();
    const int bottom = std::max(last->y() + last->height(), m_options.last()->y() + m_options.last()->height());
    // Comes last, once the panel sizes and the full height of the rows are known.
    SetupScroll(m_bar, m_inner, m_outer, bottom);
}

} // namespace Wxn8_TableWizard2
