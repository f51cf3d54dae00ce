#include "platform/script/ClassInstance.h"

#include "platform/script/Interpreter.h"

namespace platform::script {

ClassInstance::ClassInstance(ClassPtr cls, Interpreter* interpreter, std::weak_ptr<bool> alive)
    : m_class(std::move(cls))
    , m_interpreter(interpreter)
    , m_alive(std::move(alive))
{
}

ClassInstance::~ClassInstance()
{
    const std::shared_ptr<bool> alive = m_alive.lock();
    if (!m_class->terminate || !alive || !*alive)
        return;
    // Class_Terminate runs as the last reference goes; its errors have nowhere to go.
    try {
        ArgList none;
        m_interpreter->callProcedure(*m_class->terminate, this, none);
    } catch (...) {
    }
}

void ClassInstance::initialize()
{
    if (!m_class->initialize)
        return;
    ArgList none;
    m_interpreter->callProcedure(*m_class->initialize, this, none);
}

int ClassInstance::memberId(const QString& name) const
{
    // "" asks for the Default member, as conversions and operators do.
    const QString key = name.isEmpty() ? m_class->defaultMember : name.toLower();
    if (key.isEmpty())
        return -1;
    return m_class->memberId(key);
}

QVariant ClassInstance::invokeMember(int memberId, com::Dispatch::CallType type, QVariantList& args)
{
    return m_interpreter->callClassMember(*this, memberId, type, args);
}

} // namespace platform::script
