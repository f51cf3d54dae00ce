#include "WXN8_PlanData/docstore/MovingCollectionWordDocBase.h"

#include "WXN8_PlanData/interfaces/IXMLObjectLoad.h"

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

} // namespace WXN8_PlanData
