#include "WXN8_PlanData/docstore/WordDocHelper.h"

#include "WXN8_PlanData/docstore/MovingCollectionWordDoc.h"
#include "WXN8_PlanData/docstore/MovingCollectionWordDocXML.h"

#include "platform/wordproc/WordDocument.h"

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace WXN8_PlanData::WordDocHelper {

namespace {

// Searched in this order: the first one a name contains decides.
constexpr std::array<std::pair<const char16_t*, qint16>, 8> kKeyPrefixes{{
    {u"WxnTopic", 12},
    {u"WxnTable", 13},
    {u"WxnChart", 10},
    {u"WxnOrgCh", 15},
    {u"WxnPyram", 16},
    {u"WxnCover", 9},
    {u"WxnLegal", 8},
    {u"WxnAppdx", 7},
}};

} // namespace

QString PlanNamespace()
{
    return u"http://www.quendral.example/wxn8/WXNWordDoc"_s;
}

QString EarlierPlanNamespace()
{
    return u"urn:wxn8:plan:WXNWordDoc"_s;
}

void AdoptPlanNamespace(platform::wordproc::WordDocument& document)
{
    QList<platform::wordproc::Markup> markups = document.markups();
    bool changed = false;
    for (platform::wordproc::Markup& markup : markups) {
        if (markup.uri == EarlierPlanNamespace()) {
            markup.uri = PlanNamespace();
            changed = true;
        }
    }
    if (changed)
        document.setMarkups(markups);
}

QString GetDocumentStorageMode(const platform::wordproc::WordDocument& document, const QString& vNamespace)
{
    const bool plan = vNamespace == PlanNamespace();
    for (const platform::wordproc::Markup& markup : document.markups()) {
        if (markup.uri == vNamespace || (plan && markup.uri == EarlierPlanNamespace()))
            return u"xmlmarkup"_s;
    }
    return u"bookmarks"_s;
}

std::unique_ptr<IcolMovingCollection> CreateMovingCollection(const QString& StorageMode)
{
    if (StorageMode == u"bookmarks"_s)
        return std::make_unique<MovingCollectionWordDoc>();
    if (StorageMode == u"xmlmarkup"_s)
        return std::make_unique<MovingCollectionWordDocXML>();
    return nullptr;
}

qint16 NodeTypeFromKeyPrefix(const QString& Name)
{
    for (const auto& [prefix, type] : kKeyPrefixes) {
        if (Name.contains(QString::fromUtf16(prefix), Qt::CaseInsensitive))
            return type;
    }
    return 0;
}

QString KeyPrefixFromBookmarkName(const QString& Name)
{
    for (const auto& [prefix, type] : kKeyPrefixes) {
        if (Name.contains(QString::fromUtf16(prefix), Qt::CaseInsensitive))
            return QString::fromUtf16(prefix);
    }
    return {};
}

QString KeyFromBookmarkName(const QString& Name)
{
    static const QStringList order{u"WxnTopic"_s,
                                   u"WxnTitle"_s,
                                   u"WxnTable"_s,
                                   u"WxnChart"_s,
                                   u"WxnOrgCh"_s,
                                   u"WxnPyram"_s,
                                   u"WxnCover"_s,
                                   u"WxnLegal"_s,
                                   u"WxnAppdx"_s};
    for (const QString& prefix : order) {
        if (Name.contains(prefix, Qt::CaseInsensitive)) {
            QString key = Name;
            return key.remove(prefix, Qt::CaseInsensitive);
        }
    }
    return {};
}

qint16 NodeTypeFromElementName(const QString& Name)
{
    static const QHash<QString, qint16> types{{u"topic"_s, 12},
                                              {u"table"_s, 13},
                                              {u"chart"_s, 10},
                                              {u"coverpage"_s, 9},
                                              {u"legalpage"_s, 8},
                                              {u"strategypyramid"_s, 16},
                                              {u"orgchart"_s, 15},
                                              {u"appdxtable"_s, 13},
                                              {u"appendix"_s, 7},
                                              {u"toc"_s, 6}};
    return types.value(Name.toLower(), 0);
}

int OutlineLevel(const platform::wordproc::WordDocument& document, const platform::wordproc::Paragraph& paragraph)
{
    const platform::wordproc::Style* style = document.style(paragraph.style);
    return style && style->outlineLevel >= 0 ? style->outlineLevel + 1 : 0;
}

bool TitledIn(const platform::wordproc::WordDocument& document, const QString& itemPrefix, const QString& titlePrefix)
{
    for (const platform::wordproc::Bookmark& bookmark : document.bookmarks()) {
        if (bookmark.name.startsWith(itemPrefix, Qt::CaseInsensitive) &&
            document.bookmarkExists(titlePrefix + bookmark.name.mid(itemPrefix.size())))
            return true;
    }
    return false;
}

bool SetBookmarkedTitle(platform::wordproc::WordDocument& document, const QString& name, const QString& text)
{
    const auto title = document.bookmark(name);
    if (!title)
        return false;
    platform::wordproc::Block& block = document.sections()[title->section].blocks[title->first];
    if (block.kind == platform::wordproc::Block::Kind::Paragraph)
        block.paragraph.runs = {platform::wordproc::Run::plain(text)};
    document.addBookmark(name, title->section, title->first, title->first);
    return true;
}

} // namespace WXN8_PlanData::WordDocHelper
