#pragma once

#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace WXN8_EditText {
class EditText;
}

namespace platform::htmledit {
class EditSurface;
}

namespace WXN8_Workbook {

/**
 * The properties and notes of a plan table or chart: its title, the date it last changed, its notes and, for a
 * table, the table style it prints in. The owner fills it, shows it modally and reads it back after "ok".
 */
class frmPropsItem : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Table, Chart };
    /** The notes are edited on `notesSurface` when given (the editor takes it), else on the browser surface. */
    explicit frmPropsItem(Kind kind,
                          QWidget* parent = nullptr,
                          platform::htmledit::EditSurface* notesSurface = nullptr);
    ~frmPropsItem() override;

    Kind kind() const { return m_kind; }
    QString Title() const;
    void setTitle(const QString& title);
    /** The notes as the plan keeps them: the editor's embedded text with "&", "<" and ">" escaped. */
    QString Notes() const;
    /** Takes escaped notes; embedded text goes to the editor as such, anything else as its text. */
    void setNotes(const QString& notes);
    /** True once a field changed; reading it takes over a change made in the notes editor. */
    bool IsDirty();
    /** False also forgets what loading the notes did to the notes editor. */
    void setIsDirty(bool dirty);
    void setLastModified(const QString& text);
    /** The item data of the chosen table style; none when no entry is chosen or the dialog has no list. */
    std::optional<qint32> selectedStyle() const;
    /** Chooses the first style entry whose item data is `style`; no match leaves the list as it is. */
    void selectStyle(qint32 style);
    /** Captions, tab captions and the style list's entries from an "item" element of the document's texts. */
    void DeserializeResources(const platform::xml::XmlNode& resourceData);
    QVariant Execute(const QString& action, const QVariant& args) const;

    QLineEdit* titleBox() const { return m_title; }
    QComboBox* styles() const { return m_styles; }
    QPushButton* printOptionsButton() const { return m_printOptions; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* lastModifiedLabel() const { return m_lastModified; }
    QTabWidget* tabs() const { return m_tabs; }
    WXN8_EditText::EditText* notesEditor() const { return m_notes; }

    static QString escapeNotes(const QString& text);
    static QString unescapeNotes(const QString& text);

signals:
    /** "ok", "cancel" or "printoptions"; the receiver may set `cancel` to keep the dialog open. */
    void ButtonClick(const QString& tag, bool& cancel);

private:
    void hideEditorTools();
    void click(const QString& tag);

    Kind m_kind;
    bool m_dirty = false;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_lastModified = nullptr;
    QComboBox* m_styles = nullptr;
    QPushButton* m_printOptions = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    WXN8_EditText::EditText* m_notes = nullptr;
};

} // namespace WXN8_Workbook
