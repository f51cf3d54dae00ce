/*
 * Holds the settings that the browsers of one process share and passes requests on to whatever the
 * host has installed. Texts and locale live in one static object, the other settings in a second,
 * both built on first use. Setters replace a value that later calls read, so a change takes effect
 * at the next call. Without a host's choice, web pages go to the desktop and prompts to message
 * boxes.
 */
#include "WXN8_SamplePlans/SampleLibrary.h"

#include "WXN8_SamplePlans/SampleTransport.h"

#include "common/Resources.h"
#include "common/ResourcesGlobal.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QMessageBox>

using namespace Qt::StringLiterals;

namespace WXN8_SamplePlans {

namespace {

// Its address, not its value, is what moduleFolder receives.
const int anchor = 0;

common::ResourcesGlobal& resourcesGlobal()
{
    static common::ResourcesGlobal global = [] {
        common::ResourcesGlobal made(u"SamplePlans"_s, common::ResourcesGlobal::moduleFolder(&anchor));
        made.setLocaleID(u"en-us"_s);
        return made;
    }();
    return global;
}

struct State
{
    QString helpFile;
    SampleLibrary::HelpOpener helpOpener;
    SampleLibrary::UrlOpener urlOpener;
    std::shared_ptr<SampleTransport> transport;
    // Not owned: whoever installs it keeps it alive until another, or null, is installed.
    SamplePrompts* prompts = nullptr;
};

State& state()
{
    static State shared;
    return shared;
}

class MessageBoxPrompts : public SamplePrompts
{
public:
    void message(QWidget* parent, const QString& text, Icon icon, const QString& title) override
    {
        QMessageBox box(icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information, title, text,
                        QMessageBox::Ok, parent);
        box.exec();
    }
    bool question(QWidget* parent, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        // Anything but Yes, including closing the box, counts as No.
        return box.exec() == QMessageBox::Yes;
    }
};

} // namespace

namespace SampleLibrary {

QString localeID()
{
    return resourcesGlobal().LocaleID();
}

void setLocaleID(const QString& locale)
{
    resourcesGlobal().setLocaleID(locale.isEmpty() ? u"en-us"_s : locale);
}

std::shared_ptr<common::Resources> texts()
{
    return resourcesGlobal().GetResources();
}

QString text(const QString& id)
{
    return texts()->ItemValue(id);
}

QString helpFile()
{
    return state().helpFile;
}

void setHelpFile(const QString& file)
{
    state().helpFile = file;
}

void setHelpOpener(HelpOpener opener)
{
    state().helpOpener = std::move(opener);
}

void setUrlOpener(UrlOpener opener)
{
    state().urlOpener = std::move(opener);
}

bool openUrl(const QUrl& url)
{
    // Checked before the opener is chosen, so a host's opener is held to the same schemes. QUrl
    // keeps schemes in lower case, so "HTTPS" passes as well.
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return false;
    return state().urlOpener ? state().urlOpener(url) : QDesktopServices::openUrl(url);
}

void showHelp(int topic)
{
    if (state().helpOpener)
        state().helpOpener(topic, state().helpFile);
}

std::shared_ptr<SampleTransport> transport()
{
    // The caller gets a share in the client, so a request under way keeps it alive if setTransport
    // replaces it meanwhile.
    return state().transport;
}

void setTransport(std::shared_ptr<SampleTransport> transport)
{
    state().transport = std::move(transport);
}

SamplePrompts& prompts()
{
    static MessageBoxPrompts boxes;
    return state().prompts ? *state().prompts : boxes;
}

SamplePrompts* installPrompts(SamplePrompts* prompts)
{
    // Passing null brings the message boxes back; passing the returned pointer later restores the
    // earlier prompts.
    return std::exchange(state().prompts, prompts);
}

} // namespace SampleLibrary

} // namespace WXN8_SamplePlans
