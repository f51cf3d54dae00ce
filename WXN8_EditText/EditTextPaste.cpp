// Pasting: word processors' markup recognised and offered the paste-special choices, vector-markup pictures made

#include "common/IgnoringErrors.h"
// plain pictures, and pastes of the clipboard's rich text or plain text alone.
#include "WXN8_EditText/EditText.h"
#include "WXN8_EditText/PasteSpecialDialog.h"

#include "common/widgets/CustomClipboard.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/TextRange.h"
#include "platform/htmledit/WebEditSurface.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <exception>

namespace WXN8_EditText {

using common::ignoringErrors;

namespace {

// Order matters: richAndPlain copies the first of these names that the clipboard offers and leaves
// the others.
const char* const kRtfFormats[] = {"text/rtf", "application/rtf", "text/richtext"};

/** The clipboard's rich text and plain text alone. */
QMimeData* richAndPlain(bool withRich)
{
    // The caller owns this object. PasteFiltered and PasteText each hold it in a unique_ptr, so it
    // is freed once the paste has returned. An empty clipboard still gives an object without data,
    // never null, which is why both can dereference it unchecked.
    auto* reduced = new QMimeData;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return reduced;
    // HTML and pictures are left out on purpose: a surface given this object finds no word
    // processor markup to paste. Without withRich just the plain text remains.
    if (withRich)
        for (const char* format : kRtfFormats)
            if (data->hasFormat(QLatin1String(format))) {
                // The bytes are copied unchanged under the same format name, so no encoding is
                // assumed here.
                reduced->setData(QLatin1String(format), data->data(QLatin1String(format)));
                break;
            }
    if (data->hasText())
        reduced->setText(data->text());
    return reduced;
}

} // namespace

// One marker anywhere in the markup is enough, in upper or lower case. The generator markers span
// the end of one attribute and the start of the next, so they match when name stands directly
// before content with double quotes.
bool EditText::IsWordProcessorHTML(const QString& html)
{
    static const char* const markers[] = {
        "office:word", "name=\"generator\" content=\"libreoffice", "name=\"generator\" content=\"openoffice"};
    for (const char* marker : markers)
        if (html.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

// The two answers are independent: hasPictures can become true while the result is false, when
// vector pictures come without a word processor's marker. It is reset at the start, so a clipboard
// that is empty or cannot be opened gives false for both.
bool EditText::ClipboardHasWordHTML(bool& hasPictures)
{
    hasPictures = false;
    bool found = false;
    try {
        common::CustomClipboard clipboard;
        const quintptr owner = reinterpret_cast<quintptr>(this);
        const qint32 count = clipboard.GetCurrentFormats(owner);
        if (count == 0 || !clipboard.ClipboardOpen(owner))
            return false;
        // Formats are numbered from 1. Every one gets its own error guard, so a format that fails
        // to read does not hide a later one that holds the markup.
        for (qint32 at = 1; at <= count; ++at)
            ignoringErrors([&] {
                if (!clipboard.GetCurrentFormatName(at).toString().contains(u"html", Qt::CaseInsensitive))
                    return;
                QString text;
                if (!clipboard.GetTextData(clipboard.GetCurrentFormatID(at).toInt(), text))
                    return;
                // The bytes are UTF-8 whatever they are read as; the markers are plain letters.
                if (IsWordProcessorHTML(text))
                    found = true;
                if (text.contains(u"<v:imagedata", Qt::CaseInsensitive))
                    hasPictures = true;
            });
        clipboard.ClipboardClose();
    } catch (const std::exception&) {
    }
    return found;
}

// Works in one pass over the characters. For example, <v:shape id="a"><v:imagedata
// src="p.png"/></v:shape> becomes <img src="p.png"/>: the shape's tags go, the picture keeps its
// attributes. Text between dropped tags stays, because just the tags themselves are skipped.
QString EditText::StripVML(const QString& html)
{
    QString out;
    const qsizetype n = html.size();
    const auto at = [&](qsizetype p, const char* text) {
        return QStringView(html).mid(p).startsWith(QLatin1String(text), Qt::CaseInsensitive);
    };
    qsizetype p = 0;
    while (p < n) {
        const QChar c = html.at(p);
        if (c != u'<') {
            out += c;
            ++p;
        } else if (at(p, "<v:imagedata")) {
            // The picture test must come before the general "<v:" test, which would match it too
            // and drop the picture. The 12 skipped characters are the length of "<v:imagedata";
            // the attributes and the closing bracket are then copied by the ordinary branches.
            out += QStringLiteral("<img");
            p += 12;
        } else if (at(p, "</v:imagedata") || at(p, "<v:") || at(p, "</v:")) {
            const bool closingImage = at(p, "</v:imagedata");
            const qsizetype end = html.indexOf(u'>', p);
            // A tag without its end drops the rest.
            if (end < 0)
                break;
            if (closingImage)
                out += QStringLiteral("</img>");
            p = end + 1;
        } else {
            out += c;
            ++p;
        }
    }
    return out;
}

void EditText::PasteStripVML()
{
    auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(m_surface);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (web && data && data->hasHtml()) {
        // The clipboard's markup is cleaned before it goes in, so the pictures reach the surface's own cleaning.
        web->pasteHtml(StripVML(data->html()));
        return;
    }
    // Without a web surface the paste happens first and the cleaning after it. The start of the
    // selection is remembered as a collapsed range, since the selection has moved once the paste
    // is done.
    std::shared_ptr<platform::htmledit::TextRange> start;
    ignoringErrors([&] {
        start = m_document->selectionRange();
        start->collapse(true);
    });
    ignoringErrors([&] { surfaceCommand(QStringLiteral("paste")); });
    ignoringErrors([&] {
        auto pasted = m_document->selectionRange();
        // Pulling the start back to the remembered point makes the range span what was just
        // pasted, so its markup can be read, cleaned and written over it.
        pasted->setEndPoint(QStringLiteral("StartToStart"), *start);
        pasted->pasteHTML(StripVML(pasted->htmlText()));
    });
}

void EditText::ShowPasteSpecial(bool fromWordProcessor)
{
    m_dirty = true;
    PasteSpecialDialog dialog(window());
    if (fromWordProcessor)
        dialog.setMode(1);
    if (runDialog(&dialog) != QDialog::Accepted)
        return;
    switch (dialog.choice()) {
    case PasteSpecialDialog::Formatted:
        DoAction(QStringLiteral("pasteoverride"));
        break;
    case PasteSpecialDialog::Filtered:
        PasteFiltered();
        RefreshToolbars();
        break;
    case PasteSpecialDialog::Unformatted:
        ignoringErrors([&] {
            const QString text = QGuiApplication::clipboard()->text();
            // An empty text returns before setText, which would otherwise delete the selected text
            // and put nothing in its place.
            if (text.isEmpty())
                return;
            auto range = m_document->selectionRange();
            range->setText(text);
            range->select();
        });
        break;
    }
}

void EditText::PasteFiltered()
{
    m_dirty = true;
    // The surface pastes from the rich text and plain text alone; the user's clipboard keeps all it holds.
    std::unique_ptr<QMimeData> reduced(richAndPlain(true));
    if (auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(m_surface))
        web->pasteMimeData(*reduced);
    else
        surfaceCommand(QStringLiteral("paste"));
}

void EditText::PasteText()
{
    m_dirty = true;
    std::unique_ptr<QMimeData> reduced(richAndPlain(false));
    if (auto* web = qobject_cast<platform::htmledit::WebEditSurface*>(m_surface))
        web->pasteMimeData(*reduced);
    else
        surfaceCommand(QStringLiteral("paste"));
}

} // namespace WXN8_EditText
