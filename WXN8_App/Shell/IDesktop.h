#pragma once

namespace WXN8_App {

class Application;

/** The edition's main window as the shell drives it: built for an application, then shown. Releasing it
 *  unloads the window. */
class IDesktop
{
public:
    virtual ~IDesktop() = default;
    /** Builds (or rebuilds, for the current template) the window for the application. */
    virtual void Init(Application* application) = 0;
    virtual void Show() = 0;
};

} // namespace WXN8_App
