#pragma once

#include "WXN8_App/Publish/TreeChartControl.h"

#include <QtCore/QPointer>

#include <memory>

namespace WXN8_Treechart {
class TreeChart;
}

namespace WXN8_App::Publish {

/**
 * The tree chart editor as publishing reaches it: the editor a tree chart binding hosts, or a hidden one of the
 * job's own when no binding offers one (pictures are drawn off screen either way).
 */
class TreeChartEditor : public TreeChartControl
{
public:
    /** Over that editor; none makes a hidden editor of the job's own, in that locale. */
    explicit TreeChartEditor(WXN8_Treechart::TreeChart* editor = nullptr, const QString& localeID = QString());
    ~TreeChartEditor() override;

    QString CreatePublishChart(const QString& TreeChartXML,
                               const QString& ChartFileName,
                               const QString& FontName = QString(),
                               qint16 FontSize = 0,
                               qint32* lPublishChartWidth = nullptr) override;
    QVariant Execute(const QString& Action, const QVariant& Args = QVariant()) override;
    qint32 PublishChartHeight() const override;
    qint32 PublishChartWidth() const override;
    QString PublishError() const override;

    /** The editor drawing the pictures; null when a hosted one went away. */
    WXN8_Treechart::TreeChart* editor() const;

private:
    std::unique_ptr<WXN8_Treechart::TreeChart> m_own;
    QPointer<WXN8_Treechart::TreeChart> m_editor;
};

} // namespace WXN8_App::Publish
