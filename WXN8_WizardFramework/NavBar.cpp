/*
 * Draws a bar with a title, one clickable row and check mark for each step, and a pointer beside
 * the selected row. Init creates the labels once from the steps present at that time; Update then
 * refreshes, shows and stacks them, and SelectItem marks one row and moves the pointer to it. A
 * click travels from eventFilter to rowClicked, which lets a TaskClick handler cancel before
 * SelectItem runs. The steps have to be set before Init, since the number of rows never grows
 * later.
 */
#include "WXN8_WizardFramework/NavBar.h"

#include "WXN8_WizardFramework/LibraryResources.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/WizardState.h"
#include "platform/com/ComError.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>

namespace WXN8_WizardFramework {

namespace {

constexpr int kMarkSize = 16;
constexpr int kRowGap = 4;
// Leaves a column for the check mark and a gap of 4 pixels: rows start at 16 + 4 = 20.
constexpr int kRowLeft = kMarkSize + 4;
constexpr int kFirstRowTop = 30;

QPixmap checkMarkPicture()
{
    QPixmap picture(kMarkSize, kMarkSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2e, 0x8b, 0x3a), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    painter.drawPath(tick);
    return picture;
}

QPixmap pointerPicture()
{
    QPixmap picture(kMarkSize, kMarkSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x7a, 0x10));
    painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(12, 13), QPointF(4, 8)}));
    return picture;
}

} // namespace

// Finds a step by identity and returns its 1-based position: the first step gives 1, while a null
// or absent step gives 0. Subtract 1 before using the result on the list itself.
qsizetype indexOfStep(const StepList& steps, const Step* step)
{
    if (!step)
        return 0;
    for (qsizetype i = 0; i < steps.count(); ++i)
        if (steps.at(i).get() == step)
            return i + 1;
    return 0;
}

NavBar::NavBar(QWidget* parent)
    : QFrame(parent), m_title(new QLabel(this)), m_pointer(new QLabel(this)),
      m_foreColor(palette().color(QPalette::WindowText)), m_backColor(palette().color(QPalette::Window))
{
    setObjectName(QStringLiteral("NavBar"));
    setAutoFillBackground(true);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setText(resourceText(QStringLiteral("tasks")));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setGeometry(kRowLeft, 6, 200, 20);
    m_pointer->setObjectName(QStringLiteral("Pointer"));
    m_pointer->setPixmap(pointerPicture());
    m_pointer->resize(kMarkSize, kMarkSize);
    // Stays hidden until SelectItem has a row to put it beside.
    m_pointer->hide();
    resize(160, 240);
}

NavBar::~NavBar() = default;

// Creates the state on first request, so Update has one to ask even when none was set; later
// callers share the same object.
std::shared_ptr<WizardState> NavBar::BarState()
{
    if (!m_state)
        m_state = std::make_shared<WizardState>();
    return m_state;
}

void NavBar::Init()
{
    if (m_initialized)
        com::raise(com::ComError::InvalidProcedureCall,
                   QStringLiteral("NavBar"),
                   QStringLiteral("The section bar has its rows already."));
    m_initialized = true;
    // Without steps the bar still counts as initialized, with no rows, and a second Init raises
    // all the same.
    const qsizetype count = m_steps ? m_steps->count() : 0;
    QFont rowFont(QStringLiteral("Verdana"));
    rowFont.setPointSizeF(8.25);
    rowFont.setUnderline(true);
    const QPixmap mark = checkMarkPicture();
    for (qsizetype i = 0; i < count; ++i) {
        auto* row = new QLabel(this);
        row->setObjectName(QStringLiteral("Task%1").arg(i + 1));
        row->setFont(rowFont);
        // Keeps room for the pointer at the right edge: at the default width of 160 a row gets 160
        // - 20 - 16 - 4 = 120 pixels. All rows start at the same height, and Update spreads them
        // out.
        row->setGeometry(kRowLeft, kFirstRowTop, width() - kRowLeft - kMarkSize - 4, 18);
        // A QLabel has no click signal, so the bar watches the mouse events of its rows itself.
        row->installEventFilter(this);
        row->hide();
        m_rows.append(row);
        auto* check = new QLabel(this);
        check->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        check->setPixmap(mark);
        check->setGeometry(0, kFirstRowTop, kMarkSize, kMarkSize);
        check->hide();
        m_checks.append(check);
    }
}

void NavBar::Update()
{
    if (!m_steps)
        return;
    // Checked before any row is touched, so a step without a label raises here instead of indexing
    // past the end of m_rows.
    if (m_steps->count() > m_rows.size())
        com::raise(com::ComError::SubscriptOutOfRange,
                   QStringLiteral("NavBar"),
                   QStringLiteral("A step was added after the wizard started."));
    int y = kFirstRowTop;
    auto state = BarState();
    for (qsizetype i = 0; i < m_steps->count(); ++i) {
        const Step& step = *m_steps->at(i);
        QLabel* row = m_rows[i];
        row->setText(step.Title());
        const bool visible = step.Visible() && step.IsSection();
        row->setVisible(visible);
        row->setEnabled(step.Enabled());
        QPalette colours = row->palette();
        colours.setColor(QPalette::WindowText, step.Enabled() ? m_foreColor : QColor(0x80, 0x80, 0x80));
        // Has to follow the line above, which sets the colour for all palette groups, the disabled
        // one included.
        colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        row->setPalette(colours);
        if (step.Enabled())
            row->setCursor(Qt::PointingHandCursor);
        else
            row->unsetCursor();
        m_checks[i]->setVisible(visible && state->IsCompleted(step.ID()));
        row->move(row->x(), y);
        m_checks[i]->move(m_checks[i]->x(), y);
        // Only visible rows take up space. With rows 18 high and a gap of 4, three visible steps
        // sit at 30, 52 and 74; if the second is hidden, the third moves up to 52.
        if (visible)
            y += row->height() + kRowGap;
    }
    // Repaints the bar at once, but also delivers other waiting events, so click handlers can run
    // before Update returns.
    QCoreApplication::processEvents();
}

void NavBar::SelectItem(const QString& ID)
{
    if (!m_steps)
        com::raise(com::ComError::ObjectVariableNotSet);
    // The old row loses its bold type before the new one gains it, so selecting the same step
    // twice leaves it bold.
    if (auto previous = m_selected.lock()) {
        if (QLabel* old = row(int(indexOfStep(*m_steps, previous.get())))) {
            QFont font = old->font();
            font.setBold(false);
            old->setFont(font);
        }
    }
    auto step = m_steps->item(ID);
    m_selected = step;
    const int index = int(indexOfStep(*m_steps, step.get()));
    QLabel* selected = row(index);
    // No row belongs to this position when the step came after Init, as the labels were counted
    // then.
    if (!selected)
        com::raise(com::ComError::SubscriptOutOfRange,
                   QStringLiteral("NavBar"),
                   QStringLiteral("A step was added after the wizard started."));
    QFont font = selected->font();
    font.setBold(true);
    selected->setFont(font);
    // Runs before the pointer is placed, because it may move the rows and selected->y() has to be
    // the final height.
    Update();
    m_pointer->move(width() - m_pointer->width(), selected->y());
    m_pointer->show();
}

void NavBar::setForecolor(const QColor& color)
{
    // Only the title changes colour at once; the rows take the new colour from m_foreColor at the
    // next Update.
    m_foreColor = color;
    QPalette colours = m_title->palette();
    colours.setColor(QPalette::WindowText, color);
    m_title->setPalette(colours);
}

void NavBar::setBackcolor(const QColor& color)
{
    m_backColor = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
}

void NavBar::setBorderStyle(int style)
{
    // 0 removes the frame; any other value draws a box.
    setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
}

bool NavBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast pointer is only compared with the stored rows, never followed, so a watched
        // object that is not a row simply gives -1.
        const int index = int(m_rows.indexOf(static_cast<QLabel*>(watched)));
        if (index >= 0 && m_rows[index]->isEnabled() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // List positions start at 0 and rowClicked counts from 1, so the first row is passed
            // as 1.
            rowClicked(index + 1);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void NavBar::rowClicked(int index)
{
    // The processEvents call in Update can deliver another click while this one is still being
    // handled; m_inClick drops it. The count check covers a row whose step has since been removed.
    if (m_inClick || !m_steps || index > m_steps->count())
        return;
    m_inClick = true;
    struct Reset
    {
        bool& flag;
        // Clears the flag on every way out, including an error raised by SelectItem, so that one
        // failed click does not block all later ones.
        ~Reset() { flag = false; }
    } reset{m_inClick};
    // Copied before the signal, since a handler may change the steps.
    const QString id = m_steps->at(index - 1)->ID();
    bool cancel = false;
    // A directly connected handler can set cancel to true through the reference, and the selection
    // then stays where it was.
    Q_EMIT TaskClick(id, cancel);
    if (!cancel)
        SelectItem(id);
}

void NavBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_title->resize(width() - m_title->x() - 2, m_title->height());
    // Follows the right edge and keeps its height, since a change of width does not move the rows.
    m_pointer->move(width() - m_pointer->width(), m_pointer->y());
}

} // namespace WXN8_WizardFramework
