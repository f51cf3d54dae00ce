/*
 * Opens, holds, saves and closes one plan. Opening loads an XML file or a word-processor document,
 * fills the identity fields, lets listeners of openingPlan cancel, and then builds the store and
 * its outlines. The storage name in m_storage picks the route through building, saving and
 * Document(). OpenPlan turns COM errors into an error element, while SavePlan and setDocument let
 * them reach the caller. The short methods towards the end pass events from stores and outlines on
 * to the plan's listeners.
 */
#include "WXN8_PlanData/plan/PlanData.h"

#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IParentChild2.h"
#include "WXN8_PlanData/interfaces/IParentChildCollection.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTableSets.h"
#include "WXN8_PlanData/items/PlanPictureFolder.h"
#include "WXN8_PlanData/items/TableSetItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/OutlineCollection.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/Helper.h"
#include "WXN8_PlanData/plan/IgnoredError.h"
#include "WXN8_PlanData/plan/OldPlanDatabaseFile.h"
#include "WXN8_PlanData/plan/OldPlanRecognizer.h"
#include "WXN8_PlanData/plan/PlanRepairs.h"
#include "WXN8_PlanData/plan/PlanScriptObjects.h"
#include "WXN8_PlanData/plan/PlanTexts.h"
#include "WXN8_PlanData/docstore/WordDocData.h"
#include "WXN8_PlanData/store/XMLData.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

using namespace Qt::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_PlanData {

WXN8_REGISTER_CLASS("WXN8_PlanData.PlanData", PlanData);
WXN8_REGISTER_CLASS("WXN8_PlanData.PlanDataEnums", PlanDataEnums);
WXN8_REGISTER_CLASS("WXN8_PlanData.PlanOutline", PlanOutline);
WXN8_REGISTER_CLASS("WXN8_PlanData.OutlineCollection", OutlineCollection);

namespace {

constexpr qint32 kErrorUnknownXmlFile = 5000;
constexpr qint32 kErrorVersionNotSupported = 1000;

// A text such as "Basic-ENU" gives "enu"; one shorter than three characters comes back whole.
QString lastThreeLower(const QString& text)
{
    return text.right(3).toLower();
}

} // namespace

PlanData::PlanData(QObject* parent) : QObject(parent) {}

PlanData::~PlanData()
{
    ClosePlan();
}

// Builds the element as XML text and parses it. The CDATA section lets a description hold angle
// brackets and ampersands without escaping.
void PlanData::setErrorElement(qint32 number, const QString& description, int line, int column)
{
    QString place;
    if (line > 0)
        place = u"<line>"_s + QString::number(line) + u"</line><column>"_s + QString::number(column) + u"</column>"_s;
    const QString text = u"<error><number>"_s + QString::number(number) + u"</number><description><![CDATA["_s +
                         description + u"]]></description>"_s + place + u"</error>"_s;
    m_error = Helper::GetXMLElement(text, QString());
}

// A null node is accepted and clears the error.
void PlanData::setError(const XmlNode& value)
{
    if (!value.isNull() && !value.isElement())
        com::raise(com::ComError::ObjectRequired);
    m_error = value;
}

// Fills the identity fields as it goes, so a refused version still leaves its storage, version
// text and major number readable, while m_product keeps its earlier value.
bool PlanData::readPlanDocument(const XmlDocument& document)
{
    XmlNode root = document.documentElement();
    // The search covers the whole document, so the plan element need not be the root.
    XmlNode plan = root.isNull() ? XmlNode() : root.selectSingleNode(u"//plandata"_s);
    if (plan.isNull()) {
        setErrorElement(com::ComError::objectNumber(kErrorUnknownXmlFile), PlanTexts::text(u"unknownxmlfile"_s, u"Unknown XML file"_s));
        m_planType = wxnUnknownType;
        return false;
    }
    const QString ver = plan.attribute(u"ver"_s);
    // Only the part before the first dot counts: "7.10" gives major 7, while "7a" is no number and
    // ends as an unsupported version.
    const QString majorText = ver.section(QLatin1Char('.'), 0, 0);
    bool isNumber = false;
    const int major = majorText.trimmed().toInt(&isNumber);
    // The range test keeps the narrowing cast from wrapping: 40000 would not fit, so
    // m_majorVersion keeps its earlier value.
    if (isNumber && major >= -32768 && major <= 32767)
        m_majorVersion = qint16(major);
    m_storage = u"XML"_s;
    m_version = ver;
    m_productText = plan.attribute(u"product"_s).toUpper();

    // An empty version is taken as wxnZEZA8. It also fails the number test above, so
    // m_majorVersion is not set from it.
    if (ver.isEmpty()) {
        m_planType = wxnZEZA8;
    } else if (isNumber && major == 6) {
        m_planType = wxnZURI6;
    } else if (isNumber && major == 7) {
        m_planType = wxnVODO7;
    } else if (isNumber && major == 8) {
        m_planType = wxnZEZA8;
    } else {
        setErrorElement(com::ComError::objectNumber(kErrorVersionNotSupported), PlanTexts::text(u"versionnotsupported"_s, u"Version number not supported"_s));
        m_planType = wxnUnknownType;
        return false;
    }
    // An unfamiliar product does not stop the plan from opening; it only becomes wxnUnknown.
    if (m_productText == u"VZT"_s)
        m_product = wxnVZT;
    else if (m_productText == u"RZK"_s)
        m_product = wxnRZK;
    else if (m_productText == u"KVR"_s)
        m_product = wxnKVR;
    else
        m_product = wxnUnknown;
    return true;
}

// Returns false in two ways: with an error set, or with a null error, which tells openPlanFile to
// try the file as an old database.
bool PlanData::loadPlanFile()
{
    try {
        XmlDocument document;
        if (!document.load(m_planFile)) {
            const auto fault = document.parseError();
            // Position 0: not XML at all; the old-database check decides what the file is.
            if (fault.filePos() == 0)
                m_error = XmlNode();
            else
                setErrorElement(fault.errorCode(), fault.reason(), fault.line(), fault.linePos());
            return false;
        }
        if (!readPlanDocument(document))
            return false;
        // The document is adopted only after its identity was accepted, so a refused file never
        // becomes the plan's document.
        m_document = document;
        m_hasDocument = true;
        return true;
    } catch (const com::ComError& error) {
        setErrorElement(error.number(), error.description());
        return false;
    }
}

// Outer net for errors that openPlanFile does not handle itself, such as one raised while reading
// repairs or by a listener. It drops whatever was built, but the error element survives because
// releaseAll leaves it alone.
bool PlanData::OpenPlan(const QString& PlanFile)
{
    try {
        return openPlanFile(PlanFile);
    } catch (const com::ComError& error) {
        setErrorElement(error.number(), error.description());
    }
    TerminateWordObjects();
    releaseAll();
    return false;
}

bool PlanData::openPlanFile(const QString& PlanFile)
{
    // A document opened from a file is the plan's own, so the mark left by an earlier setDocument
    // is cleared before loading.
    m_handedOver = false;
    m_error = XmlNode();
    m_planFile = PlanFile;
    bool success = false;
    if (PlanFile.endsWith(u".doc"_s) || PlanFile.endsWith(u".docx"_s)) {
        m_repairs.clear();
        if (!attachWordDocument(PlanFile))
            return false;
        bool cancel = false;
        // The major version travels by reference like the cancel flag, so a directly connected
        // listener can change it too.
        emit openingPlan(cancel, m_product, m_majorVersion, m_storage, m_version);
        if (cancel) {
            releaseWordDocument();
            return false;
        }
        try {
            buildStore();
        } catch (const com::ComError& error) {
            setErrorElement(error.number(), error.description());
            TerminateWordObjects();
            releaseAll();
            return false;
        }
        m_localeId = planLanguage();
        return true;
    }
    m_repairs.clear();
    m_hasContent = false;
    success = loadPlanFile();
    // A recognised old database still makes the open return false, because no store is built for
    // it. When recognition reports no error, Error stays null and the caller has to look at the
    // plan type to learn what the file is.
    if (!success && m_error.isNull())
        checkOldPlanDatabase();
    if (success) {
        // Runs before the event and before buildStore, so the store starts from the document as
        // the repairs leave it.
        m_repairs = PlanRepairs::repeatedEntries(m_document.documentElement());
        m_hasContent = PlanRepairs::hasContent(m_document.documentElement());
    }
    if (success) {
        bool cancel = false;
        emit openingPlan(cancel, m_product, m_majorVersion, m_storage, m_version);
        // No store exists yet, so dropping the document is enough. The open returns false without
        // an error, and the locale keeps its earlier value.
        if (cancel) {
            m_document = XmlDocument();
            m_hasDocument = false;
            return false;
        }
        try {
            buildStore();
        } catch (const com::ComError& error) {
            setErrorElement(error.number(), error.description());
            success = false;
        }
        if (!success) {
            // Never report a half-built plan: drop what was built.
            TerminateWordObjects();
            releaseAll();
        }
    }
    // Also runs after a failed open: an old database gets its language from its type or template
    // id, and a plan whose store was dropped gets an empty text.
    m_localeId = planLanguage();
    return success;
}

// The template id and plan type are overwritten in any case, the other identity fields only when a
// storage was recognised. An early version 4 file therefore gets both its identity and an error.
void PlanData::checkOldPlanDatabase()
{
    OldPlanDatabaseFile database;
    const OldPlanInfo info = OldPlanRecognizer::recognize(database, m_planFile, OldPlanRecognizer::password());
    m_templateId = info.templateId;
    m_planType = info.planType;
    if (!info.storage.isEmpty()) {
        m_storage = info.storage;
        m_majorVersion = qint16(info.majorVersion);
        m_product = info.product;
        m_version = info.version;
    }
    if (info.errorNumber != 0)
        setErrorElement(info.errorNumber, info.errorText);
}

// Relies on m_storage, m_planType and, for XML, m_document being set beforehand. An error part way
// leaves the finished pieces in place; cleaning up is the caller's task.
void PlanData::buildStore()
{
    if (m_storage == u"WXNWordDoc"_s) {
        buildWordDocStore();
        return;
    }
    // Any other storage, such as an old database, gets no store and no outlines.
    if (m_storage != u"XML"_s)
        return;
    auto store = std::make_shared<XMLData>();
    // Connected before Init so that progress raised during Init already reaches the plan's
    // listeners.
    connect(store.get(), &XMLData::progressBarChange, this, &PlanData::RaiseProgressBarChange, Qt::DirectConnection);
    m_xmlData = store;
    m_data = store;
    store->Init(this, m_document.documentElement());

    m_outlines = std::make_shared<OutlineCollection>();
    const std::shared_ptr<IParentChildCollection> groups = store->ParentChildCollection();
    // Collection indexes run from 1 to Count() inclusive. Each group yields one outline with the
    // same id, and that shared id is what later links an outline back to its group.
    for (qint32 i = 1; i <= groups->Count(); ++i) {
        const std::shared_ptr<IParentChild> group = groups->ItemByIndex(i);
        const auto named = std::dynamic_pointer_cast<IParentChild2>(group);
        // The id is only reachable through IParentChild2, so a group without it aborts the build.
        if (!named)
            com::raise(com::ComError::TypeMismatch);
        auto outline = std::make_shared<PlanOutline>();
        outline->setID(named->ID());
        m_outlines->Add(outline, named->ID());
        outline->setParent(this);
    }
    // The outline named "main" is preferred; without one the first outline is taken.
    m_outline = m_outlines->Item(u"main"_s);
    if (!m_outline)
        m_outline = m_outlines->ItemByIndex(1);
    // Points the store at the group of the chosen outline, so both start on the same one.
    if (m_outline)
        m_data->setParentChild(groups->Item(m_outline->ID()));

    // Both ranges include their ends: types 1 to 3 and 100 to 103 start with the first table set
    // active, and the others are left without a choice here.
    if ((m_planType >= 1 && m_planType <= 3) || (m_planType >= 100 && m_planType <= 103)) {
        try {
            m_data->setActiveTableSet(m_data->TableSets()->ItemByIndex(1));
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"PlanData::buildStore"_s);
            // A plan without table sets opens all the same.
        }
    }
    if (m_outline)
        m_outline->setParent(this);
}

// Finds a three-letter language code by plan type: fixed for the version 4 types, cut from the
// template id for version 5, and read from the store's settings for the XML types. A missing store
// or setting, or an error, gives an empty text and does not fail the open.
QString PlanData::planLanguage()
{
    try {
        auto otherSetting = [this](const QString& name) {
            // A plan kept in a word-processor document has no other settings.
            const auto others = m_data ? m_data->OtherSettings() : nullptr;
            const auto setting = others ? others->Item(prefPlan, name) : nullptr;
            return setting ? lastThreeLower(com::CStr(setting->Value())) : QString();
        };
        switch (m_planType) {
        case wxnVZT4:
        case wxnRZK4:
        case wxnEarly4:
        case wxnZURO4:
            return u"enu"_s;
        case wxnDEDE5:
            return lastThreeLower(m_templateId);
        case wxnZURI6:
            return otherSetting(u"EditionID"_s);
        case wxnVODO7:
        case wxnZEZA8:
            return otherSetting(u"TemplateID"_s);
        default:
            return QString();
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::planLanguage"_s);
        return QString();
    }
}

// m_xmlData still holds the store that buildStore made, so releaseAll closes that store's picture
// folder even after a replacement here.
void PlanData::setData(const std::shared_ptr<IData>& value)
{
    m_data = value;
}

// A getter with side effects: it compares the outline named by the plan setting with the one shown
// and may switch outlines, refresh and raise an event. With synchronisation off, or before
// outlines exist, it just returns the current one.
std::shared_ptr<PlanOutline> PlanData::Outline()
{
    if (!m_outlines || !m_outlineSync || m_inOutlineSwitch)
        return m_outline;
    // Refreshing and the event below can lead back into this method; while the flag is set such a
    // call gets the current outline and does not start a second switch.
    m_inOutlineSwitch = true;
    QString wanted;
    try {
        const auto setting = m_data ? m_data->PlanSettings()->Item(m_outlineSettingId) : nullptr;
        if (setting)
            wanted = com::CStr(setting->Value());
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::Outline"_s);
        // An empty name means no switch, so an unreadable setting keeps the outline shown.
        wanted.clear();
    }
    // With "main" shown and the setting at "short", an existing "short" is switched to. If an XML
    // plan has no "short", the search falls back to "main", which is already shown, so nothing
    // happens.
    if (!wanted.isEmpty() && (!m_outline || m_outline->ID() != wanted)) {
        std::shared_ptr<PlanOutline> next = m_outlines->Item(wanted);
        if (!next)
            next = m_outlines->Item(u"main"_s);
        if (!next)
            next = m_outlines->ItemByIndex(1);
        // A word-processor document shows only the outlines it keeps: a setting naming another takes the one it
        // shows again, so that nothing offers that outline as chosen.
        if (!m_outlines->Item(wanted) && m_outline && dynamic_cast<WordDocData*>(m_data.get())) {
            try {
                m_data->PlanSettings()->Add(m_outlineSettingId, m_outline->ID());
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"PlanData::Outline"_s);
            }
            // Makes the test below fail, so correcting the setting causes neither a refresh nor an
            // event.
            next = m_outline;
        }
        // A setting that names no outline of the plan leaves the one shown where there is nothing to switch to.
        if (next && next != m_outline) {
            // Assigned before the refresh and the event, so handlers that ask for the outline
            // already get the new one. The steps that follow have their own catch blocks, so a
            // failed refresh stops neither the group change nor the event.
            m_outline = next;
            try {
                m_outline->Execute(u"forcefullrefresh"_s);
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"PlanData::Outline"_s);
            }
            try {
                if (auto* document = dynamic_cast<WordDocData*>(m_data.get())) {
                    // A word-processor document shows the outline in its body.
                    document->showOutline(m_outline->ID());
                } else {
                    const auto active = std::dynamic_pointer_cast<IParentChild2>(m_data->ParentChild());
                    const auto groups = std::dynamic_pointer_cast<IData2>(m_data);
                    const auto collection = groups ? groups->ParentChildCollection() : nullptr;
                    // The store is repointed only when its active group differs; having no active
                    // group counts as different.
                    if (collection && (!active || active->ID() != m_outline->ID()))
                        m_data->setParentChild(collection->Item(m_outline->ID()));
                }
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"PlanData::Outline"_s);
            }
            // The signal takes a changeable reference; the local copy keeps a listener from
            // replacing m_outline through it.
            std::shared_ptr<QObject> args = m_outline;
            emit forceEvent(u"CurrOutlineChange"_s, args);
        }
    }
    m_inOutlineSwitch = false;
    return m_outline;
}

// The event is raised only when an outline was already set and the new one differs. A first
// assignment is therefore silent, while clearing an existing outline raises the event with a null
// argument.
void PlanData::setOutline(const std::shared_ptr<PlanOutline>& value)
{
    const bool changed = m_outline && value != m_outline;
    m_outline = value;
    if (changed) {
        std::shared_ptr<QObject> args = m_outline;
        emit forceEvent(u"CurrOutlineChange"_s, args);
    }
}

void PlanData::SavePlan(const QString& FileName)
{
    // Saving under another name does not change m_planFile, so a later save without a name goes to
    // the opened file again.
    const QString target = FileName.isEmpty() ? m_planFile : FileName;
    if (m_storage == u"WXNWordDoc"_s) {
        // Gets the name as given, not the resolved target, so an empty name is passed on as empty.
        saveWordDocument(FileName);
        return;
    }
    // Plan types below wxnZURI6 write nothing here, yet afterSave is still raised for them.
    if (m_planType >= wxnZURI6) {
        QString message;
        // Whatever encoding the plan was read in, it is written in UTF-8 and declared so.
        if (m_hasDocument)
            m_document.setEncoding(u"UTF-8"_s);
        // Having no document is reported with the same error number as a failed write; the
        // standard text stands in when the save gave no message.
        if (!m_hasDocument || !m_document.save(target, &message)) {
            throw com::ComError(com::ComError::PathNotFound,
                                u"WXN8_PlanData.PlanData"_s,
                                message.isEmpty() ? com::ComError::standardText(com::ComError::PathNotFound) : message);
        }
    }
    emit afterSave(target);
}

// Takes the plan apart while its outline and store are still reachable: the outline is told to
// dispose, then the store's parts are let go one by one. The XML document and m_xmlData stay until
// releaseAll.
void PlanData::TerminateWordObjects()
{
    m_outlines.reset();
    if (m_outline) {
        try {
            m_outline->Execute(u"dispose"_s);
        } catch (const com::ComError& error) {
            logIgnoredError(error, u"PlanData::TerminateWordObjects"_s);
        }
        m_outline.reset();
    }
    if (m_data) {
        // A local reference keeps the store alive through the whole list, whatever happens to
        // m_data meanwhile.
        const std::shared_ptr<IData> store = m_data;
        const std::function<void()> releases[] = {
            [&] { store->setAppData(nullptr); },
            [&] { store->setParentChild(nullptr); },
            [&] {
                if (const auto groups = std::dynamic_pointer_cast<IData2>(store))
                    groups->setParentChildCollection(nullptr);
            },
            [&] { store->setCharts(nullptr); },
            [&] { store->setCollaborate(nullptr); },
            [&] { store->setCoverPage(nullptr); },
            [&] { store->setLegalPage(nullptr); },
            [&] { store->setMiscPlanElements(nullptr); },
            [&] { store->setOrgCharts(nullptr); },
            [&] { store->setOtherSettings(nullptr); },
            [&] { store->setPlanSettings(nullptr); },
            [&] { store->setReminders(nullptr); },
            [&] { store->setBlobs(nullptr); },
            [&] { store->setStrategyPyramids(nullptr); },
            [&] { store->setTableOfContents(nullptr); },
            [&] { store->setActiveTableSet(nullptr); },
            [&] { store->setTaskStatuses(nullptr); },
            [&] { store->setAppendix(nullptr); },
            [&] { store->setTables(nullptr); },
            [&] { store->setTableSets(nullptr); },
            [&] { store->setTopics(nullptr); },
            [&] { store->setParent(nullptr); },
        };
        // Each release has its own catch, so a part that refuses to be cleared does not keep the
        // later ones attached. The parent link is last in the list.
        for (const auto& release : releases) {
            try {
                release();
            } catch (const com::ComError& error) {
                logIgnoredError(error, u"PlanData::TerminateWordObjects"_s);
            }
        }
        m_data.reset();
    }
    // Comes after the plan has let go of its store, so the document goes last.
    releaseWordDocument();
}

// Drops pointers and the XML document only. Error, file name and identity fields stay, which lets
// a caller still read why an open failed.
void PlanData::releaseAll()
{
    m_outlines.reset();
    m_outline.reset();
    if (m_xmlData) {
        // Someone else may hold the store longer than the plan; cutting the connection stops its
        // progress from being passed on here.
        disconnect(m_xmlData.get(), nullptr, this, nullptr);
        // Picture files go with the plan, even while someone still holds the store.
        m_xmlData->pictureFolder()->close();
    }
    m_xmlData.reset();
    m_data.reset();
    m_document = XmlDocument();
    m_hasDocument = false;
}

// The order matters: releaseAll resets m_outline and m_data, after which TerminateWordObjects
// would find nothing to dispose or detach.
void PlanData::ClosePlan()
{
    TerminateWordObjects();
    releaseAll();
}

// Action names ignore letter case. An unknown action does nothing and returns an invalid variant,
// as "cancel" does.
QVariant PlanData::Execute(const QString& Action, const QVariant& /*Args*/)
{
    try {
        const QString action = Action.toLower();
        if (action == u"cancel"_s) {
            if (m_data)
                m_data->Execute(u"cancel"_s);
            if (m_outline)
                m_outline->Execute(u"cancel"_s);
        } else if (action == u"plantitle"_s) {
            const auto setting = m_data ? m_data->PlanSettings()->Item(u"PlanTitle"_s) : nullptr;
            return setting ? com::CStr(setting->Value()) : QString();
        }
    } catch (const com::ComError& error) {
        logIgnoredError(error, u"PlanData::Execute"_s);
        // A title request answers with text even on failure, so its caller gets an empty string
        // and not an invalid variant.
        if (Action.toLower() == u"plantitle"_s)
            return QString();
    }
    return QVariant();
}

// NewItem is passed by reference, so what a directly connected listener writes into it comes back
// to the code that is saving.
void PlanData::BeforeItemSave(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem)
{
    emit beforeItemSave(ItemNodeType, OldItem, NewItem);
}

void PlanData::AfterKeyChange(qint16 ItemNodeType, const QVariant& OldItem, QVariant& NewItem)
{
    emit afterKeyChange(ItemNodeType, OldItem, NewItem);
}

void PlanData::AfterPlanSettingChange(std::shared_ptr<ValueItem>& oPlansetting, const QString& Action)
{
    emit afterPlanSettingChange(oPlansetting, Action);
}

void PlanData::BeforePlanSettingChange(std::shared_ptr<ValueItem>& oPlansetting, const QString& Action)
{
    emit beforePlanSettingChange(oPlansetting, Action);
}

void PlanData::AfterItemChange(std::shared_ptr<QObject>& oItem, const QString& Action)
{
    emit afterItemChange(oItem, Action);
}

// Answers with an invalid variant when nothing is held, so callers should test it before
// converting.
QVariant PlanData::Document() const
{
    if (m_storage == u"WXNWordDoc"_s)
        return m_wordDocument ? QVariant::fromValue(m_wordDocument) : QVariant();
    if (!m_hasDocument)
        return QVariant();
    return QVariant::fromValue(m_document);
}

// Chooses by the exact type inside the variant. For an XmlDocument neither the openingPlan event
// nor the repair of repeated ids takes place, and the locale is not worked out; those belong to
// openPlanFile.
void PlanData::setDocument(const QVariant& value)
{
    if (!value.isValid() || com::isNothing(value)) {
        TerminateWordObjects();
        return;
    }
    if (value.metaType() == QMetaType::fromType<std::shared_ptr<platform::wordproc::WordDocument>>()) {
        const auto document = value.value<std::shared_ptr<platform::wordproc::WordDocument>>();
        if (!document)
            com::raise(com::ComError::ObjectVariableNotSet);
        releaseWordDocument();
        m_wordDocument = document;
        // Set after the release above, so that call still sees the mark belonging to the previous
        // document.
        m_handedOver = true;
        // Must precede buildStore, which chooses its route by the storage name.
        setWordDocIdentity();
        buildStore();
        return;
    }
    if (value.metaType() != QMetaType::fromType<XmlDocument>())
        com::raise(com::ComError::CannotCreateObject);
    const auto document = value.value<XmlDocument>();
    // The caller gets a general error; the exact reason is in Error, where readPlanDocument put
    // it.
    if (!readPlanDocument(document)) {
        com::raise(com::ComError::ObjectVariableNotSet);
    }
    m_document = document;
    m_hasDocument = true;
    buildStore();
    // A plan adopted this way must end up with an outline; openPlanFile makes no such demand.
    if (!m_outline)
        com::raise(com::ComError::ObjectVariableNotSet);
}

void PlanData::ForceEvent(const QString& ActionID, std::shared_ptr<QObject>& EventArgs)
{
    emit forceEvent(ActionID, EventArgs);
}

// Caps the value at 100, so 130 is sent as 100; lower values, negative ones included, pass
// unchanged.
void PlanData::RaiseProgressBarChange(qint16 PercentComplete, const QString& Description)
{
    emit progressBarChange(PercentComplete > 100 ? qint16(100) : PercentComplete, Description);
}

void PlanData::RaiseSerializePlanComponent(XmlNode& eleItem, qint32 SerializeOptions)
{
    emit serializePlanComponent(eleItem, SerializeOptions);
}

// ProposedTitle and Cancel carry the listener's answer back; with no listener both keep the values
// the caller put in.
void PlanData::RaiseItemSaveDuplicateTitle(const QString& ItemID,
                                           const QString& Title,
                                           QString& ProposedTitle,
                                           bool& Cancel)
{
    emit itemSaveDuplicateTitle(ItemID, Title, ProposedTitle, Cancel);
}

void PlanData::RaiseBeforeItemRemove(const QString& ItemID, qint16 ItemNodeType, bool& Cancel)
{
    emit beforeItemRemove(ItemID, ItemNodeType, Cancel);
}

// In this and the other publish raisers the changeable data argument is the only way back for a
// result, so callers should give it a sensible starting value in case nobody listens.
void PlanData::RaiseSerializePublishChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions)
{
    emit serializePublishChart(ID, DataString, SerializeOptions);
}

void PlanData::RaiseSerializePublishTable(const QVariant& ID, QVariant& ArrayDataString, qint32 SerializeOptions)
{
    emit serializePublishTable(ID, ArrayDataString, SerializeOptions);
}

void PlanData::RaiseSerializePublishTreeChart(const QVariant& ID, QString& DataString, qint32 SerializeOptions)
{
    emit serializePublishTreeChart(ID, DataString, SerializeOptions);
}

void PlanData::RaiseSerializePublishChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions)
{
    emit serializePublishChartData(ID, DataString, SerializeOptions);
}

void PlanData::RaiseSerializePublishTreeChartData(const QVariant& ID, QString& DataString, qint32 SerializeOptions)
{
    emit serializePublishTreeChartData(ID, DataString, SerializeOptions);
}

} // namespace WXN8_PlanData

namespace WXN8_PlanData {

// Scripts get a fresh wrapper around the store on each read, or Nothing while no store exists.
QVariant PlanData::dataObject() const
{
    return m_data ? com::fromObject(std::make_shared<DataScriptObject>(m_data)) : com::Nothing();
}

// Goes through Outline(), so a script that merely reads this property can set off an outline
// switch and its event.
QVariant PlanData::outlineObject()
{
    const auto outline = Outline();
    return outline ? com::fromObject(outline) : com::Nothing();
}

} // namespace WXN8_PlanData
