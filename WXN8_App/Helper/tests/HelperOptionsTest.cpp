#include "WXN8_App/Helper/Helper.h"
#include "WXN8_App/Helper/TeamDialog.h"
#include "WXN8_PlanActivities/PlanActivities.h"
#include "WXN8_PlanActivities/tests/ScriptedWindows.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "WXN8_PlanData/plan/PlanData.h"
#include "platform/com/ComError.h"
#include "platform/com/FakeClock.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/CaseNames.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Fixtures.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtGui/QFont>

#include "WXN8_App/ByName/DoubleCase.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using WXN8_App::Helper;

namespace {

/** One line per command sent to it: "owner.Member:args". */
using CommandLog = QStringList;

// Turns a command argument into text so that logs compare as plain strings. Arrays recurse: an
// array holding a Verdana font and 65280 becomes "[font Verdana,65280]". The special types are
// tested first because CStr is the fallback for whatever is left.
QString argText(const QVariant& value)
{
    // The exact type id is needed as well, since canConvert also accepts a value that is merely
    // convertible to VariantArray.
    if (value.canConvert<com::VariantArray>() && value.userType() == qMetaTypeId<com::VariantArray>()) {
        QStringList parts;
        // The named copy lives through the loop. Looping over elements() of a temporary could
        // leave a dangling reference if elements() returns one.
        const com::VariantArray array = value.value<com::VariantArray>();
        for (const QVariant& element : array.elements())
            parts.append(argText(element));
        return u'[' + parts.join(u',') + u']';
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList parts;
        for (const QVariant& element : value.toList())
            parts.append(argText(element));
        return u'[' + parts.join(u',') + u']';
    }
    // Only the family goes into the log, so two Verdana fonts of different sizes look the same
    // there.
    if (value.userType() == QMetaType::QFont)
        return u"font " + value.value<QFont>().family();
    // qobject_cast gives null for a null pointer or an object of another class, and such values
    // fall through to CStr.
    if (auto* item = qobject_cast<WXN8_PlanData::ValueItem*>(com::objectOf(value)))
        return u"setting " + item->Name() + u'=' + com::CStr(item->Value());
    return com::CStr(value);
}

/** A spreadsheet or chart control that records the commands of its contract. */
class RecordingControl : public QObject
{
    Q_OBJECT
public:
    RecordingControl(const QString& name, CommandLog& log) : m_name(name), m_log(log) {}
    Q_INVOKABLE QVariant Execute(const QString& Action, const QVariant& Args = QVariant())
    {
        // An invalid variant marks an omitted argument and adds no trailing space:
        // "Chart.Execute:refreshchart" without one, "Chart.Execute:initcurrencysymbols [NOK]" with
        // one.
        m_log.append(m_name + u".Execute:" + Action + (Args.isValid() ? u' ' + argText(Args) : QString()));
        return {};
    }
    Q_INVOKABLE void DoAction(const QString& Key, const QVariant& Value = QVariant())
    {
        m_log.append(m_name + u".DoAction:" + Key + (Value.isValid() ? u' ' + argText(Value) : QString()));
    }

private:
    QString m_name;
    // Held by reference, so the log must outlive the control.
    CommandLog& m_log;
};

// The controls are reached as properties by name, hence Q_PROPERTY. They are members, so the
// pointers handed out belong to the workbook and must not be deleted by the receiver.
class FakeWorkbook : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Spreadsheet READ Spreadsheet)
    Q_PROPERTY(QObject* Chart READ Chart)
public:
    explicit FakeWorkbook(CommandLog& log) : spreadsheet(u"Spreadsheet"_s, log), chart(u"Chart"_s, log) {}
    QObject* Spreadsheet() { return &spreadsheet; }
    QObject* Chart() { return &chart; }
    RecordingControl spreadsheet;
    RecordingControl chart;
};

/** The topic host's binder. */
class RecordingBinder : public QObject
{
    Q_OBJECT
public:
    explicit RecordingBinder(CommandLog& log) : m_log(log) {}
    Q_INVOKABLE void InitParagraphFormat() { m_log.append(u"Binder.InitParagraphFormat"_s); }
    // The argument is not logged, so a test sees that the call came and in which order, but not
    // what was passed.
    Q_INVOKABLE void ApplyParagraphFormattingToAllText(const QVariant&)
    {
        m_log.append(u"Binder.ApplyParagraphFormattingToAllText"_s);
    }
    Q_INVOKABLE void InitDefaultFont() { m_log.append(u"Binder.InitDefaultFont"_s); }
    Q_INVOKABLE void ApplyDefaultFontToAllText(const QVariant&) { m_log.append(u"Binder.ApplyDefaultFontToAllText"_s); }

private:
    CommandLog& m_log;
};

class FakeTopicEditor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* EditTextWrap READ EditTextWrap)
public:
    explicit FakeTopicEditor(CommandLog& log) : binder(log) {}
    QObject* EditTextWrap() { return &binder; }
    RecordingBinder binder;
};

class FakeWorkspace : public QObject
{
    Q_OBJECT
public:
    explicit FakeWorkspace(CommandLog& log) : editor(log) {}
    Q_INVOKABLE QObject* GetTopicEditor() { return &editor; }
    FakeTopicEditor editor;
};

class FakePageView : public QObject
{
    Q_OBJECT
public:
    explicit FakePageView(CommandLog& log) : workspace(log) {}
    Q_INVOKABLE QObject* GetWorkspace() { return &workspace; }
    FakeWorkspace workspace;
};

// Start of the path to the binder: PageView, GetWorkspace(), GetTopicEditor(), EditTextWrap. Each
// object holds the next as a member and passes the log down through its constructor. Properties
// and invokable methods are not interchangeable here, as a by-name caller must find each member in
// the form it asks for.
class FakeDesktop : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* PageView READ PageView)
public:
    explicit FakeDesktop(CommandLog& log) : pageView(log) {}
    QObject* PageView() { return &pageView; }
    FakePageView pageView;
};

class FakeDocument : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Plandata READ Plandata)
    Q_PROPERTY(QObject* Workbook READ Workbook)
public:
    explicit FakeDocument(CommandLog& log) : workbook(log) {}
    QObject* Plandata() { return plan.get(); }
    QObject* Workbook() { return &workbook; }
    std::shared_ptr<WXN8_PlanData::PlanData> plan = std::make_shared<WXN8_PlanData::PlanData>();
    FakeWorkbook workbook;
};

class OptionsApplication : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Document READ Document)
    Q_PROPERTY(QObject* Desktop READ Desktop)
public:
    OptionsApplication() : document(log), desktop(log) {}
    QObject* Document() { return &document; }
    QObject* Desktop() { return &desktop; }
    // Must be declared before document and desktop: members are built in declaration order and
    // both keep references to the log. It is also destroyed after them.
    CommandLog log;
    FakeDocument document;
    FakeDesktop desktop;
};

/** A helper bound to an application whose plan has "$" and an Arial entry format, "Georgia" topics, single spacing. */
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected texts, such as "1,234.50", are in United States form. The default locale is
        // process-wide, so TearDown sets it back to C for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString file = folder.filePath(u"plan.xml"_s);
        // Each test opens its own copy in a temporary folder, so the shared fixture file is not
        // the one in use.
        ASSERT_TRUE(QFile::copy(testsupport::fixture(u"options-plan.xml"_s), file));
        // QFile::copy carries the permissions over, so a read-only fixture would give a read-only
        // plan without this.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(app.document.plan->OpenPlan(file));
        helper.setApplication(&app);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Reads the stored value from the plan itself. "(none)" tells a missing item from one whose
    // value is empty.
    QString setting(WXN8_PlanData::PreferencesEnum group, const QString& key)
    {
        const auto item = app.document.plan->Data()->OtherSettings()->Item(group, key);
        return item ? com::CStr(item->Value()) : u"(none)"_s;
    }
    // Writes straight into the plan without going through Helper, to set a starting point before
    // the call under test.
    void setSymbol(const QString& symbol)
    {
        app.document.plan->Data()->OtherSettings()->Add(WXN8_PlanData::prefTables, u"currencysymbol"_s, symbol);
    }

    QTemporaryDir folder;
    // Declared before helper, so helper is destroyed while the application it was given still
    // exists.
    OptionsApplication app;
    Helper helper;
};

// A font format is itself XML but travels as the text of a value element. Its "<" becomes "&lt;"
// here, and parsing the options gives the original string back.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Builds a group with both settings. ApplyTableOptions replaces the whole group, so a setting left
// out of this text would vanish from the plan.
QString tableOptions(const QString& symbol, const QString& entryFormat)
{
    return u"<tablesettings><setting id=\"currencysymbol\"><type>8</type><value>"_s + escaped(symbol)
        + u"</value></setting><setting id=\"entrycellformat\"><type>8</type><value>"_s + escaped(entryFormat)
        + u"</value></setting></tablesettings>"_s;
}

// Here the settings group sits inside an options element, whereas in the table options the group
// is itself the root.
QString topicOptions(const QString& doubleSpace, const QString& font)
{
    return u"<options><topicsettings><setting id=\"paradoublespace\"><type>11</type><value>"_s + doubleSpace
        + u"</value></setting><setting id=\"defaultfont\"><type>8</type><value>"_s + escaped(font)
        + u"</value></setting></topicsettings></options>"_s;
}

// This and georgia must match the formats in the fixture plan character for character, or the
// "Unchanged" cases would see a change and log commands. verdana must differ from both.
const QString arial = u"<fontformat name=\"Arial\" ptsize=\"10\" fcolor=\"255\"/>"_s;
const QString verdana = u"<fontformat name=\"Verdana\" ptsize=\"9\" fcolor=\"65280\"/>"_s;
const QString georgia = u"<fontformat name=\"Georgia\" ptsize=\"11\"/>"_s;

// --- Currency ---

struct CurrencyCase
{
    const char* symbol;
    const char* value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct, which are mostly pointers.
void PrintTo(const CurrencyCase& value, std::ostream* out)
{
    *out << testsupport::caseLabel(value.value);
}

// The fixture already derives from testing::Test, so parameters come in through
// WithParamInterface; TestWithParam would add a second Test base.
class FormatMyCurrencyTest : public OptionsTest, public ::testing::WithParamInterface<CurrencyCase>
{
};

// The value is formatted for the region and its first character is then swapped for the first
// character of the plan's symbol. With "GBP", 12 goes from "$12.00" to "G12.00". An empty symbol
// leaves the region's own "$" in place.
TEST_P(FormatMyCurrencyTest, PutsThePlansSymbolInPlaceOfTheFirstCharacter)
{
    setSymbol(QString::fromUtf8(GetParam().symbol));
    EXPECT_EQ(helper.FormatMyCurrency(QString::fromUtf8(GetParam().value)), QString::fromUtf8(GetParam().expected));
}

using testsupport::PrintTo;
// The euro text is split into two literals because a hex escape takes every hex digit after it:
// "\xac1" would be read as one escape. The pound text needs no split, as "$" is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Helper,
    FormatMyCurrencyTest,
    ::testing::Values(CurrencyCase{"\xe2\x82\xac",
                                   "1234.5",
                                   "\xe2\x82\xac"
                                   "1,234.50"},
                      CurrencyCase{"GBP", "12", "G12.00"},
                      CurrencyCase{"", "0.5", "$0.50"},
                      // The region writes "($7.00)": only the first character is replaced, whatever it is.
                      CurrencyCase{"\xc2\xa3", "-7", "\xc2\xa3$7.00)"}),
    testsupport::NameFrom<&CurrencyCase::value>{});

TEST_F(OptionsTest, FormatMyCurrencyOfTextThatIsNoNumberIsATypeError)
{
    EXPECT_EQ(testsupport::errorOf([&] { helper.FormatMyCurrency(u"ten"_s); }), com::ComError::TypeMismatch);
}

// --- Fonts ---

TEST_F(OptionsTest, XMLToFontReadsTheFontDescription)
{
    // The flags cover several spellings: "True" and "-1" count as true, "0" as false. The
    // attribute name "strickthru" is part of the format being read, and the strikeOut check
    // depends on that exact spelling.
    const QFont font = helper.XMLToFont(u"<fontformat name=\"Georgia\" ptsize=\"12\" bold=\"True\" italic=\"0\" "
                                        "strickthru=\"-1\" underline=\"maybe\" fcolor=\"16711680\"/>"_s)
                           .value<QFont>();
    EXPECT_EQ(font.family(), u"Georgia"_s);
    EXPECT_EQ(font.pointSizeF(), 12.0);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_FALSE(font.underline()); // unreadable: the default stays
}

TEST_F(OptionsTest, TextThatIsNoXmlGivesADefaultFontAndColourZero)
{
    EXPECT_EQ(helper.XMLToFont(u"not xml"_s).value<QFont>(), QFont());
    EXPECT_EQ(helper.XMLToFColor(u"not xml"_s), 0);
    // The element name plays no part: the colour comes from the fcolor attribute of the root,
    // whatever the root is called.
    EXPECT_EQ(helper.XMLToFColor(u"<f fcolor=\"65280\"/>"_s), 65280);
}

TEST_F(OptionsTest, AFontDescriptionWithoutItsSizeOrColourIsAConversionError)
{
    EXPECT_EQ(testsupport::errorOf([&] { helper.XMLToFont(u"<fontformat name=\"Arial\"/>"_s); }), com::ComError::TypeMismatch);
    // The size is present here, but bold is unreadable and raises the error. An unreadable
    // underline, by contrast, keeps its default.
    EXPECT_EQ(testsupport::errorOf([&] { helper.XMLToFont(u"<fontformat name=\"Arial\" ptsize=\"9\" bold=\"very\"/>"_s); }), com::ComError::TypeMismatch);
    EXPECT_EQ(testsupport::errorOf([&] { helper.XMLToFColor(u"<fontformat name=\"Arial\"/>"_s); }), com::ComError::TypeMismatch);
}

// --- Table options ---

struct TableCase
{
    const char* name;
    const char* symbol;
    // False sends the Arial format that the plan already has, so it means no change to the entry
    // format.
    bool verdanaEntry;
    QStringList commands;
};

class ApplyTableOptionsTest : public OptionsTest, public ::testing::WithParamInterface<TableCase>
{
};

TEST_P(ApplyTableOptionsTest, SendsTheCommandsOfWhatChanged)
{
    const QString symbol = QString::fromUtf8(GetParam().symbol);
    const QString entry = GetParam().verdanaEntry ? verdana : arial;
    helper.ApplyTableOptions(tableOptions(symbol, entry));
    // Compares the whole list, so an extra command, a missing one or a different order fails the
    // test.
    EXPECT_EQ(app.log, GetParam().commands);
    // Checked in the unchanged case too: the settings must hold the sent values whether or not
    // commands went out.
    EXPECT_EQ(setting(WXN8_PlanData::prefTables, u"currencysymbol"_s), symbol);
    EXPECT_EQ(setting(WXN8_PlanData::prefTables, u"entrycellformat"_s), entry);
}

// What a new symbol must cause, in order: both controls receive it, the spreadsheet reapplies its
// custom currency format, and the chart is refreshed last. The symbol travels in a one-element
// array, hence "[NOK]" in the log.
const QStringList currencyCommands(const QString& symbol)
{
    const QString arg = u" ["_s + symbol + u']';
    return {u"Spreadsheet.Execute:initcurrencysymbols"_s + arg, u"Chart.Execute:initcurrencysymbols"_s + arg,
        u"Spreadsheet.DoAction:Format_ApplyCustomCurrency"_s, u"Chart.Execute:refreshchart"_s};
}

// The format text is sent as an array of a font and a colour; 65280 is the fcolor of verdana.
const QString entryCommand = u"Spreadsheet.Execute:Format_ApplyDataEntryFormat [font Verdana,65280]"_s;

// When both settings change, the currency commands come before the entry format command.
INSTANTIATE_TEST_SUITE_P(
    Helper,
    ApplyTableOptionsTest,
    ::testing::Values(TableCase{"Unchanged", "$", false, {}},
                      TableCase{"Symbol", "\xe2\x82\xac", false, currencyCommands(QString::fromUtf8("\xe2\x82\xac"))},
                      TableCase{"EntryFormat", "$", true, {entryCommand}},
                      TableCase{"Both", "NOK", true, currencyCommands(u"NOK"_s) + QStringList{entryCommand}}),
    testsupport::CaseName{});

// "kr" and "Kr" differ only in case, yet the full set of currency commands is expected, so a
// case-insensitive comparison would break this. The entry format stays Arial and adds no command.
TEST_F(OptionsTest, ALetterCaseChangeOfTheSymbolCounts)
{
    setSymbol(u"kr"_s);
    helper.ApplyTableOptions(tableOptions(u"Kr"_s, arial));
    EXPECT_EQ(app.log, currencyCommands(u"Kr"_s));
}

// The new group is already in the plan when the missing entry format raises the error, so the old
// format is gone and is not restored. The symbol is the same "$" as before, so no currency
// commands are due and the log stays empty.
TEST_F(OptionsTest, TableOptionsWithoutTheEntryFormatFailAfterReplacingTheGroup)
{
    const QString onlySymbol = u"<tablesettings><setting id=\"currencysymbol\"><type>8</type><value>$</value>"
                               "</setting></tablesettings>"_s;
    EXPECT_EQ(testsupport::errorOf([&] { helper.ApplyTableOptions(onlySymbol); }), com::ComError::ObjectVariableNotSet);
    EXPECT_EQ(setting(WXN8_PlanData::prefTables, u"entrycellformat"_s), u"(none)"_s);
    EXPECT_TRUE(app.log.isEmpty());
}

// --- Topic options ---

struct TextCase
{
    const char* name;
    const char* doubleSpace;
    // False sends the Georgia font that the plan already has, so only the spacing can differ.
    bool verdanaFont;
    QStringList commands;
};

class ApplyTextOptionsTest : public OptionsTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ApplyTextOptionsTest, HasTheTopicTextsFollowWhatChanged)
{
    const QString font = GetParam().verdanaFont ? verdana : georgia;
    helper.ApplyTextOptions(topicOptions(QString::fromUtf8(GetParam().doubleSpace), font));
    EXPECT_EQ(app.log, GetParam().commands);
    EXPECT_EQ(setting(WXN8_PlanData::prefTopics, u"defaultfont"_s), font);
}

// For both pairs the binder first renews its own format and then applies it to the texts. When
// spacing and font both change, the paragraph pair comes first.
const QStringList paragraphCommands{u"Binder.InitParagraphFormat"_s, u"Binder.ApplyParagraphFormattingToAllText"_s};
const QStringList fontCommands{u"Binder.InitDefaultFont"_s, u"Binder.ApplyDefaultFontToAllText"_s};

INSTANTIATE_TEST_SUITE_P(Helper,
                         ApplyTextOptionsTest,
                         ::testing::Values(TextCase{"Unchanged", "False", false, {}},
                                           // Compared as Booleans: "0" is the same as "False".
                                           TextCase{"SameSpacingOtherSpelling", "0", false, {}},
                                           TextCase{"Spacing", "True", false, paragraphCommands},
                                           TextCase{"Font", "False", true, fontCommands},
                                           TextCase{"Both", "True", true, paragraphCommands + fontCommands}),
                         testsupport::CaseName{});

// --- Team members ---

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Returns the members element below the root. The local document ends here while callers go on
// using the node, so the node has to keep its tree alive. EXPECT is used because GoogleTest's
// ASSERT macros work only in functions returning void.
XmlNode membersOf(const QString& xml)
{
    XmlDocument document;
    EXPECT_TRUE(document.loadXML(xml));
    return document.documentElement().firstChild();
}

// Written without whitespace between elements because it is compared as text with the serialized
// result. The escaped ampersand must survive the round trip.
const QString ann = u"<myteam><members><member><name>Ann &amp; Co</name><email>ann@example.com</email></member>"
                    "</members></myteam>"_s;

// GetMembers hands out the members node, and its parent is the myteam root. Reading must not
// write: the setting is still absent afterwards.
TEST_F(OptionsTest, APlanWithoutATeamHandsOutAnEmptyListAndStoresNothing)
{
    const XmlNode members = helper.GetMembers().value<XmlNode>();
    EXPECT_EQ(members.parentNode().xml(), u"<myteam><members/></myteam>"_s);
    EXPECT_EQ(setting(WXN8_PlanData::prefPlan, u"myteam"_s), u"(none)"_s);
}

TEST_F(OptionsTest, SetMembersStoresTheTeamThatGetMembersHandsBack)
{
    helper.SetMembers(QVariant::fromValue(membersOf(ann)));
    EXPECT_EQ(helper.GetMembers().value<XmlNode>().parentNode().xml(), ann);
}

/** Answers the team dialog and records the list it was given. */
class ScriptedTeamDialog
{
public:
    ScriptedTeamDialog()
    {
        // The hook is static and captures this, so the destructor has to clear it, or a later
        // dialog would call into a destroyed object.
        WXN8_App::TeamDialog::setHook([this](QWidget*, const XmlNode& members) -> std::optional<XmlNode> {
            shown.append(members.xml());
            return answer;
        });
    }
    ~ScriptedTeamDialog() { WXN8_App::TeamDialog::setHook({}); }
    // Empty means the user did not confirm; a node is the list the user accepted.
    std::optional<XmlNode> answer;
    QStringList shown;
};

TEST_F(OptionsTest, ModifyMembersStoresTheListOnlyWhenTheUserConfirms)
{
    ScriptedTeamDialog dialog;
    EXPECT_FALSE(helper.ModifyMembers());
    EXPECT_EQ(setting(WXN8_PlanData::prefPlan, u"myteam"_s), u"(none)"_s);

    dialog.answer = membersOf(ann);
    EXPECT_TRUE(helper.ModifyMembers());
    EXPECT_EQ(helper.GetMembers().value<XmlNode>().parentNode().xml(), ann);
    // Both calls show the empty list: the first stored nothing, and the second showed the dialog
    // before its answer was stored.
    EXPECT_EQ(dialog.shown, QStringList({u"<members/>"_s, u"<members/>"_s}));
}

// No ScriptedTeamDialog exists here, so no hook answers and the call must raise an error instead
// of returning false as a cancel does.
TEST_F(OptionsTest, ModifyMembersWithoutADialogIsAnError)
{
    EXPECT_EQ(testsupport::errorOf([&] { helper.ModifyMembers(); }), com::ComError::CannotCreateObject);
}

// --- Reminders ---

/** The plan of OptionsTest with two reminders, one due on the fake day; the plan starts unchanged. */
class RemindersTest : public OptionsTest
{
protected:
    void SetUp() override
    {
        // Has to come first, as it opens the plan that data() reads from.
        OptionsTest::SetUp();
        XmlDocument document;
        ASSERT_TRUE(document.loadXML(u"<PlanActivities>"_s + activity(u"x1"_s, u"3/15/2024"_s)
            + activity(u"x2"_s, u"4/15/2024"_s) + u"</PlanActivities>"_s));
        // The list is stored as an XML node rather than as text, which is why stored() reads it
        // back as an XmlNode.
        data()->OtherSettings()->Add(
            WXN8_PlanData::prefMisc, u"Activities"_s, QVariant::fromValue(document.documentElement()));
        // Comes last, after the Add above, so that a later dirty flag can only stem from the call
        // under test.
        data()->setIsDirty(false);
    }
    static QString activity(const QString& id, const QString& start)
    {
        return u"<Activity ID=\""_s + id + u"\"><Title>Reminder "_s + id + u"</Title><Reminder/><StartDate>"_s + start
            + u"</StartDate><EndDate>1/1/2030</EndDate><RepeatPattern>0</RepeatPattern></Activity>"_s;
    }
    std::shared_ptr<WXN8_PlanData::IData> data() { return app.document.plan->Data(); }
    // Serializes the reminder list now in the plan, or gives an empty string when there is none.
    QString stored()
    {
        const auto item = data()->OtherSettings()->Item(WXN8_PlanData::prefMisc, u"Activities"_s);
        return item ? item->Value().value<XmlNode>().xml() : QString();
    }

    // Matches the start date of x1; x2 starts a month later, so a check on this day fires x1
    // alone.
    com::FakeClock clock{2024, 3, 15};
    WXN8_PlanActivities::tests::ScriptedWindows windows;
};

class GetPlanActivitiesTest : public RemindersTest, public ::testing::WithParamInterface<bool>
{
};

// Both starting values are needed: a call that set the flag would pass with a dirty plan, and one
// that cleared it would pass with a clean plan.
TEST_P(GetPlanActivitiesTest, LeavesThePlansDirtyFlagAsItWas)
{
    data()->setIsDirty(GetParam());
    const QVariant result = helper.GetPlanActivities();
    auto* list = qobject_cast<WXN8_PlanActivities::PlanActivities*>(com::objectOf(result));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Activities()->count(), 2);
    EXPECT_FALSE(list->Dirty());
    EXPECT_EQ(data()->IsDirty(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Helper, GetPlanActivitiesTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "DirtyPlan" : "CleanPlan");
});

// With dontShowAgain set, firing x1 switches it off, and that change has to reach the plan. The
// stored XML is parsed into a fresh list to prove it: item(1), counted from one, is x1 and
// inactive, while x2 is still active.
TEST_F(RemindersTest, ACheckThatFiresAReminderStoresTheListAndMarksThePlan)
{
    windows.dontShowAgain = true;
    helper.CheckPlanActivities();
    EXPECT_EQ(windows.shown, QStringList({u"fire x1"_s}));
    EXPECT_TRUE(data()->IsDirty());
    WXN8_PlanActivities::PlanActivities readBack;
    XmlDocument document;
    ASSERT_TRUE(document.loadXML(stored()));
    readBack.setValue(document.documentElement());
    EXPECT_FALSE(readBack.Activities()->item(1)->Active());
    EXPECT_TRUE(readBack.Activities()->item(2)->Active());
}

// Opening the list window alone must neither mark the plan dirty nor lose reminders, so x2 has to
// be in the stored XML still.
TEST_F(RemindersTest, ShowingTheListWithoutChangesLeavesThePlanUnchanged)
{
    helper.ShowPlanActivities();
    EXPECT_EQ(windows.shown, QStringList({u"list"_s}));
    EXPECT_FALSE(data()->IsDirty());
    EXPECT_TRUE(stored().contains(u"<Activity ID=\"x2\">"_s)) << stored().toStdString();
}

// The stand-ins above offer only members that the program's callers use on the real objects.
const WXN8_App::ByName::DoubleCase kOptionsDoubles[] = {
    {"Application", &OptionsApplication::staticMetaObject, WXN8_App::ByName::application()},
    {"Document", &FakeDocument::staticMetaObject, WXN8_App::ByName::document()},
    {"Workbook", &FakeWorkbook::staticMetaObject, WXN8_App::ByName::workbookWrapper()},
    {"Desktop", &FakeDesktop::staticMetaObject, WXN8_App::ByName::desktop()},
    {"PageView", &FakePageView::staticMetaObject, WXN8_App::ByName::pageView()},
    {"Workspace", &FakeWorkspace::staticMetaObject, WXN8_App::ByName::workspace()},
};

class OptionsDoubles : public testing::TestWithParam<WXN8_App::ByName::DoubleCase>
{
};

// beyond() lists what a double offers that the real object does not. Adding such a member to a
// listed double fails here, which keeps the tests above from passing on calls the program could
// not make.
TEST_P(OptionsDoubles, OfferOnlyWhatTheRealObjectsOffer)
{
    EXPECT_TRUE(GetParam().beyond().isEmpty())
        << GetParam().fake->className() << " offers " << GetParam().beyond().join(u", ").toStdString();
}

// GoogleTest accepts only letters, digits and underscores in these names, so the names in the
// table must keep to them.
INSTANTIATE_TEST_SUITE_P(Doubles, OptionsDoubles, testing::ValuesIn(kOptionsDoubles), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace

#include "HelperOptionsTest.moc"
