#pragma once

#include <QtCore/QString>

namespace WXN8_Diag {

/** One component the program needs: where its file is, what the list calls it, and how to prove it works. */
class IComponent
{
public:
    virtual ~IComponent() = default;

    virtual QString Name() const = 0;
    /** The component's full path (or, for a component without a file of its own, what stands for it). */
    virtual QString Filename() const = 0;
    /** The file's version; empty when it has none or is missing. */
    virtual QString Version() const = 0;
    /** True when the component works; raises com::ComError with the reason when it does not. */
    virtual bool Test() = 0;
};

} // namespace WXN8_Diag
