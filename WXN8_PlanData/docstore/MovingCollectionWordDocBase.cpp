#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"
#include "WXN8_PlanData/relationships/AttachedItem.h"

#include "platform/wordproc/WordDocument.h"

using namespace Qt::StringLiterals;

namespace WXN8_PlanData {

MovingCollectionWordDocBase::MovingCollectionWordDocBase(QObject* parent) : IcolMovingCollection(parent) {}

MovingCollectionWordDocBase::~MovingCollectionWordDocBase() = default;

QString MovingCollectionWordDocBase::placeholderText()
{
    return u"Item body here"_s;
}

QString MovingCollectionWordDocBase::escapeText(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
}

void MovingCollectionWordDocBase::bindCollection(const std::shared_ptr<platform::wordproc::WordDocument>& oWordDocument,
                                                 const QString& sKeyPrefix,
                                                 const QString& sInitXML,
                                                 const std::shared_ptr<IXMLObjectLoad>& MovingObject)
{
    m_document = oWordDocument;
    m_prefixes = sKeyPrefix.isEmpty() ? QStringList() : sKeyPrefix.split(u',');
    m_current = MovingObject;
    m_defaultTableStyle = sInitXML;
}

QString MovingCollectionWordDocBase::KeyPrefix() const
{
    return m_prefixes.value(0);
}

void MovingCollectionWordDocBase::setKeyPrefix(const QString& value)
{
    if (m_prefixes.isEmpty())
        m_prefixes.append(value);
    else
        m_prefixes[0] = value;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocBase::newObject()
{
    emit GetNewObject(m_current);
    return m_current;
}

std::shared_ptr<IXMLObjectLoad> MovingCollectionWordDocBase::loadItem(const QString& key)
{
    if (!newObject())
        return nullptr;
    const QString xml =
        std::dynamic_pointer_cast<AttachedItem>(m_current) ? BuildRelationshipXML(key) : BuildItemXML(key);
    if (xml.isEmpty())
        return nullptr;
    m_current->Deserialize(xml);
    return m_current;
}

void MovingCollectionWordDocBase::applyStyles(const QString& styles, int section, int first, int last)
{
    using platform::wordproc::Block;
    QList<Block>& blocks = m_document->sections()[section].blocks;
    for (const QString& name : styles.split(u',')) {
        if (name.contains(u"wysiwig"_s, Qt::CaseInsensitive))
            continue;
        const platform::wordproc::Style* style = m_document->style(name);
        if (!style)
            continue;
        for (int i = first; i <= last && i < blocks.size(); ++i) {
            Block& block = blocks[i];
            if (style->type == platform::wordproc::Style::Type::Table) {
                if (block.kind == Block::Kind::Table)
                    block.table.style = style->id;
            } else if (block.kind == Block::Kind::Paragraph &&
                       style->type == platform::wordproc::Style::Type::Paragraph) {
                block.paragraph.style = style->id;
            }
        }
    }
}

} // namespace WXN8_PlanData
