/*
 * Lets the user set four growth rates in percent, each with a text box and a scroll bar that show
 * the same number. The bar holds the value: a typed entry is turned into a bar position by
 * takeEntry, and refresh then writes both the box and the choice store from the bar. Init must run
 * after the store is set; it fills in missing rates, opens the bars' range and loads the stored
 * numbers. m_loading is the shared flag that keeps these updates from setting each other off.
 */
#include "Wxn8_ImportWizard/steps/GradeBox.h"

#include "Wxn8_ImportWizard/steps/StepLayout.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtCore/QEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

WXN8_REGISTER_CLASS("Wxn8_ImportWizard.GradeBox", GradeBox);

using namespace StepLayout;

namespace {

// The highest rate, and also the bar's maximum. The bar runs backwards, position = 999 - rate,
// because a vertical scroll bar's value falls towards the top: its up arrow thus raises the rate.
constexpr int kTop = 999;
const QString kGradeBoxSource = u"Wxn8_ImportWizard.GradeBox"_s;

} // namespace

GradeBox::GradeBox(QWidget* parent)
    : QWidget(parent), m_instruction(label(this, "lblInstruction")), m_footer(label(this, "lblFooter"))
{
    place(m_instruction, 0, 0, 4575, 375);
    place(m_footer, 0, 3000, 4575, 375);
    const UserSetEnum keys[] = {DEGrowthSales, DEGrowthCogs, DEGrowthExpenses, DEGrowthPersonnel};
    const int tops[] = {840, 1320, 1800, 2280};
    for (int i = 0; i < 4; ++i) {
        Row& row = m_rows[i];
        row.key = keys[i];
        row.box = new QLineEdit(u"0%"_s, this);
        row.box->setObjectName(u"txtGrowth%1"_s.arg(i + 1));
        row.bar = new QScrollBar(Qt::Vertical, this);
        row.bar->setObjectName(u"vsbGrowth%1"_s.arg(i + 1));
        // The range stays at a single position until Init opens it.
        row.bar->setRange(0, 0);
        row.bar->setSingleStep(1);
        row.bar->setPageStep(1);
        // Only a finished move counts: a dragged thumb is taken where it is let go.
        row.bar->setTracking(false);
        row.bar->setFocusPolicy(Qt::StrongFocus);
        row.caption = label(this, "lblGrowth");
        row.caption->setObjectName(u"lblGrowth%1"_s.arg(i + 1));
        place(row.box, 120, tops[i], 615, 285);
        place(row.bar, 720, tops[i], 255, 255);
        place(row.caption, 1080, tops[i], 3615, 255);
        row.box->installEventFilter(this);
        // Enter takes the entry too: it may finish the wizard without the box losing the focus first.
        connect(row.box, &QLineEdit::returnPressed, this, [this, i] {
            if (!m_loading)
                takeEntry(i);
        });
        connect(row.bar, &QScrollBar::valueChanged, this, [this, i] { refresh(i); });
    }
    // The scroll bars from the last row up, then the boxes from the first row down.
    QWidget* previous = m_rows[3].bar;
    for (int i = 2; i >= 0; --i) {
        setTabOrder(previous, m_rows[i].bar);
        previous = m_rows[i].bar;
    }
    for (int i = 0; i < 4; ++i) {
        setTabOrder(previous, m_rows[i].box);
        previous = m_rows[i].box;
    }
    resize(px(4800), px(3600));
}

void GradeBox::Init()
{
    if (!m_store)
        com::raise(com::ComError::ObjectVariableNotSet, kGradeBoxSource, QString());
    m_loading = true;
    // Rates not yet in the store start at zero; those already there are kept, so coming back to
    // the page shows the earlier answers.
    for (const Row& row : m_rows) {
        if (!m_store->Exists(row.key))
            m_store->Add(u"0"_s, row.key);
    }
    for (const Row& row : m_rows)
        row.bar->setMaximum(kTop);
    // Cleared before the loop, since refresh does nothing while the flag is set.
    m_loading = false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int rate = m_store->item(m_rows[i].key).toString().trimmed().toInt(&ok);
        // A stored rate has to be a whole number from 0 to 999; anything else raises instead of
        // being clamped.
        if (!ok || rate < 0 || rate > kTop)
            com::raise(com::ComError::InvalidProcedureCall, kGradeBoxSource, QString());
        // The signal is blocked and refresh called by hand, because setValue emits nothing when
        // the position doesn't change and the row would then be left unwritten.
        const QSignalBlocker quiet(m_rows[i].bar);
        m_rows[i].bar->setValue(kTop - rate);
        refresh(i);
    }
    layOut();
}

// Bar position 987 gives 999 - 987 = 12: the box shows "12%" and the store gets "12" without the
// sign, the form Init reads back.
void GradeBox::refresh(int row)
{
    if (m_loading)
        return;
    m_loading = true;
    const int rate = kTop - m_rows[row].bar->value();
    m_rows[row].box->setText(QString::number(rate) + u'%');
    if (m_store)
        m_store->replace(QString::number(rate), m_rows[row].key);
    m_loading = false;
}

// Reads the entry by the locale's number rules and never raises. Once the percent signs are gone,
// text over three characters gives 0, as do unreadable and negative entries: "12.5" and "-5" both
// end as 0. A short entry can still be huge, such as "1e9", and is capped at 999.
int GradeBox::rateOf(const QString& entry, const QLocale& locale)
{
    const QString text = QString(entry).remove(u'%');
    bool ok = false;
    const double number = text.size() > 3 ? 0.0 : locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(number) || number < 0)
        return 0;
    if (number >= kTop)
        return kTop;
    // The scroll position is rounded, halves to the even position: 8.5 and 9.5 both give 9.
    return kTop - int(std::nearbyint(kTop - number));
}

// refresh runs even if the bar doesn't move: typing "abc" over "0%" leaves the position at 999,
// yet the box must go back to "0%".
void GradeBox::takeEntry(int row)
{
    const int rate = rateOf(m_rows[row].box->text(), locale());
    {
        const QSignalBlocker quiet(m_rows[row].bar);
        m_rows[row].bar->setValue(kTop - rate);
    }
    refresh(row);
}

bool GradeBox::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 4; ++i) {
        if (watched != m_rows[i].box)
            continue;
        if (event->type() == QEvent::FocusIn) {
            m_editing = true;
        } else if (event->type() == QEvent::FocusOut) {
            m_editing = false;
            if (!m_loading)
                takeEntry(i);
        }
    }
    // The event is only watched, so the box still gets its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void GradeBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// Widths are set before fitHeight, since the height a wrapped text needs depends on its width. Box
// and bar take their caption's top, so moving or hiding a caption moves or hides the whole row at
// the next layout.
void GradeBox::layOut()
{
    m_instruction->resize(width(), m_instruction->height());
    // A longer instruction takes the lines it needs rather than being cut off.
    fitHeight(m_instruction, 375);
    m_footer->resize(width(), m_footer->height());
    fitHeight(m_footer, 375);
    for (const Row& row : m_rows) {
        row.caption->resize(px(tw(width()) - 600), row.caption->height());
        // A row follows its caption: a hidden caption hides its box and bar.
        const bool shown = !row.caption->isHidden();
        row.box->move(row.box->x(), row.caption->y());
        row.bar->move(row.bar->x(), row.caption->y());
        row.box->setHidden(!shown);
        row.bar->setHidden(!shown);
    }
}

} // namespace Wxn8_ImportWizard
