#pragma once

#include "platform/sheet/FormatChange.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace platform::sheet {
class View;
}
namespace platform::sheet::grid {
class GridWidget;
}

namespace WXN8_App::Options {

/**
 * One spreadsheet cell format (font, borders, background) edited on a sample cell of a small grid, written and
 * read as a `cellFormat` element, and handed out as the grid's cell-format object for the plan's tables.
 */
class CellFormatPage : public QWidget
{
    Q_OBJECT

public:
    /** Chooses a colour (0x00BBGGRR) starting from `color`; false when cancelled. */
    using ColorChooser = std::function<bool(quint32& color, QWidget* parent)>;

    explicit CellFormatPage(QWidget* parent = nullptr);
    ~CellFormatPage() override;

    bool AllowEffects() const { return m_allowEffects; }
    void setAllowEffects(bool allow) { m_allowEffects = allow; }
    bool ShowGridLines() const;
    void setShowGridLines(bool show);

    /** The sample's format as a `cellFormat` element with the given style id. */
    QString SerializeCellFormat(const QString& styleId = QString()) const;
    /** Loads a `cellFormat` element (any root name); what it leaves out or cannot be read stays. */
    void DeserializeCellFormat(const QString& xml);
    /** The sample's format with protection locked and hidden cleared. */
    platform::sheet::FormatChange CellFormatObject() const;
    void SetCellFormatObject(const platform::sheet::FormatChange& format);
    QString FontDescription() const;

    void chooseBackground();
    void modifyFont();
    void editBorders();

    static void setColorChooser(ColorChooser chooser);

signals:
    /** A format button was pressed, before its dialog opens. */
    void DirtyChanged();

private:
    platform::sheet::FormatChange sample() const;
    void setSample(const platform::sheet::FormatChange& format);
    void parkSelection() const;

    std::unique_ptr<platform::sheet::View> m_view;
    platform::sheet::grid::GridWidget* m_grid = nullptr;
    QLabel* m_description = nullptr;
    bool m_allowEffects = false;
};

} // namespace WXN8_App::Options
