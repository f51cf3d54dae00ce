#pragma once

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

class QComboBox;

namespace WXN8_App::Options {

/**
 * The paragraph page of the topic options: alignment, spacing before and after (0 to 42 points in steps of 6) and
 * line spacing, read and written as paragraph-format XML.
 */
class ParagraphPage : public QWidget
{
    Q_OBJECT

public:
    explicit ParagraphPage(QWidget* parent = nullptr);

    QString Serialize(const QString& rootTagName = QStringLiteral("formatParagraph")) const;
    /** Reads paragraph-format XML of any root name; what does not parse changes nothing. */
    void Deserialize(const QString& xml);
    bool IsDirty() const { return m_dirty; }
    /** Stores the flag and raises DirtyChanged, whatever the value. */
    void setIsDirty(bool dirty);

signals:
    void DirtyChanged();

private:
    QComboBox* m_alignment = nullptr;
    QComboBox* m_before = nullptr;
    QComboBox* m_after = nullptr;
    QComboBox* m_lineSpacing = nullptr;
    bool m_dirty = false;
};

} // namespace WXN8_App::Options
