/*
 * Builds the menu strip and the tool bar, turns their clicks into commands and drives the progress
 * bar with its Cancel strip. Tool bar items share their keys with menu items: a click there runs
 * the menu item's command, and captions and much of the visibility are copied from the menu. Many
 * entries start disabled; Init ties the bar to the application, whose AfterOpen signal enables
 * them. While m_busy is set, no further command starts. A progress runs from Start through
 * setPercentFinished to Finish, with one timer limiting repaints and another delaying the Cancel
 * strip.
 */
#include "WXN8_App/MenuBar/MenuBar.h"

#include "WXN8_App/MenuBar/CancelStrip.h"
#include "WXN8_App/MenuBar/MenuHooks.h"
#include "WXN8_App/MenuBar/MenuLayout.h"
#include "WXN8_App/MenuBar/MenuTargets.h"

#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Helper/InternalError.h"
#include "WXN8_AppData/ResourceCollection.h"
#include "WXN8_Template/ItemTypeRules.h"
#include "WXN8_Template/Template.h"
#include "common/Resources.h"
#include "common/ResourcesGlobal.h"
#include "platform/com/ComError.h"
#include "platform/com/Interruption.h"
#include "platform/commandbar/CommandBar.h"
#include "platform/commandbar/Item.h"
#include "platform/commandbar/widgets/ImageList.h"
#include "platform/commandbar/widgets/MenuBarView.h"
#include "platform/commandbar/widgets/ToolBarView.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QFrame>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

using platform::commandbar::CommandBar;
using platform::commandbar::Item;
using platform::commandbar::ItemCollection;
using platform::commandbar::ItemKind;

namespace {

constexpr int kMenuStripHeight = 23;
constexpr int kToolBarHeight = 49;
constexpr qint64 kProgressRepaintMs = 100;
// A progress that ends within this time (opening a small plan, say) shows nothing: no Cancel window comes and goes.
constexpr int kProgressShownAfterMs = 500;

// Shared by all menu bars and read once in createBars, so a folder set after a bar was constructed
// has no effect on that bar.
QString& iconFolder()
{
    static QString folder;
    return folder;
}

// Reaches submenus at any depth. The item that owns the collection is not touched, so a menu can
// have its entries disabled and still open.
void enableItems(const ItemCollection& items, bool enabled)
{
    for (const auto& item : items.items()) {
        item->setEnabled(enabled);
        enableItems(item->subItems(), enabled);
    }
}

/** Every item of a collection, depth first. */
void walk(const ItemCollection& items, const std::function<void(Item*)>& visit)
{
    for (const auto& item : items.items()) {
        visit(item.get());
        walk(item->subItems(), visit);
    }
}

// Turns "&Print..." into "Print", for places where the shortcut mark and the dots have no use.
QString withoutMarks(QString caption)
{
    return caption.remove(u'&').remove(u"..."_s);
}

} // namespace

MenuBar::MenuBar(QWidget* parent)
    : IMenuBar(parent), m_menuStrip(std::make_unique<CommandBar>(u"MenuBar"_s, CommandBar::Style::MenuStrip)),
      m_toolBar(std::make_unique<CommandBar>(u"Toolbar"_s, CommandBar::Style::ToolBar)),
      m_images(std::make_unique<platform::commandbar::ImageList>())
{
    setObjectName(u"MenuBar"_s);
    // Comes first: the enabling looks up items and layOutBars places views that are made here.
    createBars();
    setCreationEnabling();
    m_progressTimer = new QTimer(this);
    m_progressTimer->setSingleShot(true);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        // The value is passed by copy, so showProgress can reset m_pendingProgress at once.
        if (m_pendingProgress)
            showProgress(*m_pendingProgress);
    });
    m_showDelay = new QTimer(this);
    m_showDelay->setSingleShot(true);
    m_showDelay->setInterval(kProgressShownAfterMs);
    connect(m_showDelay, &QTimer::timeout, this, [this] {
        if (InProgress())
            revealProgress();
    });
    layOutBars();
}

MenuBar::~MenuBar()
{
    // The views go before the bars and pictures they show.
    delete m_menuView;
    delete m_toolView;
    // The strip is never a child of this bar, so Qt would not delete it along with the bar. The
    // pointer is null if the strip is already gone, and deleting null does nothing.
    delete m_cancel.data();
}

void MenuBar::setIconFolder(const QString& folder)
{
    iconFolder() = folder;
}

void MenuBar::createBars()
{
    buildMenuStrip(*m_menuStrip);
    buildToolBar(*m_toolBar);

    const QString folder =
        iconFolder().isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(u"icons"_s) : iconFolder();
    // Either size may be missing, and the icon is then made from the other one. A key without any
    // file gets no entry in the list.
    for (const QString& key : imageKeys()) {
        QIcon icon;
        for (const QString& size : {u"16"_s, u"32"_s}) {
            const QString file = QDir(folder).filePath(key + u'-' + size + u".png"_s);
            if (QFileInfo::exists(file))
                icon.addFile(file);
        }
        if (!icon.isNull())
            m_images->add(key, icon);
    }

    m_menuView = new platform::commandbar::MenuBarView(m_menuStrip.get(), m_images.get(), this);
    m_menuView->setObjectName(u"MenuStrip"_s);
    // Keeps the menu inside this widget on platforms that would otherwise move it to a menu bar of
    // the system, outside the strip laid out for it.
    m_menuView->setNativeMenuBar(false);
    m_toolView = new platform::commandbar::ToolBarView(m_toolBar.get(), m_images.get(), this);
    m_toolView->setObjectName(u"Toolbar"_s);
    m_toolView->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolView->setIconSize(QSize(24, 24));
    // layOutBars places the tool bar by hand, so the user must not drag it away.
    m_toolView->setMovable(false);
    m_toolView->setFloatable(false);
    m_bevel = new QFrame(this);
    m_bevel->setObjectName(u"LineBevel"_s);
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Plain);
    m_bevel->setForegroundRole(QPalette::Light);

    // Clicks count as started by the user, so a failure ends in an error box and not in the event
    // loop.
    connect(m_menuStrip.get(), &CommandBar::itemClicked, this, [this](Item* item) { OnCommand(item, true); });
    connect(m_menuStrip.get(), &CommandBar::aboutToOpen, this, [this](Item* item) { OnMenuOpen(item); });
    connect(m_menuStrip.get(), &CommandBar::closed, this, [this](Item* item) { OnMenuClose(item); });
    connect(m_toolBar.get(), &CommandBar::itemClicked, this, [this](Item* item) { OnToolbarClick(item); });
}

// Sets the state before a plan is open: the entries of six menus go off, then those that need no
// plan come back on. Other menus keep the state they were built with.
void MenuBar::setCreationEnabling()
{
    for (const QString& menu : {u"Desktop_File"_s,
                                u"Desktop_Edit"_s,
                                u"Desktop_Insert"_s,
                                u"Desktop_Format"_s,
                                u"Desktop_View"_s,
                                u"Desktop_Tools"_s})
        enableItems(menuItem(menu).subItems(), false);
    // Must follow the loop above, which would switch these off again.
    for (const QString& key : {u"File_New"_s,
                               u"File_Open"_s,
                               u"File_Restore"_s,
                               u"File_OpenSample"_s,
                               u"File_MRU1"_s,
                               u"File_MRU2"_s,
                               u"File_MRU3"_s,
                               u"File_MRU4"_s,
                               u"File_Exit"_s,
                               u"Tools_Templates"_s,
                               u"Tools_Update"_s})
        menuItem(key).setEnabled(true);
    // Tool bar items have an enabled state of their own, so disabling the menu entry of the same
    // key does not reach them.
    for (const QString& key : {u"File_Print"_s,
                               u"File_Reports"_s,
                               u"File_PrintPreview"_s,
                               u"File_Save"_s,
                               u"Tools_Review"_s,
                               u"Navigate_Tasks"_s,
                               u"Navigate_Outline"_s,
                               u"Tools_Resources"_s,
                               u"File_Import"_s,
                               u"File_Export"_s,
                               u"File_PlanSetup"_s})
        m_toolBar->item(key).setEnabled(false);
}

Item& MenuBar::menuItem(const QString& key) const
{
    return m_menuStrip->item(key);
}

void MenuBar::Init(QObject* AppObject)
{
    // Init can run more than once. Without this, a second call with the same object would run
    // afterOpen twice for each signal, and an old application would still be heard.
    if (m_application)
        disconnect(m_application, nullptr, this, nullptr);
    m_application = AppObject;
    // This form of connect is resolved by name at run time, so an object without the signal is
    // left out beforehand.
    if (m_application && m_application->metaObject()->indexOfSignal("AfterOpen()") >= 0)
        connect(m_application, SIGNAL(AfterOpen()), this, SLOT(afterOpen()));
    // Targets given through setTargets, or made by an earlier Init, are kept.
    if (!m_targets)
        m_targets = std::make_shared<MenuTargets>(AppObject);
    applyCaptions();
    evenToolBar();
    applyVisibility();
}

// Works in two passes whose order matters: the menu takes its captions from the "menubar" resource
// by key, then the tool bar copies them from the menu. Without that resource, or without a text
// for a key, the built-in caption stays and is copied just the same.
void MenuBar::applyCaptions()
{
    const auto resources = appResources().GetResources();
    const auto texts = resources ? resources->resources(u"menubar"_s) : nullptr;
    if (texts) {
        walk(m_menuStrip->items(), [&](Item* item) {
            if (item->key().isEmpty())
                return;
            const auto element = texts->item(item->key());
            if (!element.isNull())
                item->setCaption(element.text());
        });
    }
    walk(m_toolBar->items(), [&](Item* item) {
        if (item->kind() == ItemKind::ToolSeparator)
            return;
        const QString caption = menuItem(item->key()).caption();
        // The three button kinds show the caption without marks, a command entry keeps it whole,
        // and the remaining kinds get it as a tool tip only.
        switch (item->kind()) {
        case ItemKind::Button:
        case ItemKind::ToggleButton:
        case ItemKind::CaptionButton:
            item->setCaption(withoutMarks(caption));
            break;
        case ItemKind::Command:
            item->setCaption(caption);
            break;
        default:
            item->setToolTip(withoutMarks(caption));
            break;
        }
    });
}

void MenuBar::evenToolBar()
{
    // Evening again would move every button further towards the widest one.
    if (std::exchange(m_toolBarEvened, true))
        return;
    float largest = 0;
    for (const auto& item : m_toolBar->items().items())
        largest = std::max(largest, item->size());
    for (const auto& item : m_toolBar->items().items()) {
        // Each item moves half the way to the widest: with a largest size of 60, an item of 40
        // becomes 50 and the one of 60 stays. Separators keep their size.
        if (item->kind() != ItemKind::ToolSeparator)
            item->setSize(item->size() + (largest - item->size()) / 2);
    }
}

// Shows or hides entries by what the edition offers: the item types its rules allow, the items in
// its "application" resource and the resources it contains. Entries that depend on others, such as
// separators and parent menus, are set after them because they read the visibility just given.
void MenuBar::applyVisibility()
{
    AppCalls calls(m_application);
    // Everything below reads the template, so Init needs an application that already has one.
    WXN8_Template::Template* templ = calls.templ();
    const auto rules = templ->ItemTypeRules();
    const auto available = [&](qint32 type) { return rules->IsAvailable(type); };
    const auto hasApplicationItem = [&](const QString& name) {
        return !calls.resourceItem(u"application"_s, name).isNull();
    };
    const auto show = [&](const QString& key, bool shown) { menuItem(key).setVisibility(shown ? 1 : 0); };
    // Copies the menu entry's state, so it has to follow the `show` for the same key.
    const auto mirror = [&](const QString& key) { m_toolBar->item(key).setVisibility(menuItem(key).visibility()); };
    // Tests for exactly 1; the -1 given to the tool bar separator below would not count as shown.
    const auto isOne = [](const Item& item) { return item.visibility() == 1; };

    show(u"Navigate_Outline"_s, rules->ShowOutline());
    mirror(u"Navigate_Outline"_s);
    show(u"Tools_Resources"_s, hasApplicationItem(u"url_resources"_s) || hasApplicationItem(u"url_resources_new"_s));
    mirror(u"Tools_Resources"_s);
    show(u"Tools_Review"_s, templ->Resources(u"review"_s) != nullptr);
    mirror(u"Tools_Review"_s);
    // The reviewer entry runs the edition's wizard of that key; an edition without one has no such command.
    show(u"SendTo_Tarnwell"_s, templ->Resources(u"wizard.tarnwell"_s) != nullptr);
    show(u"Tools_Update"_s, hasApplicationItem(u"url_update"_s));
    const auto samples = templ->Resources(u"Sampleplans"_s);
    // The review and wizard resources may be absent and only hide their entry, but this one is
    // required. Its absence ends Init with an error, and the entries further down keep the
    // visibility they had.
    if (!samples)
        com::raise(com::ComError::ObjectVariableNotSet, u"MenuBar"_s, u"Sampleplans"_s);
    show(u"File_OpenSample"_s, samples->DomDocument().documentElement().attribute(u"type"_s) != u"none"_s);
    mirror(u"File_OpenSample"_s);
    // Only the tool bar button disappears without plan setup; the menu entry stays visible and
    // loses its picture.
    const bool planSetup = hasApplicationItem(u"plansetup"_s);
    m_toolBar->item(u"File_PlanSetup"_s).setVisibility(planSetup ? 1 : 0);
    menuItem(u"File_PlanSetup"_s).setImageKey(planSetup ? u"plansetup"_s : QString());
    // The separator is needed only while at least one of these three buttons is shown.
    m_toolBar->item(u"Tools_Sep2"_s)
        .setVisibility(isOne(m_toolBar->item(u"File_OpenSample"_s)) || isOne(m_toolBar->item(u"Tools_Review"_s)) ||
                               isOne(m_toolBar->item(u"Tools_Resources"_s))
                           ? -1
                           : 0);
    show(u"Options_Tables"_s, available(13));
    show(u"Options_Charts"_s, available(10));
    show(u"Options_OrgCharts"_s, available(15));
    show(u"Options_Pyramids"_s, available(16));
    show(u"Help_quendral"_s, hasApplicationItem(u"url_home"_s));
    show(u"Help_TechSupport"_s, hasApplicationItem(u"url_support"_s));
    show(u"Help_ProductNews"_s, hasApplicationItem(u"url_productnews"_s));
    // The parent entry goes when none of its three entries is left, so it is worked out after
    // them.
    show(u"Help_Web"_s,
         isOne(menuItem(u"Help_quendral"_s)) || isOne(menuItem(u"Help_TechSupport"_s)) ||
             isOne(menuItem(u"Help_ProductNews"_s)));
    show(u"Tools_Addins"_s, hasApplicationItem(u"url_addins"_s));
    const bool glossary = !templ->ResourceFile(u"glossary.chm"_s, true).isEmpty();
    show(u"Help_Glossary"_s, glossary);
    show(u"Help_Sep1"_s, glossary);
    show(u"Insert_Topic"_s, available(12));
    show(u"Insert_Table"_s, available(13));
    show(u"Insert_Chart"_s, available(10));
    show(u"Insert_Orgchart"_s, available(15));
    show(u"Insert_Pyramid"_s, available(16));
    show(u"View_StrategyPyramids"_s, available(16));
    show(u"View_OrgCharts"_s, available(15));
    // One available type out of the three is enough to show all the text commands.
    const bool text = available(12) || available(9) || available(8);
    for (const QString& key : {u"Edit_Find"_s,
                               u"Edit_Replace"_s,
                               u"Insert_Image"_s,
                               u"Insert_HTMLTable"_s,
                               u"Insert_Symbol"_s,
                               u"Insert_Hyperlink"_s,
                               u"Insert_Sep2"_s,
                               u"Format_Font"_s,
                               u"Format_Paragraph"_s,
                               u"Format_Bullets"_s,
                               u"Format_Numbering"_s,
                               u"Format_Sep1"_s,
                               u"Options_Topics"_s,
                               u"Tools_Spellcheck"_s,
                               u"Tools_Thesaurus"_s})
        show(key, text);
    show(u"Tools_Sep2"_s, isOne(menuItem(u"Tools_Thesaurus"_s)) || isOne(menuItem(u"Tools_Review"_s)));
}

void MenuBar::afterOpen()
{
    enableItems(m_menuStrip->items(), true);
    enableItems(m_toolBar->items(), true);
    // Has to come last, because the lines above have just enabled the two commands it may need to
    // disable.
    applyStandingRules();
}

void MenuBar::applyStandingRules()
{
    // Spelling and the thesaurus work in the topic editor: without one they cannot act at all.
    const bool topics = m_targets && m_targets->topicEditor();
    for (const QString& key : {u"Tools_Spellcheck"_s, u"Tools_Thesaurus"_s})
        menuItem(key).setEnabled(topics);
}

bool MenuBar::hasPlan() const
{
    return AppCalls::objectMember(m_application, u"Document"_s) != nullptr;
}

void MenuBar::OnMenuClose(Item* item)
{
    // A submenu closes while its menu is still open: its entries keep what that menu's opening gave them.
    if (!item || item->parentItem() || !m_application || !hasPlan())
        return;
    Busy busy(*this);
    // Undoes whatever was disabled for this opening of the menu, then puts the standing exceptions
    // back. Without a plan the method has already returned, so the creation state is not
    // overwritten.
    enableItems(item->subItems(), true);
    applyStandingRules();
}

void MenuBar::setShowToolbar(bool value)
{
    m_toolBar->setVisible(value);
    // Set before layOutBars, which reads it to work out the height; Resize then tells listeners
    // that the height may have changed.
    m_showToolbar = value;
    layOutBars();
    emit Resize();
}

void MenuBar::resizeEvent(QResizeEvent* event)
{
    IMenuBar::resizeEvent(event);
    layOutBars();
}

// Stacks the menu strip, the optional tool bar and the line from top to bottom.
void MenuBar::layOutBars()
{
    const int width = this->width();
    m_menuView->setGeometry(0, 0, width, kMenuStripHeight);
    m_toolView->setGeometry(0, kMenuStripHeight, width, kToolBarHeight);
    m_toolView->setVisible(m_showToolbar);
    const int y = m_showToolbar ? m_toolView->y() + kToolBarHeight : m_menuView->y() + kMenuStripHeight;
    m_bevel->setGeometry(0, y, width, 1);
    // The height follows from the parts: 23 + 49 + 1 = 73 with the tool bar, 23 + 1 = 24 without.
    // Setting it can bring another resizeEvent and so another call of this method, which ends
    // there because the same height changes nothing.
    setFixedHeight(y + 1);
}

// At most one of the two buttons is checked; a hidden navigator or any other mode clears both.
// With the busy flag up, a click signal raised by the change would be ignored.
void MenuBar::NavigationModeChanged(bool NavigatorVisible, int NavigationMode)
{
    Busy busy(*this);
    m_toolBar->item(u"Navigate_Tasks"_s).setChecked(NavigatorVisible && NavigationMode == 0);
    m_toolBar->item(u"Navigate_Outline"_s).setChecked(NavigatorVisible && NavigationMode == 1);
}

// Has no effect while m_busy is set, since OnCommand then returns at once without an error.
void MenuBar::DoAction(const QString& key)
{
    OnCommand(&menuItem(key), false);
}

void MenuBar::OnToolbarClick(Item* item)
{
    if (m_busy || !item)
        return;
    MenuHooks::current().log(u"Toolbar.Click\t"_s + item->key());
    // Passes on the menu item and not the tool bar item, so a command gets the same object
    // whichever bar was clicked.
    OnCommand(&menuItem(item->key()), true);
}

void MenuBar::OnCommand(Item* item, bool startedByUser)
{
    if (m_busy || !item)
        return;
    Busy busy(*this);
    // A copy, so the key is still there for the error text if the command rebuilds its menu.
    const QString key = item->key();
    MenuHooks::current().log(u"Menu.Start\t"_s + key);
    if (!startedByUser) {
        runCommand(key, item);
    } else {
        try {
            runCommand(key, item);
        } catch (const com::ComError& error) {
            // The busy flag is still up while the box is open, so a click on either bar starts
            // nothing meanwhile.
            MenuHooks::current().showError(failureText(key, error));
            return;
        } catch (const std::exception& error) {
            // The details of an unexpected exception go to the log; the user sees a general text.
            logInternalError(key, QString::fromLocal8Bit(error.what()));
            MenuHooks::current().showError(internalErrorText());
            return;
        }
    }
    // Written only when the command ended without an error, so a start without a finish in the log
    // marks a failed command.
    MenuHooks::current().log(u"Menu.Finish"_s);
}

// Progress.

QWidget* MenuBar::cancelButton() const
{
    // The strip is made on first request, which a const method can do only through this cast.
    return const_cast<MenuBar*>(this)->cancelStrip()->button();
}

CancelStrip* MenuBar::cancelStrip()
{
    // Made again when a modal dialog that held it went with it.
    if (!m_cancel) {
        m_cancel = new CancelStrip;
        // Cancel also stops the long read that reports to this progress, at its next progress point.
        connect(m_cancel.data(), &CancelStrip::cancelRequested, this, [this] {
            m_canceled = true;
            com::Interruption::request();
        });
    }
    return m_cancel.data();
}

// The visibility of the Progress item is itself the state; no separate flag has to be kept in step
// with it.
bool MenuBar::InProgress() const
{
    return menuItem(u"Progress"_s).visibility() == 1;
}

void MenuBar::setStatus(const QString& status)
{
    Q_UNUSED(status);
}

double MenuBar::progressValue() const
{
    // A value waiting for its repaint is newer than the one on the bar, so it wins.
    return m_pendingProgress.value_or(menuItem(u"Progress"_s).value().toDouble());
}

qint16 MenuBar::percentFinished() const
{
    return qint16(std::nearbyint(progressValue()));
}

void MenuBar::Start()
{
    emit ProgressStarted();
    m_canceled = false;
    // Clears a request left over from an earlier Cancel, which would otherwise stop the new
    // operation at its first progress point.
    com::Interruption::reset();
    // Done before the item becomes visible, so the 100 left by the last Finish does not flash up.
    showProgress(0.0);
    menuItem(u"Progress"_s).setVisibility(1);
    // True only if a progress was started again without a Finish and its strip is already up;
    // there is then nothing to wait for.
    if (m_progressVisible)
        revealProgress();
    else
        m_showDelay->start();
}

void MenuBar::revealProgress()
{
    m_progressVisible = true;
    QProgressBar* shown = m_menuView->progressOf(u"Progress"_s);
    // With no visible progress bar to stand beside, the strip goes to the right of the whole menu
    // bar.
    cancelStrip()->showBeside(shown && shown->isVisible() ? static_cast<QWidget*>(shown) : this);
    emit ProgressShown();
}

// Leaves m_canceled as it is, so a caller can still ask afterwards whether Cancel was pressed; the
// next Start clears it.
void MenuBar::Finish()
{
    // Stopped first, so that a short operation never brings up the Cancel strip.
    m_showDelay->stop();
    m_progressVisible = false;
    // Hidden before the window draws itself again, and filled once hidden: a full bar painted just before it goes
    // would cost a repaint of the window for nothing.
    menuItem(u"Progress"_s).setVisibility(0);
    emit ProgressEnded();
    showProgress(100.0);
    QCoreApplication::processEvents();
    m_subTaskShare = 0;
    // Tests the pointer instead of calling cancelStrip(), which would create a strip just to hide
    // it.
    if (m_cancel)
        m_cancel->withdraw();
}

void MenuBar::setPercentFinished(qint16 percent)
{
    // A caller may report a percentage without calling Start first.
    if (!InProgress())
        Start();
    // Within a sub-task the percentage is scaled into its share: after StartSubTask(30) at 40, a
    // value of 50 gives 0.3 * 50 + 40 = 55.
    const double value = m_subTaskShare <= 0 ? double(percent)
                                             : double(m_subTaskShare) / 100.0 * double(percent) + double(m_subTaskBase);
    // A repaint of the bar flushes the whole main window, which its web views make a composed one: quick steps
    // repaint it at most every kProgressRepaintMs, and the latest value follows when that time is up.
    if (m_progressShown.isValid() && !m_progressShown.hasExpired(kProgressRepaintMs)) {
        m_pendingProgress = value;
        // If the last repaint was 30 ms ago, the timer runs for the other 70. A running timer is
        // not started again, or a steady stream of steps would keep putting the repaint off.
        if (!m_progressTimer->isActive())
            m_progressTimer->start(int(std::max<qint64>(0, kProgressRepaintMs - m_progressShown.elapsed())));
    } else {
        showProgress(value);
    }
    // Lets a click on Cancel and the repaint timer through while the operation holds the main
    // thread. Other events run here too, so callers must expect that.
    QCoreApplication::processEvents();
}

void MenuBar::showProgress(double value)
{
    m_pendingProgress.reset();
    // The value shown now replaces one that waited, so the timer must not fire for it; the clock
    // then starts anew for the next step.
    m_progressTimer->stop();
    menuItem(u"Progress"_s).setValue(value);
    m_progressShown.start();
}

// Sub-tasks do not nest: a second call replaces the share and starts from the value reached so
// far.
void MenuBar::StartSubTask(qint16 TaskPercentage)
{
    m_subTaskShare = TaskPercentage;
    // Nearest, halves to even.
    m_subTaskBase = qint16(std::nearbyint(progressValue()));
}

void MenuBar::EndSubTask()
{
    // The bar stays where it is, and the next percentage counts for the whole operation again.
    m_subTaskShare = 0;
}

IMenuBar* newMenuBar(QWidget* parent)
{
    return new MenuBar(parent);
}

} // namespace WXN8_App::MenuBar
