#pragma once

// The program in this process with the organisation chart editor's own helpers: its window sized for the editor, the
// boxes the editor shows, and the tree tool bar's commands with the name dialog that follows them.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/TreeChartWrap.h"
#include "WXN8_Treechart/control/ChartTreeView.h"
#include "WXN8_Treechart/control/EditNameDialog.h"
#include "WXN8_Treechart/control/TreeChart.h"

#include "testsupport/Modal.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace programtest {

/** The sample plans' organisation chart. */
inline const QString kSampleOrgChart = QStringLiteral("50000000000000000000000000000100");

struct TreeChartProgram : ProgramInProcess
{
    using ProgramInProcess::ProgramInProcess;

    bool open(const QString& plan)
    {
        const bool opened = ProgramInProcess::open(plan);
        window()->resize(1100, 760);
        return opened && QTest::qWaitForWindowExposed(window());
    }
    /** Opens the plan and shows its organisation chart `chart` in the editor; false where either fails. */
    bool showChart(const QString& plan, const QString& chart = kSampleOrgChart)
    {
        if (!open(plan))
            return false;
        click(chart);
        return host() != nullptr;
    }
    WXN8_App::PageView::TreeChartWrap* host() const
    {
        return qobject_cast<WXN8_App::PageView::TreeChartWrap*>(
            window()->PageView()->GetWorkspace()->GetOrgchartEditor());
    }
    WXN8_Treechart::TreeChart* editor() const { return host()->TreeChartEditor(); }
    QStringList labels() const
    {
        QStringList labels;
        for (QTreeWidgetItemIterator it(editor()->TreeView1()); *it; ++it)
            labels << (*it)->text(0);
        return labels;
    }
    /**
     * A tree tool-bar button pressed, with the name dialog that follows filled in and confirmed. With `typed`, the
     * dialog takes the focus from the editor first, as it does on a desktop.
     */
    void nameCommand(const QString& key, const QString& title, const QString& subtitle, bool typed = false)
    {
        testsupport::whenModal<WXN8_Treechart::EditNameDialog>([=](WXN8_Treechart::EditNameDialog* dialog) {
            if (typed) {
                QApplication::setActiveWindow(dialog);
                dialog->findChild<QLineEdit*>()->setFocus();
                QApplication::processEvents();
            }
            dialog->setTitle(title);
            dialog->setSubtitle(subtitle);
            dialog->accept();
        });
        for (QAction* action : editor()->ToolbarTreeView()->actions())
            if (action->objectName() == key)
                action->trigger();
    }
};

} // namespace programtest
