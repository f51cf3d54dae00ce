/*
 * Holds one scope's keys as nested nodes and converts them to and from the INI text. Lookups walk
 * the path from the root by case-folded name; create() does the same walk but fills the gaps.
 * parse() builds its tree through create() and setValue(), so repeated sections merge and a
 * repeated value name keeps the last data. serialize() writes each node before its children. The
 * escaping and parsing helpers must stay exact opposites, or a saved file reads back differently.
 */
#include "platform/settings/RegistryTree.h"

namespace platform::settings {

using namespace Qt::StringLiterals;

namespace {

const QString kDefaultValueName = u"@"_s;

QString foldedName(const QString& name)
{
    return name.toCaseFolded();
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

void appendEscaped(QString& out, QChar c)
{
    out += u'%';
    // Padded to two digits, as percent-decoding expects: a line feed becomes "%0A", not "%A".
    out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The percent sign must be escaped too, or a literal "%41" would read back as "A".
        if (c == u'%' || isControl(c))
            appendEscaped(out, c);
        else
            out += c;
    }
    return out;
}

QString escapeName(const QString& name)
{
    if (name.isEmpty())
        return kDefaultValueName;
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Only the first character can make a name look like the default marker, a section or a
        // comment: "@" becomes "%40" while "a@b" stays as it is.
        const bool markerAtStart = i == 0 && (c == u'@' || c == u'[' || c == u';' || c == u'#');
        if (c == u'%' || c == u'=' || isControl(c) || markerAtStart)
            appendEscaped(out, c);
        else
            out += c;
    }
    return out;
}

QString unescape(QStringView text)
{
    if (!text.contains(u'%'))
        return text.toString();
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

QString typeToken(quint32 type)
{
    switch (type) {
    case RegistryValue::String:
        return u"sz"_s;
    case RegistryValue::Number:
        return u"dword"_s;
    default:
        return u"type"_s + QString::number(type);
    }
}

bool parseTypeToken(QStringView token, quint32& type)
{
    if (token == u"sz") {
        type = RegistryValue::String;
        return true;
    }
    if (token == u"dword") {
        type = RegistryValue::Number;
        return true;
    }
    if (!token.startsWith(u"type"))
        return false;
    bool ok = false;
    type = token.mid(4).toUInt(&ok);
    return ok;
}

bool parseValueLine(QStringView line, QString& name, RegistryValue& value)
{
    const qsizetype equals = line.indexOf(u'=');
    // The first "=" ends the name, as escapeName() escapes any inside it. An empty name is refused
    // because the default value is written "@".
    if (equals <= 0)
        return false;
    const QStringView rawName = line.left(equals);
    const QStringView rest = line.mid(equals + 1);
    // Only the first colon separates, so the data may hold more: "Dir=sz:C:\Plan" gives "C:\Plan".
    const qsizetype colon = rest.indexOf(u':');
    if (colon < 0)
        return false;
    quint32 type = 0;
    if (!parseTypeToken(rest.left(colon), type))
        return false;
    const QStringView data = rest.mid(colon + 1);

    value = RegistryValue{};
    value.type = type;
    if (type == RegistryValue::Number) {
        bool ok = false;
        const uint bits = data.toUInt(&ok, 16);
        if (!ok)
            return false;
        // The digits are the unsigned bit pattern: "ffffffff" is read as 4294967295 and becomes
        // -1.
        value.number = static_cast<qint32>(bits);
    } else {
        value.text = unescape(data);
    }
    // Compared before unescaping, so "@" is the default value and "%40" a value really named "@".
    name = rawName == kDefaultValueName ? QString() : unescape(rawName);
    return true;
}

void serializeNode(const RegistryTree::Node& node, const QString& escapedPath, QString& out)
{
    // Written even for a key without values or subkeys, since this line is all that keeps such a
    // key in the file.
    out += u'[' + escapedPath + u"]\n"_s;
    for (const auto& [name, value] : node.values) {
        out += escapeName(name) + u'=' + typeToken(value.type) + u':';
        if (value.type == RegistryValue::Number)
            out += QString::number(static_cast<quint32>(value.number), 16).rightJustified(8, u'0');
        else
            out += escapeText(value.text);
        out += u'\n';
    }
    out += u'\n';
    for (const auto& entry : node.children) {
        const RegistryTree::Node& child = *entry.second;
        // The parent path arrives escaped, so only the new part is escaped here; doing both would
        // turn "%25" into "%2525".
        const QString childPath =
            escapedPath.isEmpty() ? escapeText(child.name) : escapedPath + u'\\' + escapeText(child.name);
        serializeNode(child, childPath, out);
    }
}

} // namespace

RegistryTree::Node* RegistryTree::Node::child(const QString& name) const
{
    const auto it = children.find(foldedName(name));
    return it == children.end() ? nullptr : it->second.get();
}

const RegistryValue* RegistryTree::Node::value(const QString& name) const
{
    for (const auto& entry : values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return &entry.second;
    }
    return nullptr;
}

void RegistryTree::Node::setValue(const QString& name, const RegistryValue& value)
{
    for (auto& entry : values) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the data changes; the name's spelling and its place in the order stay as first
            // written.
            entry.second = value;
            return;
        }
    }
    values.emplace_back(name, value);
}

bool RegistryTree::Node::removeValue(const QString& name)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            // Stopping at the first match is enough, as setValue() keeps names unique; erase()
            // also invalidates the iterator.
            values.erase(it);
            return true;
        }
    }
    return false;
}

RegistryTree::RegistryTree() : m_root(std::make_unique<Node>()) {}

RegistryTree::~RegistryTree() = default;
RegistryTree::RegistryTree(RegistryTree&&) noexcept = default;
RegistryTree& RegistryTree::operator=(RegistryTree&&) noexcept = default;

QStringList RegistryTree::splitPath(const QString& path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

RegistryTree RegistryTree::parse(const QByteArray& text)
{
    RegistryTree tree;
    QString content = QString::fromUtf8(text);
    if (content.startsWith(QChar(0xfeff)))
        content.remove(0, 1);

    Node* current = nullptr;
    const auto lines = QStringView(content).split(u'\n');
    for (QStringView line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The last "]" closes the section, so a key name may contain one: "[a]b]" names "a]b".
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            QStringList path;
            // Split first and unescaped after, so a decoded character never acts as a separator.
            for (QStringView part : line.mid(1, line.size() - 2).split(u'\\', Qt::SkipEmptyParts))
                path.append(unescape(part));
            current = tree.create(path);
            continue;
        }
        QString name;
        RegistryValue value;
        // Value lines before the first section belong to no key and are dropped.
        if (current && parseValueLine(line, name, value))
            current->setValue(name, value);
    }
    return tree;
}

QByteArray RegistryTree::serialize() const
{
    QString out = u"; Settings: one section per key, values as name=type:data.\n\n"_s;
    // Root values need a section of their own, "[]"; parse() reads it as the empty path, which is
    // the root.
    if (!m_root->values.empty())
        serializeNode(*m_root, QString(), out);
    else
        for (const auto& entry : m_root->children)
            serializeNode(*entry.second, escapeText(entry.second->name), out);
    return out.toUtf8();
}

const RegistryTree::Node* RegistryTree::find(const QStringList& path) const
{
    return const_cast<RegistryTree*>(this)->find(path);
}

RegistryTree::Node* RegistryTree::find(const QStringList& path)
{
    Node* node = m_root.get();
    for (const QString& part : path) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

RegistryTree::Node* RegistryTree::create(const QStringList& path)
{
    Node* node = m_root.get();
    for (const QString& part : path) {
        // For a new name, operator[] adds an empty slot, which is filled at once so that no null
        // child stays in the map.
        auto& slot = node->children[foldedName(part)];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->name = part;
        }
        node = slot.get();
    }
    return node;
}

bool RegistryTree::remove(const QStringList& path)
{
    if (path.isEmpty())
        return false;
    // For a one-part path this looks up the empty path and gets the root.
    Node* parent = find(path.mid(0, path.size() - 1));
    return parent && parent->children.erase(foldedName(path.last())) > 0;
}

} // namespace platform::settings
