#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace com {

/**
 * Calls by member name on a QObject: Q_INVOKABLE methods (overloads chosen by argument count, default
 * arguments allowed) and Q_PROPERTY properties, letter case ignored. Arguments are QVariants converted with VB
 * rules to the parameter types. A parameter declared as a non-const reference (QVariant&, QString&, int&...) is
 * by reference: the call writes its final value back into `args`.
 *
 * A class names its default member with Q_CLASSINFO("DefaultMember", "Item") and the method that lists its items
 * for For Each with Q_CLASSINFO("Enumerator", "items"). Omitted trailing arguments (Missing()) leave the
 * parameters' default values. Objects are handed back as std::shared_ptr<QObject> variants when a method returns
 * one, or as QObject*.
 *
 * Errors: MemberNotFound (438), WrongArgumentCount (450), TypeMismatch (13), ObjectVariableNotSet (91) for a
 * null object; errors the member raises pass through. Members of QObject itself (deleteLater...) are not reachable.
 */
class Dispatch
{
public:
    enum CallType : unsigned {
        Method = 1,
        PropertyGet = 2,
        PropertyPut = 4,
        PropertyPutRef = 8,
        // obj.Name or obj.Name(args) in an expression.
        MethodOrGet = Method | PropertyGet,
    };

    /** Id of a member for invoke(), or -1 when the object has none by that name. Ids are stable per class. */
    static int memberId(const QObject* object, const QString& name);
    static bool hasMember(const QObject* object, const QString& name);
    /**
     * Whether a class answers a call by name with that many arguments as invoke() would take it: a method of that
     * arity, a readable property (a get) or a writable one (a put), or a property or method without parameters
     * whose result takes the arguments. Dynamic objects are not known from their class and answer false.
     */
    static bool answers(const QMetaObject* meta, const QString& name, CallType type, int argumentCount);
    /** The names of the class's members reachable by name, as the class spells them. */
    static QStringList memberNames(const QMetaObject* meta);
    /** Calls member `id`. For a put, the value to assign is the last element of `args`. */
    static QVariant invoke(QObject* object, int id, CallType type, QVariantList& args);
    static QVariant invoke(QObject* object, const QString& name, CallType type, QVariantList& args);

    static QVariant get(QObject* object, const QString& name);
    static QVariant get(QObject* object, const QString& name, QVariantList& args);
    static void set(QObject* object, const QString& name, const QVariant& value);
    static QVariant call(QObject* object, const QString& name, QVariantList& args);
    static QVariant call(QObject* object, const QString& name);

    /** The default member's name ("" when none). */
    static QString defaultMember(const QObject* object);
    /** obj(args) / the value of obj: calls the default member; 438 when there is none. */
    static QVariant invokeDefault(QObject* object, CallType type, QVariantList& args);

    /**
     * The items For Each walks: a DynamicObject's enumerate(), the "Enumerator" method (or one named "_NewEnum")
     * returning a list, or Item(1..Count) for an object with Count and Item. Raises MemberNotFound (438) otherwise.
     */
    static QVariantList enumerate(QObject* object);
};

} // namespace com
