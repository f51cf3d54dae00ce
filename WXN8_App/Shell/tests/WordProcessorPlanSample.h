#pragma once

#include "WXN8_App/Shell/tests/ShellMachine.h"

#include <QtCore/QFile>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace shelltest {

/**
 * The bakery sample exported as a word-processor plan with its publishing marks, the bakery's workbook beside it
 * and the sample edition registered: a plan the program opens on a model with figures.
 */
inline QString bakeryWordProcessorPlan(ShellMachine& machine)
{
    machine.registerSampleEdition();
    const QString plan = machine.sampleWordProcessorPlan({QStringLiteral("--publish")}, QStringLiteral("bakery.docx"));
    EXPECT_FALSE(plan.isEmpty());
    EXPECT_TRUE(machine.copyBakeryWorkbookBeside(plan));
    return plan;
}

/**
 * A sample plan ("HarbourStreetBakery" or "GreenLaneGardenServices") with its workbook in the work folder, exported by
 * the running program's File, Export as the word-processor document `name` there: the plan as a user makes it, with
 * its settings and workbook in the document. Empty when the export wrote nothing.
 */
inline QString exportedWordProcessorPlan(ShellMachine& machine,
                                         const QString& sample = QStringLiteral("HarbourStreetBakery"),
                                         const QString& name = QStringLiteral("exported.docx"))
{
    machine.registerSampleEdition();
    const QString plan = machine.copySample(sample);
    EXPECT_FALSE(plan.isEmpty()) << sample.toStdString();
    const QString document = machine.path("work") + u'/' + name;
    const RunResult run = machine.run({QStringLiteral("/id=SBP"), plan},
                                      QStringLiteral("doc|") + document,
                                      QStringLiteral("<actions><a type=\"invoke\">File_Export</a></actions>"));
    EXPECT_TRUE(QFile::exists(document)) << run.errors.toStdString();
    return QFile::exists(document) ? document : QString();
}

} // namespace shelltest
