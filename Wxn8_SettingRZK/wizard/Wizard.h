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
    /**
     * The plan's start was answered outside the wizard, on the workspace's set-up page, moved from `Month` of `Year`:
     * the tables' figures follow it, and what left or came in is said as the wizard says it.
     */
    Q_INVOKABLE void FollowStart(QObject* Document, qint32 Month, qint32 Year);
};

} // namespace Wxn8_SettingRZK
