#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace platform::xml {

/**
 * The texts of a module's resource file, `<resources><resource id="...">text</resource></resources>`, read once
 * from the folder of the shared library (or program) that holds `moduleAddress`.
 */
class ModuleTexts
{
public:
    ModuleTexts(const QString& fileName, const void* moduleAddress);

    /** The text of an id; the id itself when the file or the id is missing. */
    QString text(const QString& id) const;

    /** Folder of the program or shared library that holds the code at `address`; empty when unknown. */
    static QString moduleFolder(const void* address);

private:
    QHash<QString, QString> m_texts;
};

} // namespace platform::xml
