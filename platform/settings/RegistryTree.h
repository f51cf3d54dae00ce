#pragma once

#include "platform/settings/RegistryValue.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::settings {

/**
 * The keys and values of one scope in memory, and their INI form.
 *
 * Each key is a section named by its full path, "[Software\Quendral Software\8.0]", written before its subkeys.
 * Each value is a line "name=type:data" with type "sz" (string), "dword" (32-bit number, eight hex digits) or
 * "type<N>" (any other type code). "@" names the default value. Names and data escape "%", control characters
 * and, in names, "=" and a leading "@", "[", ";" or "#" as %XX. Lines starting with ";" are comments.
 */
class RegistryTree
{
public:
    struct Node
    {
        Node* child(const QString& name) const;
        const RegistryValue* value(const QString& name) const;
        void setValue(const QString& name, const RegistryValue& value);
        bool removeValue(const QString& name);

        QString name;
        // Keyed by the case-folded name, which also gives the enumeration order.
        std::map<QString, std::unique_ptr<Node>> children;
        // In the order the values were first set.
        std::vector<std::pair<QString, RegistryValue>> values;
    };

    RegistryTree();
    ~RegistryTree();
    RegistryTree(RegistryTree&&) noexcept;
    RegistryTree& operator=(RegistryTree&&) noexcept;

    /** Splits a key path at backslashes, skipping empty parts. */
    static QStringList splitPath(const QString& path);

    /** Reads the INI form; lines that do not parse are skipped. */
    static RegistryTree parse(const QByteArray& text);
    QByteArray serialize() const;

    const Node* find(const QStringList& path) const;
    Node* find(const QStringList& path);
    /** Finds the key, creating it and its missing parents. */
    Node* create(const QStringList& path);
    /** Removes a key below the root with its subtree; false when it is missing. */
    bool remove(const QStringList& path);

private:
    std::unique_ptr<Node> m_root;
};

} // namespace platform::settings
