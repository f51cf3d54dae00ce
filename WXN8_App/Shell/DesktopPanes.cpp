#include "WXN8_App/Shell/DesktopPanes.h"

namespace WXN8_App {

namespace {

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
