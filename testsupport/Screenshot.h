#pragma once

#include "testsupport/Fixtures.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace testsupport {

/**
 * The window as it is drawn once its frames have settled: grabbed until three pictures in a row are the same (a
 * page of the browser engine paints a moment after it loaded), for at most `deadlineMs`.
 */
inline QImage settledPicture(QWidget& window, int deadlineMs = 10000)
{
    window.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&window));
    const QDeadlineTimer deadline(deadlineMs);
    QImage last = window.grab().toImage();
    int same = 0;
    while (same < 2 && !deadline.hasExpired()) {
        QTest::qWait(50);
        const QImage next = window.grab().toImage();
        same = next == last ? same + 1 : 0;
        last = next;
    }
    return last;
}

/** Saves the settled picture of the window as screenshots/<name>.png in the build folder, for a reader to look at. */
inline bool saveScreenshot(QWidget& window, const QString& name)
{
    const QString path = built(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
    QDir().mkpath(QFileInfo(path).path());
    return settledPicture(window).save(path);
}

/**
 * What a reader of a screenshot would see wrong in the window as laid out now: a shown control that reaches past
 * its parent, or a one-line label or button whose text does not fit. Empty when none.
 */
inline QStringList layoutProblems(const QWidget& window)
{
    QStringList problems;
    const auto describe = [](const QWidget* widget) {
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    };
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || widget->isWindow() || !widget->parentWidget())
            continue;
        const QRect inside = widget->parentWidget()->rect();
        if (!inside.contains(widget->geometry()) && !widget->parentWidget()->inherits("QAbstractScrollArea") &&
            !widget->parentWidget()->inherits("QScrollArea") &&
            widget->parentWidget()->objectName() != QLatin1String("qt_scrollarea_viewport"))
            problems << describe(widget) + QStringLiteral(" reaches past ") + describe(widget->parentWidget());
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull() &&
            label->sizeHint().width() > label->width() + 1)
            problems << describe(widget) + QStringLiteral(" cuts its text \"") + label->text() + u'"';
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
            button && !button->text().isEmpty() && button->sizeHint().width() > button->width() + 1 &&
            button->minimumSizeHint().width() > button->width() + 1)
            problems << describe(widget) + QStringLiteral(" cuts its caption \"") + button->text() + u'"';
    }
    return problems;
}

/** Succeeds when the window shows every control and caption whole; otherwise names what does not fit. */
inline ::testing::AssertionResult fitsItsContents(const QWidget& window)
{
    const QStringList problems = layoutProblems(window);
    if (problems.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problems.join(u'\n').toStdString();
}

} // namespace testsupport
