#include "Wxn8_SettingRZK/pages/PageFactory.h"
#include "Wxn8_SettingRZK/pages/SetupPage.h"
#include "Wxn8_SettingRZK/wizard/StepSequence.h"

#include "platform/com/ClassRegistry.h"

#include <functional>

namespace Wxn8_SettingRZK {

namespace {

using Creator = std::function<SetupPage*(const QString& name, QWidget* parent)>;

template <class Page> Creator make()
{
    return [](const QString& name, QWidget* parent) -> SetupPage* { return new Page(name, parent); };
}

struct Family
{
    QStringList names;
    Creator create;
};

const QList<Family>& families()
{
    static const QList<Family> list = {};
    return list;
}

// Each page is creatable by class name, as "Wxn8_SettingRZK." and its name.
const bool registered = [] {
    for (const QString& name : bodyPages())
        com::ClassRegistry::registerClass(QStringLiteral("Wxn8_SettingRZK.") + name, [name] {
            return std::shared_ptr<QObject>(createPage(name));
        });
    return true;
}();

} // namespace

SetupPage* createPage(const QString& name, QWidget* parent)
{
    Q_UNUSED(registered);
    for (const Family& family : families()) {
        if (family.names.contains(name, Qt::CaseInsensitive))
            return family.create(name, parent);
    }
    return new SetupPage(name, parent);
}

} // namespace Wxn8_SettingRZK
