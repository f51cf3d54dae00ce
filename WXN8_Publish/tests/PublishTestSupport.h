#pragma once

#include "WXN8_Publish/engine/PrintSettings.h"
#include "WXN8_Publish/engine/PublishLibrary.h"
#include "WXN8_Publish/engine/VSPrintExport.h"

#include "platform/print/PrintControl.h"
#include "platform/print/PrintFont.h"
#include "platform/print/tests/PrintTestSupport.h"

#include <QtCore/QStringList>

#include <memory>

namespace publishtest {

using namespace printtest;

inline std::shared_ptr<platform::print::PrintFont> font(const QString& name, double size, bool bold = false)
{
    platform::print::FontSpec spec;
    spec.name = name;
    spec.size = size;
    spec.bold = bold;
    return platform::print::PrintFont::create(spec);
}

/** Body page settings: one-inch margins, the header half an inch from the top, "|Title|" and "||Page %d". */
inline std::shared_ptr<WXN8_Publish::PrintSettings> bodySettings()
{
    auto settings = std::make_shared<WXN8_Publish::PrintSettings>();
    settings->DefaultFont = font(QStringLiteral("Times New Roman"), 11);
    settings->HeaderFont = font(QStringLiteral("Arial"), 9);
    settings->FooterFont = font(QStringLiteral("Arial"), 8);
    for (QVariant* margin :
         {&settings->MarginTop, &settings->MarginBottom, &settings->MarginLeft, &settings->MarginRight})
        *margin = 1440;
    settings->MarginHeader = 720;
    settings->IndentLeft = 0;
    settings->setHeader(QStringLiteral("|Title|"));
    settings->setFooter(QStringLiteral("||Page %d"));
    return settings;
}

/** Table and appendix settings: a smaller font, narrower margins and their own header. */
inline std::shared_ptr<WXN8_Publish::PrintSettings> tableSettings()
{
    auto settings = bodySettings();
    settings->DefaultFont = font(QStringLiteral("Arial"), 9);
    settings->MarginLeft = 1080;
    settings->MarginRight = 1080;
    settings->IndentLeft = 360;
    settings->setHeader(QStringLiteral("|Appendix|"));
    settings->setFooter(QStringLiteral("Appendix||Page %d"));
    return settings;
}

/** The engine's events in the order they came. */
struct EngineEvents
{
    explicit EngineEvents(WXN8_Publish::VSPrintExport& engine)
    {
        QObject::connect(
            &engine, &WXN8_Publish::VSPrintExport::NotifyEvent, [this](const QString& id) { notified << id; });
        QObject::connect(
            &engine, &WXN8_Publish::VSPrintExport::Error, [this](const QVariant& code) { errors << code.toInt(); });
    }
    QStringList notified;
    QList<int> errors;
};

/** Records the messages the engine shows instead of showing them. */
struct Messages
{
    Messages()
    {
        WXN8_Publish::PublishLibrary::setMessageHook(
            [this](const QString& text, const QString& title) { shown << title + QStringLiteral(": ") + text; });
    }
    ~Messages() { WXN8_Publish::PublishLibrary::setMessageHook({}); }
    QStringList shown;
};

/** An engine set up for a kept document with the body and table settings. */
inline void
startKept(WXN8_Publish::VSPrintExport& engine, const QString& file = QString(), qint16 type = WXN8_Publish::docPreview)
{
    engine.Init(true, file, type);
    engine.setDocPrintSettings(bodySettings());
    engine.setDocTablePrintSettings(tableSettings());
    engine.StartDoc();
}

inline QString allText(const platform::print::PrintControl& control)
{
    QStringList pages;
    for (int page = 1; page <= control.pageCount(); ++page)
        pages << pageText(control, page);
    return pages.join(QStringLiteral("\n"));
}

} // namespace publishtest
