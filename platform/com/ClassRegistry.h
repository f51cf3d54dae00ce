#pragma once

#include "platform/com/Variant.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

namespace com {

/**
 * Creation by class name ("WXN8_PlanData.PlanData"). Each library registers the classes compiled into it when
 * it loads; names from data never load anything. Names ignore letter case.
 */
class ClassRegistry
{
public:
    using Factory = std::function<std::shared_ptr<QObject>()>;

    /** Registers (or replaces) a class. */
    static void registerClass(const QString& className, Factory factory);
    static void unregisterClass(const QString& className);
    static bool isRegistered(const QString& className);
    static QStringList classNames();
    /** Raises CannotCreateObject (429) for an unknown name. */
    static std::shared_ptr<QObject> create(const QString& className);
    /** As create(), cast to T; raises TypeMismatch (13) when the object is no T. */
    template <class T>
    static std::shared_ptr<T> createAs(const QString& className)
    {
        auto object = create(className);
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed)
            raiseTypeMismatch();
        return typed;
    }

    /** Registers at load time from a static object; see WXN8_REGISTER_CLASS. */
    struct Registrar
    {
        Registrar(const char* className, Factory factory);
    };
    /** Registers a default-constructible class and lets variants holding std::shared_ptr<T> read as objects. */
    template <class T>
    struct TypedRegistrar
    {
        explicit TypedRegistrar(const char* className)
        {
            registerObjectPointer<T>();
            Registrar(className, [] { return std::static_pointer_cast<QObject>(std::make_shared<T>()); });
        }
    };

private:
    [[noreturn]] static void raiseTypeMismatch();
};

/** CreateObject: ClassRegistry::create. */
inline std::shared_ptr<QObject> createObject(const QString& className)
{
    return ClassRegistry::create(className);
}

} // namespace com

#define WXN8_COM_CONCAT2(a, b) a##b
#define WXN8_COM_CONCAT(a, b) WXN8_COM_CONCAT2(a, b)

/** In a library's .cpp: WXN8_REGISTER_CLASS("WXN8_PlanData.PlanData", PlanData); the class needs a default ctor. */
#define WXN8_REGISTER_CLASS(className, Type)                                                                           \
    static const ::com::ClassRegistry::TypedRegistrar<Type> WXN8_COM_CONCAT(wxn8ComRegistrar_, __COUNTER__)(className)

/** As WXN8_REGISTER_CLASS with a factory returning std::shared_ptr<QObject>. */
#define WXN8_REGISTER_FACTORY(className, factory)                                                                      \
    static const ::com::ClassRegistry::Registrar WXN8_COM_CONCAT(wxn8ComRegistrar_, __COUNTER__)(className, factory)
