#pragma once

#include <QtCore/QObject>

#include <memory>

namespace WXN8_Document {
class Document;
}

namespace Wxn8_SettingRZK {

/**
 * Marks the applicable set-up questions of a plan as answered: each of a fixed list of questions whose "_IsReady"
 * companion is true gets its existing "_IsModified" companion set to true. Created by class name
 * ("Wxn8_SettingRZK.ModifyAllSettings").
 */
class ModifyAllSettings : public QObject
{
    Q_OBJECT

public:
    explicit ModifyAllSettings(QObject* parent = nullptr);

    Q_INVOKABLE void Go(QObject* newDocument);

private:
    std::shared_ptr<WXN8_Document::Document> m_document;
};

} // namespace Wxn8_SettingRZK
