#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

class QUrl;
class QWidget;

namespace common {
class Resources;
}

namespace WXN8_SamplePlans {

class SampleTransport;

/** How the library asks its user: a message with an icon, and a Yes/No question. */
class SamplePrompts
{
public:
    enum class Icon { Critical, Information };

    virtual ~SamplePrompts() = default;
    virtual void message(QWidget* parent, const QString& text, Icon icon, const QString& title) = 0;
    virtual bool question(QWidget* parent, const QString& text, const QString& title) = 0;
};

/** What every browser of the process shares: its texts' locale, help, HTTP client and prompts. */
namespace SampleLibrary {

/** "en-us" until a browser is started with another. */
QString localeID();
void setLocaleID(const QString& locale);
/** A new collection of the library's texts ("SamplePlans.xml" beside the library), read anew on every call. */
std::shared_ptr<common::Resources> texts();
/** The text with that id; empty when it is missing. */
QString text(const QString& id);

QString helpFile();
void setHelpFile(const QString& file);
/** The host's help: shows a topic of a help file. Without one the help command does nothing. */
using HelpOpener = std::function<void(int topic, const QString& helpFile)>;
void setHelpOpener(HelpOpener opener);
void showHelp(int topic);

/** The host's way to a web page; without one the desktop's browser opens it. Only http and https are handed on. */
using UrlOpener = std::function<bool(const QUrl& url)>;
void setUrlOpener(UrlOpener opener);
bool openUrl(const QUrl& url);

/** The HTTP client; without one every download fails. */
std::shared_ptr<SampleTransport> transport();
void setTransport(std::shared_ptr<SampleTransport> transport);

/** Message boxes unless another set of prompts is installed; install returns the one it replaces. */
SamplePrompts& prompts();
SamplePrompts* installPrompts(SamplePrompts* prompts);

} // namespace SampleLibrary

} // namespace WXN8_SamplePlans
