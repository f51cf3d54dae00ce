#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;

namespace platform::sheet {
class View;
}

namespace WXN8_Workbook {

class Builder;
class ChartDefItem;
class PropertyList;

/**
 * "Chart Definition Properties": a chart definition's identity, data range, group and every format setting on a
 * property list. "&Save" writes the entries back into the definition and raises ButtonClicked("save").
 */
class frmChartDefProps : public QDialog
{
    Q_OBJECT

public:
    explicit frmChartDefProps(QWidget* parent = nullptr);
    ~frmChartDefProps() override;

    platform::sheet::View* BookViewObject = nullptr;
    QPointer<Builder> BuilderObject;

    ChartDefItem* ChartDefinition() const { return m_definition; }
    /** Keeps the definition and fills the list from it. */
    void setChartDefinition(ChartDefItem* definition);

    PropertyList* list() const { return m_list; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }

    /** A location code's caption for a number, the code (as text) for a caption. */
    static QString ConvertLocation(const QString& value);
    static QString ConvertFrame(const QString& value);
    static QString ConvertBackdrop(const QString& value);

signals:
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void fill();
    void writeBack();
    void entryButton(const QString& key);
    QString seriesSummary() const;

    ChartDefItem* m_definition = nullptr;
    platform::xml::XmlNode m_seriesFormats;
    PropertyList* m_list = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace WXN8_Workbook
