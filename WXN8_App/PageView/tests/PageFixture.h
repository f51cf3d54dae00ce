#pragma once

// What the page view's tests share: the action engine over the fake Application with the behaviours installed,
// golden pages and the HTML check.

#include "WXN8_App/Actions/tests/ActionDoubles.h"
#include "WXN8_App/PageView/Behaviors.h"

#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

namespace WXN8_App::PageView::tests {

using namespace WXN8_App::Actions::tests;

class PageActions : public ActionFixture
{
public:
    PageActions() { registerBehaviors(dispatcher); }
};

/** A file of the sample edition (templates/SmallBusinessPlan). */
inline QString sampleFile(const QString& name)
{
    QFile file(testsupport::fixture(QStringLiteral("../../../../templates/SmallBusinessPlan/") + name));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

/** The golden page of that name; WXN8_UPDATE_GOLDEN=1 writes what the test produced instead. */
inline QString golden(const QString& name, const QString& produced)
{
    const QString path = testsupport::fixture(QStringLiteral("golden/") + name + QStringLiteral(".htm"));
    QFile file(path);
    if (qEnvironmentVariableIsSet("WXN8_UPDATE_GOLDEN")) {
        file.open(QIODevice::WriteOnly);
        file.write(produced.toUtf8());
        return produced;
    }
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no golden page ") + path + u')';
    return QString::fromUtf8(file.readAll());
}

/**
 * What `xmllint --html --noout` finds wrong with a page: its parser errors, besides the data islands' element
 * names that HTML does not know (the ids inside islands repeat the fields' ids by design); empty when it parses.
 * Nullopt when xmllint is not installed.
 */
inline std::optional<QStringList> htmlProblems(const QString& page)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return std::nullopt;
    QTemporaryFile file;
    file.open();
    file.write(QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head><body>\r\n") + page.toUtf8() +
               QByteArrayLiteral("\r\n</body></html>"));
    file.close();
    QProcess run;
    run.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), file.fileName()});
    run.waitForFinished();
    QStringList problems;
    static const QRegularExpression island(QStringLiteral("HTML parser error : Tag \\w+ invalid"));
    for (const QString& line : QString::fromUtf8(run.readAllStandardError()).split(u'\n')) {
        if (line.contains(QStringLiteral("parser error")) && !island.match(line).hasMatch())
            problems.append(line);
    }
    if (run.exitCode() != 0)
        problems.append(QStringLiteral("exit code ") + QString::number(run.exitCode()));
    return problems;
}

} // namespace WXN8_App::PageView::tests
