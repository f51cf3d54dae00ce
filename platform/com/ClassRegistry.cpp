/*
 * Keeps a process-wide map from case-folded class names to factories and creates objects from it.
 * Static registrars fill the map as libraries load, and create() looks a factory up and runs it.
 * One mutex guards each access to the map but is released before a factory runs.
 */
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

namespace com {

namespace {

struct Entry
{
    // The name as registered; the map's key has lost its letter case, and classNames() returns
    // this spelling.
    QString name;
    ClassRegistry::Factory factory;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, Entry> classes; // by case-folded name
};

Registry& registry()
{
    // Filled by static registrars while libraries load, so it must exist before any of them runs.
    static Registry instance;
    return instance;
}

} // namespace

void ClassRegistry::registerClass(const QString& className, Factory factory)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.classes.insert(className.toCaseFolded(), Entry{className, std::move(factory)});
}

void ClassRegistry::unregisterClass(const QString& className)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.classes.remove(className.toCaseFolded());
}

bool ClassRegistry::isRegistered(const QString& className)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.classes.contains(className.toCaseFolded());
}

QStringList ClassRegistry::classNames()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    QStringList names;
    for (const Entry& e : std::as_const(r.classes))
        names.append(e.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

std::shared_ptr<QObject> ClassRegistry::create(const QString& className)
{
    // A copy of the factory, so it stays usable after the lock is gone even if the class is
    // unregistered meanwhile.
    Factory factory;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        const auto it = r.classes.constFind(className.trimmed().toCaseFolded());
        if (it != r.classes.constEnd())
            factory = it->factory;
    }
    // The factory runs unlocked: a constructor may create further objects by name.
    std::shared_ptr<QObject> object = factory ? factory() : nullptr;
    // An unknown name and a factory that returns null end in the same error.
    if (!object)
        throw ComError(ComError::CannotCreateObject, className, ComError::standardText(ComError::CannotCreateObject));
    return object;
}

void ClassRegistry::raiseTypeMismatch()
{
    raise(ComError::TypeMismatch);
}

ClassRegistry::Registrar::Registrar(const char* className, Factory factory)
{
    registerClass(QString::fromUtf8(className), std::move(factory));
}

} // namespace com
