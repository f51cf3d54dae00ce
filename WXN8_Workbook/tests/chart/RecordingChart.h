/*
 * Stands in for a real chart in tests: each setter turns its arguments into one line of text, so
 * that a test can compare the lines with the calls it expects. The small formatters build the
 * pieces of a line, log appends the finished line to one shared list, and callsOf picks lines out
 * of that list by their start. A few setters also keep their value, so that the matching getter
 * can answer with it. Getters leave no line, so reading from the chart does not disturb the
 * recorded order.
 */
#pragma once

#include "platform/chart/ChartOperations.h"

#include <QtCore/QStringList>

namespace charttest {

/** A chart that writes down every call it gets, with its arguments; getters answer what was set. */
class RecordingChart : public platform::chart::ChartOperations
{
public:
    // The lines stand in call order and nothing in this class clears them; a test that looks at
    // one step alone has to empty the list before that step.
    QStringList calls;
    // GetValueScale answers with this for whatever axis is asked, and SetValueScale does not
    // change it. A test assigns it to decide which scale is read back.
    platform::chart::ValueScale automaticScale{true, 0, 10, 5};
    int seriesCount = 0;
    // PointCount gives this one number for each series, so series of different lengths cannot be
    // described here.
    int pointCount = 0;

    void log(const QString& call) { calls.append(call); }
    static QString b(bool v) { return v ? QStringLiteral("T") : QStringLiteral("F"); }
    // Integers come through here too, widened to double. QString::number writes at most six
    // significant digits: 10 gives "10" and 0.5 gives "0.5", but 1234567 gives "1.23457e+06", so
    // expected lines with large values must be written in that form.
    static QString n(double v) { return QString::number(v); }
    static QString font(const platform::chart::ChartFont& f)
    {
        // Bold and italic add a word only when set: a bold font of size 10 gives its name and then
        // "10 bold", a plain one just name and size.
        return f.name + u' ' + n(f.size) + (f.bold ? u" bold" : u"") + (f.italic ? u" italic" : u"");
    }
    // Alpha is left out, so two colours that differ only in transparency give the same text. Pure
    // red reads "255,0,0".
    static QString colour(const QColor& c) { return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

    void ResetToDefaults() override { log(QStringLiteral("ResetToDefaults")); }
    void SetBuildMode(int mode) override { log(u"SetBuildMode " + n(mode)); }
    void SetRepaint(bool on) override { log(u"SetRepaint " + b(on)); }
    // Answers true whatever SetRepaint was last given; the switch shows only in the logged lines.
    bool GetRepaint() const override { return true; }
    void Refresh() override { log(QStringLiteral("Refresh")); }
    void Layout() override { log(QStringLiteral("Layout")); }
    void SetChartType(int code) override
    {
        // Kept as well as logged, because GetChartType answers with the code last set; until then
        // it gives 0.
        m_type = code;
        log(u"SetChartType " + n(code));
    }
    int GetChartType() const override { return m_type; }
    void SetStacked(bool s) override { log(u"SetStacked " + b(s)); }
    void SetShowLegend(bool s) override { log(u"SetShowLegend " + b(s)); }
    void SetSeriesInRows(bool s) override { log(u"SetSeriesInRows " + b(s)); }
    void SetTitleVisible(bool v) override
    {
        m_titleVisible = v;
        log(u"SetTitleVisible " + b(v));
    }
    bool GetTitleVisible() const override { return m_titleVisible; }
    void SetTitleLocation(int l) override { log(u"SetTitleLocation " + n(l)); }
    void SetTitleText(const QString& t) override
    {
        m_title = t;
        log(u"SetTitleText " + t);
    }
    QString GetTitleText() const override { return m_title; }
    void SetTitleFont(const platform::chart::ChartFont& f) override { log(u"SetTitleFont " + font(f)); }
    void SetLegendLocation(int l) override { log(u"SetLegendLocation " + n(l)); }
    void SetLegendFont(const platform::chart::ChartFont& f) override { log(u"SetLegendFont " + font(f)); }
    void SetFootnoteVisible(bool v) override { log(u"SetFootnoteVisible " + b(v)); }
    void SetFootnoteLocation(int l) override { log(u"SetFootnoteLocation " + n(l)); }
    void SetFootnoteText(const QString& t) override { log(u"SetFootnoteText " + t); }
    void SetFootnoteFont(const platform::chart::ChartFont& f) override { log(u"SetFootnoteFont " + font(f)); }
    void SetBackdropFill(int s) override
    {
        m_fill = s;
        log(u"SetBackdropFill " + n(s));
    }
    int GetBackdropFill() const override { return m_fill; }
    void SetBackdropColour(const QColor& c) override { log(u"SetBackdropColour " + colour(c)); }
    void SetBackdropGradient(const QColor& f, const QColor& t) override
    {
        log(u"SetBackdropGradient " + colour(f) + u' ' + colour(t));
    }
    void SetFrameStyle(int s) override { log(u"SetFrameStyle " + n(s)); }
    void SetFrameColour(const QColor& c) override { log(u"SetFrameColour " + colour(c)); }
    void SetFrameWidth(double w) override { log(u"SetFrameWidth " + n(w)); }
    void HideAxis(int a) override { log(u"HideAxis " + n(a)); }
    void SetAxisLabelFormat(int a, const QString& f) override
    {
        // One format is kept for the whole chart, not one per axis: after a format for axis 0 and
        // another for axis 1, GetAxisLabelFormat gives the second for both.
        m_format = f;
        log(u"SetAxisLabelFormat " + n(a) + u' ' + f);
    }
    QString GetAxisLabelFormat(int) const override { return m_format; }
    void SetAxisLabelFont(int a, const platform::chart::ChartFont& f) override
    {
        log(u"SetAxisLabelFont " + n(a) + u' ' + font(f));
    }
    void SetAxisLabelPlacement(int a, bool p, bool s) override
    {
        log(u"SetAxisLabelPlacement " + n(a) + u' ' + b(p) + u' ' + b(s));
    }
    void SetAxisTitle(int a, const QString& t, double s) override { log(u"SetAxisTitle " + n(a) + u' ' + t + u' ' + n(s)); }
    void SetCategoryScale(int a, bool s, bool l) override { log(u"SetCategoryScale " + n(a) + u' ' + b(s) + u' ' + b(l)); }
    void SetAxisCrossing(int a, bool automatic, int axis, int i, bool inside) override
    {
        log(u"SetAxisCrossing " + n(a) + u' ' + b(automatic) + u' ' + n(axis) + u' ' + n(i) + u' ' + b(inside));
    }
    void SetTickStyle(int a, int s) override { log(u"SetTickStyle " + n(a) + u' ' + n(s)); }
    void SetValueScale(int a, const platform::chart::ValueScale& s) override
    {
        // After the axis come the automatic flag, minimum, maximum and divisions: an automatic
        // scale from 0 to 10 in 5 divisions ends in "T 0 10 5".
        log(u"SetValueScale " + n(a) + u' ' + b(s.automatic) + u' ' + n(s.minimum) + u' ' + n(s.maximum) + u' ' +
            n(s.majorDivisions));
    }
    platform::chart::ValueScale GetValueScale(int) const override { return automaticScale; }
    void SetDateScale(int a, bool automatic, double i) override { log(u"SetDateScale " + n(a) + u' ' + b(automatic) + u' ' + n(i)); }
    void SetPlotLayout(const platform::chart::PlotLayout& p) override
    {
        log(u"SetPlotLayout " + n(p.elevation) + u' ' + n(p.rotation) + u' ' + n(p.projection) + u' ' + n(p.depthGap) +
            u' ' + n(p.clusterGap) + u' ' + n(p.baseThickness) + u' ' + n(p.wallThickness));
    }
    int SeriesCount() const override { return seriesCount; }
    int PointCount(int) const override { return pointCount; }
    void SetSeriesFillColour(int s, const QColor& c) override { log(u"SetSeriesFillColour " + n(s) + u' ' + colour(c)); }
    void SetPointPattern(int s, int p, const platform::chart::PointPattern& pattern) override
    {
        log(u"SetPointPattern " + n(s) + u' ' + n(p) + u' ' + colour(pattern.fill) + u' ' + colour(pattern.pattern) +
            u' ' + n(pattern.patternNumber));
    }
    void ResetLabels() override { log(QStringLiteral("ResetLabels")); }
    void SetGridSize(int rl, int cl, int r, int c) override
    {
        // The third number is kept for DataRowCount; the other three can be read from the log line
        // alone.
        m_rows = r;
        log(u"SetGridSize " + n(rl) + u' ' + n(cl) + u' ' + n(r) + u' ' + n(c));
    }
    void SetColumnLabel(int c, int l, const QString& t) override { log(u"SetColumnLabel " + n(c) + u' ' + n(l) + u' ' + t); }
    void SetRowLabel(int r, int l, const QString& t) override { log(u"SetRowLabel " + n(r) + u' ' + n(l) + u' ' + t); }
    void SetDataValue(int r, int c, double v, bool isNull) override
    {
        // The value is written even for a null cell, with the word after it: row 2, column 1,
        // value 0 gives "SetDataValue 2 1 0 null".
        log(u"SetDataValue " + n(r) + u' ' + n(c) + u' ' + n(v) + (isNull ? u" null" : u""));
    }
    void SetColumnLabelCount(int c) override { log(u"SetColumnLabelCount " + n(c)); }
    int DataRowCount() const override { return m_rows; }
    void ReadFormatFile(const QString& p) override { log(u"ReadFormatFile " + p); }
    void WriteFormatFile(const QString& p) override { log(u"WriteFormatFile " + p); }
    void WritePicture(const QString& p, int k, int o) override { log(u"WritePicture " + p + u' ' + n(k) + u' ' + n(o)); }
    void SetAllowUserChanges(bool a) override { log(u"SetAllowUserChanges " + b(a)); }
    void SetAllowUserSelection(bool a) override
    {
        m_selection = a;
        log(u"SetAllowUserSelection " + b(a));
    }
    bool GetAllowUserSelection() const override { return m_selection; }
    void SetDataEditFlag(int i, bool o) override { log(u"SetDataEditFlag " + n(i) + u' ' + b(o)); }
    void SetStartOption(int o) override { log(u"SetStartOption " + n(o)); }
    void SetChartEnabled(bool e) override { log(u"SetChartEnabled " + b(e)); }
    void EditChartData() override { log(QStringLiteral("EditChartData")); }
    void OpenChartWizard() override { log(QStringLiteral("OpenChartWizard")); }
    void OpenChartDesigner() override { log(QStringLiteral("OpenChartDesigner")); }

    /** The calls that start with the prefix. */
    QStringList callsOf(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : calls) {
            // The match is on plain text and respects case, so "SetColumnLabel" also finds the
            // SetColumnLabelCount lines; a space after the name keeps them out. An empty prefix
            // returns the whole list.
            if (call.startsWith(prefix))
                found.append(call);
        }
        return found;
    }

private:
    int m_type = 0;
    // True from the start, so code that reads the title's visibility before setting it finds the
    // title shown.
    bool m_titleVisible = true;
    QString m_title;
    int m_fill = 0;
    QString m_format;
    int m_rows = 0;
    bool m_selection = true;
};

} // namespace charttest
