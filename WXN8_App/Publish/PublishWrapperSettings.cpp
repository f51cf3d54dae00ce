/*
 * Turns the plan's stored print options into the page set-ups a print job works with, one for the
 * document and one for its tables. ApplyPrintSettings drives the work: it reads each option
 * through GetValue or GetTopicValue, which fall back to a default and store it in the plan, and
 * converts the result to a font, a margin in twips, a flag or an expanded header text. The results
 * stay in members that the topic and table printing use later, so it has to run before them. The
 * reads run inside skipping, so one bad option does not cost the others.
 */
#include "WXN8_App/Publish/PublishWrapper.h"

#include "WXN8_App/Publish/PublishSteps.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherPlanElements.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/PlanStringItem.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_Publish/engine/PrintSettings.h"
#include "platform/com/Clock.h"
#include "platform/com/Variant.h"
#include "platform/print/PaperSize.h"
#include "platform/print/PrintFont.h"
#include "platform/xml/XmlDocument.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

#include <cmath>

// The plan's print settings as the page set-up of a job: fonts, margins, header and footer texts.

using namespace Qt::StringLiterals;
using platform::print::PrintFont;
using WXN8_Publish::PrintSettings;

namespace WXN8_App::Publish {

namespace {

/** The value compares equal to the empty text (an Empty value does too). */
bool isEmptyText(const QVariant& value)
{
    if (com::isEmpty(value))
        return true;
    // Only a text can be empty here: a stored 0 or False counts as a value and is not replaced by
    // a default.
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

/** The system's date separator, from its short date format; "/" when it separates by blanks only. */
QString dateSeparator()
{
    // The first character that is neither letter nor blank wins, so "dd.MM.yyyy" gives "." and
    // "M/d/yy" gives "/".
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return u"/"_s;
}

// Works like dateSeparator on the short time format: "HH.mm" gives "." and a format without any
// such character gives ":".
QString timeSeparator()
{
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return u":"_s;
}

} // namespace

// Reads one option of the group lPref. The result is the stored value, else the default just
// stored by addDefault, else DefaultValue itself, so a caller gets a usable value even when the
// plan cannot store one.
QVariant PublishWrapper::GetValue(const QString& key, const QVariant& DefaultValue, qint32 lPref)
{
    const auto group = WXN8_PlanData::PreferencesEnum(lPref);
    std::shared_ptr<WXN8_PlanData::IcolOtherSettings> settings;
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    skipping([&] { settings = need(m_data).OtherSettings(); });
    skipping([&] { setting = need(settings).Item(group, key); });
    // An option stored as empty text is treated like a missing one and gets the default.
    // GetTopicValue differs here: it replaces only a missing item and hands back a stored empty
    // text as it is.
    if (!setting || isEmptyText(setting->Value()))
        setting = addDefault(lPref, key, DefaultValue);
    // A plan that keeps no such settings (a word-processor plan) prints with the defaults.
    return setting ? setting->Value() : DefaultValue;
}

QVariant PublishWrapper::GetTopicValue(const QString& key, const QVariant& DefaultValue)
{
    std::shared_ptr<WXN8_PlanData::IcolOtherSettings> settings;
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    skipping([&] { settings = need(m_data).OtherSettings(); });
    skipping([&] { setting = need(settings).Item(WXN8_PlanData::prefTopics, key); });
    if (!setting)
        setting = addDefault(WXN8_PlanData::prefTopics, key, DefaultValue);
    return setting ? setting->Value() : DefaultValue;
}

// Returns null when the plan has no data or settings to add to; both readers then use the default
// they were given.
std::shared_ptr<WXN8_PlanData::ValueItem>
PublishWrapper::addDefault(qint32 group, const QString& key, const QVariant& value)
{
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    skipping([&] {
        WXN8_PlanData::IData& data = need(m_data);
        // A setting first read is stored with its default; that alone is no change the user must save.
        const bool wasDirty = data.IsDirty();
        // The guard is set up before Add, so the flag is put back even if Add raises. A plan that
        // was already dirty stays dirty.
        const auto restore = qScopeGuard([&] { data.setIsDirty(wasDirty); });
        setting = need(data.OtherSettings()).Add(WXN8_PlanData::PreferencesEnum(group), key, value);
    });
    return setting;
}

// Writes the font form that XMLToFont reads back, used here for the defaults. The name is escaped
// so that a quote or "&" in it cannot break the attribute.
QString PublishWrapper::MakeFontXML(const QString& name, qint32 size, bool bold)
{
    return u"<fontformat name=\""_s + name.toHtmlEscaped() + u"\" ptsize=\""_s + QString::number(size) +
           u"\" bold=\""_s + (bold ? u"True"_s : u"False"_s) + u"\"/>"_s;
}

// The result is never null: text that does not parse gives a font with the values of a new
// PrintFont. Each attribute is read in its own step, so an unreadable size still leaves the name
// and the bold flag in force.
std::shared_ptr<PrintFont> PublishWrapper::XMLToFont(const QString& text)
{
    auto font = std::make_shared<PrintFont>();
    platform::xml::XmlDocument document;
    if (!document.loadXML(text) || document.documentElement().isNull())
        return font;
    const platform::xml::XmlNode element = document.documentElement();
    skipping([&] {
        if (element.hasAttribute(u"name"_s))
            font->Name = element.attribute(u"name"_s);
    });
    skipping([&] {
        if (!element.hasAttribute(u"ptsize"_s))
            return;
        double size = com::CDbl(element.attribute(u"ptsize"_s));
        // Sizes above 600 are taken as hundredths of a point: 1200 becomes 12, while 600 itself
        // stays 600.
        if (size > 600)
            size /= 100;
        font->Size = size;
    });
    skipping([&] {
        if (element.hasAttribute(u"bold"_s))
            font->Bold = com::CBool(element.attribute(u"bold"_s));
    });
    skipping([&] {
        if (element.hasAttribute(u"italic"_s))
            font->Italic = com::CBool(element.attribute(u"italic"_s));
    });
    return font;
}

// An inch is 1440 twips, so "0.5" gives 720 and "1.0" gives 1440. Parsing stops at the first
// character that does not fit: "1,5" counts as 1 and gives 1440, and text without a leading number
// gives 0.
qint32 PublishWrapper::InchesToTwips(const QVariant& value)
{
    // Read with a point as the decimal separator whatever the locale: the leading number of the text only.
    static const QRegularExpression leading(u"^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"_s);
    const QRegularExpressionMatch match = leading.match(com::CStr(value));
    if (!match.hasMatch())
        return 0;
    return qint32(com::roundHalfEven(match.captured(0).trimmed().toDouble() * 1440.0));
}

QSize PublishWrapper::paperTwips()
{
    using platform::print::PaperSize;
    const QString fallback = PaperSize::key(PaperSize::defaultPaper());
    QPageSize paper;
    // If the read fails, paper stays invalid and the fallback below is used, just as for a key
    // that names no paper.
    skipping([&] { paper = PaperSize::fromKey(com::CStr(GetValue(u"papersize"_s, fallback))); });
    // A setting that names no paper prints on the paper a new plan takes.
    return PaperSize::twips(paper.isValid() ? paper : PaperSize::fromKey(fallback));
}

void PublishWrapper::setPaperTwips(const QSize& sheet)
{
    using platform::print::PaperSize;
    const QString key = PaperSize::key(PaperSize::ofTwips(sheet.width(), sheet.height()));
    // A sheet that matches no known paper is not stored. The comparison uses the size of the paper
    // found, not the raw sheet, so a sheet that resolves to the current paper writes nothing.
    if (key.isEmpty() || PaperSize::twips(PaperSize::fromKey(key)) == paperTwips())
        return;
    // Unlike addDefault, this leaves the dirty flag as Add sets it, since a new paper is a real
    // change to the plan. It also runs outside skipping, so a missing data object raises to the
    // caller.
    need(need(m_data).OtherSettings()).Add(WXN8_PlanData::prefPrinting, u"papersize"_s, key);
}

QString PublishWrapper::ExpandHeaderFields(const QString& text)
{
    // The clock is read once, so that date and time in one header belong to the same moment.
    const QDateTime now = com::Clock::now();
    const QString separator = dateSeparator();
    // Only the separator follows the system; the order is fixed as month, day, year. With "." the
    // fifth of March starts with "03.05.".
    const QString date =
        now.toString(u"MM"_s) + separator + now.toString(u"dd"_s) + separator + now.toString(u"yyyy"_s);
    const QLocale system = QLocale::system();
    // Twelve-hour clock: hour 0 and hour 12 both show as 12, and hour 13 shows as 1.
    const int hour = now.time().hour() % 12 == 0 ? 12 : now.time().hour() % 12;
    const QString designator = now.time().hour() < 12 ? system.amText() : system.pmText();
    const QString time = QString::number(hour) + timeSeparator() + now.toString(u"mm"_s) + u' ' + designator;
    QString expanded = text;
    // The page number is not known yet, so the field becomes the "%d" mark that the default footer
    // also uses.
    expanded.replace(u"[PAGE#]"_s, u"%d"_s);
    expanded.replace(u"[DATE]"_s, date);
    expanded.replace(u"[TIME]"_s, time);
    return expanded;
}

// The fallback is returned when the setting is missing or cannot be read; a title stored as empty
// text is returned empty.
QString PublishWrapper::planTitle(const QString& fallback) const
{
    QString title = fallback;
    skipping([&] {
        if (const auto setting = need(need(m_data).PlanSettings()).Item(u"PlanTitle"_s))
            title = com::CStr(setting->Value());
    });
    return title;
}

void PublishWrapper::ApplyPrintSettings()
{
    StepFailures::setItem(text(u"pagesetup"_s));
    // Clears the item name on every way out, so later failures are not reported under the page
    // set-up.
    const auto settingsRead = qScopeGuard([] { StepFailures::setItem(QString()); });
    const QString title = planTitle(u"My Plan Title"_s);
    // Bars split the text into left, middle and right: the title goes in the middle, and the page
    // number of the footer at the right. The title passes through the expansion too, so a field
    // such as [DATE] inside it is replaced.
    const QString defaultHeader = ExpandHeaderFields(u"|"_s + title + u"|"_s);
    const QString defaultFooter = ExpandHeaderFields(u"||Page %d"_s);

    // Reads a font option of a group, with a default built from name, size and weight. The result
    // is null only when the step fails.
    const auto font = [this](const QString& key, const QString& name, qint32 size, bool bold, qint32 group) {
        std::shared_ptr<PrintFont> result;
        skipping([&] { result = XMLToFont(com::CStr(GetValue(key, MakeFontXML(name, size, bold), group))); });
        return result;
    };
    m_topicHeadingFont = font(u"fonttopicheadings"_s, u"Arial"_s, 12, true, WXN8_PlanData::prefPrinting);
    m_topicSubheadingFont = font(u"fonttopicsubheadings"_s, u"Arial"_s, 12, true, WXN8_PlanData::prefPrinting);
    m_orgChartFont = font(u"defaultFontOrgchart"_s, u"Times New Roman"_s, 10, true, WXN8_PlanData::prefOrgCharts);
    m_pyramidFont = font(u"defaultFontPyramid"_s, u"Times New Roman"_s, 10, true, WXN8_PlanData::prefStrategyPyramids);
    m_chartTitleFont = font(u"fontcharttitle"_s, u"Arial"_s, 12, false, WXN8_PlanData::prefCharts);

    auto doc = std::make_shared<PrintSettings>();
    // The member and doc share one object, so all that is filled in below shows in the member as
    // well.
    m_docPrintSettings = doc;
    skipping([&] {
        doc->DefaultFont =
            XMLToFont(com::CStr(GetTopicValue(u"defaultfont"_s, MakeFontXML(u"Times New Roman"_s, 10, false))));
    });
    doc->HeaderFont = font(u"planheaderfont"_s, u"Arial"_s, 14, false, WXN8_PlanData::prefPrinting);
    doc->FooterFont = font(u"planfooterfont"_s, u"Arial"_s, 10, false, WXN8_PlanData::prefPrinting);
    // A margin that cannot be read stays an empty variant, which differs from the 0 that text
    // without a number gives.
    const auto margin = [this](const QString& key, const QString& defaultValue) {
        QVariant twips;
        skipping([&] { twips = InchesToTwips(GetValue(key, defaultValue)); });
        return twips;
    };
    doc->IndentLeft = margin(u"marginindent"_s, u"0.5"_s);
    doc->MarginTop = margin(u"margintop"_s, u"1.0"_s);
    doc->MarginHeader = 0;
    doc->MarginLeft = margin(u"marginleft"_s, u"1.0"_s);
    doc->MarginRight = margin(u"marginright"_s, u"0.5"_s);
    doc->MarginBottom = margin(u"marginbottom"_s, u"0.5"_s);
    skipping([&] { doc->setMarginTopBorder(com::CBool(GetValue(u"bordertop"_s, true))); });
    skipping([&] { doc->setMarginBottomBorder(com::CBool(GetValue(u"borderbottom"_s, true))); });
    // The plan's own header text is read only when the default flag is off.
    skipping([&] {
        if (com::CBool(GetValue(u"planheaderdefault"_s, true)))
            doc->setHeader(defaultHeader);
        else
            doc->setHeader(ExpandHeaderFields(com::CStr(GetValue(u"planheaderstring"_s, defaultHeader))));
    });
    skipping([&] {
        const auto contents = need(m_data).TableOfContents();
        // The contents count from 1, so the first entry supplies the header; with no entries
        // TOCHeader is left untouched.
        if (need(contents).Count() > 0)
            doc->TOCHeader = QString(u"|"_s + need(contents->ItemByIndex(1)).Title() + u"|"_s);
    });
    skipping([&] {
        if (com::CBool(GetValue(u"planfooterdefault"_s, true)))
            doc->setFooter(defaultFooter);
        else
            doc->setFooter(ExpandHeaderFields(com::CStr(GetValue(u"planfooterstring"_s, defaultFooter))));
    });
    doc->UseHeaderAndFooter = true;

    // Tables take over margins, borders, header and footer from doc and differ in their default
    // font. This must follow the doc steps, because the values are taken as they stand at this
    // point.
    auto table = std::make_shared<PrintSettings>();
    m_docTablePrintSettings = table;
    table->DefaultFont = font(u"fonttables"_s, u"Arial"_s, 8, false, WXN8_PlanData::prefPrinting);
    table->HeaderFont = doc->HeaderFont;
    table->FooterFont = doc->FooterFont;
    table->IndentLeft = doc->IndentLeft;
    table->MarginTop = doc->MarginTop;
    table->MarginHeader = 0;
    table->MarginLeft = doc->MarginLeft;
    table->MarginRight = doc->MarginRight;
    table->MarginBottom = doc->MarginBottom;
    table->setMarginTopBorder(doc->MarginTopBorder());
    table->setMarginBottomBorder(doc->MarginBottomBorder());
    table->setHeader(doc->Header());
    table->setFooter(doc->Footer());
    table->UseHeaderAndFooter = true;

    skipping([&] { m_chartsBlackAndWhite = com::CBool(GetValue(u"chartsbw"_s, false)); });
}

} // namespace WXN8_App::Publish
