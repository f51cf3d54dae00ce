#pragma once

#include "WXN8_App/Shell/tests/ShellMachine.h"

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

} // namespace shelltest
