/*
 * Keeps one process-wide slot each for the constructors of the main window, the navigator and the
 * menu bar. Installing fills a slot or replaces what it holds, and the matching new call runs it.
 * While a slot is empty the result is nullptr, so callers have to check it.
 */
#include "WXN8_App/Shell/DesktopPanes.h"

#include "WXN8_App/Shell/IDesktop.h"

namespace WXN8_App {

namespace {

DesktopPanes::DesktopFactory& desktopFactory()
{
    // Built on first use, so it is ready even for an install made during static initialisation.
    static DesktopPanes::DesktopFactory factory;
    return factory;
}

DesktopPanes::NavigatorFactory& navigatorFactory()
{
    static DesktopPanes::NavigatorFactory factory;
    return factory;
}

DesktopPanes::MenuBarFactory& menuBarFactory()
{
    static DesktopPanes::MenuBarFactory factory;
    return factory;
}

} // namespace

void DesktopPanes::installDesktop(DesktopFactory factory)
{
    desktopFactory() = std::move(factory);
}

std::shared_ptr<IDesktop> DesktopPanes::newDesktop()
{
    return desktopFactory() ? desktopFactory()() : nullptr;
}

void DesktopPanes::installNavigator(NavigatorFactory factory)
{
    navigatorFactory() = std::move(factory);
}

void DesktopPanes::installMenuBar(MenuBarFactory factory)
{
    menuBarFactory() = std::move(factory);
}

INavigator* DesktopPanes::newNavigator(QWidget* parent)
{
    return navigatorFactory() ? navigatorFactory()(parent) : nullptr;
}

IMenuBar* DesktopPanes::newMenuBar(QWidget* parent)
{
    return menuBarFactory() ? menuBarFactory()(parent) : nullptr;
}

} // namespace WXN8_App
