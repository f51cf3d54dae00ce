/*
 * Carries out the actions that make the program do something: send a command to the menu bar, open
 * a link, file or window, ask a question, run a wizard or print. registerCommandEngines ties each
 * action name to a factory, and the engine made from it gets the action element in DoAction. It
 * reads attributes, text and child elements there, then works through late-bound calls on the
 * application or request object, or through the dispatcher's hooks. The engines here answer with
 * an empty node. The prompt and print engines go back to the dispatcher for a nested action. The
 * running wizard is state that outlives a single action.
 */
#include "WXN8_App/Actions/ActionHooks.h"
#include "WXN8_App/Actions/Engine.h"
#include "WXN8_App/Actions/EngineRegistry.h"

#include "WXN8_App/Library/Library.h"

#include "common/AppGlobal.h"
#include "common/SpecialFolder.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace WXN8_App::Actions {

using platform::xml::XmlNode;

namespace {

// Looked up by name at run time, so a misspelled member compiles and shows up when the action
// runs.
QVariant member(QObject* application, const QString& name)
{
    return LateBound::call(application, name);
}

// Fetches the Desktop anew on every call, then the member on it; nothing is kept from one action
// to the next.
QVariant desktopMember(QObject* application, const QString& name)
{
    return LateBound::call(member(application, QStringLiteral("Desktop")), name);
}

class Engine_Invoke : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // Lower case, so "MenuBar" and "menubar" both pass the test below.
        const QString id = SourceXML.attribute(QStringLiteral("id")).toLower();
        // A missing id means the menu bar. With another id, such as "toolbar", the action ends
        // quietly and calls nothing.
        if (id.isEmpty() || id == u"menubar")
            LateBound::call(desktopMember(Application(), QStringLiteral("MenuBar")),
                            QStringLiteral("DoAction"),
                            {SourceXML.text()});
        return {};
    }
};

class Engine_ShowItem : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        QString id = SourceXML.attribute(QStringLiteral("id"));
        // A missing and an empty id both fall back to the element's text.
        if (id.isEmpty())
            id = SourceXML.text();
        logLine(QStringLiteral("LinkShowItem"), id);
        LateBound::call(member(Application(), QStringLiteral("Helper")), QStringLiteral("ShowItem"), {id, false});
        // The navigator is touched after the item is shown, and just when asked for; otherwise its
        // visibility stays as the user left it.
        if (isOn(SourceXML, QStringLiteral("forceoutline")))
            LateBound::set(
                desktopMember(Application(), QStringLiteral("Navigator")), QStringLiteral("IsVisible"), true);
        return {};
    }
};

// Puts a question before a nested action, which runs when the user answers OK.
class Engine_PromptAction : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        const QString question = childText(SourceXML, QStringLiteral("prompt"), nullptr);
        const auto answer =
            dispatcher().hooks().messageBox(question, ActionHooks::Buttons::OkCancel, ActionHooks::Icon::Question);
        // The test is for OK, so every other answer counts as a cancel and the nested action
        // doesn't run.
        if (answer != ActionHooks::Answer::Ok) {
            logLine(QStringLiteral("Prompt"), QStringLiteral("Cancel"));
            return {};
        }
        logLine(QStringLiteral("Prompt"), QStringLiteral("OK"));
        // Looked for after the question, so an element without an action child raises its error
        // when the user agrees; a cancel has already returned.
        const XmlNode action = childElement(SourceXML, QStringLiteral("action"));
        if (action.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        // The nested action gets the caller's Request, which the question above was read without.
        // Its result is dropped.
        dispatcher().DoAction(action, Request);
        return {};
    }
};

// Opens the element's text, with the path attribute saying where the text points: the program
// files folder, the template's resources, a file as named, or a remote address.
class Engine_LaunchURL : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString text = SourceXML.text();
        logLine(QStringLiteral("LaunchURL"), text);
        const QString program = SourceXML.attribute(QStringLiteral("program"));
        // The test is isNull, so a program that is present but empty is put to the policy too. It
        // comes before the target is worked out, so a refused program neither opens anything nor
        // leaves a temporary page behind.
        if (!program.isNull() && !dispatcher().policy().allowsProgram(program))
            throw com::ComError(com::ComError::ObjectErrorBase + 2,
                                QString(),
                                dispatcher().texts().action(QStringLiteral("program_refused")) + u' ' + program);
        const QString path = SourceXML.attribute(QStringLiteral("path")).toLower();
        // Stays empty for a path value not listed below, and then nothing is opened. The three
        // local kinds go through localTarget and so need an existing file; the remote kind is
        // encoded and put behind the redirect address without such a check.
        QString target;
        if (path == u"programfiles")
            target = localTarget(common::SpecialFolder::FolderPath(common::SpecialFolder::ProgramFiles) + u'/' + text);
        else if (path == u"install")
            target = localTarget(com::CStr(LateBound::call(
                member(Application(), QStringLiteral("Template")), QStringLiteral("ResourceFile"), {text, true})));
        else if (path == u"static")
            target = localTarget(text);
        else if (path.isEmpty() || path == u"remote")
            target = common::AppGlobal::RedirectURL() + WXN8_App::Library::EncodeURL(text, false);
        if (target.isEmpty())
            return {};
        dispatcher().hooks().shellOpen(target, program);
        return {};
    }

private:
    /** The file when it exists, else a small page that says the content is not installed. */
    QString localTarget(const QString& file) const
    {
        // isFile is false for a folder as well as for a missing file, so a folder also leads to
        // the replacement page.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return file;
        const QString page = WXN8_App::Library::NewTempPath() + QStringLiteral(".htm");
        QSaveFile out(page);
        // QSaveFile puts the page in place at commit, so a half-written page never appears under
        // this name. Without the commit the written text would be dropped.
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QStringLiteral("<div class=\"header\">\r\n%1\r\n</div>\r\n")
                          .arg(dispatcher().texts().misc(QStringLiteral("notinstalled")))
                          .toUtf8());
            out.commit();
        }
        return page;
    }
};

class Engine_Report : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // The report comes from the attribute, not from the element's text, which this engine
        // doesn't read.
        const QString report = SourceXML.attribute(QStringLiteral("report"));
        logLine(QStringLiteral("Report"), report);
        dispatcher().hooks().showReports(Application(), report);
        return {};
    }
};

class Engine_Resources : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString text = SourceXML.text();
        logLine(QStringLiteral("Resources"), text);
        QVariantList args;
        // The id decides about all the settings together: without it, width, height and modal are
        // ignored and the window gets 750 by 550, the name "resources" and no modal state. With id
        // "tips", width 400 and height 300, the arguments are the text, 400, 300, "tips" and the
        // modal flag.
        if (!SourceXML.hasAttribute(QStringLiteral("id"))) {
            args = {text, 750, 550, QStringLiteral("resources"), false};
        } else {
            args = {text,
                    com::CLng(SourceXML.attribute(QStringLiteral("width"))),
                    com::CLng(SourceXML.attribute(QStringLiteral("height"))),
                    SourceXML.attribute(QStringLiteral("id")),
                    isOn(SourceXML, QStringLiteral("modal"))};
        }
        LateBound::call(member(Application(), QStringLiteral("Helper")), QStringLiteral("ShowResources"), args);
        return {};
    }
};

class Engine_Examples : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString text = SourceXML.text();
        logLine(QStringLiteral("ShowExample"), text);
        const QVariant resources = LateBound::call(member(Application(), QStringLiteral("Template")),
                                                   QStringLiteral("Resources"),
                                                   {QStringLiteral("examples")});
        // The text is the last part of the key: "cash" looks up "examples.cash".
        const XmlNode examples = LateBound::node(
            LateBound::call(resources, QStringLiteral("Item"), {QString(QStringLiteral("examples.") + text)}));
        // Stops here so that the helper is never called with an empty node.
        if (examples.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        LateBound::call(member(Application(), QStringLiteral("Helper")),
                        QStringLiteral("ShowExample"),
                        {QVariant::fromValue(examples)});
        return {};
    }
};

class Engine_PDF : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        const QString text = SourceXML.text();
        logLine(QStringLiteral("ShowPDF"), text);
        // Splits at the first "#": "guide.pdf#costs" gives the file "guide.pdf" and the
        // destination "costs", while "guide.pdf" alone gives an empty destination. A further "#"
        // stays in the destination.
        const qsizetype hash = text.indexOf(u'#');
        const QString file = hash < 0 ? text : text.left(hash);
        const QString destination = hash < 0 ? QString() : text.mid(hash + 1);
        // The file part alone is resolved, since the destination is a place inside the file and
        // not part of its name.
        const QString path = com::CStr(LateBound::call(
            member(Application(), QStringLiteral("Template")), QStringLiteral("ResourceFile"), {file, true}));
        dispatcher().hooks().openPdf(path, destination);
        return {};
    }
};

class Engine_PlanReview : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        logLine(QStringLiteral("PlanReview"), SourceXML.text());
        // Goes to the application itself, not to its Helper, with the text unchanged even when it
        // is empty.
        LateBound::call(Application(), QStringLiteral("OpenPlanReview"), {SourceXML.text()});
        return {};
    }
};

class Engine_ShowSample : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        logLine(QStringLiteral("ShowSample"), SourceXML.text());
        // Like the plan review, a call on the application itself with the text as its one
        // argument.
        LateBound::call(Application(), QStringLiteral("OpenSamplesBrowser"), {SourceXML.text()});
        return {};
    }
};

class Engine_Help : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // The id wins as soon as the attribute exists, even when empty; the item engine above
        // falls back to the text in that case.
        const QString id =
            SourceXML.hasAttribute(QStringLiteral("id")) ? SourceXML.attribute(QStringLiteral("id")) : SourceXML.text();
        logLine(QStringLiteral("ShowHelp"), id);
        // Converted after the log line, so the log holds the id as written even if the conversion
        // raises an error.
        const qint32 context = com::CLng(id);
        // Stays empty without a file attribute, and the hook then gets the context number alone to
        // go by.
        QString file;
        if (SourceXML.hasAttribute(QStringLiteral("file")))
            file = com::CStr(LateBound::call(member(Application(), QStringLiteral("Template")),
                                             QStringLiteral("ResourceFile"),
                                             {SourceXML.attribute(QStringLiteral("file")), true}));
        dispatcher().hooks().showHelp(context, file);
        return {};
    }
};

// The wizard component being run, for the whole program: while one runs, a further wizard action does nothing.
std::shared_ptr<QObject>& runningWizard()
{
    // Built on first use and returned by reference, so callers read, set and clear the same
    // pointer. While it is set it also keeps the component alive.
    static std::shared_ptr<QObject> running;
    return running;
}

// Runs a wizard in one of two ways: by name through the application's Helper, or, when a progid
// child is given, by creating the component and calling its Init with the document and the
// parameters.
class Engine_Wizard : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        logLine(QStringLiteral("ShowWizard"), SourceXML.text());
        // On this way the text names the wizard; the running-wizard guard, the policy and the
        // parameters play no part.
        if (childElement(SourceXML, QStringLiteral("progid")).isNull()) {
            LateBound::call(
                member(Application(), QStringLiteral("Helper")), QStringLiteral("ShowWizard"), {SourceXML.text()});
            return {};
        }
        // The pointer is set from just before the parameters are read until Init has returned, so
        // finding it set means that this action arrived during an earlier run.
        if (runningWizard())
            return {};
        const QString className = childText(SourceXML, QStringLiteral("progid"), nullptr);
        std::shared_ptr<QObject> component;
        // The policy is asked first, so a class it refuses is neither looked up nor created.
        if (dispatcher().policy().allowsWizard(className) && com::ClassRegistry::isRegistered(className)) {
            // A failed creation leaves the component null, so it ends in the same message as a
            // refused class, an unregistered one or one without Init.
            try {
                component = com::ClassRegistry::create(className);
            } catch (const com::ComError&) {
            }
        }
        if (!component || !com::Dispatch::hasMember(component.get(), QStringLiteral("Init"))) {
            runningWizard().reset();
            dispatcher().hooks().messageBox(dispatcher().texts().action(QStringLiteral("missing_files")),
                                            ActionHooks::Buttons::Ok,
                                            ActionHooks::Icon::Error);
            return {};
        }
        runningWizard() = component;
        // Empties the pointer on every way out, an exception from Init included. Otherwise one
        // failed wizard would block the later ones until the program ends.
        struct Clear
        {
            ~Clear() { runningWizard().reset(); }
        } clear;

        QVariantList values;
        for (const XmlNode& param :
             childElements(childElement(SourceXML, QStringLiteral("params")), QStringLiteral("param"))) {
            // The type number picks the conversion: 2 gives an integer, 11 a boolean and 101 the
            // param element itself. Values keep the order of their elements; a param of another
            // type adds none.
            switch (com::CLng(param.attribute(QStringLiteral("type")))) {
            case 2:
                values.append(com::CInt(param.text()));
                break;
            case 11:
                values.append(com::CBool(param.text()));
                break;
            case 101:
                // A deep copy, so that a wizard changing its parameter leaves the action element
                // as it was.
                values.append(QVariant::fromValue(param.cloneNode(true)));
                break;
            default:
                break;
            }
        }
        const QVariant progress = desktopMember(Application(), QStringLiteral("ProgressBar"));
        LateBound::call(progress, QStringLiteral("Start"));
        // Ends the progress display whether Init returns or throws. Declared after Clear, it is
        // destroyed first, so the bar is finished while the wizard still counts as running. Errors
        // are caught because an exception leaving a destructor would end the program.
        struct Finish
        {
            const QVariant& progress;
            ~Finish()
            {
                try {
                    LateBound::call(progress, QStringLiteral("Finish"));
                } catch (const com::ComError&) {
                }
            }
        } finish{progress};
        // The document comes first. No values give Init(document), a single 3 gives Init(document,
        // 3), and 3 with true gives Init(document, [3, true]).
        QVariantList args{LateBound::call(Application(), QStringLiteral("Document"))};
        // Two or more values go as one list, so that a wizard with three parameters runs too.
        if (values.size() == 1)
            args.append(values.first());
        else if (values.size() > 1)
            args.append(QVariant(values));
        LateBound::call(component.get(), QStringLiteral("Init"), args);
        return {};
    }
};

// Prints in two stages: the printjob child is dispatched as an action of its own, and the printjob
// element found in its result is handed to the print object.
class Engine_Print : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject*) override
    {
        // Without an action attribute the number is 2; it reaches Go unchanged.
        const qint32 docType = SourceXML.hasAttribute(QStringLiteral("action"))
                                   ? com::CLng(SourceXML.attribute(QStringLiteral("action")))
                                   : 2;
        logLine(QStringLiteral("Print"), QString::number(docType));
        const XmlNode result = dispatchChild(SourceXML, QStringLiteral("printjob"), nullptr);
        // Searched for below the result, so a result that is itself the printjob element doesn't
        // count unless it contains another.
        const XmlNode job = childElement(result, QStringLiteral("printjob"));
        if (job.isNull())
            com::raise(com::ComError::ObjectVariableNotSet);
        const QVariant publisher = member(Application(), QStringLiteral("PrintObject"));
        // The job travels as XML text, not as a node. Missing marks an argument as left out,
        // unlike the empty string before it, which is a value.
        LateBound::call(publisher, QStringLiteral("Go"), {job.xml(), docType, QString(), com::Missing(), false});
        return {};
    }
};

// Sends the document of the request to a new location. It works on Request and not on the
// application, so the caller must pass a request object that has a Doc.
class Engine_Anchor : public Engine
{
public:
    using Engine::Engine;
    XmlNode DoAction(const XmlNode& SourceXML, QObject* Request) override
    {
        logLine(QStringLiteral("AnchorClick"), SourceXML.text());
        const QVariant doc = LateBound::call(Request, QStringLiteral("Doc"));
        LateBound::set(doc, QStringLiteral("location"), SourceXML.text());
        return {};
    }
};

} // namespace

// The keys are written in lower case. The engine classes are local to this namespace block, so a
// new one can be reached once it has an entry here.
void registerCommandEngines(EngineTable& table)
{
    table.insert(QStringLiteral("invoke"), engineFactory<Engine_Invoke>());
    table.insert(QStringLiteral("showitem"), engineFactory<Engine_ShowItem>());
    table.insert(QStringLiteral("promptaction"), engineFactory<Engine_PromptAction>());
    table.insert(QStringLiteral("launchurl"), engineFactory<Engine_LaunchURL>());
    table.insert(QStringLiteral("report"), engineFactory<Engine_Report>());
    table.insert(QStringLiteral("resources"), engineFactory<Engine_Resources>());
    table.insert(QStringLiteral("examples"), engineFactory<Engine_Examples>());
    table.insert(QStringLiteral("pdf"), engineFactory<Engine_PDF>());
    table.insert(QStringLiteral("planreview"), engineFactory<Engine_PlanReview>());
    table.insert(QStringLiteral("showsample"), engineFactory<Engine_ShowSample>());
    table.insert(QStringLiteral("help"), engineFactory<Engine_Help>());
    table.insert(QStringLiteral("wizard"), engineFactory<Engine_Wizard>());
    table.insert(QStringLiteral("print"), engineFactory<Engine_Print>());
    table.insert(QStringLiteral("anchor"), engineFactory<Engine_Anchor>());
}

} // namespace WXN8_App::Actions
