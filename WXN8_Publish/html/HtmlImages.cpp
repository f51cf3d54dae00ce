/*
 * Prints HR rules and IMG pictures on the print surface, turning their pixel sizes into twips.
 * PrintHTMLImage resolves the picture's path, estimates its extent from the tag, has a callback
 * draw it and then sets the margins for the text beside it. The first block in the job state's
 * WrapBlocks carries the side, the limits and the bottom of that wrap. A wrap needs this block in
 * place before PrintHTMLImage runs; UpdateTextWrap then holds the left margin until the position
 * has passed the picture's bottom.
 */
#include "WXN8_Publish/html/HtmlImages.h"

#include "WXN8_Publish/engine/PrintJobState.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/TextWrapBlock.h"
#include "WXN8_Publish/html/HtmlFormatting.h"

#include "platform/com/ComError.h"
#include "platform/print/PrintControl.h"
#include "platform/print/Units.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cmath>

using namespace Qt::StringLiterals;
using platform::print::kTwipsPerPixel;
using platform::print::PrintControl;

namespace WXN8_Publish {

namespace {

constexpr Qt::CaseSensitivity HtmlImagesNoCase = Qt::CaseInsensitive;

/** The whole number at the start of a text; nothing when it starts with none. */
std::optional<double> numberAtStart(QStringView text)
{
    // Takes one sign, then digits and dots, and converts just that part: "12.5px" gives 12.5,
    // while "px" and "1.2.3" give nothing.
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.'))
        ++end;
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

/** A whole number, or nothing when the text is not one (a per cent value, a word). */
std::optional<qint32> wholeNumber(QStringView text)
{
    // Unlike numberAtStart, the entire text has to be a number, so "50%" gives nothing and "12.6"
    // is rounded to 13.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<qint32>(qint32(std::nearbyint(value))) : std::nullopt;
}

// Rounds after the multiplication, so a fraction of a pixel still counts towards the result.
qint32 twips(double pixels)
{
    return qint32(std::nearbyint(pixels * kTwipsPerPixel));
}

// Expects a path that is already canonical, since only the folder is made canonical here. The
// added "/" keeps "/data/pics2/a.png" from counting as part of "/data/pics". An empty or missing
// folder contains nothing.
bool inside(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && (path == root || path.startsWith(root + u'/'));
}

} // namespace

// Without a size the rule is one pixel thick; a size or width that does not start with a number
// prints no rule.
void PrintHorizontalRule(PrintControl& control, const QString& tag)
{
    try {
        qint32 x1 = control.marginLeft() + control.indentLeft();
        qint32 x2 = control.pageWidth() - control.marginRight();
        const qint32 column = control.pageWidth() - control.marginLeft() - control.marginRight() - control.indentLeft();
        QString size = GetAttributeValue(u"size"_s, tag, u"="_s);
        if (size.isEmpty())
            size = u"1"_s;
        const auto thickness = numberAtStart(size);
        if (!thickness)
            return;
        QString width = GetAttributeValue(u"width"_s, tag, u"="_s);
        if (!width.isEmpty()) {
            qint32 ruleWidth = 0;
            if (width.contains(u'%')) {
                const auto percent = numberAtStart(width.remove(u'%'));
                if (!percent)
                    return;
                ruleWidth = qint32(std::nearbyint(column * (*percent / 100)));
            } else {
                const auto pixels = numberAtStart(width);
                if (!pixels)
                    return;
                ruleWidth = twips(*pixels);
            }
            // Centres the rule in the column: with a column of 9000 twips and a width of 50%, the
            // rule is 4500 and each end moves in by 2250. A width above the column gives a
            // negative inset, which moves both ends outwards.
            const qint32 inset = (column - ruleWidth) / 2;
            x1 += inset;
            x2 -= inset;
        }
        control.drawRectangle(x1, control.currentY(), x2, control.currentY() + twips(*thickness));
    } catch (const com::ComError&) {
        // A rule the surface refuses is left out.
    }
}

// The height comes before the width in the parameters, so swapped arguments still compile. Zero
// stands for "not given" throughout, which is why a style value of 0px also falls back to the
// attribute.
void GetImageSize(const QString& tag, qint32& height, qint32& width)
{
    height = 0;
    width = 0;
    const QString style = GetAttributeValue(u"style"_s, tag, u"="_s);
    const auto fromStyle = [&](const QString& name, qint32& value) {
        const qsizetype at = style.indexOf(name, 0, HtmlImagesNoCase);
        if (at < 0)
            return;
        const qsizetype from = at + name.size();
        // Only a number directly followed by px counts. In "width:50%;height:80px" the text up to
        // the first px is "50%;height:80", which is no number, so the width stays 0 and the
        // attribute is tried.
        const qsizetype px = style.indexOf(u"px"_s, from, HtmlImagesNoCase);
        if (px < 0)
            return;
        if (const auto number = wholeNumber(QStringView(style).mid(from, px - from)))
            value = *number;
    };
    if (!style.isEmpty()) {
        fromStyle(u"WIDTH:"_s, width);
        fromStyle(u"HEIGHT:"_s, height);
    }
    if (height == 0) {
        const QString value = GetAttributeValue(u"height"_s, tag, u"="_s);
        if (const auto number = wholeNumber(value); number && !value.isEmpty())
            height = *number;
    }
    if (width == 0) {
        const QString value = GetAttributeValue(u"width"_s, tag, u"="_s);
        if (const auto number = wholeNumber(value); number && !value.isEmpty())
            width = *number;
    }
}

void UpdateTextWrap(PrintControl& control, PrintJobState& state)
{
    if (!state.WrapBlocks || state.WrapBlocks->isEmpty())
        return;
    const std::shared_ptr<TextWrapBlock> block = state.WrapBlocks->first();
    // A position exactly on the bottom still belongs to the wrap; only one below it drops the
    // blocks.
    if (control.currentY() > block->currentYBottom) {
        state.WrapBlocks.reset();
        return;
    }
    // The indent and margin are set again on each call because tags in between may have changed
    // them. The position is only ever moved to the right, so text already begun on the line is not
    // overprinted.
    if (block->sAlign.toLower() == u"left"_s) {
        control.setIndentLeft(0);
        control.setMarginLeft(block->TempMarginLeft);
        if (control.currentX() < block->TempMarginLeft)
            control.setCurrentX(block->TempMarginLeft);
    }
}

QString PictureSources::resolve(const QString& src, bool hasId) const
{
    QString path;
    if (hasId) {
        // A bare file name of the picture folder.
        QString name = src;
        // Keeps what follows the last separator of each kind, so "C:\pics\a.png" becomes "a.png"
        // and a folder named in the tag has no effect.
        for (const QChar separator : {QChar(u'/'), QChar(u'\\'), QChar(u':')})
            name = name.mid(name.lastIndexOf(separator) + 1);
        if (name.isEmpty() || name == u"."_s || name == u".."_s)
            return QString();
        path = QDir(pictureFolder).filePath(name);
    } else {
        // The absolute path is tested before the scheme, and a scheme needs two letters or more,
        // because a drive letter such as "C:" also parses as a scheme.
        const QUrl url(src);
        if (url.isLocalFile())
            path = url.toLocalFile();
        else if (QDir::isAbsolutePath(src))
            path = src;
        else if (url.scheme().size() > 1)
            path.clear(); // a web address or another scheme
        else
            path = QDir(pictureFolder).filePath(src);
    }
    // Links and ".." are resolved before the folder test, so the test sees where the file really
    // lies. The canonical path is empty when the file does not exist.
    const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile() ||
        !(inside(canonical, pictureFolder) || inside(canonical, templateFolder))) {
        qCWarning(lcPublish) << "Picture skipped: its source is not a file of the plan's or the template's folder:"
                             << src;
        return QString();
    }
    return canonical;
}

void PrintHTMLImage(PrintControl& control,
                    PrintJobState& state,
                    const QString& tag,
                    const PictureSources& sources,
                    const DrawPicture& draw)
{
    // The wrap block the renderer started for this tag, if any.
    const std::shared_ptr<TextWrapBlock> block =
        state.WrapBlocks && !state.WrapBlocks->isEmpty() ? state.WrapBlocks->first() : nullptr;
    QString src = GetAttributeValue(u"src"_s, tag, u"="_s);
    // Left in place, this prefix would be read as the scheme "about" and the picture refused;
    // "about:blankpic.png" becomes "pic.png".
    src.remove(u"about:blank"_s, HtmlImagesNoCase);
    const bool hasId = !GetAttributeValue(u"id"_s, tag, u"="_s).isEmpty();
    const QString path = src.isEmpty() ? QString() : sources.resolve(src, hasId);
    if (path.isEmpty()) {
        // Nothing to wrap around.
        if (block)
            state.WrapBlocks.reset();
        return;
    }
    QString align = GetAttributeValue(u"align"_s, tag, u"="_s);
    qint32 height = 0;
    qint32 width = 0;
    GetImageSize(tag, height, width);
    try {
        if (block) {
            // An estimate from the tag, with a gap of 60 twips between picture and text. It is in
            // the block before drawing starts and is corrected from the job state afterwards.
            block->currentYBottom += twips(height);
            if (block->sAlign.toLower() == u"left"_s) {
                block->CurrentXLeft += twips(width) + 60;
                block->CurrentXRight = control.pageWidth() - control.marginRight();
            } else if (block->sAlign.toLower() == u"right"_s) {
                block->CurrentXLeft = block->restoreMarginLeft + block->restoreIndentLeft;
                block->CurrentXRight = control.pageWidth() - control.marginRight() - twips(width) - 60;
            }
        }
        // Without an align attribute the picture follows the surface's text alignment; values
        // outside the two groups leave the text empty, which the callback takes as centred.
        if (align.isEmpty()) {
            switch (control.textAlign()) {
            case 0:
            case 3:
            case 6:
                align = u"left"_s;
                break;
            case 2:
            case 5:
            case 8:
                align = u"right"_s;
                break;
            default:
                break;
            }
        }
    } catch (const com::ComError&) {
    }
    // The picture's own lines are not beside it: the wrap is held back while it is drawn. A picture that moved to
    // a new page leaves no wrap (a new page ends it).
    const qint32 page = control.currentPage();
    std::shared_ptr<QList<std::shared_ptr<TextWrapBlock>>> held = std::move(state.WrapBlocks);
    state.WrapBlocks.reset();
    const bool drawn = draw && draw(path, align, twips(height), twips(width));
    // Returning here lets go of the held list, so the wrap ends with it; it goes back into the
    // state only when text can really stand beside the picture.
    if (!block || !drawn || control.currentPage() != page)
        return;
    state.WrapBlocks = std::move(held);
    try {
        // The picture's real extent replaces the estimate from the tag, which has no size when the tag gives none.
        block->TempMarginLeft = state.ImageWrapMargin;
        block->currentYBottom = state.ImageBottom;
        if (block->sAlign.toLower() == u"left"_s)
            block->CurrentXLeft = state.ImageWrapMargin;
        else if (block->sAlign.toLower() == u"right"_s)
            block->CurrentXRight = state.ImageLeft - 60;
        // Goes back up to the picture's top so that the first line starts level with it. The
        // indent becomes 0 because CurrentXLeft already includes it.
        control.setCurrentY(block->CurrentYTop);
        control.setCurrentX(block->CurrentXLeft);
        control.setIndentLeft(0);
        control.setMarginLeft(block->CurrentXLeft);
        // The right limit is expressed as an indent from the right margin: with a page of 12000, a
        // margin of 1000 and a limit of 8000, the indent is 3000.
        if (block->sAlign.toLower() == u"right"_s)
            control.setIndentRight(control.pageWidth() - control.marginRight() - block->CurrentXRight);
    } catch (const com::ComError&) {
    }
}

} // namespace WXN8_Publish
