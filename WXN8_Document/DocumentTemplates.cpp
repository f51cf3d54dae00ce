/*
 * Identifies a plan file, finds the template that takes it and converts it for that template. A
 * plan is known by a key, an id in lower case followed by the plan's major version, which is read
 * only after the plan's type has been checked. FindTemplate matches such a key against the
 * templates' editions and conversions, while conversionCycle looks it up among the conversions of
 * m_template and lets Convert write the result to a new temporary file. Each pass replaces the
 * caller's current path, so passes can follow one another. Across them m_seededSettings remembers
 * which settings still hold a seed's value and not the plan's own.
 */
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IParentChild.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/interfaces/IcolTables.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/outline/PlanOutline.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Template/Conversion.h"
#include "WXN8_Template/GlobalTemplates.h"
#include "WXN8_Template/Template.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/files/SaveTemporary.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNodeList.h"
#include "platform/xml/XmlParseError.h"
#include "platform/xml/XsltTransform.h"

#include <QtCore/QFile>

using namespace Qt::StringLiterals;
using platform::files::SaveTemporary;
using WXN8_PlanData::PlanData;

namespace WXN8_Document {

using namespace detail;

namespace {

/** An identification failure: its description is the id of the message that explains it. */
[[noreturn]] void raiseMessage(const QString& id)
{
    throw com::ComError(kObjectErrorBase, kSource, id);
}

/**
 * Whether the template takes plans of the key: its own edition key or one of its conversions, compared whole and
 * ignoring case (a conversion id may carry a version after a dot).
 */
bool supports(const WXN8_Template::Template& templ, const QString& key, bool extended)
{
    // An empty key would equal the part before the dot of a conversion id that starts with one, so
    // it is refused first.
    if (key.isEmpty())
        return false;
    // An edition "std" takes the key "std8" or "STD8", but not "std7", which needs a conversion.
    if (key.compare(templ.EditionID() + u'8', Qt::CaseInsensitive) == 0)
        return true;
    for (const auto& conversion : templ.SupportingTemplates()) {
        // A conversion marked as extended counts only when the caller asks for extended ones.
        if (conversion->MustBeExtended() && !extended)
            continue;
        const QString id = conversion->ID();
        // A conversion "std7.7.50" takes the full key "std7.7.50" and also "std7", the part before
        // its first dot. It does not take "std", since no prefix shorter than that part is
        // compared.
        if (key.compare(id, Qt::CaseInsensitive) == 0 || key.compare(id.section(u'.', 0, 0), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace {

/** What `read` gives of the plan file, opened for the reading and closed again. */
template<typename Read>
QString readPlan(const QString& filename, Read read)
{
    PlanData plan;
    // A failed opening is not reported here. The readers of template and edition ids call
    // checkPlanType on the plan, which turns its error into a message.
    plan.OpenPlan(filename);
    // The value is read out before closing, because the reader works on the open plan's data.
    const QString value = read(plan);
    plan.ClosePlan();
    return value;
}

} // namespace

QString Document::GetTemplateID(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetTemplateIDFromPlandata(plan); });
}

QString Document::GetEditionID(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetEditionIDFromPlandata(plan); });
}

namespace {

/** Raises the message of a plan that cannot be identified; returns for the XML plan types. */
void checkPlanType(PlanData& plan)
{
    // Tested before the plan type, so that a plan too large to read is reported with the line and
    // column of the error and not with one of the general messages below.
    const platform::xml::XmlNode error = plan.Error();
    if (!error.isNull() &&
        error.selectSingleNode(u"number"_s).text().toLongLong() == platform::xml::XmlParseError::ErrorTooLarge)
        throw PlanTooLarge(error.selectSingleNode(u"line"_s).text(), error.selectSingleNode(u"column"_s).text());
    switch (plan.PlanType()) {
    case 10:
    case 99:
    case 100:
        raiseMessage(u"prompt_ado_plandata"_s);
    case 11: {
        // Error numbers are stored on top of kObjectErrorBase: a stored kObjectErrorBase + 1000
        // gives 1000 here. Without an error node the number is 0, which matches none of the cases
        // and ends in the general message.
        const qint64 number = plan.Error().isNull()
                                  ? 0
                                  : plan.Error().selectSingleNode(u"number"_s).text().toLongLong() - kObjectErrorBase;
        if (number == 1000) {
            // Only a version above those this program reads is a newer one; any other version is a damaged file.
            bool isNumber = false;
            // Version "9.00.000" gives 9 and asks for newer software; "7.50" gives 7 and "abc"
            // gives no number, so both are reported as a bad version.
            const int major = plan.Version().section(u'.', 0, 0).trimmed().toInt(&isNumber);
            raiseMessage(isNumber && major > 8 ? u"prompt_forceupdate_software"_s : u"prompt_badplanversion"_s);
        }
        if (number == 5000)
            raiseMessage(u"prompt_xml_notplandata"_s);
        if (number == 2100)
            raiseMessage(u"prompt_ado_notplandata"_s);
        raiseMessage(u"prompt_erroropeningplan"_s);
    }
    case 101:
    case 102:
    case 103:
        // A plan element without any content is no plan of any edition. A plan kept in a word-processor document
        // has no plan element: whether it holds anything is for its reader to decide.
        if (plan.PlanDataStorage() == u"XML"_s && !plan.HasContent())
            raiseMessage(u"prompt_emptyplan"_s);
        return;
    default:
        raiseMessage(u"prompt_erroropeningplan"_s);
    }
}

} // namespace

// For type 101 the key is built from the edition id, for the other accepted types from the
// template id. An id "STD" in a plan of major version 8 gives "std8". It raises a message instead
// of returning when the plan cannot be identified.
QString Document::GetTemplateIDFromPlandata(PlanData& plan)
{
    checkPlanType(plan);
    QString id;
    if (plan.PlanType() == 101) {
        id = otherSetting(plan, WXN8_PlanData::prefPlan, u"EditionID"_s);
    } else {
        id = otherSetting(plan, WXN8_PlanData::prefPlan, u"TemplateID"_s);
        if (id.isEmpty() && m_template)
            id = m_template->ID();
    }
    return id.toLower() + QString::number(plan.MajorVersion());
}

// Unlike the template key, this one is built from the edition id for every accepted type.
// conversionCycle calls it through GetEditionID on the converted file to see whether the plan has
// arrived at the current template.
QString Document::GetEditionIDFromPlandata(PlanData& plan)
{
    checkPlanType(plan);
    QString id = otherSetting(plan, WXN8_PlanData::prefPlan, u"EditionID"_s);
    // Only a plan of another type than 101 borrows the id of the current template. If no id is
    // found at all, the key is just the version number, such as "8".
    if (id.isEmpty() && plan.PlanType() != 101 && m_template)
        id = m_template->ID();
    return id.toLower() + QString::number(plan.MajorVersion());
}

// Tries the most specific match first: the template named by the key itself, then the default
// template's edition, then the default template, then the candidates in their order. The first
// match wins. The result is null when no template takes the key, so the caller must test it.
std::shared_ptr<WXN8_Template::Template> Document::FindTemplate(const QString& templateID,
                                                 const std::shared_ptr<WXN8_Template::Template>& defaultTemplate,
                                                 bool extended)
{
    auto& global = WXN8_Template::GlobalTemplates::instance();
    WXN8_Template::TemplateCollection candidates;
    // Candidates are limited to the default template's family when there is one. If gathering them
    // fails, the collection stays empty and the default template itself is still tried below.
    ignoringErrors([&] {
        if (defaultTemplate)
            candidates = global.GetFamily(*defaultTemplate);
        else if (const auto all = global.Templates())
            candidates = *all;
    });
    // The key "std8" names the template "std" directly, without a look at its conversions. A key
    // that ends in another digit, such as "std7", can only match through supports.
    if (templateID.endsWith(u'8')) {
        const QString id = templateID.chopped(1);
        if (candidates.contains(id))
            return candidates.item(id);
    }
    if (defaultTemplate) {
        const QString edition = defaultTemplate->EditionID();
        if (candidates.contains(edition) && supports(*candidates.item(edition), templateID, extended))
            return candidates.item(edition);
        if (supports(*defaultTemplate, templateID, extended))
            return defaultTemplate;
    }
    // The collection counts from 1. The index is cast to qint32 because item also takes an id as
    // text.
    for (qsizetype i = 1; i <= candidates.count(); ++i) {
        if (supports(*candidates.item(qint32(i)), templateID, extended))
            return candidates.item(qint32(i));
    }
    return nullptr;
}

QString Document::GetPlanVersion(const QString& filename)
{
    return readPlan(filename, [this](PlanData& plan) { return GetPlanVersionFromPlandata(plan); });
}

// Gives the version setting as it stands, with one exception: a plan marked "8.00.000" that
// already has the table looked up below is reported as "8.01.000". The result matters to
// conversionCycle, which builds it into the id of the conversion it looks for. The plan's type is
// not checked here.
QString Document::GetPlanVersionFromPlandata(PlanData& plan)
{
    const QString version = otherSetting(plan, WXN8_PlanData::prefPlan, u"Version"_s);
    bool hasBreakEvenActual = false;
    if (version == u"8.00.000"_s) {
        ignoringErrors([&] {
            // A lookup that fails counts as a missing table, so the version then stays "8.00.000".
            hasBreakEvenActual = plan.Data()->Tables()->Item(u"21000000000000000000000000001300"_s) != nullptr;
        });
    }
    return hasBreakEvenActual ? u"8.01.000"_s : version;
}

// Reads the symbol from the template's own default.xml, so the answer does not depend on the plan
// that is open.
QString Document::GetTemplateCurrencySymbol(const WXN8_Template::Template& templ)
{
    return readPlan(templ.ResourceFile(u"default.xml"_s, true), [](PlanData& plan) {
        return otherSetting(plan, WXN8_PlanData::prefTables, u"currencysymbol"_s);
    });
}

// Runs one conversion from the file current to a new temporary file and leaves the new path in
// current. The flags are only ever changed one way, sameEdition to false and extendedConversion to
// true, so the caller sets their starting values and they add up over several passes. m_template
// must be set.
Document::CycleResult Document::conversionCycle(const QString& key,
                                                const QString& requested,
                                                QString& current,
                                                bool& sameEdition,
                                                bool& extendedConversion,
                                                bool extended,
                                                bool silent)
{
    WXN8_Template::Conversion entry;
    entry.setSeedDatabase(m_template->ResourceFile(u"default.xml"_s, true));
    const auto& supported = m_template->SupportingTemplates();
    // A conversion for one release goes before the general one: key "std7" with plan version
    // "7.50" looks for "std7.7.50" first and for "std7" only if that is not there.
    const QString withVersion = key + u'.' + GetPlanVersion(current);
    std::shared_ptr<WXN8_Template::Conversion> found;
    ignoringErrors([&] {
        if (supported.contains(withVersion))
            found = supported.item(withVersion);
        else if (supported.contains(key))
            found = supported.item(key);
    });
    // Nothing the caller passed in has been changed at this point.
    if (!found)
        return CycleResult::NoConversion;
    if (key != m_template->ID().toLower() + u'8')
        sameEdition = false;
    // The conversion is copied into entry, because the file names are replaced by full paths below
    // and the template's own list must keep the short ones.
    entry.Deserialize(found->Serialize());
    const QString previous = current;
    current = newTempFile();
    // An empty name has to stay empty: Convert skips the style sheet or the workbook step by that
    // sign, and a folder path in its place would switch the step on.
    const auto full = [&](const QString& name) { return name.isEmpty() ? name : m_template->ResourceFile(name, true); };
    entry.setConversionXSL(full(entry.ConversionXSL()));
    entry.setDefaultDatabase(full(entry.DefaultDatabase()));
    entry.setDefaultWorkbook(full(entry.DefaultWorkbook()));
    Convert(entry, previous, current);
    if (!silent) {
        // The edition is read again from the converted file. A pass that has not yet reached the
        // current template shows no message, so a chain of conversions reports only its arrival.
        const QString edition = GetEditionID(current);
        if (edition == m_template->ID() + u'8' || edition == m_template->ID().toLower() + u'8')
            conversionMessage(entry, key, edition, extended);
    }
    if (entry.MustBeExtended() && extended)
        extendedConversion = true;
    // Removes the temporary file of the pass before. The file the user asked for is the source of
    // the first pass and must survive.
    if (previous != requested)
        QFile::remove(previous);
    return CycleResult::Converted;
}

void Document::conversionMessage(const WXN8_Template::Conversion& entry,
                                 const QString& key,
                                 const QString& edition,
                                 bool extended)
{
    const auto info = MessageRequest::Icon::Information;
    if (m_template->CustomConversionPrompts()) {
        // The template names the message; one the library does not hold shows nothing.
        const QString id = extended ? entry.Prompt_Extended() : entry.Prompt();
        if (!id.isEmpty() && !DocumentTexts::text(id, QString()).isEmpty())
            show(id, QString(), info, MessageRequest::Buttons::Ok, {}, QString(), false);
    } else if (!extended) {
        // The last character, the version digit, is left out of the comparison: key "std7" and
        // edition "std8" both leave "std" and give the version message, while "pro8" against
        // "std8" gives the edition message.
        if (edition.chopped(1) == key.chopped(1))
            show(u"prompt_conversion_version"_s,
                 u"The plan was written with an older version and has been converted."_s,
                 info);
        else
            show(u"prompt_conversion_edition"_s,
                 u"The plan was written with another edition and has been converted."_s,
                 info);
    } else if (edition == key) {
        show(u"prompt_opensample"_s,
             u"This is a sample plan. Save it under a new name to keep your changes."_s,
             info,
             MessageRequest::Buttons::Ok,
             {},
             QString(),
             false);
    } else {
        show(u"prompt_opensample_converted"_s,
             u"This sample plan was written for another edition and has been converted."_s,
             info,
             MessageRequest::Buttons::Ok,
             {},
             QString(),
             false);
    }
}

// Works in three stages: the table data go through the conversion's workbook, the plan's XML
// through its style sheet, and the result is loaded over a copy of the seed database. A stage
// whose file name is empty is skipped. Failures are thrown, so a return always means true.
// filename and newFilename must differ, as the old plan is the source for the new file.
bool Document::Convert(const WXN8_Template::Conversion& conversion,
                       const QString& filename,
                       const QString& newFilename)
{
    auto oldPlan = std::make_unique<PlanData>();
    if (!oldPlan->OpenPlan(filename))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    emit LogEntry(u"Convert\t"_s + conversion.ID());
    if (!conversion.DefaultWorkbook().isEmpty()) {
        if (auto outline = oldPlan->Outline())
            outline->Refresh();
        // The table data pass through a copy: the template's own workbook is never written.
        const QString copy = newTempFile();
        copyFile(conversion.DefaultWorkbook(), copy);
        WorkbookWrapper wrapper;
        if (!wrapper.InitBookviewMaster(copy, oldPlan.get()))
            throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
        wrapper.InitUserDefinedTables();
        wrapper.LoadTableData();
        wrapper.setUseLoadSaveOptimization(false);
        // The wrapper is bound to oldPlan, so the saved table data land in the plan whose XML is
        // taken below. This stage therefore has to come before the document is read.
        wrapper.SaveTableData();
        // The workbook must let go of the file before it can be deleted.
        wrapper.CloseWorkbook();
        QFile::remove(copy);
    }
    platform::xml::XmlDocument planXml;
    const QVariant document = oldPlan->Document();
    // Parsing the text again gives a document independent of oldPlan, which can then be closed and
    // freed.
    if (!planXml.loadXML(document.value<platform::xml::XmlDocument>().xml()))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    oldPlan->ClosePlan();
    oldPlan.reset();
    if (!conversion.ConversionXSL().isEmpty()) {
        platform::xml::XsltTransform sheet;
        if (!sheet.load(conversion.ConversionXSL()))
            throw com::ComError(kObjectErrorBase, kSource, u"The conversion style sheet cannot be read."_s);
        platform::xml::XmlDocument converted = sheet.transformToDocument(planXml);
        // A failed transformation shows itself by a result without a root element.
        if (converted.documentElement().isNull())
            throw com::ComError(kObjectErrorBase, kSource, u"The conversion style sheet failed."_s);
        planXml = converted;
    }
    // The conversion's own database goes before the general seed. With neither, the converted XML
    // is saved as it is and no settings are filled in.
    const QString seed =
        conversion.DefaultDatabase().isEmpty() ? conversion.SeedDatabase() : conversion.DefaultDatabase();
    if (seed.isEmpty()) {
        QString message;
        if (!planXml.save(newFilename, &message))
            throw com::ComError(75, kSource, message);
        return true;
    }
    // The seed is copied to the target first and the plan is loaded into the copy, so the
    // template's file is not written.
    copyFile(seed, newFilename);
    PlanData plan;
    if (!plan.OpenPlan(newFilename))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    const auto data = plan.Data();
    // The settings the plan lacks keep the seed's values: a later step may find the plan's own in its workbook.
    QSet<QString> held;
    const platform::xml::XmlNodeList written = planXml.documentElement().selectNodes(u"plansettings/setting"_s);
    for (qsizetype i = 0; i < written.size(); ++i)
        held.insert(written.item(i).attribute(u"id"_s));
    // Settings seeded by an earlier pass now stand in the plan's XML like its own, so their mark
    // has to be carried over. If A was seeded before, the plan now holds A and B, and this seed
    // adds C, the new set is A and C.
    QSet<QString> seeded = m_seededSettings & held;
    // Must run before Deserialize, while data still holds nothing but the seed's settings. The
    // index counts from 1.
    for (qint32 i = 1; i <= data->PlanSettings()->Count(); ++i) {
        if (const auto setting = data->PlanSettings()->ItemByIndex(i); setting && !held.contains(setting->Name()))
            seeded.insert(setting->Name());
    }
    m_seededSettings = seeded;
    // The seed's relationships are dropped so that they do not mix with those the plan brings.
    data->ParentChild()->RemoveAllRelationships();
    // Both automatic behaviours are off while the plan is loaded, so that its contents and titles
    // go in as written, and on again afterwards.
    data->PlanSettings()->setUseAutoContentUpdate(false);
    data->setUsePreventDuplicateTitles(false);
    data->Deserialize(QVariant::fromValue(planXml.documentElement()));
    data->PlanSettings()->setUseAutoContentUpdate(true);
    data->setUsePreventDuplicateTitles(true);
    // The converted plan gets an id of its own. This has to follow Deserialize, which could
    // otherwise put the old plan's id back.
    data->OtherSettings()->Add(WXN8_PlanData::prefPlan, u"PlanID"_s, newGuid());
    plan.SavePlan(newFilename);
    plan.ClosePlan();
    return true;
}

// Reads the first cell of the range named "release" in the template's default workbook, whose file
// extension the template supplies.
QString Document::GetTemplateWorkbookRelease(const WXN8_Template::Template& templ)
{
    WXN8_Workbook::BookviewMaster master;
    if (!master.Init(templ.ResourceFile(u"default."_s + templ.WorkbookExtension(), true)))
        throw com::ComError(kObjectErrorBase, kSource, u"prompt_erroropeningplan"_s);
    return master.GetRangeValues(u"release"_s, 1, 1, false).toString();
}

} // namespace WXN8_Document
