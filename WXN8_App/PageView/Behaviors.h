#pragma once

#include <QtCore/QString>

namespace WXN8_App::Actions {
class ActionDispatcher;
}

namespace WXN8_App::PageView {

/** Installs the engines of the page behaviours: display, url, multiple and the four setting inputs. */
void registerBehaviors(Actions::ActionDispatcher& dispatcher);

} // namespace WXN8_App::PageView
