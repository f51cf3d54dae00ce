/*
 * Asks for the month and year in which the plan starts, with a check box that is stored inverted.
 * Init fills the controls from the plan settings whose names the page's resources give; Validate
 * writes them back, lets the plan's figures follow the new start and queues a message if that call
 * returned one. The summary reads the stored settings, so a changed list shows there after
 * Validate and not before. The year list depends on a replaceable "today" shared by all pages of
 * this class.
 */
#include "Wxn8_SettingRZK/pages/StartDatePage.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/context/StartFigures.h"
#include "Wxn8_SettingRZK/pages/PageSupport.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"

#include "WXN8_Document/Document.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace Wxn8_SettingRZK {

namespace {

// Invalid until setToday is called, and an invalid date stands for the real current date. It is
// shared by the whole process, so whoever sets it must put it back with QDate().
QDate& today()
{
    static QDate date;
    return date;
}

QFont pageFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    return font;
}

/**
 * Says `text` in a box over `form` once `busy` takes input again: the press that left the page, whose handling runs
 * events of its own, is over and the next page stands.
 */
void tellWhenIdle(QPointer<QWidget> busy, QWidget* form, const QString& title, const QString& text)
{
    // The call is queued even when the wizard is already idle, so the box never opens inside the
    // caller. While the wizard is disabled, each pass of the event loop queues the next try. A
    // wizard that is gone or was not found counts as idle. With `form` as context object, Qt drops
    // the pending call if the form is destroyed first.
    QMetaObject::invokeMethod(
        form,
        [busy, form, title, text] {
            if (busy && !busy->isEnabled())
                tellWhenIdle(busy, form, title, text);
            else
                SetupHooks::ask(form, title, text, SetupHooks::Buttons::Ok);
        },
        Qt::QueuedConnection);
}

} // namespace

StartDatePage::StartDatePage(const QString& name, QWidget* parent)
    : SetupPage(name, parent), m_header(new QLabel(this)), m_monthLabel(new QLabel(this)), m_month(new QComboBox(this)),
      m_yearLabel(new QLabel(this)), m_year(new QComboBox(this)), m_check(new QCheckBox(this)),
      m_checkLabel(new QLabel(this))
{
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_monthLabel->setObjectName(QStringLiteral("lblStartMonth"));
    m_month->setObjectName(QStringLiteral("drpStartMonth"));
    m_yearLabel->setObjectName(QStringLiteral("lblStartYear"));
    m_year->setObjectName(QStringLiteral("drpStartYear"));
    m_check->setObjectName(QStringLiteral("chkDate"));
    m_checkLabel->setObjectName(QStringLiteral("lblDate"));
    for (QWidget* control : {static_cast<QWidget*>(m_header),
                             static_cast<QWidget*>(m_monthLabel),
                             static_cast<QWidget*>(m_month),
                             static_cast<QWidget*>(m_yearLabel),
                             static_cast<QWidget*>(m_year),
                             static_cast<QWidget*>(m_checkLabel)})
        control->setFont(pageFont());
    m_header->setWordWrap(true);
    m_checkLabel->setWordWrap(true);
    m_month->addItems(MonthsString());
    // Nothing is chosen until Init sets the stored month; reading pMonthValue before that raises
    // an error.
    m_month->setCurrentIndex(-1);
    m_month->setFixedWidth(121);
    m_year->setFixedWidth(121);
    m_monthLabel->move(8, 0);
    m_check->move(8, 0);
    m_check->resize(m_check->sizeHint());
    m_checkLabel->move(32, 0);
    // A QLabel has no click of its own; the filter passes clicks on the wording to the box.
    m_checkLabel->installEventFilter(this);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the page in Init logs
    // nothing while the user's clicks are logged.
    connect(m_check, &QCheckBox::clicked, this, [this] {
        SettingSteps::document().LogEvent(
            QStringLiteral("Step.CheckDate.Click\t(%1)").arg(m_check->isChecked() ? 1 : 0));
    });
    resize(459, 270);
}

// The position is the month number less one; the month list, pMonthValue and pSummary all rely on
// that order.
const QStringList& StartDatePage::MonthsString()
{
    static const QStringList names = {QStringLiteral("January"),
                                      QStringLiteral("February"),
                                      QStringLiteral("March"),
                                      QStringLiteral("April"),
                                      QStringLiteral("May"),
                                      QStringLiteral("June"),
                                      QStringLiteral("July"),
                                      QStringLiteral("August"),
                                      QStringLiteral("September"),
                                      QStringLiteral("October"),
                                      QStringLiteral("November"),
                                      QStringLiteral("December")};
    return names;
}

void StartDatePage::setToday(const QDate& date)
{
    today() = date;
}

QString StartDatePage::pSummary()
{
    const auto item = PageSupport::evaluatedItem(objectName(), false);
    // A stored month outside 1 to 12 gives an empty name instead of an index error. Month 12 and
    // year 2027 read "Start month: December Year: 2027" when the resource texts are "Start month:"
    // and "Year:".
    const qint32 month = com::CLng(PlanValues::requiredSetting(item->ItemValue(QStringLiteral("month"))));
    const QString monthName = month >= 1 && month <= 12 ? MonthsString().at(month - 1) : QString();
    return item->ItemValue(QStringLiteral("monthtext")) + u' ' + monthName + u' ' +
           item->ItemValue(QStringLiteral("yeartext")) + u' ' +
           PlanValues::text(PlanValues::requiredSetting(item->ItemValue(QStringLiteral("year"))));
}

QString StartDatePage::pHeader() const
{
    return m_header->text();
}

void StartDatePage::setPHeader(const QString& header)
{
    Wxn8_TableWizard2::WizardCommon::FitLabel(m_header, width(), header);
}

// The shown name is looked up among the English names, January at 0 giving 1. With nothing chosen
// the text is empty, is not found and raises an error. Reading also writes a log event, so each
// call leaves a trace.
qint16 StartDatePage::pMonthValue()
{
    const QString shown = m_month->currentText();
    SettingSteps::document().LogEvent(QStringLiteral("Step.MonthValue.Click\t(") + shown + u')');
    const qsizetype index = MonthsString().indexOf(shown);
    if (index < 0)
        com::raise(com::ComError::InvalidProcedureCall);
    return qint16(index + 1);
}

void StartDatePage::setPMonthValue(qint16 month)
{
    if (month < 1 || month > 12)
        com::raise(com::ComError::InvalidProcedureCall);
    m_month->setCurrentIndex(month - 1);
}

qint16 StartDatePage::pYearValue()
{
    const QString shown = m_year->currentText();
    SettingSteps::document().LogEvent(QStringLiteral("Step.YearValue.Click\t(") + shown + u')');
    return qint16(com::CInt(shown));
}

// The list must reach both the plan's year and today's. For 1990 with today in 2006, it starts at
// max(2005, 2021) = 2021 and ends at min(1975, 1991) = 1975.
void StartDatePage::setPYearValue(qint16 year)
{
    const int current = (today().isValid() ? today() : QDate::currentDate()).year();
    m_year->clear();
    const int first = std::max(year + 15, current + 15);
    const int last = std::min(year - 15, current - 15);
    for (int y = first; y >= last; --y)
        m_year->addItem(QString::number(y));
    // The list counts down without gaps, so the distance from the first year is the index: 2021 -
    // 1990 = 31.
    m_year->setCurrentIndex(first - year);
}

bool StartDatePage::pCheckDate() const
{
    return m_check->checkState() != Qt::Unchecked;
}

void StartDatePage::setPCheckDate(bool checked)
{
    m_check->setChecked(checked);
}

void StartDatePage::Init()
{
    if (m_initialized)
        return;
    // Set before anything can fail. If a setting is missing, the error reaches the caller and a
    // further Init returns at once.
    m_initialized = true;
    const auto item = PageSupport::evaluatedItem(objectName());
    setPHeader(item->ItemValue(QStringLiteral("header")));
    m_monthLabel->setText(item->ItemValue(QStringLiteral("monthtext")));
    m_monthLabel->setToolTip(m_monthLabel->text());
    m_yearLabel->setText(item->ItemValue(QStringLiteral("yeartext")));
    m_yearLabel->setToolTip(m_yearLabel->text());
    setPMonthValue(qint16(com::CInt(PlanValues::requiredSetting(item->ItemValue(QStringLiteral("month"))))));
    setPYearValue(qint16(com::CInt(PlanValues::requiredSetting(item->ItemValue(QStringLiteral("year"))))));
    // A plan of an earlier release keeps no answer here: its fiscal year is the plan's.
    setPCheckDate(!PlanValues::isTrue(PlanValues::setting(item->ItemValue(QStringLiteral("date")))));
    m_checkLabel->setText(item->ItemValue(QStringLiteral("lblDate")));
    layOut();
}

// The item becomes the context first, then month and year are written, and the figures follow last
// because they depend on the new start. Reading the two values through their properties also logs
// them.
void StartDatePage::Validate()
{
    const auto item = PageSupport::evaluatedItem(objectName());
    PageSupport::enter(item);
    PlanValues::setSetting(item->ItemValue(QStringLiteral("month")), QVariant::fromValue(pMonthValue()));
    PlanValues::setSetting(item->ItemValue(QStringLiteral("year")), QVariant::fromValue(pYearValue()));
    // A plan of an earlier release gets the answer once it differs from the plan's own start.
    if (PlanValues::hasSetting(item->ItemValue(QStringLiteral("date"))) || !pCheckDate())
        PlanValues::setSetting(item->ItemValue(QStringLiteral("date")), !pCheckDate());
    // The figures follow the start; what left the tables is said once the page has been left and the wizard takes
    // input again.
    const QString said = StartFigures::follow();
    if (!said.isEmpty()) {
        // An empty text means there is nothing to tell. The title comes from the "main" item, not
        // from this page's own.
        const QString title = SettingSteps::pageItem(QStringLiteral("main"))->ItemValue(QStringLiteral("title"));
        tellWhenIdle(window()->findChild<WXN8_WizardFramework::Wizard*>(), window(), title, said);
    }
}

void StartDatePage::resizeEvent(QResizeEvent* event)
{
    SetupPage::resizeEvent(event);
    layOut();
}

// Any mouse button released on the wording clicks the box. click() emits clicked, so this way of
// answering is logged like a direct one; returning true ends the event here.
bool StartDatePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_checkLabel && event->type() == QEvent::MouseButtonRelease) {
        m_check->click();
        return true;
    }
    return SetupPage::eventFilter(watched, event);
}

// Runs after Init has set the texts and after each resize, and gives the same result when
// repeated. The wrapped header is fitted to the width first, since its height decides where the
// row below starts. The horizontal places of the month label, the box and its wording are those
// set in the constructor.
void StartDatePage::layOut()
{
    using Wxn8_TableWizard2::WizardCommon::FitLabel;
    using Wxn8_TableWizard2::WizardCommon::kKeepCaption;
    m_header->move(0, 0);
    FitLabel(m_header, width(), kKeepCaption);
    // The wording starts to the right of the box; on a very narrow page the remaining width is
    // held at 0 rather than going negative.
    FitLabel(m_checkLabel, std::max(0, width() - m_checkLabel->x()), kKeepCaption);
    m_monthLabel->adjustSize();
    m_yearLabel->adjustSize();
    const int top = m_header->height() + 10;
    const int rowHeight = m_month->sizeHint().height();
    // Centres the label in the row: in a row of 24 with a label of 16 it sits 4 below the top.
    m_monthLabel->move(m_monthLabel->x(), top + (rowHeight - m_monthLabel->height()) / 2);
    m_month->setGeometry(m_monthLabel->x() + m_monthLabel->width() + 10, top, 121, rowHeight);
    m_yearLabel->move(m_month->x() + m_month->width() + 10, m_monthLabel->y());
    m_year->setGeometry(m_yearLabel->x() + m_yearLabel->width() + 10, top, 121, rowHeight);
    m_checkLabel->move(m_checkLabel->x(), top + rowHeight + 10);
    m_check->move(m_check->x(), m_checkLabel->y() + 1);
}

} // namespace Wxn8_SettingRZK
