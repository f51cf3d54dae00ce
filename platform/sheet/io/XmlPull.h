#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <string_view>

namespace platform::sheet::io {

/**
 * A forward reader of XML elements over libxml2's push parser: no network, no DTD, no entity expansion (a document
 * type declaration is refused). Names are local names; prefixes are ignored. An empty element gives a start and
 * then an end.
 */
class XmlPull
{
public:
    explicit XmlPull(const QByteArray& xml);
    ~XmlPull();
    XmlPull(const XmlPull&) = delete;
    XmlPull& operator=(const XmlPull&) = delete;

    /** Moves to the next element start or end; false at the end of the document or on an error. */
    bool next();
    bool isStart() const { return m_start; }
    bool isEnd() const { return !m_start; }
    /** Local name of the current element. */
    std::string_view name() const { return m_name; }
    bool isStart(std::string_view name) const { return m_start && m_name == name; }
    bool isEnd(std::string_view name) const { return !m_start && m_name == name; }
    /** Depth of the current element, the root at 0. */
    int depth() const { return m_depth; }

    /** Calls visit(localName, value) for each attribute of the current start element. */
    void attributes(const std::function<void(std::string_view, std::string_view)>& visit);
    /** The value of the attribute with this local name, empty when absent. */
    QString attribute(std::string_view localName);
    /** All text inside the current start element; afterwards the reader stands on its end. */
    QString readText();
    /**
     * The same, and for each element inside it, with the reader on that element's start, the text that onChild
     * returns is put in its place (spaces for a space element, say); onChild must not move the reader.
     */
    QString readText(const std::function<QString(XmlPull&)>& onChild);
    /**
     * readText() as UTF-8 bytes, without the inner elements' text; the view stays valid until the next call of a
     * text reading function.
     */
    std::string_view readTextUtf8();
    /** Moves to the end of the current start element. */
    void skip();

    /** True after a malformed document; error() tells where. */
    bool failed() const { return m_failed; }
    QString error() const { return m_error; }

private:
    bool readNode();
    void collectText(const std::function<QString(XmlPull&)>* onChild);

    void* m_reader = nullptr;
    std::string_view m_name;
    int m_depth = 0;
    bool m_start = false;
    bool m_pendingEnd = false;
    bool m_failed = false;
    QString m_error;
    QByteArray m_text; // kept between calls
};

} // namespace platform::sheet::io
