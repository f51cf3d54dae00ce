#pragma once

#include "platform/sheet/FormatChange.h"

#include <QtWidgets/QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QFormLayout;
class QTabWidget;

namespace platform::sheet {
class View;
}

namespace platform::sheet::grid {

/**
 * The format-cells dialog over a view's selection, with the pages asked for. It shows what the selected cells
 * agree on; on apply only what the user changed is written, so mixed properties stay as they were.
 */
class FormatCellsDialog : public QDialog
{
    Q_OBJECT

public:
    enum Page
    {
        NumberPage = 1,
        AlignmentPage = 2,
        FontPage = 4,
        BorderPage = 8,
        PatternPage = 16,
        ProtectionPage = 32,
        AllPages = 63,
    };

    FormatCellsDialog(View& view, int pages, QWidget* parent = nullptr);

    /** Writes the changes to the selection; a refusal of the view raises. */
    void apply();
    /** The changes other than borders. */
    FormatChange change() const;
    /** Shows or hides the font page's underline, strike-through and colour (shown by default). */
    void setFontEffectsShown(bool shown);

private:
    void buildNumberPage();
    void buildAlignmentPage();
    void buildFontPage();
    void buildBorderPage();
    void buildPatternPage();
    void buildProtectionPage();
    void updateSample();
    QComboBox* colorCombo(const QString& name, bool isSet, quint32 color);

    View& m_view;
    FormatChange m_start;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_numberFormat = nullptr;
    QLabel* m_sample = nullptr;
    QComboBox* m_horizontal = nullptr;
    QComboBox* m_vertical = nullptr;
    QCheckBox* m_wrap = nullptr;
    QComboBox* m_fontName = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeout = nullptr;
    QComboBox* m_fontColor = nullptr;
    QFormLayout* m_fontForm = nullptr;
    std::array<QComboBox*, 4> m_borderStyle{};
    QComboBox* m_borderColor = nullptr;
    QComboBox* m_pattern = nullptr;
    QComboBox* m_patternColor = nullptr;
    QComboBox* m_patternBackground = nullptr;
    QCheckBox* m_locked = nullptr;
    QCheckBox* m_hidden = nullptr;
};

} // namespace platform::sheet::grid
