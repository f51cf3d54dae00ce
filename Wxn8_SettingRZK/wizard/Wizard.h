#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariant>

namespace Wxn8_SettingRZK {

/**
 * The setup wizard's entry, created by class name ("Wxn8_SettingRZK.Wizard") by the program's "wizard" action:
 * Init runs the modal wizard on the open plan's document and returns when it has closed.
 */
class Wizard : public QObject
{
    Q_OBJECT

public:
    explicit Wizard(QObject* parent = nullptr);

    /** Start flag 2 opens the wizard at its summary, which is then its last page. */
    Q_INVOKABLE void Init(QObject* Document, const QVariant& Args = QVariant());
};

} // namespace Wxn8_SettingRZK
