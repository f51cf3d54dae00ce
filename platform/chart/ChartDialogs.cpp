/*
 * Three modal dialogs for editing a chart: a table for its data, a wizard and a designer. run()
 * gives each one a ChartState to start from and, when it is accepted, hands what its result()
 * returns to ChartControl::setState; after Cancel the chart is left as it was. The constructors
 * fill the widgets from that state, and result() takes the stored state and writes the widgets'
 * values over it. The designer also changes its stored state while it is open, for colours picked
 * through its buttons.
 */
#include "platform/chart/ChartDialogs.h"

#include "platform/chart/ChartControl.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/ChartTexts.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace platform::chart {

namespace {

QString text(const char* id)
{
    return chartText(QString::fromLatin1(id));
}

// The object names are fixed while the captions come from chartText, so code can find the buttons
// whatever their captions say.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(text("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text("cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Returns the widget under its own type, so one line can create it, name it and store it in a
// member.
template <class T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Each entry carries its location code as data, because the order in the list need not match the
// codes; readers must use currentData(), not the index.
QComboBox* locationBox(const char* name, int location)
{
    auto* box = named(new QComboBox, name);
    for (int code : {int(LocationTop), int(LocationBottom), int(LocationLeft), int(LocationRight)})
        box->addItem(chartText(QStringLiteral("location_%1").arg(code)), code);
    // findData() gives -1 for a code that is not in the list, which qMax turns into 0, the top
    // location.
    box->setCurrentIndex(qMax(0, box->findData(location)));
    return box;
}

QIcon swatch(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A template because each dialog has its own result() returning a ChartState, which hides the
// non-virtual int result() of QDialog; through a QDialog pointer the wrong one would be called.
// exec() blocks until the dialog closes. Accepting raises ChartChanged even if nothing was
// altered.
template <class Dialog> void run(ChartControl& chart)
{
    Dialog dialog(chart.state(), &chart);
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (dialog.exec() == QDialog::Accepted)
        chart.setState(dialog.result(), true);
}

} // namespace

void runDataEditor(ChartControl& chart)
{
    run<ChartDataEditor>(chart);
}

void runChartWizard(ChartControl& chart)
{
    run<ChartWizard>(chart);
}

void runChartDesigner(ChartControl& chart)
{
    run<ChartDesigner>(chart);
}

// ------------------------------------------------------------------------------------- data editor

ChartDataEditor::ChartDataEditor(const ChartState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ChartDataEditor"));
    setWindowTitle(text("title_data"));
    auto* layout = new QVBoxLayout(this);
    auto* sizes = new QHBoxLayout;
    m_rows = named(new QSpinBox, "spnRows");
    m_columns = named(new QSpinBox, "spnColumns");
    for (QSpinBox* box : {m_rows, m_columns})
        box->setRange(0, 500);
    m_rows->setValue(state.data.rows);
    m_columns->setValue(state.data.columns);
    sizes->addWidget(new QLabel(text("label_rows")));
    sizes->addWidget(m_rows);
    sizes->addWidget(new QLabel(text("label_columns")));
    sizes->addWidget(m_columns);
    sizes->addStretch();
    layout->addLayout(sizes);
    m_grid = named(new QTableWidget, "grdData");
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    layout->addWidget(m_grid);
    layout->addWidget(new QLabel(text("hint_data")));
    layout->addWidget(okCancel(this));
    const DataGrid& data = state.data;
    // Row 0 holds the column labels and column 0 the row labels, so the value of row r and column
    // c sits at (r, c), counted from 1.
    m_grid->setRowCount(data.rows + 1);
    m_grid->setColumnCount(data.columns + 1);
    auto* corner = new QTableWidgetItem;
    // Without flags the corner can be neither selected nor edited; result() does not read it.
    corner->setFlags(Qt::NoItemFlags);
    m_grid->setItem(0, 0, corner);
    for (int c = 1; c <= data.columns; ++c)
        m_grid->setItem(0, c, new QTableWidgetItem(data.columnLabel(c)));
    for (int r = 1; r <= data.rows; ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(data.rowLabel(r)));
        for (int c = 1; c <= data.columns; ++c) {
            // A null is shown as an empty cell, which result() reads back as null.
            const QString value = data.isNull(r, c) ? QString() : QString::number(data.value(r, c), 'g', 15);
            m_grid->setItem(r, c, new QTableWidgetItem(value));
        }
    }
    for (int c = 0; c <= data.columns; ++c) {
        if (QTableWidgetItem* item = m_grid->item(0, c)) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
    }
    // Connected only now: the setValue() calls above ran before m_grid existed, and resizeGrid()
    // would have used it.
    connect(m_rows, &QSpinBox::valueChanged, this, &ChartDataEditor::resizeGrid);
    connect(m_columns, &QSpinBox::valueChanged, this, &ChartDataEditor::resizeGrid);
    resize(560, 320);
}

// Sets one more than the spin boxes show, for the label row and the label column. Cutting rows or
// columns off deletes their texts; raising the number again brings empty cells, which result()
// takes as null.
void ChartDataEditor::resizeGrid()
{
    m_grid->setRowCount(m_rows->value() + 1);
    m_grid->setColumnCount(m_columns->value() + 1);
}

ChartState ChartDataEditor::result() const
{
    ChartState state = m_state;
    DataGrid& data = state.data;
    const DataGrid before = m_state.data;
    // The lists get their new sizes first, because the loops below index them without further
    // checks.
    data.resize(before.rowLabelLevels, before.columnLabelLevels, m_rows->value(), m_columns->value());
    // Put back after the resize so that the editor leaves this count alone.
    data.columnLabelCount = before.columnLabelCount;
    // A cell that was never filled has no item, as after adding rows; it counts as empty text.
    auto cell = [this](int r, int c) {
        const QTableWidgetItem* item = m_grid->item(r, c);
        return item ? item->text().trimmed() : QString();
    };
    // The table shows only label level 1, so the higher column levels are copied from the old
    // data, for columns present both before and after. Going from 4 to 6 columns copies 1 to 4;
    // going from 4 to 3 copies 1 to 3.
    for (int level = 2; level <= before.columnLabelLevels; ++level) {
        for (int c = 1; c <= qMin(before.columns, data.columns); ++c)
            data.columnLabels[level - 1][c - 1] = before.columnLabel(c, level);
    }
    for (int c = 1; c <= data.columns; ++c)
        data.columnLabels[0][c - 1] = cell(0, c);
    for (int r = 1; r <= data.rows; ++r) {
        data.rowLabels[0][r - 1] = cell(r, 0);
        for (int c = 1; c <= data.columns; ++c) {
            bool ok = false;
            // The default locale is tried first, then C notation. ok holds the outcome of the last
            // try, so only text that fails both becomes null.
            const double value = QLocale().toDouble(cell(r, c), &ok);
            const double fallback = ok ? value : cell(r, c).toDouble(&ok);
            // Uses the new column count: with 3 columns, row 2, column 1 is (2 - 1) * 3 + 1 - 1 =
            // 3.
            const qsizetype at = qsizetype(r - 1) * data.columns + c - 1;
            data.values[at] = ok ? fallback : 0;
            data.nulls[at] = !ok;
        }
    }
    return state;
}

// ------------------------------------------------------------------------------------- wizard

ChartWizard::ChartWizard(const ChartState& state, QWidget* parent) : QWizard(parent), m_state(state)
{
    setObjectName(QStringLiteral("ChartWizard"));
    setWindowTitle(text("title_wizard"));
    setWizardStyle(QWizard::ClassicStyle);
    setButtonText(QWizard::NextButton, text("next"));
    setButtonText(QWizard::BackButton, text("back"));
    setButtonText(QWizard::FinishButton, text("finish"));
    setButtonText(QWizard::CancelButton, text("cancel"));
    // Finish works from the first page on, so result() may run before the later pages were seen.
    // The widgets it reads are therefore all made and filled here in the constructor.
    setOption(QWizard::HaveFinishButtonOnEarlyPages);

    auto* typePage = new QWizardPage;
    typePage->setTitle(text("wizard_type"));
    typePage->setSubTitle(text("wizard_type_hint"));
    auto* typeLayout = new QVBoxLayout(typePage);
    m_types = named(new QListWidget, "lstType");
    for (int code : knownChartTypes()) {
        auto* item = new QListWidgetItem(chartText(chartTypeTextId(code)), m_types);
        // The code travels with the item, so result() depends neither on the list order nor on the
        // caption.
        item->setData(Qt::UserRole, code);
        if (code == state.chartType)
            m_types->setCurrentItem(item);
    }
    typeLayout->addWidget(m_types);
    addPage(typePage);

    auto* seriesPage = new QWizardPage;
    seriesPage->setTitle(text("wizard_series"));
    seriesPage->setSubTitle(text("wizard_series_hint"));
    auto* seriesLayout = new QVBoxLayout(seriesPage);
    // Radio buttons with the same parent exclude each other, so result() needs to ask just m_rows.
    m_rows = named(new QRadioButton(text("series_rows")), "optRows");
    m_columns = named(new QRadioButton(text("series_columns")), "optColumns");
    (state.seriesInRows ? m_rows : m_columns)->setChecked(true);
    m_stacked = named(new QCheckBox(text("stacked")), "chkStacked");
    m_stacked->setChecked(state.stacked);
    seriesLayout->addWidget(m_rows);
    seriesLayout->addWidget(m_columns);
    seriesLayout->addSpacing(8);
    seriesLayout->addWidget(m_stacked);
    seriesLayout->addStretch();
    addPage(seriesPage);

    auto* textPage = new QWizardPage;
    textPage->setTitle(text("wizard_titles"));
    textPage->setSubTitle(text("wizard_titles_hint"));
    auto* form = new QFormLayout(textPage);
    m_title = named(new QLineEdit(state.title.text), "txtTitle");
    m_legend = named(new QCheckBox(text("show_legend")), "chkLegend");
    m_legend->setChecked(state.showLegend);
    m_xTitle = named(new QLineEdit(state.axes[AxisX].title), "txtXTitle");
    m_yTitle = named(new QLineEdit(state.axes[AxisY].title), "txtYTitle");
    form->addRow(text("label_title"), m_title);
    form->addRow(text("label_xtitle"), m_xTitle);
    form->addRow(text("label_ytitle"), m_yTitle);
    form->addRow(QString(), m_legend);
    addPage(textPage);
    resize(460, 380);
}

ChartState ChartWizard::result() const
{
    ChartState state = m_state;
    // With no current item the type stays as it was.
    if (const QListWidgetItem* item = m_types->currentItem())
        state.chartType = item->data(Qt::UserRole).toInt();
    state.seriesInRows = m_rows->isChecked();
    state.stacked = m_stacked->isChecked();
    // A title given here stands above the chart: the wizard offers no other place for it.
    const bool titleGiven =
        !m_title->text().isEmpty() && (m_title->text() != m_state.title.text || !m_state.title.visible);
    // Unchanged text also counts as given if the title was hidden: a hidden "Sales" becomes
    // visible and moves to the top, while a visible "Sales" at the bottom stays there.
    state.title.text = m_title->text();
    // Entering text switches the title on, but clearing it does not switch it off.
    state.title.visible = state.title.visible || !m_title->text().isEmpty();
    if (titleGiven)
        state.title.location = LocationTop;
    state.showLegend = m_legend->isChecked();
    state.axes[AxisX].title = m_xTitle->text();
    state.axes[AxisY].title = m_yTitle->text();
    return state;
}

// ------------------------------------------------------------------------------------- designer

ChartDesigner::ChartDesigner(const ChartState& state, QWidget* parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("ChartDesigner"));
    setWindowTitle(text("title_designer"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = named(new QTabWidget, "tabPages");
    // The page methods create the widgets that result() reads, so all four must run even if the
    // user looks at only one tab.
    tabs->addTab(textsPage(), text("page_texts"));
    tabs->addTab(axesPage(), text("page_axes"));
    tabs->addTab(coloursPage(), text("page_colours"));
    tabs->addTab(backdropPage(), text("page_backdrop"));
    layout->addWidget(tabs);
    layout->addWidget(okCancel(this));
    resize(480, 400);
}

QWidget* ChartDesigner::textsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QGroupBox(text("group_title"));
    auto* titleForm = new QFormLayout(title);
    m_title = named(new QLineEdit(m_state.title.text), "txtTitle");
    m_titleVisible = named(new QCheckBox(text("visible")), "chkTitleVisible");
    m_titleVisible->setChecked(m_state.title.visible);
    m_titleLocation = locationBox("cboTitleLocation", m_state.title.location);
    m_titleSize = named(new QDoubleSpinBox, "spnTitleSize");
    m_titleSize->setRange(4, 72);
    // With no size above 0 in the state the box offers 12, and OK then stores that 12.
    m_titleSize->setValue(m_state.title.font.size > 0 ? m_state.title.font.size : 12);
    titleForm->addRow(text("label_text"), m_title);
    titleForm->addRow(text("label_location"), m_titleLocation);
    titleForm->addRow(text("label_size"), m_titleSize);
    titleForm->addRow(QString(), m_titleVisible);
    auto* legend = new QGroupBox(text("group_legend"));
    auto* legendForm = new QFormLayout(legend);
    m_legend = named(new QCheckBox(text("visible")), "chkLegend");
    m_legend->setChecked(m_state.showLegend);
    m_legendLocation = locationBox("cboLegendLocation", m_state.legendLocation);
    legendForm->addRow(text("label_location"), m_legendLocation);
    legendForm->addRow(QString(), m_legend);
    auto* footnote = new QGroupBox(text("group_footnote"));
    auto* footnoteForm = new QFormLayout(footnote);
    m_footnote = named(new QLineEdit(m_state.footnote.text), "txtFootnote");
    m_footnoteVisible = named(new QCheckBox(text("visible")), "chkFootnoteVisible");
    m_footnoteVisible->setChecked(m_state.footnote.visible);
    m_footnoteLocation = locationBox("cboFootnoteLocation", m_state.footnote.location);
    footnoteForm->addRow(text("label_text"), m_footnote);
    footnoteForm->addRow(text("label_location"), m_footnoteLocation);
    footnoteForm->addRow(QString(), m_footnoteVisible);
    layout->addWidget(title);
    layout->addWidget(legend);
    layout->addWidget(footnote);
    return page;
}

QWidget* ChartDesigner::axesPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const AxisState& y = m_state.axes[AxisY];
    m_xTitle = named(new QLineEdit(m_state.axes[AxisX].title), "txtXTitle");
    m_yTitle = named(new QLineEdit(y.title), "txtYTitle");
    m_yFormat = named(new QLineEdit(y.labelFormat), "txtYFormat");
    m_autoScale = named(new QCheckBox(text("auto_scale")), "chkAutoScale");
    m_autoScale->setChecked(y.scale.automatic);
    // These are the limits in force, so with an automatic scale the boxes start from the computed
    // values and the user can adjust them after unticking it.
    const ValueScale shown = effectiveScale(m_state, AxisY);
    m_minimum = named(new QDoubleSpinBox, "spnMinimum");
    m_maximum = named(new QDoubleSpinBox, "spnMaximum");
    for (QDoubleSpinBox* box : {m_minimum, m_maximum}) {
        // Set before the values, because a new QDoubleSpinBox runs from 0 to 99.99 and would cut
        // 250 down.
        box->setRange(-1e12, 1e12);
        box->setDecimals(2);
    }
    m_minimum->setValue(shown.minimum);
    m_maximum->setValue(shown.maximum);
    m_divisions = named(new QSpinBox, "spnDivisions");
    m_divisions->setRange(1, 50);
    m_divisions->setValue(qMax(1, shown.majorDivisions));
    // Limits and divisions can be edited only while the scale is not automatic.
    auto follow = [this] {
        for (QWidget* box : QList<QWidget*>{m_minimum, m_maximum, m_divisions})
            box->setEnabled(!m_autoScale->isChecked());
    };
    connect(m_autoScale, &QCheckBox::toggled, this, follow);
    // toggled fires only on later changes, so the starting state is applied by hand.
    follow();
    form->addRow(text("label_xtitle"), m_xTitle);
    form->addRow(text("label_ytitle"), m_yTitle);
    form->addRow(text("label_yformat"), m_yFormat);
    form->addRow(QString(), m_autoScale);
    form->addRow(text("label_minimum"), m_minimum);
    form->addRow(text("label_maximum"), m_maximum);
    form->addRow(text("label_divisions"), m_divisions);
    return page;
}

QWidget* ChartDesigner::coloursPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_series = named(new QListWidget, "lstSeries");
    layout->addWidget(m_series);
    auto* change = named(new QPushButton(text("change_colour")), "cmdColour");
    layout->addWidget(change, 0, Qt::AlignLeft);
    connect(change, &QPushButton::clicked, this, [this] {
        // The list counts from 0 and series from 1, so row 0 is series 1; -1 means there is no
        // current row.
        const int row = m_series->currentRow();
        if (row < 0)
            return;
        const QColor colour = pickColour(seriesColour(m_state, row + 1));
        if (colour.isValid())
            setSeriesColour(row + 1, colour);
    });
    showSeriesColours();
    return page;
}

QWidget* ChartDesigner::backdropPage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_fill = named(new QComboBox, "cboFill");
    for (int fill : {int(FillNone), int(FillBrush), int(FillGradient)})
        m_fill->addItem(chartText(QStringLiteral("fill_%1").arg(fill)), fill);
    // Uses the fill code as the index, which holds as long as the entries are added in code order
    // from 0; the bound keeps other codes inside the list.
    m_fill->setCurrentIndex(qBound(0, m_state.backdropFill, 2));
    auto* backdropColour = named(new QPushButton(text("change_colour")), "cmdBackdropColour");
    backdropColour->setIcon(swatch(m_state.backdropColour));
    // The colour goes straight into the dialog's own state, since no widget holds it for result()
    // to read. The button is captured by value because the local pointer ends with this method,
    // while the button lives on in the page.
    connect(backdropColour, &QPushButton::clicked, this, [this, backdropColour] {
        const QColor colour = pickColour(m_state.backdropColour);
        if (!colour.isValid())
            return;
        m_state.backdropColour = colour;
        // Also becomes the end of the gradient, so one colour button serves both the plain and the
        // gradient fill.
        m_state.gradientTo = colour;
        backdropColour->setIcon(swatch(colour));
    });
    m_frame = named(new QComboBox, "cboFrame");
    // Counts through the styles, so their codes must be consecutive; as with the fill, the code
    // doubles as the index below.
    for (int style = FrameNone; style <= FrameThickOuter; ++style)
        m_frame->addItem(chartText(QStringLiteral("frame_%1").arg(style)), style);
    m_frame->setCurrentIndex(qBound(0, m_state.frameStyle, 4));
    auto* frameColour = named(new QPushButton(text("change_colour")), "cmdFrameColour");
    frameColour->setIcon(swatch(m_state.frameColour));
    connect(frameColour, &QPushButton::clicked, this, [this, frameColour] {
        const QColor colour = pickColour(m_state.frameColour);
        if (!colour.isValid())
            return;
        m_state.frameColour = colour;
        frameColour->setIcon(swatch(colour));
    });
    m_frameWidth = named(new QDoubleSpinBox, "spnFrameWidth");
    m_frameWidth->setRange(0.5, 10);
    m_frameWidth->setValue(m_state.frameWidth);
    form->addRow(text("label_fill"), m_fill);
    form->addRow(text("label_backdropcolour"), backdropColour);
    form->addRow(text("label_frame"), m_frame);
    form->addRow(text("label_framecolour"), frameColour);
    form->addRow(text("label_framewidth"), m_frameWidth);
    return page;
}

// clear() loses the current row, so it is noted first and restored at the end. On the first call
// there is none and row 0 is taken. In an empty list that has no effect, and the colour button
// then does nothing.
void ChartDesigner::showSeriesColours()
{
    const int current = m_series->currentRow();
    m_series->clear();
    const ChartData data = chartData(m_state);
    for (int si = 0; si < data.series.size(); ++si) {
        QString name = data.series.at(si).name;
        // A nameless series is shown by its number, counted from 1.
        if (name.isEmpty())
            name = chartText(QStringLiteral("series_n")).arg(si + 1);
        new QListWidgetItem(swatch(seriesColour(m_state, si + 1)), name, m_series);
    }
    m_series->setCurrentRow(current >= 0 ? current : 0);
}

// Does to the dialog's state what ChartControl::SetSeriesFillColour does to the chart: a new
// series colour removes the patterns of its points. The two must stay alike, or the same change
// would end differently from code and from the designer. The list is refilled to show the new
// swatch.
void ChartDesigner::setSeriesColour(int series, const QColor& colour)
{
    m_state.seriesColours.insert(series, colour);
    for (auto it = m_state.patterns.begin(); it != m_state.patterns.end();) {
        if (it.key().first == series)
            it = m_state.patterns.erase(it);
        else
            ++it;
    }
    showSeriesColours();
}

// Gives an invalid colour when the user cancels, so callers must test isValid() before storing it.
QColor ChartDesigner::pickColour(const QColor& start)
{
    return QColorDialog::getColor(start, this, text("title_colour"));
}

ChartState ChartDesigner::result() const
{
    // Already holds the colours picked while the dialog was open.
    ChartState state = m_state;
    state.title.text = m_title->text();
    state.title.visible = m_titleVisible->isChecked();
    state.title.location = m_titleLocation->currentData().toInt();
    state.title.font.size = m_titleSize->value();
    state.showLegend = m_legend->isChecked();
    state.legendLocation = m_legendLocation->currentData().toInt();
    state.footnote.text = m_footnote->text();
    state.footnote.visible = m_footnoteVisible->isChecked();
    state.footnote.location = m_footnoteLocation->currentData().toInt();
    state.axes[AxisX].title = m_xTitle->text();
    AxisState& y = state.axes[AxisY];
    y.title = m_yTitle->text();
    y.labelFormat = m_yFormat->text();
    // A fixed scale needs a maximum above the minimum, a rule SetValueScale enforces and setState
    // does not check. Limits of 10 and 10 therefore end as an automatic scale instead of an error.
    // This branch leaves the other scale values as they were.
    if (m_autoScale->isChecked() || m_maximum->value() <= m_minimum->value())
        y.scale.automatic = true;
    else
        y.scale = ValueScale{false, m_minimum->value(), m_maximum->value(), m_divisions->value()};
    state.backdropFill = m_fill->currentData().toInt();
    // The page offers one backdrop colour, so a gradient chosen here starts at white and ends in
    // gradientTo: the picked colour, or the earlier end if none was picked.
    if (state.backdropFill == FillGradient)
        state.gradientFrom = Qt::white;
    state.frameStyle = m_frame->currentData().toInt();
    state.frameWidth = m_frameWidth->value();
    return state;
}

} // namespace platform::chart
