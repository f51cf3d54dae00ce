/*
 * Free functions through which an editor host deals with an application it knows only as a
 * QObject. Signals are looked up in the meta-object and members are called by name, so nothing
 * here depends on the application's class. Results are set up empty or null before the guarded
 * calls, so a call that fails leaves that value for the caller. No state about a host is kept
 * here: the followed pointer, the navigating flag and the connection list are the caller's.
 */
#include "WXN8_App/PageView/HostSupport.h"

#include "WXN8_App/Actions/LateBound.h"
#include "WXN8_Document/Document.h"
#include "WXN8_EditText/Dictionaries.h"
#include "WXN8_EditText/EditText.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"

#include "platform/com/Variant.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace WXN8_App::PageView::host {

namespace {

// The signature has to be in Qt's normalized form, such as "AfterOpen()". An unknown signal gives
// -1, so index 0 counts as found; a null object has none.
bool hasSignal(QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfSignal(signature) >= 0;
}

} // namespace

void follow(QPointer<QObject>& followed, QObject* application, QObject* host)
{
    // Without this return, setting the same application again would connect its events twice.
    if (followed == application)
        return;
    // Drops every connection from the old application to this host, not only the three made below.
    // A destroyed application already reads as null in the QPointer.
    if (followed)
        followed->disconnect(host);
    followed = application;
    if (hasSignal(application, "AfterOpen()"))
        QObject::connect(application, SIGNAL(AfterOpen()), host, SLOT(onAfterOpen()));
    if (hasSignal(application, "AfterClose()"))
        QObject::connect(application, SIGNAL(AfterClose()), host, SLOT(onAfterClose()));
    if (hasSignal(application, "BeforeSave()"))
        QObject::connect(application, SIGNAL(BeforeSave()), host, SLOT(onBeforeSave()));
}

WXN8_Document::Document* openDocument(QObject* application)
{
    WXN8_Document::Document* document = nullptr;
    // The document stays null when the call fails or the object is of another class.
    ignoringErrors([&] {
        document =
            qobject_cast<WXN8_Document::Document*>(com::objectOf(Actions::LateBound::call(application, u"Document"_s)));
    });
    return document;
}

void navigateTo(QObject* application, const QVariant& key, bool& navigating)
{
    navigating = true;
    ignoringErrors([&] {
        const QVariant helper = Actions::LateBound::call(application, u"Helper"_s);
        Actions::LateBound::call(helper, u"ShowItem"_s, {key, false});
    });
    // Cleared outside the guarded block, so a failed call cannot leave the host marked as
    // navigating.
    navigating = false;
}

QString editorCommand(const QString& key)
{
    static const QHash<QString, QString> commands{
        {u"Edit_SelectAll"_s, u"SelectAll"_s},
        {u"Edit_Undo"_s, u"Undo"_s},
        {u"Edit_Redo"_s, u"Redo"_s},
        {u"Edit_Cut"_s, u"Cut"_s},
        {u"Edit_Copy"_s, u"Copy"_s},
        {u"Edit_Clear"_s, u"Delete"_s},
        {u"Edit_Paste"_s, u"Paste"_s},
        {u"Insert_Image"_s, u"InsertImage"_s},
        {u"Insert_HTMLTable"_s, u"InsertTable"_s},
        {u"Insert_Symbol"_s, u"Symbol"_s},
        {u"Insert_Hyperlink"_s, u"CreateLink"_s},
        {u"Format_Bullets"_s, u"InsertUnorderedlist"_s},
        {u"Format_Numbering"_s, u"InsertOrderedlist"_s},
        {u"Format_Paragraph"_s, u"Paragraph"_s},
        {u"Help_Search"_s, u"Search"_s},
    };
    // The second argument is the fallback, so an unlisted key comes back unchanged; the lookup is
    // case-sensitive.
    return commands.value(key, key);
}

void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

QString planDictionary(WXN8_PlanData::IData* plan, const QString& editionLocale)
{
    QString chosen;
    ignoringErrors([&] {
        // A missing plan, settings collection or setting each leaves the choice empty, and inUse()
        // then decides from the locale.
        const auto settings = plan ? plan->OtherSettings() : nullptr;
        const auto setting =
            settings ? settings->Item(WXN8_PlanData::prefTopics, QString::fromUtf16(kDictionaryOption)) : nullptr;
        if (setting)
            chosen = com::CStr(setting->Value());
    });
    return WXN8_EditText::Dictionaries::inUse(chosen, editionLocale);
}

void setPlanDictionary(WXN8_EditText::EditText& editor, WXN8_PlanData::IData* plan, const QString& editionLocale)
{
    using WXN8_EditText::Dictionaries;
    // Resolved once for both files, so that the thesaurus is chosen from the dictionary really in
    // use.
    const QString dictionary = planDictionary(plan, editionLocale);
    editor.setMainDictFile(Dictionaries::dictionaryFile(dictionary));
    editor.setMainThesFile(Dictionaries::thesaurusInUse(dictionary, editionLocale));
}

} // namespace WXN8_App::PageView::host
