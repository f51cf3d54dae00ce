#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

class QPushButton;

namespace WXN8_Workbook {

class PropertyList;

/** "Series Formats": the fill colour of each data series of a chart definition, as a seriesformats element. */
class frmSeriesFormats : public QDialog
{
    Q_OBJECT

public:
    explicit frmSeriesFormats(QWidget* parent = nullptr);
    ~frmSeriesFormats() override;

    /** The element the dialog edits: a copy of the one handed in, so that Cancel leaves the caller's as it was. */
    platform::xml::XmlNode XMLObject() const { return m_element; }
    void setXMLObject(const platform::xml::XmlNode& element);
    QVariant Execute(const QString& action, const QVariant& args) const;

    /** The first palette colour (blue-green-red with 2 in the top byte) that no series uses; the last when all do. */
    qint32 NextFillColor() const;

    PropertyList* list() const { return m_list; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* deleteAllButton() const { return m_deleteAll; }

signals:
    /** "ok" or "cancel", just before the dialog closes. */
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void FillSeriesList();
    void updateDelete();
    int seriesOf(const QString& key) const;
    void pickColour(const QString& key);

    platform::xml::XmlNode m_element;
    PropertyList* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_deleteAll = nullptr;
};

} // namespace WXN8_Workbook
