// The plan settings an open checks and completes: values the file holds that cannot be read, the values a
// converted plan takes from its own workbook where its conversion gave the seed plan's, and a new plan's currency.
#include "WXN8_Document/Document.h"

#include "WXN8_Document/DocumentHelpers.h"
#include "WXN8_Document/DocumentTexts.h"
#include "WXN8_Document/WorkbookWrapper.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "WXN8_Workbook/master/BookviewMaster.h"

#include "platform/com/Variant.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace WXN8_Document {

using namespace detail;

namespace {

// The start years whose months the workbook dates: five plan years must end by the year 9999.
constexpr qint32 kFirstStartingYear = 1900;
constexpr qint32 kLastStartingYear = 9994;

/** A yes/no value as the plan file writes it; the reader takes any other text for No. */
bool isYesNoText(const QString& text)
{
    return text.compare(u"True"_s, Qt::CaseInsensitive) == 0 || text.compare(u"False"_s, Qt::CaseInsensitive) == 0;
}

/** A workbook cell's value as a yes/no answer: a number (0 is No) or the text TRUE or FALSE. */
std::optional<bool> yesNoOf(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Double)
        return cell.toDouble() != 0;
    const QString text = cell.toString().trimmed();
    if (isYesNoText(text))
        return text.compare(u"True"_s, Qt::CaseInsensitive) == 0;
    return std::nullopt;
}

/** A workbook cell's value in the type of the setting's value `like`; none when it does not convert. */
std::optional<QVariant> valueLike(const QVariant& like, const QVariant& cell)
{
    switch (like.typeId()) {
    case QMetaType::Bool: {
        const std::optional<bool> answer = yesNoOf(cell);
        return answer ? std::optional<QVariant>(*answer) : std::nullopt;
    }
    case QMetaType::QString:
        return cell.typeId() == QMetaType::Double ? QVariant(com::CStr(cell)) : QVariant(cell.toString());
    default:
        if (cell.typeId() != QMetaType::Double)
            return std::nullopt;
        if (like.typeId() == QMetaType::Double)
            return cell;
        const double number = cell.toDouble();
        if (number != std::floor(number) || std::abs(number) > 2147483647.0)
            return std::nullopt;
        QVariant whole = QVariant::fromValue(qint32(number));
        whole.convert(like.metaType());
        return whole;
    }
}

} // namespace

QHash<QString, QVariant> Document::workbookSettingValues(const QStringList& ids) const
{
    QHash<QString, QVariant> values;
    if (!m_workbookFromMaster || ids.isEmpty())
        return values;
    WXN8_Workbook::BookviewMaster master;
    bool read = false;
    ignoringErrors([&] { read = master.Init(m_spreadsheetFile); });
    if (!read)
        return values;
    // The workbook keeps a setting where the plan writes it: under "IS_" when it has that range, else "PS_".
    for (const QString& id : ids) {
        for (const QString& prefix : {u"IS_"_s, u"PS_"_s}) {
            try {
                values.insert(id, master.GetRangeValues(prefix + id, 1, 1, true));
                break;
            } catch (const std::exception&) {
            }
        }
    }
    return values;
}

void Document::takeWorkbookSettings()
{
    const QSet<QString> seeded = std::exchange(m_seededSettings, {});
    QStringList ids(seeded.begin(), seeded.end());
    std::sort(ids.begin(), ids.end());
    const QHash<QString, QVariant> held = workbookSettingValues(ids);
    if (held.isEmpty())
        return;
    std::shared_ptr<WXN8_PlanData::IcolPlanSettings> settings;
    ignoringErrors([&] { settings = m_planData->Data()->PlanSettings(); });
    if (!settings)
        return;
    // As the conversion poured the plan into its seed: the values are the plan's, no content follows them.
    const bool automatic = settings->UseAutoContentUpdate();
    settings->setUseAutoContentUpdate(false);
    for (const QString& id : ids) {
        if (!held.contains(id))
            continue;
        ignoringErrors([&] {
            const auto item = settings->Item(id);
            const std::optional<QVariant> value = item ? valueLike(item->Value(), held.value(id)) : std::nullopt;
            if (value && *value != item->Value())
                settings->Add(id, *value);
        });
    }
    settings->setUseAutoContentUpdate(automatic);
}

void Document::tellContradictedAnswers()
{
    if (!m_convertedPlan || m_silent)
        return;
    // A converted plan's own yes/no answers, with the values its file holds; those its conversion took from the seed
    // plan follow the workbook anyway.
    QList<std::pair<QString, QString>> answers;
    ignoringErrors([&] {
        const auto document = m_planData->Document().value<platform::xml::XmlDocument>();
        const auto root = document.documentElement();
        const auto settings = root.isNull() ? platform::xml::XmlNode() : root.selectSingleNode(u"//plansettings"_s);
        for (auto setting = settings.isNull() ? platform::xml::XmlNode() : settings.firstChild(); !setting.isNull();
             setting = setting.nextSibling()) {
            const QString id = setting.attribute(u"id"_s);
            const QString value = setting.selectSingleNode(u"value"_s).text();
            if (setting.isElement() && setting.nodeName() == u"setting"_s && !m_seededSettings.contains(id) &&
                setting.selectSingleNode(u"type"_s).text().trimmed() == u"11"_s && isYesNoText(value) &&
                std::none_of(answers.begin(), answers.end(), [&id](const auto& seen) { return seen.first == id; }))
                answers.append({id, value});
        }
    });
    QStringList ids;
    for (const auto& answer : std::as_const(answers))
        ids << answer.first;
    const QHash<QString, QVariant> held = workbookSettingValues(ids);
    QStringList lines;
    for (const auto& [id, value] : std::as_const(answers)) {
        const std::optional<bool> switched = yesNoOf(held.value(id));
        if (!switched || *switched == (value.compare(u"True"_s, Qt::CaseInsensitive) == 0))
            continue;
        lines << DocumentTexts::text(u"contradicted_answer"_s,
                                     u"#setting#: the plan answers #value#, its workbook #workbook#."_s,
                                     {{u"#setting#"_s, id},
                                      {u"#value#"_s, value},
                                      {u"#workbook#"_s, *switched ? u"True"_s : u"False"_s}});
    }
    if (lines.isEmpty())
        return;
    show(u"prompt_contradictedanswers"_s,
         u"The plan's answers and the switches its workbook worked out its figures with differ:#list#The figures now "
         u"follow the plan's answers."_s,
         MessageRequest::Icon::Information,
         MessageRequest::Buttons::Ok,
         {{u"#list#"_s, u"\r\n\r\n"_s + lines.join(u"\r\n"_s) + u"\r\n\r\n"_s}});
}

QList<std::pair<QString, QVariant>> Document::settingRepairs(QStringList& lines) const
{
    QList<std::pair<QString, QVariant>> repairs;
    ignoringErrors([&] {
        const auto document = m_planData->Document().value<platform::xml::XmlDocument>();
        const auto root = document.documentElement();
        const auto settings = root.isNull() ? platform::xml::XmlNode() : root.selectSingleNode(u"//plansettings"_s);
        const auto stored = m_planData->Data()->PlanSettings();
        // The settings as the file holds them: the first of each id, as the settings store reads them.
        QList<std::pair<QString, platform::xml::XmlNode>> written;
        for (auto setting = settings.isNull() ? platform::xml::XmlNode() : settings.firstChild(); !setting.isNull();
             setting = setting.nextSibling()) {
            if (!setting.isElement() || setting.nodeName() != u"setting"_s)
                continue;
            const QString id = setting.attribute(u"id"_s);
            if (std::none_of(written.begin(), written.end(), [&](const auto& seen) { return seen.first == id; }))
                written.append({id, setting});
        }
        const auto valueOf = [&](const QString& id) -> std::optional<QString> {
            for (const auto& [seen, setting] : written) {
                if (seen == id)
                    return setting.selectSingleNode(u"value"_s).text();
            }
            return std::nullopt;
        };
        const auto shown = [](const QString& value) {
            const QString text = value.simplified();
            return text.size() > 40 ? text.left(40) + u"..."_s : text;
        };
        // A whole number within the range, of a numeric or text type; a boolean is no date part.
        const auto within = [&](const QString& id, qint32 lowest, qint32 highest) {
            bool ok = false;
            ignoringErrors([&] {
                const auto item = stored->Exists(id) ? stored->Item(id) : nullptr;
                const QVariant value = item ? item->Value() : QVariant();
                if (!value.isValid() || value.metaType().id() == QMetaType::Bool)
                    return;
                const double number = com::CDbl(value);
                ok = number == std::floor(number) && number >= lowest && number <= highest;
            });
            return ok;
        };
        const auto check = [&](const QString& id,
                               qint32 lowest,
                               qint32 highest,
                               const QString& textId,
                               const QString& english,
                               qint32 replacement) {
            const std::optional<QString> value = valueOf(id);
            if (!value || within(id, lowest, highest))
                return;
            lines << DocumentTexts::text(
                textId, english, {{u"#value#"_s, shown(*value)}, {u"#replacement#"_s, QString::number(replacement)}});
            repairs.append({id, replacement});
        };
        check(u"StartingMonth"_s,
              1,
              12,
              u"repair_startingmonth"_s,
              u"The start month \"#value#\" is not a month from 1 to 12; it is set to #replacement#."_s,
              1);
        check(u"StartingYear"_s,
              kFirstStartingYear,
              kLastStartingYear,
              u"repair_startingyear"_s,
              u"The start year \"#value#\" is not a year this program plans; it is set to #replacement#."_s,
              QDate::currentDate().year());

        // A yes/no setting whose value is neither takes the answer the plan's workbook holds, else No.
        QStringList unreadable;
        for (const auto& [id, setting] : written) {
            const bool dated =
                std::any_of(repairs.begin(), repairs.end(), [&id](const auto& repair) { return repair.first == id; });
            if (!dated && setting.selectSingleNode(u"type"_s).text().trimmed() == u"11"_s &&
                !isYesNoText(setting.selectSingleNode(u"value"_s).text()))
                unreadable << id;
        }
        const QHash<QString, QVariant> held = workbookSettingValues(unreadable);
        for (const QString& id : unreadable) {
            const bool answer = yesNoOf(held.value(id)).value_or(false);
            lines << DocumentTexts::text(u"repair_yesno"_s,
                                         u"The plan's setting #setting# holds \"#value#\", which is neither True nor "
                                         u"False; it is set to #replacement#, as the plan's workbook holds it (False "
                                         u"when the workbook holds no answer)."_s,
                                         {{u"#setting#"_s, id},
                                          {u"#value#"_s, shown(valueOf(id).value_or(QString()))},
                                          {u"#replacement#"_s, answer ? u"True"_s : u"False"_s}});
            repairs.append({id, answer});
        }
    });
    return repairs;
}

void Document::takeUserCurrency(const QLocale& user)
{
    WXN8_Workbook::BookviewMaster* master = m_workbook ? m_workbook->BookViewMaster() : nullptr;
    const QString symbol = user.currencySymbol(QLocale::CurrencySymbol);
    if (!master || !m_planData || symbol.isEmpty())
        return;
    QString seed;
    ignoringErrors([&] { seed = com::CStr(master->GetRangeValues(u"PS_currencysymbol"_s, 1, 1, true)); });
    if (seed.isEmpty())
        seed = u"$"_s;
    if (symbol == seed)
        return;
    // The seed workbook's amounts, their unit labels and the plan's own symbol, as Tools, Options would set them.
    ignoringErrors([&] { master->Execute(u"format_applycustomcurrency"_s, {symbol, seed}); });
    ignoringErrors([&] { master->SetRangeValues(symbol, u"PS_currencysymbol"_s, 1, 1); });
    ignoringErrors(
        [&] { m_planData->Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"currencysymbol"_s, symbol); });
}

} // namespace WXN8_Document
