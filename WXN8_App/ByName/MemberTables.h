#pragma once

#include "platform/com/MemberContract.h"

// The members that the program's callers reach by name on each object it hands them (through the Application,
// the document, the template, the plan and the main window's panes), one table per interface. A contract test
// checks every table against the real class; a test double may offer only what its table names.
//
// Adding a call by name: add the member to its table here (in the file named after the owner), so that the real
// class is checked for it.
namespace WXN8_App::ByName {

// The application and its helpers (ApplicationTables.cpp)
const com::MemberContract& application();
/** Members the program's callers use that the application does not offer yet: it must still lack them. */
const com::MemberContract& applicationToCome();
const com::MemberContract& helper();
const com::MemberContract& session();

// The publishing object (PublishTables.cpp)
const com::MemberContract& publisher();
/** The print dialog window and its dialog control, which the publishing job reads by name; still to come. */
const com::MemberContract& printDialog();
const com::MemberContract& printDialogControl();

// The plan document and its workbook (DocumentTables.cpp)
const com::MemberContract& document();
const com::MemberContract& workbookWrapper();
const com::MemberContract& bookviewMaster();
const com::MemberContract& bookView();

// The running template (TemplateTables.cpp)
const com::MemberContract& templ();
const com::MemberContract& resourceCollection();

// The open plan (PlanTables.cpp)
const com::MemberContract& planData();
const com::MemberContract& data();
const com::MemberContract& planSettings();
const com::MemberContract& otherSettings();
const com::MemberContract& valueItem();
const com::MemberContract& planOutline();
const com::MemberContract& outlineNodes();
const com::MemberContract& topicItem();
const com::MemberContract& planStringItem();
const com::MemberContract& tableItem();
const com::MemberContract& treechartItem();

// The wizards (WizardTables.cpp)
const com::MemberContract& xmlWizard();

// The main window and its panes (DesktopTables.cpp)
const com::MemberContract& desktop();
const com::MemberContract& menuBar();
const com::MemberContract& navigator();
const com::MemberContract& outlinePage();
const com::MemberContract& outlineControl();
const com::MemberContract& innerOutline();
const com::MemberContract& taskPage();
const com::MemberContract& taskOutline();
const com::MemberContract& task();
const com::MemberContract& pageView();
const com::MemberContract& workspace();
const com::MemberContract& workspaceHost();
const com::MemberContract& topicHost();
const com::MemberContract& topicBinding();
const com::MemberContract& topicEditor();

} // namespace WXN8_App::ByName
