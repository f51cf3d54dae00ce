#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace WXN8_EditText {
class EditText;
}

namespace WXN8_App::PageView {

/**
 * The properties and notes of one plan item: its title, last-modified date, page break before printing (topics)
 * and notes in an embedded topic editor. The topic dialog serves topics, the cover and the legal page; the tree
 * chart dialog organisation charts and strategy pyramids. The bindings fill it, show it and write it back.
 */
class frmPropsItem : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Topic, TreeChart };

    explicit frmPropsItem(Kind kind, QWidget* parent = nullptr);
    ~frmPropsItem() override;

    Kind kind() const { return m_kind; }
    qint32 Mode() const { return m_mode; }
    /** 12 topic, 9 cover page, 8 legal page: the icon; 15 organisation chart, else pyramid: icon and caption. */
    void setMode(qint32 mode);
    /** True once anything changed; a change the notes editor reports sets it first. */
    bool IsDirty();
    void setIsDirty(bool dirty) { m_dirty = dirty; }
    bool PageBreak() const;
    void setPageBreak(bool on);
    QString Title() const;
    void setTitle(const QString& title);
    /** The notes editor's embedded text, escaped. */
    QString Notes() const;
    void setNotes(const QString& notes);
    void setLastModified(const QString& text);
    QVariant Execute(const QString& action, const QVariant& args = QVariant())
    {
        Q_UNUSED(action);
        Q_UNUSED(args);
        return {};
    }
    void DeserializeResources(const platform::xml::XmlNode& resourceData);
    /** Hides the page-break box and the notes tab (cover and legal pages). */
    void hideTopicOnlyParts();

    WXN8_EditText::EditText* notesEditor() const { return m_notes; }
    QTabWidget* tabs() const { return m_tabs; }

    /** Shows a dialog modally: the program lets its prompts show it (an unattended run answers it). */
    using ModalRunner = std::function<void(const QString& id, QDialog& dialog)>;
    static void setModalRunner(ModalRunner run);
    void showModal();

    static QString EscapeNotes(const QString& text);
    static QString UnescapeNotes(const QString& text);

signals:
    /** "ok" or "cancel"; a handler may set cancel to keep the dialog open. */
    void ButtonClick(const QString& key, bool& cancel);

public slots:
    /** An unattended run's answer: "title=...", "pagebreak=1", "notes=<html>" settings, then "ok" or "cancel". */
    void applyAnswer(const QString& answer);

private:
    void HideEditorToolbarItems();
    void buttonClicked(const QString& key);

    Kind m_kind;
    qint32 m_mode = 12;
    bool m_dirty = false;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_icon = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_lastModified = nullptr;
    QLabel* m_attributes = nullptr;
    QCheckBox* m_pageBreak = nullptr;
    QLabel* m_orgChartCaption = nullptr;
    QLabel* m_pyramidCaption = nullptr;
    WXN8_EditText::EditText* m_notes = nullptr;
};

} // namespace WXN8_App::PageView
