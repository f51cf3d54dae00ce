#pragma once

#include "WXN8_EditText/ParagraphTag.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class QComboBox;

namespace WXN8_EditText {

class EditText;

/**
 * The paragraph page: alignment, spacing before and after (0 to 42 points in steps of 6) and line spacing, read
 * and written as `<formatParagraph><alignment/><spacing/></formatParagraph>`. Every change of a box's entry marks
 * the page changed.
 */
class FormatParagraph : public QWidget
{
    Q_OBJECT
public:
    explicit FormatParagraph(QWidget* parent = nullptr);

    QString Serialize(const QString& RootTagName = QStringLiteral("formatParagraph")) const;
    /** Reads format XML (text or element) of any root name; what it lacks stays as it was. */
    QVariant Deserialize(const QVariant& SerialData);
    /** The alignment box's position (-1 when none); the setter raises error 380 outside the list. */
    qint32 Alignment() const;
    void setAlignment(qint32 alignment);
    /** The points the box shows; raises error 13 when it shows no number. */
    qint32 SpacingBefore() const;
    void setSpacingBefore(qint32 points);
    qint32 SpacingAfter() const;
    void setSpacingAfter(qint32 points);
    qint32 LineSpacing() const;
    void setLineSpacing(qint32 spacing);
    void DeserializeResources(const QVariant&) {}
    bool IsDirty() const { return m_IsDirty; }
    void setIsDirty(bool dirty);
    qint32 DefaultSpacingAfter() const { return m_defaultSpacingAfter; }
    /** Keeps the value and selects its entry in the after box; raises error 13 when it is no entry. */
    void setDefaultSpacingAfter(qint32 points);

    QComboBox* alignmentBox() const { return m_alignment; }
    QComboBox* beforeBox() const { return m_before; }
    QComboBox* afterBox() const { return m_after; }
    QComboBox* lineSpacingBox() const { return m_lineSpacing; }

    bool m_IsDirty = false;

signals:
    void DirtyChanged();

private:
    QComboBox* m_alignment = nullptr;
    QComboBox* m_before = nullptr;
    QComboBox* m_after = nullptr;
    QComboBox* m_lineSpacing = nullptr;
    qint32 m_defaultSpacingAfter = 12;
};

/** The "Paragraph" dialog: the format of the paragraphs the selection touches, applied to them on OK. */
class ParagraphDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ParagraphDialog(EditText* editor, QWidget* parent = nullptr);

    /** Reads the format of the selection's paragraphs into the page. */
    void Init();
    FormatParagraph* page() const { return m_page; }
    /** OK: every paragraph the selection touches takes the page's format. */
    void ok();

    /** The value of the first `name=` in the markup, quoted or not; empty when there is none. */
    static QString GetAttributeValue(const QString& name, const QString& markup);

private:
    EditText* m_editor;
    FormatParagraph* m_page = nullptr;
};

} // namespace WXN8_EditText
