#include "Wxn8_TableWizard2/WizardCommon.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace Wxn8_TableWizard2::WizardCommon {

namespace {

/** Turns the mouse wheel over a scrolled panel, wherever in it the pointer stands, into its bar's steps. */
class WheelToBar : public QObject
{
public:
    WheelToBar(QScrollBar* bar, QWidget* outer) : QObject(outer), m_bar(bar)
    {
        setObjectName(QStringLiteral("WheelToBar"));
        outer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The bar takes its own wheel; what reaches the panel past its labels goes to the bar.
        if (event->type() == QEvent::Wheel && m_bar && m_bar->isVisible() && watched != m_bar.data()) {
            QCoreApplication::sendEvent(m_bar, event);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QScrollBar> m_bar;
};

// The bar of a scrolled list on a white page: the thumb is the dark part, so that it reads as standing where the list
// stands (the plain style draws it lighter than its groove, and on white the groove reads as the thumb).
const char kScrolledListBar[] =
    "QScrollBar:vertical { background: #f0f0f0; width: 16px; margin: 16px 0 16px 0; }"
    "QScrollBar::handle:vertical { background: #a8a8a8; border-radius: 3px; min-height: 20px; margin: 0 2px; }"
    "QScrollBar::handle:vertical:hover { background: #909090; }"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"
    "QScrollBar::sub-line:vertical { subcontrol-origin: margin; subcontrol-position: top; height: 16px; }"
    "QScrollBar::add-line:vertical { subcontrol-origin: margin; subcontrol-position: bottom; height: 16px; }";

} // namespace

qint16 LargerOf(qint16 a, qint16 b)
{
    return b > a ? b : a;
}

double NumericValue(const QVariant& value)
{
    try {
        return com::CDbl(value);
    } catch (const com::ComError&) {
    }
    // Numbers written with thousands separators, the user's way or the en-US way.
    if (value.metaType() == QMetaType::fromType<QString>()) {
        bool ok = false;
        const QString text = value.toString().trimmed();
        for (const QLocale& locale : {QLocale(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            const double number = locale.toDouble(text, &ok);
            if (ok)
                return number;
        }
    }
    return 0;
}

bool ReadTypedNumber(const QString& text, double& value, bool percentCell)
{
    QString plain = text.trimmed();
    if (plain.isEmpty()) {
        value = 0;
        return true;
    }
    const auto readPlain = [](const QString& candidate, double& number) {
        bool ok = false;
        for (const QLocale& locale : {QLocale(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
            number = locale.toDouble(candidate, &ok);
            if (ok)
                return true;
        }
        return false;
    };
    double number = 0;
    if (readPlain(plain, number)) {
        value = number;
        return true;
    }
    // The display form: currency signs and spaces go, a percent sign divides by 100, brackets make it negative.
    plain.remove(QRegularExpression(QStringLiteral("[\\p{Sc}\\s]")));
    double factor = 1;
    if (plain.endsWith(u'%')) {
        plain.chop(1);
        factor = percentCell ? 0.01 : 1;
    }
    if (plain.size() > 2 && plain.startsWith(u'(') && plain.endsWith(u')')) {
        plain = plain.mid(1, plain.size() - 2);
        factor = -factor;
    }
    if (plain.isEmpty() || plain.startsWith(u'+') || !readPlain(plain, number))
        return false;
    value = number * factor;
    return true;
}

void FitLabel(QLabel* label, int maxWidth, const QString& caption)
{
    const bool hidden = label->isHidden();
    label->setVisible(false);
    if (caption != kKeepCaption)
        label->setText(caption);
    label->setWordWrap(true);
    // A wrapping label never breaks a word: the widest one sets its smallest width.
    const QFontMetrics metrics(label->font());
    int widest = 0;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& word : label->text().split(spaces, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const int width = std::max(maxWidth, widest);
    label->resize(width, label->text().isEmpty() ? metrics.height() : label->heightForWidth(width));
    label->setHidden(hidden);
}

void SetupScroll(QScrollBar* bar, QWidget* inner, QWidget* outer, int contentHeight)
{
    if (!outer->findChild<WheelToBar*>(QStringLiteral("WheelToBar"), Qt::FindDirectChildrenOnly)) {
        new WheelToBar(bar, outer);
        bar->setStyleSheet(QString::fromLatin1(kScrolledListBar));
    }
    inner->setGeometry(0, 0, inner->width(), contentHeight);
    auto* frame = qobject_cast<QFrame*>(outer);
    const int maximum = std::max(0, contentHeight - outer->height());
    bar->setMaximum(maximum);
    if (maximum < 1) {
        bar->setEnabled(false);
        bar->setVisible(false);
        if (frame)
            frame->setFrameShape(QFrame::NoFrame);
    } else {
        bar->setVisible(true);
        if (frame)
            frame->setFrameShape(QFrame::Box);
        bar->setEnabled(true);
        bar->setSingleStep(17);
        bar->setPageStep(outer->height());
    }
    bar->setValue(0);
    inner->move(0, 0);
    bar->setGeometry(std::max(0, outer->width() - bar->width()), 0, bar->width(), outer->height());
    inner->resize(bar->x(), contentHeight);
}

void ScrollInner(QScrollBar* bar, QWidget* inner)
{
    inner->move(inner->x(), -bar->value());
}

void EnsureVisible(QWidget* control, QScrollBar* bar)
{
    if (bar->isHidden())
        return;
    const int top = control->y();
    if (top >= bar->value() && top + control->height() <= bar->value() + bar->pageStep())
        return;
    bar->setValue(bar->maximum() > top ? top : bar->maximum());
}

QString ShortenToWidth(const QString& text, int maxWidth, const QFont& font)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= maxWidth)
        return text;
    QString shortened = text;
    // Nothing shorter than the marks alone: an empty start when even they do not fit.
    while (!shortened.isEmpty() && metrics.horizontalAdvance(shortened + QStringLiteral("...  ")) >= maxWidth)
        shortened.chop(1);
    return shortened + QStringLiteral("...");
}

} // namespace Wxn8_TableWizard2::WizardCommon
