#pragma once

#include "common/IgnoringErrors.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>

namespace WXN8_Document {
class Document;
}

namespace WXN8_EditText {
class EditText;
}

namespace WXN8_PlanData {
class IData;
}

// What the editor hosts share: the application they follow by name, its plan events and its open document.
namespace WXN8_App::PageView::host {

using common::ignoringErrors;

/**
 * Makes `application` the one the host follows: its AfterOpen, AfterClose and BeforeSave events, where it has
 * them, reach the host's slots onAfterOpen(), onAfterClose() and onBeforeSave(); the one followed before is let go.
 */
void follow(QPointer<QObject>& followed, QObject* application, QObject* host);

/** The application's open document, reached by name; null when there is none. */
WXN8_Document::Document* openDocument(QObject* application);

/** Shows the plan item an editor moved to through the application's Helper, with `navigating` set meanwhile. */
void navigateTo(QObject* application, const QVariant& key, bool& navigating);

/** The topic editor's command for a menu command key (Edit_Cut gives Cut...); other keys as they are. */
QString editorCommand(const QString& key);

/** Lets go of the connections a host made to a document. */
void dropConnections(QList<QMetaObject::Connection>& connections);

/** The option of the topic texts that keeps the spelling dictionary chosen for the plan. */
inline constexpr char16_t kDictionaryOption[] = u"dictionary";

/** The spelling dictionary the plan's texts are checked with: the plan's choice where it is installed, else the
 *  user's language's, else the edition's (`editionLocale`). Its name ("en_GB"), empty when none is installed. */
QString planDictionary(WXN8_PlanData::IData* plan, const QString& editionLocale);

/** Gives the editor the plan's dictionary and the thesaurus that goes with it. */
void setPlanDictionary(WXN8_EditText::EditText& editor, WXN8_PlanData::IData* plan, const QString& editionLocale);

} // namespace WXN8_App::PageView::host
