#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>

namespace platform::htmledit {

class EditElement;
class TextRange;

/**
 * The document of the editing surface. Editing commands are named as the editor names them, in any letter case:
 * Bold, Italic, Underline, Superscript, Subscript, InsertOrderedList, InsertUnorderedList, Indent, Outdent,
 * JustifyLeft, JustifyCenter, JustifyRight, CreateLink, Cut, Copy, Paste, Undo, Redo, Delete, SelectAll,
 * FontName (a face name), FontSize (1 to 7) and ForeColor ("#RRGGBB" or a number 0x00BBGGRR). A command the
 * document does not know raises com::ComError 5; so do the other failures.
 */
class EditDocument
{
public:
    virtual ~EditDocument() = default;

    /** "on" when the body is editable by keyboard and mouse, else "off". */
    virtual QString designMode() const = 0;
    virtual void setDesignMode(const QString& mode) = 0;
    virtual std::shared_ptr<EditElement> body() = 0;
    virtual std::shared_ptr<EditElement> head() = 0;
    /** The elements of a tag name (letter case ignored, "*" for all) in document order. */
    virtual QList<std::shared_ptr<EditElement>> elementsByTagName(const QString& tag) = 0;
    /** The first element whose id equals `id`, letter case ignored; nullptr when none. */
    virtual std::shared_ptr<EditElement> elementById(const QString& id) = 0;
    /** A new element, not yet in the document; "image" makes an IMG. */
    virtual std::shared_ptr<EditElement> createElement(const QString& tag) = 0;

    /** "None", "Text", or "Control" while a picture is selected whole. */
    virtual QString selectionType() = 0;
    /** A range over the selection; raises error 5 while a picture is selected whole. */
    virtual std::shared_ptr<TextRange> selectionRange() = 0;
    /** A range over the whole text of the body. */
    virtual std::shared_ptr<TextRange> bodyRange() = 0;

    /** Runs an editing command on the selection; false when it could not act there. */
    virtual bool
    execCommand(const QString& command, bool showUserInterface = false, const QVariant& value = QVariant()) = 0;
    virtual bool queryCommandSupported(const QString& command) = 0;
    virtual bool queryCommandEnabled(const QString& command) = 0;
    /** Whether the command's format is on at the selection (Bold, JustifyCenter, InsertOrderedList...). */
    virtual bool queryCommandState(const QString& command) = 0;
    /** FontName: the face name; FontSize: 1 to 7; ForeColor: a number 0x00BBGGRR; Null when the selection mixes. */
    virtual QVariant queryCommandValue(const QString& command) = 0;
    /** The states of several commands, asked of the page at once; commands it does not know are left out. */
    virtual QHash<QString, bool> queryCommandStates(const QStringList& commands) = 0;
};

} // namespace platform::htmledit
