#include "platform/sheet/io/XmlPull.h"

#include <libxml/xmlreader.h>

namespace platform::sheet::io {
namespace {

xmlTextReaderPtr reader(void* p)
{
    return static_cast<xmlTextReaderPtr>(p);
}

std::string_view view(const xmlChar* text)
{
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

void collectError(void* arg, xmlErrorPtr error)
{
    auto* message = static_cast<QString*>(arg);
    if (!message->isEmpty() || !error)
        return;
    *message = QStringLiteral("XML error at line %1: %2")
                   .arg(error->line)
                   .arg(QString::fromUtf8(error->message ? error->message : "").trimmed());
}

} // namespace

XmlPull::XmlPull(const QByteArray& xml)
{
    m_reader = xmlReaderForMemory(xml.constData(), int(qMin<qsizetype>(xml.size(), INT_MAX)), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_COMPACT);
    if (!m_reader) {
        m_failed = true;
        m_error = QStringLiteral("The XML part cannot be read");
        return;
    }
    xmlTextReaderSetStructuredErrorHandler(reader(m_reader), collectError, &m_error);
}

XmlPull::~XmlPull()
{
    if (m_reader)
        xmlFreeTextReader(reader(m_reader));
}

bool XmlPull::readNode()
{
    if (m_failed)
        return false;
    const int status = xmlTextReaderRead(reader(m_reader));
    if (status == 1)
        return true;
    if (status < 0) {
        m_failed = true;
        if (m_error.isEmpty())
            m_error = QStringLiteral("The XML part is malformed");
    }
    return false;
}

bool XmlPull::next()
{
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_start = false;
        return true;
    }
    while (readNode()) {
        const int type = xmlTextReaderNodeType(reader(m_reader));
        if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
            m_failed = true;
            m_error = QStringLiteral("The XML part declares a document type, which is not allowed");
            return false;
        }
        if (type != XML_READER_TYPE_ELEMENT && type != XML_READER_TYPE_END_ELEMENT)
            continue;
        m_name = view(xmlTextReaderConstLocalName(reader(m_reader)));
        m_depth = xmlTextReaderDepth(reader(m_reader));
        m_start = type == XML_READER_TYPE_ELEMENT;
        m_pendingEnd = m_start && xmlTextReaderIsEmptyElement(reader(m_reader)) == 1;
        return true;
    }
    return false;
}

void XmlPull::attributes(const std::function<void(std::string_view, std::string_view)>& visit)
{
    if (!m_start || m_failed)
        return;
    xmlTextReaderPtr r = reader(m_reader);
    if (xmlTextReaderMoveToFirstAttribute(r) != 1)
        return;
    do {
        visit(view(xmlTextReaderConstLocalName(r)), view(xmlTextReaderConstValue(r)));
    } while (xmlTextReaderMoveToNextAttribute(r) == 1);
    xmlTextReaderMoveToElement(r);
    m_name = view(xmlTextReaderConstLocalName(r));
}

QString XmlPull::attribute(std::string_view localName)
{
    QString value;
    attributes([&](std::string_view name, std::string_view text) {
        if (name == localName)
            value = QString::fromUtf8(text.data(), qsizetype(text.size()));
    });
    return value;
}

QString XmlPull::readText()
{
    collectText(nullptr);
    return m_text.isEmpty() ? QString() : QString::fromUtf8(m_text);
}

QString XmlPull::readText(const std::function<QString(XmlPull&)>& onChild)
{
    collectText(onChild ? &onChild : nullptr);
    return m_text.isEmpty() ? QString() : QString::fromUtf8(m_text);
}

std::string_view XmlPull::readTextUtf8()
{
    collectText(nullptr);
    return std::string_view(m_text.constData(), size_t(m_text.size()));
}

void XmlPull::collectText(const std::function<QString(XmlPull&)>* onChild)
{
    m_text.resize(0);
    if (!m_start)
        return;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_start = false;
        return;
    }
    const int depth = m_depth;
    const std::string_view name = m_name;
    while (readNode()) {
        const int type = xmlTextReaderNodeType(reader(m_reader));
        if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA || type == XML_READER_TYPE_WHITESPACE
            || type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            const std::string_view part = view(xmlTextReaderConstValue(reader(m_reader)));
            m_text.append(part.data(), qsizetype(part.size()));
        } else if (type == XML_READER_TYPE_ELEMENT && onChild) {
            m_name = view(xmlTextReaderConstLocalName(reader(m_reader)));
            m_depth = xmlTextReaderDepth(reader(m_reader));
            m_start = true;
            // The child's own text reading must not clobber what is collected here.
            QByteArray collected = std::move(m_text);
            collected.append((*onChild)(*this).toUtf8());
            m_text = std::move(collected);
        } else if (type == XML_READER_TYPE_END_ELEMENT && xmlTextReaderDepth(reader(m_reader)) == depth) {
            break;
        }
    }
    m_name = m_failed ? name : view(xmlTextReaderConstLocalName(reader(m_reader)));
    m_depth = depth;
    m_start = false;
}

void XmlPull::skip()
{
    if (!m_start)
        return;
    const int depth = m_depth;
    while (next()) {
        if (!m_start && m_depth == depth)
            return;
    }
}

} // namespace platform::sheet::io
