// The chart tool bar of the chart editor: the chart-kind caption, the title box listing the plan's charts of this
// kind, stepping through them, and the buttons whose clicks the host handles.
#include "WXN8_Treechart/control/TreeChart.h"

#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include <QtGui/QIcon>

#include <exception>

namespace WXN8_Treechart {

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemKind;

namespace {

// One row of the tool table. BuildChartToolbar turns a row into a bar item, and the key is the
// name by which the other methods find that item again.
struct Tool
{
    const char* key;
    ItemKind kind;
    const char* image;
    // A row that is not shown still becomes an item, so its key can be looked up; it is added with
    // visibility 0.
    bool shown;
};

// In their order; captions and tooltips come from the resources by key.
const Tool ChartTools[] = {
    {"kindcaption", ItemKind::Label, "", true},
    {"Title", ItemKind::FixedList, "", true},
    {"Previous", ItemKind::Button, "previous", true},
    {"Next", ItemKind::Button, "next", true},
    {"properties", ItemKind::Button, "properties", true},
    {"wizard", ItemKind::Button, "", false},
    {"sep1", ItemKind::ToolSeparator, "", false},
    {"howdoi", ItemKind::DropDownButton, "", false},
};

constexpr float TitleBoxWidth = 220;

// Runs a step and drops a std::exception it throws. The rest of that step is skipped and the
// caller carries on; exceptions of other types still pass through.
template <typename Step> void treeChartToolbarsQuietly(Step step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

} // namespace

// Creates the bar, its images and its view from the table. It has to run before Title, setTitle,
// LoadTitles and the stepping methods, which use m_chartBar without checking it.
void TreeChart::BuildChartToolbar()
{
    m_chartBar = std::make_unique<CommandBar>(QStringLiteral("toolTreeChart"), CommandBar::Style::ToolBar);
    m_chartImages = std::make_unique<platform::commandbar::ImageList>();
    for (const Tool& tool : ChartTools) {
        const QString image = QString::fromLatin1(tool.image);
        Item* item = m_chartBar->items().add(QString::fromLatin1(tool.key), QString(), tool.kind, image);
        item->setTag(item->key());
        item->setVisibility(tool.shown ? 1 : 0);
        if (!image.isEmpty())
            m_chartImages->add(image, toolIcon(image));
    }
    m_chartBar->item(QStringLiteral("Title")).setSize(TitleBoxWidth);
    m_chartBarView = new platform::commandbar::ToolBarView(m_chartBar.get(), m_chartImages.get(), this);
    m_chartBarView->setObjectName(QStringLiteral("toolTreeChart"));
    m_chartBarView->setIconSize(QSize(16, 16));
    if (QWidget* caption = m_chartBarView->widgetOf(QStringLiteral("kindcaption")))
        caption->setContentsMargins(4, 0, 6, 0);
    // An item with a parent belongs to another item's list, so its click is not passed on as a
    // tool click.
    connect(m_chartBar.get(), &CommandBar::itemClicked, this, [this](Item* item) {
        if (item && !item->parentItem())
            chartToolClicked(item->key());
    });
    connect(m_chartBar.get(), &CommandBar::valueCommitted, this, [this](Item* item) {
        if (item && item->key() == u"Title")
            SelectChartByTitle(item->value().toString());
    });
}

platform::commandbar::CommandBar* TreeChart::Toolbars() const
{
    return m_chartBar.get();
}

// The host hears of the click first and can set cancel, which stops the stepping below. It gets
// the key as spelled in the table; the lower-case copy serves just the comparison, so "Next"
// matches "next".
void TreeChart::chartToolClicked(const QString& key)
{
    bool cancel = false;
    emit ButtonClicked(key, cancel);
    if (cancel)
        return;
    const QString lower = key.toLower();
    if (lower == u"next")
        StepChart(1);
    else if (lower == u"previous")
        StepChart(-1);
}

QString TreeChart::Title() const
{
    return m_chartBar->item(QStringLiteral("Title")).value().toString();
}

// Shows the title and disables the button that would lead past an end of the list. Entries count
// from 1: with charts A, B and C, title A disables Previous and C disables Next, and with a single
// matching entry both are disabled. With no entries the buttons keep their state.
void TreeChart::setTitle(const QString& title)
{
    m_title = title;
    Item& box = m_chartBar->item(QStringLiteral("Title"));
    box.setValue(title);
    const auto& entries = box.subItems();
    if (entries.count() == 0)
        return;
    m_chartBar->item(QStringLiteral("Previous")).setEnabled(entries.item(1)->caption() != title);
    m_chartBar->item(QStringLiteral("Next")).setEnabled(entries.item(entries.count())->caption() != title);
}

// Replaces the list with (key, caption) pairs. Entries with fewer than two parts are skipped, and
// an add that throws loses just its own entry. The shown value and the buttons are not touched
// here, so setTitle belongs after this call.
void TreeChart::LoadTitles(const QVariantList& colTitles)
{
    Item& box = m_chartBar->item(QStringLiteral("Title"));
    box.subItems().clear();
    for (const QVariant& entry : colTitles) {
        const QVariantList pair = entry.toList();
        if (pair.size() >= 2)
            treeChartToolbarsQuietly(
                [&] { box.subItems().add(pair.at(0).toString(), pair.at(1).toString(), ItemKind::ListEntry); });
    }
}

// Turns a caption back into a chart key. If two charts share a caption the first one wins; an
// unknown text emits nothing.
void TreeChart::SelectChartByTitle(const QString& text)
{
    for (const auto& entry : m_chartBar->item(QStringLiteral("Title")).subItems().items()) {
        if (entry->caption() == text) {
            emit SelectedItemChange(entry->key());
            return;
        }
    }
}

// Finds the shown caption in the list and takes its neighbour. With three entries and the second
// shown, n is 2 and Direction 1 takes 3; from 3 it stays at 3 and the signal is still emitted. A
// caption that is not listed does nothing.
void TreeChart::StepChart(int Direction)
{
    Item& box = m_chartBar->item(QStringLiteral("Title"));
    const auto& entries = box.subItems();
    const QString shown = box.value().toString();
    for (qint32 n = 1; n <= entries.count(); ++n) {
        if (entries.item(n)->caption() != shown)
            continue;
        qint32 taken = n;
        if (Direction < 0 && n > 1)
            taken = n - 1;
        else if (Direction > 0 && n < entries.count())
            taken = n + 1;
        // The box is set before the signal goes out, so a handler that reads Title() already gets
        // the new chart's title.
        box.setValue(entries.item(taken)->caption());
        emit SelectedItemChange(entries.item(taken)->key());
        return;
    }
}

void TreeChart::ShowChartKindCaption()
{
    // The caption is fetched before either item is changed, so a failing lookup leaves both
    // captions as they were.
    treeChartToolbarsQuietly([&] {
        const QString caption =
            messageTitle(m_isOrgChart ? QStringLiteral("titleorgchart") : QStringLiteral("titlepyramid"));
        m_chartBar->item(QStringLiteral("Title")).setCaption(caption);
        m_chartBar->item(QStringLiteral("kindcaption")).setCaption(caption);
    });
}

} // namespace WXN8_Treechart
