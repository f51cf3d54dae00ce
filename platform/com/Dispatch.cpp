/*
 * Calls methods and properties of a QObject by name or id with QVariant arguments, in the way a
 * late-bound caller expects. A name is looked up in a member table built once per QMetaObject, and
 * the id found there leads to a property or to overloads chosen by argument count. Arguments are
 * converted to the parameter types, the method runs through Qt's metacall, and by-reference
 * results go back into the caller's list. Objects that are a DynamicObject skip the tables and
 * answer for themselves. Failures surface as ComError.
 */
#include "platform/com/Dispatch.h"
#include "platform/com/ComError.h"
#include "platform/com/DynamicObject.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"

#include <QtCore/QHash>
#include <QtCore/QMetaMethod>
#include <QtCore/QMetaProperty>
#include <QtCore/QMutex>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace com {

namespace {

struct Parameter
{
    QMetaType type;
    // The method may change the argument, and callMethod() then copies the new value back to the
    // caller.
    bool byReference = false;
    // The parameter takes a QVariant, so the argument passes without conversion.
    bool isVariant = false;
};

struct MethodInfo
{
    // Index counted from the root of the class hierarchy, as QMetaObject::metacall expects it.
    int index = -1;
    QList<Parameter> parameters;
    QMetaType returnType;
};

// One name can stand for a property and for several overloads at once; invokeMember() decides
// between them by call type and argument count.
struct Member
{
    QString name;
    int property = -1;
    QList<MethodInfo> methods; // every overload, default-argument forms included
};

struct MemberTable
{
    std::vector<Member> members;
    QHash<QString, int> ids; // case-folded name -> index in members
    // An index in members, or -1 when the class names no default member or one that does not
    // exist.
    int defaultId = -1;
    int enumId = -1;
};

// Properties are collected first, then methods, so a member's id is its place in that order. The
// ids hold only for objects with the same QMetaObject.
std::shared_ptr<const MemberTable> buildTable(const QMetaObject* meta)
{
    auto table = std::make_shared<MemberTable>();
    // Finds or adds the entry for a name. Spellings that differ only in letter case share one
    // entry, which keeps the first spelling.
    auto idFor = [&](const QString& name) {
        const QString folded = name.toCaseFolded();
        auto it = table->ids.constFind(folded);
        if (it != table->ids.constEnd())
            return *it;
        const int id = int(table->members.size());
        table->members.push_back(Member{name, -1, {}});
        table->ids.insert(folded, id);
        return id;
    };
    // QObject's own members (deleteLater, destroyed, objectName) stay out of reach.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Indexes run from base class to derived class, so a property redeclared in a derived
        // class replaces the inherited one.
        table->members[size_t(idFor(QString::fromLatin1(property.name())))].property = i;
    }
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public)
            continue;
        // Signals and constructors are not callable by name.
        if (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
            continue;
        MethodInfo info;
        info.index = i;
        info.returnType = method.returnMetaType();
        for (int p = 0; p < method.parameterCount(); ++p) {
            QByteArray name = method.parameterTypeName(p);
            Parameter parameter;
            // Qt's normalised type names drop "const T&" to "T", so a trailing & is left only on
            // references the method can write to.
            parameter.byReference = name.endsWith('&');
            if (parameter.byReference)
                name.chop(1);
            parameter.isVariant = name == "QVariant";
            parameter.type = method.parameterMetaType(p);
            // If the method data holds no usable type, the name without its & is looked up
            // instead. A type still unknown stays invalid here, and prepare() raises a type
            // mismatch when the method is called.
            if (!parameter.type.isValid() || parameter.type.id() == QMetaType::UnknownType)
                parameter.type = QMetaType::fromName(name);
            info.parameters.append(parameter);
        }
        table->members[size_t(idFor(QString::fromLatin1(method.name())))].methods.append(info);
    }
    // The class infos can be resolved only now that both loops have filled the ids.
    const int info = meta->indexOfClassInfo("DefaultMember");
    if (info >= 0) {
        const QString name = QString::fromLatin1(meta->classInfo(info).value());
        table->defaultId = table->ids.value(name.toCaseFolded(), -1);
    }
    const int enumerator = meta->indexOfClassInfo("Enumerator");
    const QString enumName = enumerator >= 0 ? QString::fromLatin1(meta->classInfo(enumerator).value()) : u"_NewEnum"_s;
    table->enumId = table->ids.value(enumName.toCaseFolded(), -1);
    return table;
}

// The meta object must not be null: null would match the initial lastMeta and return an empty
// pointer.
std::shared_ptr<const MemberTable> tableFor(const QMetaObject* meta)
{
    // Tables never change once built; the last one used on this thread is kept at hand.
    thread_local const QMetaObject* lastMeta = nullptr;
    thread_local std::shared_ptr<const MemberTable> lastTable;
    // Repeated calls on one class end here without taking the lock.
    if (meta == lastMeta)
        return lastTable;
    static QMutex mutex;
    static QHash<const QMetaObject*, std::shared_ptr<const MemberTable>> tables;
    QMutexLocker lock(&mutex);
    // The lookup adds an empty entry for a new class. The table is built while the lock is held,
    // so two threads cannot build it twice.
    auto& entry = tables[meta];
    if (!entry)
        entry = buildTable(meta);
    lastMeta = meta;
    lastTable = entry;
    return entry;
}

DynamicObject* dynamicOf(QObject* object)
{
    return dynamic_cast<DynamicObject*>(object);
}

QObject* checked(QObject* object)
{
    if (!object)
        raise(ComError::ObjectVariableNotSet);
    return object;
}

// Storage for one argument converted to a parameter type.
class Argument
{
public:
    Argument() = default;
    // Not copyable, because prepare() hands out pointers into m_storage.
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    // Returns the address to put in the metacall's argument array. It points into this object or
    // at the caller's argument, so both have to live until the call and writeBack() are done.
    void* prepare(QVariant& arg, const Parameter& parameter)
    {
        m_byRef = parameter.byReference;
        m_arg = &arg;
        if (parameter.isVariant) {
            // The method works on the caller's variant itself. m_type stays invalid, which tells
            // writeBack() that nothing has to be copied.
            if (m_byRef)
                return &arg;
            // Passed by value, so the method gets its own copy.
            m_storage = QVariant::fromValue(arg);
            return &m_storage;
        }
        m_type = parameter.type;
        if (!m_type.isValid())
            raise(ComError::TypeMismatch);
        m_storage = convertArgument(arg, m_type);
        return m_storage.data();
    }

    // Writes a by-reference parameter's final value back into the caller's argument.
    void writeBack()
    {
        if (!m_byRef || !m_type.isValid())
            return;
        *m_arg = normalized(m_storage);
    }

    // Common types are handled by number first, then the library's own types, pointers,
    // enumerations and lists. Qt's registered conversions come last, and what they cannot convert
    // is a type mismatch.
    static QVariant convertArgument(const QVariant& arg, QMetaType type)
    {
        switch (type.id()) {
        case QMetaType::Bool: return QVariant(CBool(arg));
        // A C++ short pairs with CInt and an int with CLng, as the conversion names follow 16-bit
        // integers and 32-bit longs.
        case QMetaType::Short: return QVariant::fromValue(CInt(arg));
        case QMetaType::Int: return QVariant(CLng(arg));
        case QMetaType::UChar: return QVariant::fromValue(CByte(arg));
        // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
        case QMetaType::LongLong: return QVariant::fromValue(qint64(roundHalfEven(CDbl(arg))));
        case QMetaType::Float: return QVariant(CSng(arg));
        case QMetaType::Double: return QVariant(CDbl(arg));
        case QMetaType::QString: return QVariant(CStr(arg));
        case QMetaType::QDateTime: return QVariant(CDate(arg).toDateTime());
        case QMetaType::QDate: return QVariant(CDate(arg).date());
        case QMetaType::QObjectStar:
            // An empty value is let through as well as an object; other values are refused.
            if (!isObject(arg) && !isEmpty(arg))
                raise(ComError::TypeMismatch);
            return QVariant::fromValue(objectOf(arg));
        default: break;
        }
        if (type == QMetaType::fromType<Currency>())
            return QVariant::fromValue(CCur(arg));
        if (type == QMetaType::fromType<Date>())
            return QVariant::fromValue(CDate(arg));
        if (type == QMetaType::fromType<ObjectRef>())
            return QVariant::fromValue(sharedObject(arg));
        if (type.flags() & QMetaType::PointerToQObject) {
            QObject* object = objectOf(arg);
            // Nothing and an empty value may become a null pointer. A number or a text gives no
            // object either, but is an error.
            if (!object && !isNothing(arg) && !isEmpty(arg))
                raise(ComError::TypeMismatch);
            // The class has to be checked before the raw pointer is stored, since the method will
            // use it as the derived type without looking again.
            if (object && !object->metaObject()->inherits(type.metaObject()))
                raise(ComError::TypeMismatch);
            QVariant result(type);
            *static_cast<QObject**>(result.data()) = object;
            return result;
        }
        if (type.flags() & QMetaType::IsEnumeration) {
            const qint32 value = CLng(arg);
            QVariant result(type);
            // Enumerations may be narrower than 32 bits, so no more bytes are copied than the type
            // holds.
            std::memcpy(result.data(), &value, qMin<size_t>(type.sizeOf(), sizeof value));
            return result;
        }
        if (type.id() == QMetaType::QVariantList) {
            // An array gives its elements, a list itself; a single value is a list of one, no value an empty one.
            if (arg.metaType() == QMetaType::fromType<VariantArray>())
                return QVariant(arg.value<VariantArray>().elements());
            if (arg.typeId() == QMetaType::QVariantList || arg.typeId() == QMetaType::QStringList)
                return QVariant(arg.toList());
            if (isEmpty(arg) || isMissing(arg))
                return QVariant(QVariantList());
            return QVariant(QVariantList{arg});
        }
        if (arg.metaType() == type)
            return arg;
        // Objects are brought to an ObjectRef first, so a conversion to a particular shared
        // pointer type starts from one known source type.
        const QVariant source = isObject(arg) ? QVariant::fromValue(sharedObject(arg)) : arg;
        QVariant converted(type);
        if (source.isValid() && QMetaType::convert(source.metaType(), source.constData(), type, converted.data()))
            return converted;
        raise(ComError::TypeMismatch);
    }

private:
    // A shared reference for a std::shared_ptr parameter; a borrowed QObject* cannot become one.
    static ObjectRef sharedObject(const QVariant& arg)
    {
        if (!isObject(arg) && !isEmpty(arg))
            raise(ComError::TypeMismatch);
        ObjectRef shared = objectRefOf(arg);
        // An object without a shared reference is a borrowed one. Nothing and empty have neither
        // and give a null reference.
        if (!shared && objectOf(arg))
            raise(ComError::TypeMismatch);
        return shared;
    }

    QVariant* m_arg = nullptr;
    QVariant m_storage;
    // Set only for converted parameters; invalid means the argument was passed as a QVariant.
    QMetaType m_type;
    bool m_byRef = false;
};

// The caller must already have picked an overload with as many parameters as there are arguments.
// Elements of args may change when the method takes them by reference.
QVariant callMethod(QObject* object, const MethodInfo& method, QVariantList& args)
{
    const int count = int(method.parameters.size());
    Q_ASSERT(count == args.size());
    // argv[0] is the return value, then one pointer per parameter; short calls allocate nothing here.
    constexpr int InlineCount = 8;
    Argument inlineArguments[InlineCount];
    void* inlineArgv[InlineCount + 1] = {};
    std::unique_ptr<Argument[]> heapArguments;
    std::unique_ptr<void*[]> heapArgv;
    Argument* converted = inlineArguments;
    void** argv = inlineArgv;
    // Nine or more parameters move both arrays to the heap. The smart pointers free them even when
    // a conversion throws.
    if (count > InlineCount) {
        heapArguments.reset(new Argument[size_t(count)]);
        heapArgv.reset(new void*[size_t(count) + 1]());
        converted = heapArguments.get();
        argv = heapArgv.get();
    }
    // Every argument is converted before the method runs, so a mismatch in the last one still
    // prevents the call.
    for (int i = 0; i < count; ++i)
        argv[i + 1] = converted[i].prepare(args[i], method.parameters[i]);
    const QMetaType returnType = method.returnType;
    QVariant result;
    const bool returnsVariant = returnType == QMetaType::fromType<QVariant>();
    const bool returnsValue = returnType.isValid() && returnType.id() != QMetaType::Void;
    // The metacall writes the result into existing storage, so a value of the return type has to
    // be constructed beforehand. A QVariant result goes straight into the variant, and for void
    // argv[0] stays null.
    if (returnsValue && !returnsVariant)
        result = QVariant(returnType);
    if (returnsVariant)
        argv[0] = &result;
    else if (returnsValue)
        argv[0] = result.data();
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, method.index, argv);
    // Reached only when the method returns normally. If it throws, converted by-reference
    // arguments keep their old values.
    for (int i = 0; i < count; ++i)
        converted[i].writeBack();
    return returnsValue ? normalized(result) : QVariant();
}

QVariant readProperty(QObject* object, const QMetaProperty& property)
{
    // A property that cannot be read is reported as if the member did not exist.
    if (!property.isReadable())
        raise(ComError::MemberNotFound);
    return normalized(property.read(object));
}

void writeProperty(QObject* object, const QMetaProperty& property, const QVariant& value)
{
    // Assigning to a read-only property gives error 450, wrong number of arguments or invalid
    // property assignment.
    if (!property.isWritable())
        raise(ComError::WrongArgumentCount);
    const QMetaType type = property.metaType();
    // A property of type QVariant takes the value as it is; others follow the same conversion
    // rules as method arguments.
    QVariant converted = type == QMetaType::fromType<QVariant>() ? value : Argument::convertArgument(value, type);
    if (!property.write(object, std::move(converted)))
        raise(ComError::TypeMismatch);
}

// obj.Prop(args) where Prop holds a collection or an array: the arguments go to its default member or index.
QVariant applyArguments(const QVariant& value, Dispatch::CallType type, QVariantList& args)
{
    if (args.isEmpty())
        return value;
    // Objects come first, so obj.Items("a") reaches the default member of the object that Items
    // holds.
    if (QObject* inner = objectOf(value))
        return Dispatch::invokeDefault(inner, type, args);
    if (value.metaType() == QMetaType::fromType<VariantArray>()) {
        std::vector<qint32> indices;
        for (const QVariant& a : std::as_const(args))
            indices.push_back(CLng(a));
        return value.value<VariantArray>().at(indices.data(), int(indices.size()));
    }
    if (value.typeId() == QMetaType::QVariantList && args.size() == 1) {
        const QVariantList list = value.toList();
        const qint32 index = CLng(args[0]);
        // Lists count from zero and take exactly one index: with three elements, 0 to 2 are
        // accepted and 3 raises.
        if (index < 0 || index >= list.size())
            raise(ComError::SubscriptOutOfRange);
        return list[index];
    }
    raise(ComError::WrongArgumentCount);
}

} // namespace

// Returns -1 for a null object or an unknown name instead of raising. A dynamic object assigns its
// own ids, so an id should be used only with the object or class it came from.
int Dispatch::memberId(const QObject* object, const QString& name)
{
    if (!object)
        return -1;
    if (const auto* dynamic = dynamic_cast<const DynamicObject*>(object))
        return dynamic->memberId(name);
    return tableFor(object->metaObject())->ids.value(name.toCaseFolded(), -1);
}

bool Dispatch::hasMember(const QObject* object, const QString& name)
{
    return memberId(object, name) >= 0;
}

// Tells in advance whether a call could find a target, by argument count alone; argument types are
// not looked at. It works on the class, so members that a DynamicObject provides at run time are
// not seen.
bool Dispatch::answers(const QMetaObject* meta, const QString& name, CallType type, int argumentCount)
{
    if (!meta)
        return false;
    const auto table = tableFor(meta);
    const int id = table->ids.value(name.toCaseFolded(), -1);
    if (id < 0)
        return false;
    const Member& member = table->members[size_t(id)];
    auto hasArity = [&member](qsizetype count) {
        for (const MethodInfo& method : member.methods) {
            if (method.parameters.size() == count)
                return true;
        }
        return false;
    };
    if (type & (PropertyPut | PropertyPutRef)) {
        if (argumentCount == 0 && member.property >= 0 && meta->property(member.property).isWritable())
            return true;
        // When assigning, the value is one more parameter after the index arguments: a put with
        // one index needs a method with two.
        return hasArity(argumentCount + 1);
    }
    if (hasArity(argumentCount))
        return true;
    // A readable property answers with any number of arguments, because applyArguments() passes
    // them on to the value it holds. Whether that value accepts them shows only at the call.
    if (member.property >= 0 && meta->property(member.property).isReadable())
        return true;
    // Matches the last resort in invokeMember(): a method without parameters whose result takes
    // the arguments.
    return argumentCount > 0 && hasArity(0);
}

// Names come in table order, properties before methods, and overloads are listed once.
QStringList Dispatch::memberNames(const QMetaObject* meta)
{
    QStringList names;
    if (!meta)
        return names;
    for (const Member& member : tableFor(meta)->members)
        names.append(member.name);
    return names;
}

namespace {

// Declared ahead because invoke() calls it, while its definition leads back to invoke() through
// applyArguments() and invokeDefault().
QVariant invokeMember(QObject* object, int id, Dispatch::CallType type, QVariantList& args);

} // namespace

QVariant Dispatch::invoke(QObject* object, int id, CallType type, QVariantList& args)
{
    checked(object);
    // A member's own failure of another kind reaches the caller as a runtime error with its text.
    try {
        return invokeMember(object, id, type, args);
    } catch (const ComError&) {
        // ComError derives from std::exception, so it has to be caught first to keep its own
        // number and source.
        throw;
    } catch (const std::exception& error) {
        com::raise(ComError::InvalidProcedureCall,
                   QString::fromLatin1(object->metaObject()->className()),
                   QString::fromUtf8(error.what()));
    }
}

namespace {

// Assignments are settled first and return nothing. For other calls the order is a shorter form
// when trailing arguments are missing, an exact argument count, the property, and last a method
// without parameters. The first overload with the right count wins, whatever its parameter types.
QVariant invokeMember(QObject* object, int id, Dispatch::CallType type, QVariantList& args)
{
    if (DynamicObject* dynamic = dynamicOf(object)) {
        if (id < 0)
            raise(ComError::MemberNotFound);
        return dynamic->invokeMember(id, type, args);
    }
    const auto table = tableFor(object->metaObject());
    if (id < 0 || size_t(id) >= table->members.size())
        raise(ComError::MemberNotFound);
    const Member& member = table->members[size_t(id)];
    const QMetaObject* meta = object->metaObject();

    if (type & (Dispatch::PropertyPut | Dispatch::PropertyPutRef)) {
        // The value to assign is itself an argument, so an assignment has at least one.
        if (args.isEmpty())
            raise(ComError::WrongArgumentCount);
        // One argument goes to the property if there is one; with index arguments only a method
        // can take the assignment.
        if (member.property >= 0 && args.size() == 1) {
            writeProperty(object, meta->property(member.property), args[0]);
            return QVariant();
        }
        // A method taking the index arguments and the value last.
        for (const MethodInfo& method : member.methods) {
            if (method.parameters.size() == args.size()) {
                callMethod(object, method, args);
                return QVariant();
            }
        }
        raise(member.methods.isEmpty() && member.property < 0 ? ComError::MemberNotFound
                                                               : ComError::WrongArgumentCount);
    }

    // Omitted trailing arguments take the parameters' default values when a shorter form exists.
    qsizetype given = args.size();
    // Only missing arguments at the end are dropped. For (1, missing, missing) given becomes 1,
    // while (missing, 2) keeps both.
    while (given > 0 && isMissing(args[given - 1]))
        --given;
    if (given < args.size()) {
        for (const MethodInfo& method : member.methods) {
            if (method.parameters.size() == given) {
                // callMethod() needs a list of exactly the right length, so it works on a copy,
                // and the loop below carries by-reference results back to the caller's list.
                QVariantList leading = args.mid(0, given);
                const QVariant result = callMethod(object, method, leading);
                for (qsizetype i = 0; i < given; ++i)
                    args[i] = leading[i];
                return result;
            }
        }
    }
    // Also reached when no shorter form exists; the missing arguments are then passed on as they
    // are.
    for (const MethodInfo& method : member.methods) {
        if (method.parameters.size() == args.size())
            return callMethod(object, method, args);
    }
    // With no arguments this is a plain read; otherwise obj.Prop(3) reads the property and applies
    // 3 to its value.
    if (member.property >= 0)
        return applyArguments(readProperty(object, meta->property(member.property)), type, args);
    // A method without parameters whose result takes the arguments: obj.Items(2).
    for (const MethodInfo& method : member.methods) {
        if (method.parameters.isEmpty() && !args.isEmpty()) {
            // The method itself gets no arguments; args stays intact for the result it returns.
            QVariantList none;
            return applyArguments(callMethod(object, method, none), type, args);
        }
    }
    // A name with methods but no fitting count is a wrong argument count; a name without methods
    // counts as not found.
    raise(member.methods.isEmpty() ? ComError::MemberNotFound : ComError::WrongArgumentCount);
}

} // namespace

QVariant Dispatch::invoke(QObject* object, const QString& name, CallType type, QVariantList& args)
{
    // The null check comes first, so a null object raises 91 and not the 438 for an unknown
    // member.
    const int id = memberId(checked(object), name);
    if (id < 0)
        raise(ComError::MemberNotFound);
    return invoke(object, id, type, args);
}

QVariant Dispatch::get(QObject* object, const QString& name)
{
    QVariantList args;
    return invoke(object, name, MethodOrGet, args);
}

QVariant Dispatch::get(QObject* object, const QString& name, QVariantList& args)
{
    return invoke(object, name, MethodOrGet, args);
}

void Dispatch::set(QObject* object, const QString& name, const QVariant& value)
{
    QVariantList args{value};
    // An object value is assigned by reference, like Set in Basic, and anything else as a plain
    // value. args is a local list, so changes the member makes to its arguments do not reach the
    // caller.
    invoke(object, name, isObject(value) ? PropertyPutRef : PropertyPut, args);
}

QVariant Dispatch::call(QObject* object, const QString& name, QVariantList& args)
{
    return invoke(object, name, Method, args);
}

QVariant Dispatch::call(QObject* object, const QString& name)
{
    QVariantList args;
    return invoke(object, name, Method, args);
}

// Reads the name from the class info without checking that such a member exists. It is empty for a
// null object or a class that declares none.
QString Dispatch::defaultMember(const QObject* object)
{
    if (!object)
        return QString();
    const QMetaObject* meta = object->metaObject();
    const int info = meta->indexOfClassInfo("DefaultMember");
    return info >= 0 ? QString::fromLatin1(meta->classInfo(info).value()) : QString();
}

QVariant Dispatch::invokeDefault(QObject* object, CallType type, QVariantList& args)
{
    checked(object);
    if (DynamicObject* dynamic = dynamicOf(object)) {
        // A dynamic object names its default member "" (as a script class's Default member).
        const int id = dynamic->memberId(QString());
        if (id < 0)
            raise(ComError::MemberNotFound);
        return dynamic->invokeMember(id, type, args);
    }
    const auto table = tableFor(object->metaObject());
    // Covers a class without a DefaultMember entry and one whose entry names no known member.
    if (table->defaultId < 0)
        raise(ComError::MemberNotFound);
    return invoke(object, table->defaultId, type, args);
}

// Returns the items as a finished list, not a live enumerator. A class with an enumerator member
// is asked for everything at once; otherwise Count and Item have to exist together.
QVariantList Dispatch::enumerate(QObject* object)
{
    checked(object);
    if (DynamicObject* dynamic = dynamicOf(object)) {
        if (!dynamic->isEnumerable())
            raise(ComError::MemberNotFound);
        return dynamic->enumerate();
    }
    const auto table = tableFor(object->metaObject());
    if (table->enumId >= 0) {
        QVariantList none;
        const QVariant items = invoke(object, table->enumId, Method, none);
        // An enumerator may return an array or whatever Qt can turn into a list; other results are
        // a type mismatch.
        if (items.metaType() == QMetaType::fromType<VariantArray>())
            return items.value<VariantArray>().elements();
        if (items.canConvert<QVariantList>())
            return items.toList();
        raise(ComError::TypeMismatch);
    }
    // The ids are keyed by case-folded names, so these literals have to be lower case.
    const int countId = table->ids.value(u"count"_s, -1);
    const int itemId = table->ids.value(u"item"_s, -1);
    if (countId < 0 || itemId < 0)
        raise(ComError::MemberNotFound);
    QVariantList none;
    // Count is read once, so the collection has to keep its size while the items are fetched.
    const qint32 count = CLng(invoke(object, countId, PropertyGet, none));
    QVariantList items;
    items.reserve(count);
    // Items are numbered from 1: a count of 3 asks for 1, 2 and 3, and a count of 0 gives an empty
    // list.
    for (qint32 i = 1; i <= count; ++i) {
        // Built anew for each item, because a member may write to an argument it takes by
        // reference.
        QVariantList index{QVariant(i)};
        items.append(invoke(object, itemId, MethodOrGet, index));
    }
    return items;
}

} // namespace com
