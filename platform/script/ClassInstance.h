#pragma once

#include "platform/script/Ast.h"

#include "platform/com/DynamicObject.h"

#include <QtCore/QObject>

#include <memory>
#include <vector>

namespace platform::script {

class Interpreter;

/** An object of a script Class: its fields, and its members called through the interpreter. */
class ClassInstance : public QObject, public com::DynamicObject, public std::enable_shared_from_this<ClassInstance>
{
public:
    ClassInstance(ClassPtr cls, Interpreter* interpreter, std::weak_ptr<bool> alive);
    ~ClassInstance() override;

    int memberId(const QString& name) const override;
    QVariant invokeMember(int memberId, com::Dispatch::CallType type, QVariantList& args) override;

    const ClassDef& classDef() const { return *m_class; }
    /** Runs Class_Initialize; separate from construction so that Me is available. */
    void initialize();

    std::vector<QVariant> fields;

private:
    ClassPtr m_class;
    Interpreter* m_interpreter;
    std::weak_ptr<bool> m_alive;
};

} // namespace platform::script
