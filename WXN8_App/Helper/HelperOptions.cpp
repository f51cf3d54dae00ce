/*
 * Swaps a whole settings group for new data, then sends commands to the views for those values
 * that really changed. Both Apply methods follow the same order: remember the old values, replace
 * the group, read the new values back, compare, and look up the target objects when a difference
 * calls for them. The XML helpers turn a stored format text into the font and colour that the
 * spreadsheet command takes.
 */
#include "WXN8_App/Helper/AppCalls.h"
#include "WXN8_App/Helper/Helper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>
#include <QtGui/QFont>

// The plan's table and topic options, and the commands that make the open workbook and topic editor follow them.

using namespace Qt::Literals::StringLiterals;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace WXN8_App {

namespace {

/** A setting's value as text; empty when the group has no such setting. */
QString settingText(WXN8_PlanData::IcolOtherSettings& settings, WXN8_PlanData::PreferencesEnum group, const QString& key)
{
    const auto item = settings.Item(group, key);
    return item ? com::CStr(item->Value()) : QString();
}

/** The setting that replaced the group; one the new options left out is an object error. */
std::shared_ptr<WXN8_PlanData::ValueItem>
requiredSetting(WXN8_PlanData::IcolOtherSettings& settings, WXN8_PlanData::PreferencesEnum group, const QString& key)
{
    auto item = settings.Item(group, key);
    if (!item)
        com::raise(com::ComError::ObjectVariableNotSet);
    return item;
}

// The old group is cleared before the new data is read in, so a setting absent from the new data
// is gone afterwards instead of keeping its former value. Callers that need old values must fetch
// them first.
void replaceGroup(WXN8_PlanData::IcolOtherSettings& settings, WXN8_PlanData::PreferencesEnum group, const QVariant& newData)
{
    settings.RemoveAllData(group);
    settings.Deserialize(newData);
}

QVariant call(QObject* object, const QString& name, QVariantList args = {})
{
    // A missing object is an error here, whereas callView skips it quietly. The topic editor chain
    // uses this stricter form because each step needs the object the one before it returned.
    if (!object)
        com::raise(com::ComError::ObjectVariableNotSet);
    return com::Dispatch::call(object, name, args);
}

/** A command to a view of the workbook; a view no host has bound yet has nothing to follow. */
void callView(QObject* view, const QString& name, QVariantList args)
{
    if (view)
        com::Dispatch::call(view, name, args);
}

// Text that does not parse gives a null node, which lets XMLToFont fall back to a default font and
// XMLToFColor to 0 without an exception.
XmlNode loadedElement(const QString& sXML)
{
    XmlDocument document;
    if (!document.loadXML(sXML))
        return {};
    return document.documentElement();
}

} // namespace

QString Helper::FormatMyCurrency(const QString& Value)
{
    const double amount = com::CDbl(QVariant(Value));
    QString text = QLocale().toCurrencyString(amount);
    const QString symbol = settingText(*m_app->planStore()->OtherSettings(), WXN8_PlanData::prefTables, u"currencysymbol"_s);
    // An empty stored symbol leaves the locale's own text as it is. The second test guards the
    // index, since writing to position 0 of an empty string is not allowed.
    if (!symbol.isEmpty() && !text.isEmpty())
        text[0] = symbol[0];
    return text;
}

QVariant Helper::XMLToFont(const QString& sXML)
{
    QFont font;
    const XmlNode element = loadedElement(sXML);
    if (element.isNull())
        return QVariant::fromValue(font);
    font.setFamily(com::CStr(QVariant(element.attribute(u"name"_s))));
    font.setPointSizeF(com::CDbl(QVariant(element.attribute(u"ptsize"_s))));
    // The attribute is tested first so that an absent one keeps the font's default; a present
    // value that cannot be converted still raises, unlike the two guarded attributes further down.
    if (!element.attribute(u"bold"_s).isNull())
        font.setBold(com::CBool(QVariant(element.attribute(u"bold"_s))));
    if (!element.attribute(u"italic"_s).isNull())
        font.setItalic(com::CBool(QVariant(element.attribute(u"italic"_s))));
    // These two are optional: a missing or unreadable one keeps the default.
    try {
        font.setStrikeOut(com::CBool(QVariant(element.attribute(u"strickthru"_s))));
    } catch (const com::ComError&) {
    }
    try {
        font.setUnderline(com::CBool(QVariant(element.attribute(u"underline"_s))));
    } catch (const com::ComError&) {
    }
    return QVariant::fromValue(font);
}

qint32 Helper::XMLToFColor(const QString& sXML)
{
    const XmlNode element = loadedElement(sXML);
    if (element.isNull())
        return 0;
    return com::CLng(QVariant(element.attribute(u"fcolor"_s)));
}

void Helper::ApplyTableOptions(const QVariant& NewData)
{
    const auto settings = m_app->planStore()->OtherSettings();
    // Both old values must be read before replaceGroup, which removes them from the store. A
    // setting that was absent counts as empty text, so any non-empty new value is then seen as a
    // change.
    const QString oldSymbol = settingText(*settings, WXN8_PlanData::prefTables, u"currencysymbol"_s);
    const QString oldEntryFormat = settingText(*settings, WXN8_PlanData::prefTables, u"entrycellformat"_s);
    replaceGroup(*settings, WXN8_PlanData::prefTables, NewData);

    // This check comes after the replacement, so when the new data lacks the symbol the error is
    // raised with the new group already in the store and no view yet told.
    const auto symbol = requiredSetting(*settings, WXN8_PlanData::prefTables, u"currencysymbol"_s);
    QObject* workbook = nullptr;
    // The workbook is looked up on the first use and kept for later ones. If neither value
    // changed, the application's document is never asked for.
    auto workbookControl = [&](const QString& name) {
        if (!workbook)
            workbook = AppCalls::objectMember(AppCalls::objectMember(m_application, u"Document"_s), u"Workbook"_s);
        return AppCalls::objectMember(workbook, name);
    };
    if (com::CStr(symbol->Value()) != oldSymbol) {
        // The views take their arguments as a list: here the one symbol, the setting's value.
        const QVariantList symbolArgs{com::CStr(symbol->Value())};
        QObject* spreadsheet = workbookControl(u"Spreadsheet"_s);
        QObject* chart = workbookControl(u"Chart"_s);
        // Both views receive the new symbol before the commands that reformat the sheet and redraw
        // the chart, so those two already work with it. A null view is passed over, and the other
        // still gets its commands.
        callView(spreadsheet, u"Execute"_s, {u"initcurrencysymbols"_s, symbolArgs});
        callView(chart, u"Execute"_s, {u"initcurrencysymbols"_s, symbolArgs});
        callView(spreadsheet, u"DoAction"_s, {u"Format_ApplyCustomCurrency"_s});
        callView(chart, u"Execute"_s, {u"refreshchart"_s});
    }
    const QString entryFormat =
        com::CStr(requiredSetting(*settings, WXN8_PlanData::prefTables, u"entrycellformat"_s)->Value());
    if (entryFormat != oldEntryFormat) {
        // One setting text carries both parts of the format: the same root element supplies the
        // font through its name and ptsize attributes and the colour through fcolor. They travel
        // as a nested list because the command takes its name first and its arguments as one
        // second value.
        const QVariantList format{XMLToFont(entryFormat), XMLToFColor(entryFormat)};
        callView(workbookControl(u"Spreadsheet"_s), u"Execute"_s,
            {u"Format_ApplyDataEntryFormat"_s, format});
    }
}

void Helper::ApplyTextOptions(const QVariant& NewData)
{
    const auto settings = m_app->planStore()->OtherSettings();
    const auto oldSpacing = settings->Item(WXN8_PlanData::prefTopics, u"paradoublespace"_s);
    // A plan without this setting counts as single spaced, so new data that says false triggers no
    // reformatting.
    const bool oldDoubleSpace = oldSpacing && com::CBool(oldSpacing->Value());
    const QString oldFont = settingText(*settings, WXN8_PlanData::prefTopics, u"defaultfont"_s);
    replaceGroup(*settings, WXN8_PlanData::prefTopics, NewData);

    QObject* binder = nullptr;
    // Walks from the page view pane through its workspace and editor to the text wrapper, once at
    // most for a successful lookup. Changing neither option avoids the walk, and with it the
    // errors that a missing pane or workspace would raise.
    auto topicBinder = [&] {
        if (!binder) {
            QObject* workspace = com::objectOf(call(m_app->desktopPane(u"PageView"_s), u"GetWorkspace"_s));
            QObject* editor = com::objectOf(call(workspace, u"GetTopicEditor"_s));
            binder = AppCalls::objectMember(editor, u"EditTextWrap"_s);
        }
        return binder;
    };
    const bool doubleSpace =
        com::CBool(requiredSetting(*settings, WXN8_PlanData::prefTopics, u"paradoublespace"_s)->Value());
    // The comparison is between truth values, not texts, so two spellings that convert to the same
    // boolean cause no work. The new paragraph format is initialised before it is applied to
    // existing text, and the font step below keeps the same order.
    if (doubleSpace != oldDoubleSpace) {
        call(topicBinder(), u"InitParagraphFormat"_s);
        call(topicBinder(), u"ApplyParagraphFormattingToAllText"_s, {QVariant()});
    }
    const QString font = com::CStr(requiredSetting(*settings, WXN8_PlanData::prefTopics, u"defaultfont"_s)->Value());
    if (font != oldFont) {
        // The binder works on an HTML surface of its own and asks the user before rewriting the texts.
        call(topicBinder(), u"InitDefaultFont"_s);
        call(topicBinder(), u"ApplyDefaultFontToAllText"_s, {QVariant()});
    }
}

} // namespace WXN8_App
