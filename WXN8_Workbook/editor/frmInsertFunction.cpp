/*
 * Lists worksheet function names and shows the syntax and description of the highlighted one
 * beside them. The texts come from the library's resources, loaded once in the constructor;
 * functionText looks them up by name for the tooltips and for both labels. A change of the current
 * row stores the name in FunctionName and refreshes the labels. OK, a double click and Cancel end
 * in answer(), which emits ButtonClicked and then closes the dialog.
 */
#include "WXN8_Workbook/editor/frmInsertFunction.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/Resources.h"
#include "common/widgets/Twips.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

using common::twips;

frmInsertFunction::frmInsertFunction(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmInsertFunction"_s);
    setWindowTitle(u"Insert Function"_s);
    setFixedSize(6600 / 15, 3900 / 15);

    // This has to come before the list is filled, since the tooltips read m_functions. When
    // loading fails the pointer stays null and the names are still listed: ABS then shows as
    // "ABS()" with no description.
    try {
        common::Resources resources;
        resources.Load(resourcesGlobal(), u"Workbook"_s);
        m_functions = resources.resources(u"functions"_s);
    } catch (const std::exception&) {
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    // The columns share a gap of 120: the list ends at 120 + 2400 = 2520, the labels run from 2640
    // to 5280 and the buttons from 5400 to 6480, which leaves 120 to the edge at 6600.
    m_list->setGeometry(twips(120, 120, 2400, 3660));
    for (const QString& name : functionNames()) {
        // Passing m_list to the constructor appends the item and hands its ownership to the list.
        auto* item = new QListWidgetItem(name, m_list);
        item->setToolTip(functionSyntax(name));
    }

    // What the chosen function needs and does, beside the list.
    m_syntax = new QLabel(this);
    m_syntax->setObjectName(u"lblSyntax"_s);
    m_syntax->setGeometry(twips(2640, 120, 2640, 660));
    m_syntax->setWordWrap(true);
    m_syntax->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a "<" in a syntax literal; by default a label guesses the format and might
    // read it as markup.
    m_syntax->setTextFormat(Qt::PlainText);
    QFont bold = m_syntax->font();
    bold.setBold(true);
    m_syntax->setFont(bold);
    m_description = new QLabel(this);
    m_description->setObjectName(u"lblDescription"_s);
    m_description->setGeometry(twips(2640, 840, 2640, 2940));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setTextFormat(Qt::PlainText);

    auto* ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"cmdButton0"_s);
    ok->setGeometry(twips(5400, 120, 1080, 375));
    ok->setDefault(true);

    auto* cancel = new QPushButton(u"&Cancel"_s, this);
    cancel->setObjectName(u"cmdButton1"_s);
    cancel->setGeometry(twips(5400, 600, 1080, 375));

    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        FunctionName = text;
        describe(text);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        FunctionName = item->text();
        answer(u"ok"_s, QDialog::Accepted);
    });
    connect(ok, &QPushButton::clicked, this, [this] { answer(u"ok"_s, QDialog::Accepted); });
    // This must follow the currentTextChanged connection: the signal it raises puts ABS into
    // FunctionName and fills the labels, so OK has a name to give before the user touches the
    // list.
    m_list->setCurrentRow(0);
    connect(cancel, &QPushButton::clicked, this, [this] { answer(u"cancel"_s, QDialog::Rejected); });
}

frmInsertFunction::~frmInsertFunction() = default;

// Built on the first call and then shared, so the reference stays valid. Nothing sorts the list
// later, so a new name belongs in its alphabetical place here. The name is also the key of its
// texts in the resources.
const QStringList& frmInsertFunction::functionNames()
{
    static const QStringList names{
        u"ABS"_s,     u"AND"_s,        u"ASC"_s,     u"AVERAGE"_s,     u"CEILING"_s,    u"CHAR"_s,      u"CHOOSE"_s,
        u"CLEAN"_s,   u"COLUMN"_s,     u"COLUMNS"_s, u"CONCATENATE"_s, u"COUNT"_s,      u"COUNTA"_s,    u"COUNTIF"_s,
        u"DATE"_s,    u"DATEVALUE"_s,  u"DAY"_s,     u"DAYS360"_s,     u"DB"_s,         u"DBCS"_s,      u"DDB"_s,
        u"DOLLAR"_s,  u"ERROR.TYPE"_s, u"EVEN"_s,    u"EXACT"_s,       u"EXP"_s,        u"FACT"_s,      u"FALSE"_s,
        u"FIND"_s,    u"FINDB"_s,      u"FIXED"_s,   u"FLOOR"_s,       u"FV"_s,         u"HLOOKUP"_s,   u"HOUR"_s,
        u"IF"_s,      u"INDIRECT"_s,   u"INT"_s,     u"IPMT"_s,        u"IRR"_s,        u"ISBLANK"_s,   u"ISERR"_s,
        u"ISERROR"_s, u"ISLOGICAL"_s,  u"ISNA"_s,    u"ISNONTEXT"_s,   u"ISNUMBER"_s,   u"ISREF"_s,     u"ISTEXT"_s,
        u"LEFT"_s,    u"LEN"_s,        u"LOOKUP"_s,  u"LOWER"_s,       u"MATCH"_s,      u"MAX"_s,       u"MID"_s,
        u"MIN"_s,     u"MINUTE"_s,     u"MIRR"_s,    u"MOD"_s,         u"MONTH"_s,      u"N"_s,         u"NA"_s,
        u"NOT"_s,     u"NOW"_s,        u"NPER"_s,    u"NPV"_s,         u"ODD"_s,        u"OFFSET"_s,    u"OR"_s,
        u"PI"_s,      u"PMT"_s,        u"PPMT"_s,    u"PRODUCT"_s,     u"PROPER"_s,     u"PV"_s,        u"RAND"_s,
        u"RATE"_s,    u"REPLACE"_s,    u"REPT"_s,    u"RIGHT"_s,       u"ROUND"_s,      u"ROUNDDOWN"_s, u"ROUNDUP"_s,
        u"ROW"_s,     u"ROWS"_s,       u"SEARCH"_s,  u"SECOND"_s,      u"SIGN"_s,       u"SQRT"_s,      u"STDEV"_s,
        u"STDEVP"_s,  u"SUBSTITUTE"_s, u"SUM"_s,     u"SUMIF"_s,       u"SUMPRODUCT"_s, u"SUMSQ"_s,     u"SYD"_s,
        u"T"_s,       u"TEXT"_s,       u"TIME"_s,    u"TIMEVALUE"_s,   u"TODAY"_s,      u"TRIM"_s,      u"TRUE"_s,
        u"TRUNC"_s,   u"TYPE"_s,       u"UPPER"_s,   u"USDOLLAR"_s,    u"VALUE"_s,      u"VAR"_s,       u"VARP"_s,
        u"VDB"_s,     u"VLOOKUP"_s,    u"WEEKDAY"_s, u"YEAR"_s,
    };
    return names;
}

// The result is empty both when the resources did not load and when they hold nothing for the
// name, so callers need only one test.
QString frmInsertFunction::functionText(const QString& name, const QString& part) const
{
    const auto function = m_functions ? m_functions->resources(name) : nullptr;
    return function ? function->ItemValue(part) : QString();
}

QString frmInsertFunction::functionSyntax(const QString& name) const
{
    const QString syntax = functionText(name, u"syntax"_s);
    return syntax.isEmpty() ? name + u"()"_s : syntax;
}

QString frmInsertFunction::functionDescription(const QString& name) const
{
    return functionText(name, u"description"_s);
}

// An empty name means that no row is current; without the test functionSyntax would turn it into
// "()".
void frmInsertFunction::describe(const QString& name)
{
    m_syntax->setText(name.isEmpty() ? QString() : functionSyntax(name));
    m_description->setText(name.isEmpty() ? QString() : functionDescription(name));
}

void frmInsertFunction::DeserializeResources(const platform::xml::XmlNode&) {}

// The signal goes out while the dialog is still open. FunctionName keeps the highlighted name on
// Cancel too, so a caller has to tell the outcomes apart by the tag or by the result that exec()
// returns.
void frmInsertFunction::answer(const QString& tag, int result)
{
    bool cancel = false;
    emit ButtonClicked(tag, cancel);
    done(result);
}

} // namespace WXN8_Workbook
