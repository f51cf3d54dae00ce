#pragma once

#include "platform/com/KeyedCollection.h"

#include <QtCore/QString>

#include <memory>

namespace WXN8_App {

class Application;

using ApplicationCollection = com::KeyedCollection<std::shared_ptr<Application>>;

/** The applications running in this process, keyed by their ID in the order of adding. */
class AppPool
{
public:
    /** Stamps the last use, creates an Application, adds it to the pool and launches it. Errors pass through. */
    static void Launch(QString& TemplateID, const QString& Filename);
    /** The pool itself, the same collection for every caller. */
    static ApplicationCollection& Items();
};

} // namespace WXN8_App
