#pragma once

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Template.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/Variant.h"
#include "platform/html/WebEngineSetup.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "testsupport/Fixtures.h"
#include "testsupport/Modal.h"
#include "testsupport/Screenshot.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Stand-ins for the application shell, its main window and panes, reached by member name as the helper reaches
// the real ones.
namespace helpertest {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// The browser engine needs its scheme and contexts before the application object exists.
inline const bool kEnginePrepared = (platform::html::prepareWebEngine(), true);

inline QString sourceFolder(const QString& relative)
{
    return QDir::cleanPath(QStringLiteral(WXN8_FIXTURES_DIR "/../../../../") + relative);
}

/** The program's texts from the source folder, so tests need no copy beside the test program. */
inline void useProgramTexts()
{
    WXN8_App::appResources().setResourceFolder(sourceFolder(QStringLiteral("WXN8_App/resources")));
}

class FakeTask : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Expanded MEMBER expanded)
public:
    bool expanded = false;
};

class FakeOutline : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* CurrentTask READ CurrentTask)
public:
    QObject* CurrentTask() { return &task; }
    FakeTask task;
};

class FakeTaskPane : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Outline READ Outline)
public:
    QObject* Outline() { return &outline; }
    FakeOutline outline;
};

class FakeNavigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int NavigationMode MEMBER navigationMode)
    Q_PROPERTY(bool IsVisible MEMBER isVisible)
public:
    Q_INVOKABLE QObject* GetPlanWizard() { return &tasks; }
    int navigationMode = 1;
    bool isVisible = false;
    FakeTaskPane tasks;
};

class FakeTopicEditor : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE void Insert(const QString& html) { inserted.append(html); }
    QStringList inserted;
};

class FakeWorkspace : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject* GetTopicEditor() { return &editor; }
    FakeTopicEditor editor;
};

class FakePageView : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE bool ShowItem(const QString& ID, bool IgnorePrompts)
    {
        shown.append(ID + (IgnorePrompts ? QStringLiteral("!") : QString()));
        return !ID.isEmpty() && !refuse;
    }
    Q_INVOKABLE QObject* GetWorkspace() { return &workspace; }
    QStringList shown;
    bool refuse = false;
    FakeWorkspace workspace;
};

class FakeDesktop : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QObject* PageView READ PageView)
    Q_PROPERTY(QObject* Navigator READ Navigator)
public:
    QObject* PageView() { return &pageView; }
    QObject* Navigator() { return &navigator; }
    FakePageView pageView;
    FakeNavigator navigator;
};

class FakeDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Plandata READ Plandata)
public:
    QObject* Plandata() { return plan.get(); }
    std::shared_ptr<WXN8_PlanData::PlanData> plan;
};

/**
 * The application: its template, desktop, document and helper, and a dispatcher that resolves "url" pages as the
 * action engine does and hands back elements that name no action; every other action is only recorded.
 */
class FakeApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Template READ Template)
    Q_PROPERTY(QObject* Desktop READ Desktop)
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Helper MEMBER helper)
public:
    QObject* Template() { return templ.get(); }
    QObject* Desktop() { return desktop.get(); }
    QObject* Document() { return document.plan ? &document : nullptr; }

    Q_INVOKABLE QVariant DoAction(const QVariant& SourceXML, const QVariant& Request)
    {
        const XmlNode source = SourceXML.value<XmlNode>();
        const QString type = source.attribute(QStringLiteral("type")).toLower();
        requests.append(com::objectOf(Request));
        requestNames.append(requests.last() ? requests.last()->objectName() : QString());
        if (type.isEmpty())
            return QVariant::fromValue(source);
        actions.append(type + QLatin1Char(':') + source.text());
        if (type != QStringLiteral("url"))
            return QVariant::fromValue(actionResult);
        XmlDocument page;
        const QString file = templ->ResourceFile(source.text(), false);
        if (QFile::exists(file))
            page.loadXML(QStringLiteral("<html source=\"url\"/>"));
        else
            page.loadXML(QStringLiteral("<behavior><html>not installed</html></behavior>"));
        XmlNode html = page.documentElement().nodeName() == QStringLiteral("html")
            ? page.documentElement()
            : page.documentElement().firstChild();
        if (QFile::exists(file))
            html.setText(QUrl::fromLocalFile(file).toString());
        pages.append(page);
        return QVariant::fromValue(html);
    }

    void closePlan() { emit AfterClose(); }

signals:
    void AfterClose();

public:
    std::shared_ptr<WXN8_Template::Template> templ = std::make_shared<WXN8_Template::Template>();
    std::unique_ptr<FakeDesktop> desktop = std::make_unique<FakeDesktop>();
    FakeDocument document;
    QObject* helper = nullptr;
    XmlNode actionResult;
    QStringList actions;
    QList<QObject*> requests;
    QStringList requestNames;
    QList<XmlDocument> pages;
};

using testsupport::whenModal;

/** Waits until the condition holds or the time is up; true when it holds. */
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qWait(20);
    }
    return true;
}

/** The arguments a capturing fake program wrote, NUL-separated, once it has run; its own name as the file name. */
inline QStringList readCapture(const QString& path)
{
    if (!waitFor([&] { return QFile::exists(path); }))
        return {QStringLiteral("<not started>")};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringList args = QString::fromUtf8(file.readAll()).split(QChar(0));
    args.removeLast();
    return args;
}

/** Opens the sample edition's seed plan with its outline as the application's document. */
inline void openSeedPlan(FakeApplication& app, const QString& file = QString())
{
    app.document.plan = std::make_shared<WXN8_PlanData::PlanData>();
    const QString path = file.isEmpty() ? sourceFolder(QStringLiteral("templates/SmallBusinessPlan/default.xml")) : file;
    ASSERT_TRUE(app.document.plan->OpenPlan(path));
    app.document.plan->Outline()->Refresh();
}

/** Saves a picture of the window under the build folder for a look. */
inline void screenshot(QWidget* window, const QString& name)
{
    testsupport::saveScreenshot(*window, name);
}

} // namespace helpertest
