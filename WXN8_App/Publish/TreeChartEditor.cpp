/*
 * Forwards drawing requests and size queries to a tree chart editor, either one handed in or a
 * hidden one created here. The forwarding methods reach it through a guarded pointer that they
 * check on every call, since a hosted editor can be destroyed first.
 */
#include "WXN8_App/Publish/TreeChartEditor.h"

#include "WXN8_App/Publish/PublishSteps.h"
#include "WXN8_Treechart/control/TreeChart.h"

namespace WXN8_App::Publish {

TreeChartEditor::TreeChartEditor(WXN8_Treechart::TreeChart* editor, const QString& localeID)
{
    // Only an editor made here is owned and given a locale, en-us when none is named; a hosted one
    // keeps its own settings.
    if (!editor) {
        m_own = std::make_unique<WXN8_Treechart::TreeChart>();
        m_own->setLocaleID(localeID.isEmpty() ? QStringLiteral("en-us") : localeID);
        editor = m_own.get();
    }
    m_editor = editor;
}

// Defined here because destroying the owned editor needs the complete TreeChart type, which the
// header only declares.
TreeChartEditor::~TreeChartEditor() = default;

WXN8_Treechart::TreeChart* TreeChartEditor::editor() const
{
    return m_editor;
}

QString TreeChartEditor::CreatePublishChart(const QString& TreeChartXML,
                                            const QString& ChartFileName,
                                            const QString& FontName,
                                            qint16 FontSize,
                                            qint32* lPublishChartWidth)
{
    return need(m_editor).CreatePublishChart(TreeChartXML, ChartFileName, FontName, FontSize, lPublishChartWidth);
}

QVariant TreeChartEditor::Execute(const QString& Action, const QVariant& Args)
{
    return need(m_editor).Execute(Action, Args);
}

qint32 TreeChartEditor::PublishChartHeight() const
{
    return need(m_editor).PublishChartHeight;
}

qint32 TreeChartEditor::PublishChartWidth() const
{
    return need(m_editor).PublishChartWidth;
}

QString TreeChartEditor::PublishError() const
{
    return need(m_editor).PublishError();
}

} // namespace WXN8_App::Publish
