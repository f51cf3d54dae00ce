#pragma once

#include "Wxn8_SettingRZK/pages/SetupPage.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace Wxn8_SettingRZK {

/**
 * A column of labelled text boxes, one per child of the resources' "settings" (after the filter), each editing the
 * text plan setting its `id` names. Built once; the summary is the page's title.
 */
class LocationPage : public SetupPage
{
    Q_OBJECT

public:
    explicit LocationPage(const QString& name, QWidget* parent = nullptr);

    QString pHeader() const;
    void setPHeader(const QString& header);

    void Init() override;
    void Validate() override;

    QLineEdit* box(int index) const { return index >= 1 && index <= m_boxes.size() ? m_boxes.at(index - 1) : nullptr; }
    QLabel* label(int index) const { return index >= 1 && index <= m_labels.size() ? m_labels.at(index - 1) : nullptr; }
    int rowCount() const { return int(m_boxes.size()); }
    QScrollBar* scrollBar() const { return m_bar; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    QLabel* m_header;
    QWidget* m_body;
    QWidget* m_view;
    QWidget* m_inner;
    QScrollBar* m_bar;
    QList<QLineEdit*> m_boxes;
    QList<QLabel*> m_labels;
};

} // namespace Wxn8_SettingRZK
