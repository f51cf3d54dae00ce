/*
 * Asks for the measures of a table and, on OK, either pastes a new table at the start of the
 * selection or reshapes the one the selection lies in. Init(true) chooses the second way: it finds
 * the table, keeps it in m_table and fills the fields from it. ok runs validate first, which also
 * rewrites the fields, and both ways then read their values from those fields. Acceptance and
 * value are separate questions: readsAsNumber judges the whole text, while numberValue extracts
 * the number used.
 */
#include "WXN8_EditText/InsertTableDialog.h"

#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/ComError.h"
#include "platform/htmledit/EditDocument.h"
#include "platform/htmledit/EditElement.h"
#include "platform/htmledit/TextRange.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace WXN8_EditText {

namespace tablenumbers {

// Takes the number at the start of the text and ignores the rest: "12abc" gives 12, "1e3" gives 1
// and "abc" gives 0. Callers that must refuse such text also need readsAsNumber.
double numberValue(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// The whole text must be a number, written either in the user's locale or in the C locale, so
// "12abc" is refused here although numberValue finds 12 in it.
bool readsAsNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    QLocale().toDouble(t, &ok);
    if (!ok)
        QLocale::c().toDouble(t, &ok);
    return ok;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 whole(double value)
{
    return qint64(std::nearbyint(value));
}

} // namespace tablenumbers

using namespace tablenumbers;

namespace {

QString numberText(double value)
{
    // Writes at most 15 significant digits and no trailing zeros, so 2.50 comes out as 2.5.
    return QString::number(value, 'g', 15);
}

/** An attribute value as typed: plain when it is one word, else quoted and escaped. */
QString attributeValue(const QString& value)
{
    // The empty text counts as plain too. Anything outside this set, a blank or a quote for
    // instance, takes the quoted form, where escaping keeps a typed quote from ending the
    // attribute.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.%+-]*$"));
    if (plain.match(value).hasMatch())
        return value;
    return u'"' + value.toHtmlEscaped() + u'"';
}

} // namespace

InsertTableDialog::InsertTableDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Insert Table"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 246);

    auto* size = new QGroupBox(QStringLiteral("Size"), this);
    size->setObjectName(QStringLiteral("Frame1"));
    size->setGeometry(8, 6, 314, 58);
    auto* rowLabel = new QLabel(QStringLiteral("&Rows:"), size);
    rowLabel->setObjectName(QStringLiteral("RowLabel"));
    rowLabel->setGeometry(10, 24, 60, 22);
    m_rows = new QLineEdit(QStringLiteral("3"), size);
    m_rows->setObjectName(QStringLiteral("Rows"));
    // Three characters still allow 999; the upper limit of 254 is enforced in validate.
    m_rows->setMaxLength(3);
    m_rows->setGeometry(74, 22, 56, 24);
    rowLabel->setBuddy(m_rows);
    auto* colLabel = new QLabel(QStringLiteral("&Columns:"), size);
    colLabel->setObjectName(QStringLiteral("ColLabel"));
    colLabel->setGeometry(160, 24, 70, 22);
    m_cols = new QLineEdit(QStringLiteral("3"), size);
    m_cols->setObjectName(QStringLiteral("Cols"));
    m_cols->setMaxLength(3);
    m_cols->setGeometry(234, 22, 56, 24);
    colLabel->setBuddy(m_cols);

    auto* layout = new QGroupBox(QStringLiteral("Layout"), this);
    layout->setObjectName(QStringLiteral("Frame2"));
    layout->setGeometry(8, 70, 314, 136);
    // Takes a field created without a parent, hands it to the group box, which then owns it, and
    // ties the label's shortcut key to it.
    const auto row = [&](const char* caption, const char* name, QWidget* field, int y) {
        auto* label = new QLabel(QString::fromUtf8(caption), layout);
        label->setObjectName(QString::fromUtf8(name));
        label->setGeometry(10, y + 2, 90, 22);
        field->setParent(layout);
        field->setGeometry(104, y, 70, 24);
        label->setBuddy(field);
    };
    m_align = new QComboBox;
    m_align->setObjectName(QStringLiteral("txtAlign"));
    m_align->setEditable(true);
    m_align->addItems(
        {QStringLiteral("Default"), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")});
    row("&Alignment:", "Label4", m_align, 22);
    m_align->setGeometry(104, 22, 90, 24);
    m_border = new QLineEdit(QStringLiteral("1"));
    m_border->setObjectName(QStringLiteral("txtBorder"));
    m_border->setMaxLength(3);
    row("&Border Size:", "Label1", m_border, 50);
    m_cellPadding = new QLineEdit(QStringLiteral("1"));
    m_cellPadding->setObjectName(QStringLiteral("txtCellP"));
    m_cellPadding->setMaxLength(3);
    row("Cell Pa&dding:", "Label2", m_cellPadding, 78);
    m_cellSpacing = new QLineEdit(QStringLiteral("1"));
    m_cellSpacing->setObjectName(QStringLiteral("txtCellS"));
    m_cellSpacing->setMaxLength(3);
    row("C&ell Spacing:", "Label3", m_cellSpacing, 106);
    auto* widthLabel = new QLabel(QStringLiteral("&Width:"), layout);
    widthLabel->setGeometry(208, 24, 60, 22);
    m_width = new QLineEdit(QStringLiteral("75"), layout);
    m_width->setObjectName(QStringLiteral("txtWidth"));
    m_width->setGeometry(208, 48, 80, 24);
    widthLabel->setBuddy(m_width);
    m_pixels = new QRadioButton(QStringLiteral("Pi&xels"), layout);
    m_pixels->setObjectName(QStringLiteral("Option1_0"));
    m_pixels->setGeometry(208, 78, 96, 22);
    m_percent = new QRadioButton(QStringLiteral("&Percent"), layout);
    m_percent->setObjectName(QStringLiteral("Option1_1"));
    m_percent->setGeometry(208, 102, 96, 22);
    m_percent->setChecked(true);
    // clicked is raised by the user, not by setChecked, so Init can select a unit without the
    // width being clipped, and validate has to call the rule itself.
    connect(m_pixels, &QRadioButton::clicked, this, &InsertTableDialog::widthUnitRule);
    connect(m_percent, &QRadioButton::clicked, this, &InsertTableDialog::widthUnitRule);

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OkCmd"));
    okButton->setGeometry(146, 214, 84, 24);
    okButton->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelCmd"));
    cancel->setGeometry(238, 214, 84, 24);
    connect(okButton, &QPushButton::clicked, this, &InsertTableDialog::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

InsertTableDialog::~InsertTableDialog() = default;

void InsertTableDialog::DeserializeResources(const platform::xml::XmlNode& ResourceData)
{
    common::ResXMLDeserialize applier;
    applier.Init(this, ResourceData, true);
    applier.Go();
}

std::shared_ptr<platform::htmledit::EditElement>
InsertTableDialog::selectedTable(platform::htmledit::EditDocument& document)
{
    // Moves a copy over each table in turn and returns the first one whose text contains the
    // selection. For nested tables that is the outer one, because it comes first in document
    // order. The selection itself is not moved.
    const auto selection = document.selectionRange();
    const auto work = selection->duplicate();
    for (const auto& table : document.elementsByTagName(QStringLiteral("TABLE"))) {
        work->moveToElementText(*table);
        if (work->inRange(*selection))
            return table;
    }
    return nullptr;
}

void InsertTableDialog::Init(bool EditExistingTable)
{
    if (!EditExistingTable)
        return;
    m_editing = true;
    // Without a document, or with the selection outside any table, an error is raised and the
    // fields keep their defaults, so callers must be ready for it.
    m_table = m_document ? selectedTable(*m_document) : nullptr;
    if (!m_table)
        com::raise(qint32(0x80040000), QString(), QString());
    const auto rows = m_table->rows();
    m_rows->setText(QString::number(rows.size()));
    // The column count is that of the first row; rows of other lengths are brought to the number
    // in the field when the table is updated.
    if (!rows.isEmpty())
        m_cols->setText(QString::number(rows.first()->cells().size()));
    const QString align = m_table->attribute(QStringLiteral("align"));
    // Values other than these three, a missing attribute included, show as Default.
    m_align->setCurrentIndex(align == u"left" ? 1 : align == u"center" ? 2 : align == u"right" ? 3 : 0);
    m_border->setText(m_table->attribute(QStringLiteral("border")));
    m_cellPadding->setText(m_table->attribute(QStringLiteral("cellPadding")));
    m_cellSpacing->setText(m_table->attribute(QStringLiteral("cellSpacing")));
    const QString width = m_table->attribute(QStringLiteral("width"));
    // A percent sign selects the unit and is taken off the number: 75% shows as 75 with Percent
    // chosen. Widths without one, even an empty width, show as Pixels.
    if (width.contains(u'%')) {
        m_percent->setChecked(true);
        m_width->setText(QString(width).remove(u'%'));
    } else {
        m_pixels->setChecked(true);
        m_width->setText(width);
    }
}

void InsertTableDialog::widthUnitRule()
{
    // Switching 640 pixels to percent gives 100; widths of 100 or less stay as typed.
    if (m_percent->isChecked() && numberValue(m_width->text()) > 100)
        m_width->setText(QStringLiteral("100"));
}

void InsertTableDialog::refuse(QLineEdit* field, const char* message)
{
    const QString title = QGuiApplication::applicationDisplayName();
    // A handler that has been set replaces the message box, so the dialog can run without a modal
    // prompt.
    if (m_message)
        m_message(title, QString::fromUtf8(message));
    else
        QMessageBox::critical(this, title, QString::fromUtf8(message));
    field->clear();
    field->setFocus();
}

// Checks the fields in a fixed order and stops at the first refusal, so one message appears per
// OK. Corrections are written back into the fields, because the later steps read them from there.
bool InsertTableDialog::validate()
{
    const auto count = [&](QLineEdit* field, const char* message) {
        // A field left empty counts as 1, whereas one holding only blanks is not empty and is
        // refused as no number.
        if (field->text().isEmpty())
            field->setText(QStringLiteral("1"));
        const QString text = field->text();
        if (numberValue(text) > 254 || !readsAsNumber(text) || numberValue(text) <= 0) {
            refuse(field, message);
            return false;
        }
        return true;
    };
    if (!count(m_rows, "Please specify a positive integer (1-254) for the number of table rows."))
        return false;
    if (!count(m_cols, "Please specify a positive integer (1-254) for the number of table columns."))
        return false;

    // A blank border means 0, a table without a border.
    if (m_border->text().trimmed().isEmpty())
        m_border->setText(QStringLiteral("0"));
    if (numberValue(m_border->text()) > 254) {
        refuse(m_border, "Please specify a positive integer (1-254) for the table border size.");
        return false;
    }
    if (!readsAsNumber(m_border->text())) {
        refuse(m_border, "Please specify a positive integer (1-254) for the table border size");
        return false;
    }

    if (m_width->text().endsWith(u'%')) {
        m_width->setText(m_width->text().chopped(1));
        // A typed percent sign overrides the unit chosen. "150%" typed with Pixels selected
        // changes the unit and is clipped to 100; typed with Percent already selected it stays 150
        // and is refused below. The state must be read before setChecked, or the two cases could
        // not be told apart.
        const bool wasPercent = m_percent->isChecked();
        m_percent->setChecked(true);
        if (!wasPercent)
            widthUnitRule();
    }
    if (m_width->text().trimmed().isEmpty())
        m_width->setText(QStringLiteral("1"));
    if (m_percent->isChecked() && numberValue(m_width->text()) > 100) {
        refuse(m_width, "Please specify a percentage (1-100) for the table width");
        return false;
    }
    if (!readsAsNumber(m_width->text())) {
        refuse(m_width, "Please specify a number for the table width");
        return false;
    }
    if (numberValue(m_width->text()) <= 1) {
        refuse(m_width, "Please specify a positive number for the table width");
        return false;
    }

    const auto cellSize = [&](QLineEdit* field, const char* tooLarge, const char* refused) {
        if (field->text().trimmed().isEmpty())
            field->setText(QStringLiteral("0"));
        // The size is tested first, so 300 gets the first message and "3x", which numberValue
        // reads as 3, the second.
        if (numberValue(field->text()) > 254) {
            refuse(field, tooLarge);
            return false;
        }
        if (!readsAsNumber(field->text()) || numberValue(field->text()) <= 0) {
            refuse(field, refused);
            return false;
        }
        return true;
    };
    if (!cellSize(m_cellPadding,
                  "Please specify a positive integer (1-254) for the cell padding size.",
                  "Please specify a positive integer (1-254) for the cell padding size"))
        return false;
    return cellSize(m_cellSpacing,
                    "Please specify a positive integer (1-254) for the cell spacing size.",
                    "Please specify a positive integer (1-254) for the cell spacing size");
}

QString InsertTableDialog::newTableMarkup() const
{
    // Values are written as they stand, without the blanks around them, escaped where they are not one word.
    QString html = u"<TABLE border=" + attributeValue(m_border->text().trimmed());
    // Default leaves the attribute out. The box is editable, so other typed text is passed on as
    // the value.
    const QString align = m_align->currentText();
    if (align != u"Default")
        html += u" align=" + attributeValue(align.trimmed());
    html += u" width=" + attributeValue(m_width->text().trimmed());
    // The percent sign follows the number directly, so 75 with Percent chosen becomes width=75%.
    html += m_percent->isChecked() ? QStringLiteral("% cellSpacing=") : QStringLiteral(" cellSpacing=");
    html += attributeValue(m_cellSpacing->text().trimmed());
    html += u" cellPadding=" + attributeValue(m_cellPadding->text().trimmed()) + u'>';
    // The fields may hold fractions, which are rounded here before the loops count.
    const qint64 rows = whole(numberValue(m_rows->text()));
    const qint64 cols = whole(numberValue(m_cols->text()));
    for (qint64 r = 0; r < rows; ++r) {
        html += QStringLiteral("\r\n<TR>");
        for (qint64 c = 0; c < cols; ++c)
            html += QStringLiteral("<TD></TD>");
        html += QStringLiteral("</TR>");
    }
    html += QStringLiteral("\r\n</TABLE><BR>");
    return html;
}

void InsertTableDialog::UpdateExistingTable()
{
    if (!m_table)
        return;
    // Rows are added and removed at the end of the table, which is what -1 means. Going from 5
    // rows to 3, the loop runs while count is at least 4: it deletes at 5 and at 4 and stops at 3.
    // count is tracked by hand and is not read again from the table.
    const double rowsWanted = numberValue(m_rows->text());
    const double colsWanted = numberValue(m_cols->text());
    qsizetype count = m_table->rows().size();
    if (rowsWanted > double(count))
        for (; count < whole(rowsWanted); ++count)
            m_table->insertRow(-1);
    else if (rowsWanted < double(count))
        for (; count >= whole(rowsWanted + 1) && count > 0; --count)
            m_table->deleteRow(-1);
    // The rows are fetched again after the change, so rows just inserted, which have no cells yet,
    // are filled as well. Each row is adjusted from its own cell count.
    for (const auto& row : m_table->rows()) {
        qsizetype cells = row->cells().size();
        if (colsWanted > double(cells))
            for (; cells < whole(colsWanted); ++cells)
                row->insertCell(-1);
        else if (colsWanted < double(cells))
            for (; cells >= whole(colsWanted + 1) && cells > 0; --cells)
                row->deleteCell(-1);
    }
    // Looks up the text shown, not the index, so a typed "Right" counts. Apart from Center and
    // Right, what the box shows is written as left, Default included.
    const int align = m_align->findText(m_align->currentText(), Qt::MatchExactly);
    m_table->setAttribute(QStringLiteral("align"),
                          align == 2   ? QStringLiteral("center")
                          : align == 3 ? QStringLiteral("right")
                                       : QStringLiteral("left"));
    // Passing through a number drops blanks and trailing text, so the attribute holds digits only
    // in the usual case, such as 2 for " 2 ".
    m_table->setAttribute(QStringLiteral("border"), numberText(numberValue(m_border->text())));
    m_table->setAttribute(QStringLiteral("cellPadding"), numberText(numberValue(m_cellPadding->text())));
    m_table->setAttribute(QStringLiteral("cellSpacing"), numberText(numberValue(m_cellSpacing->text())));
    const QString width = numberText(numberValue(m_width->text()));
    m_table->setAttribute(QStringLiteral("width"), m_percent->isChecked() ? width + u'%' : width);
}

void InsertTableDialog::placeCaretInNewTable(const QList<std::shared_ptr<platform::htmledit::EditElement>>& before)
{
    // Typing and Tab go on in the new table's first cell.
    for (const auto& table : m_document->elementsByTagName(QStringLiteral("TABLE"))) {
        // The new table is the one that isSameElement finds nowhere in the list taken before the
        // paste; its position does not matter.
        const bool old = std::any_of(
            before.cbegin(), before.cend(), [&](const auto& known) { return known->isSameElement(*table); });
        if (old)
            continue;
        const auto rows = table->rows();
        // The empty list stands in for the cells of a table without rows, so both cases end in the
        // same test and the caret stays where it is.
        const auto cells = rows.isEmpty() ? decltype(rows)() : rows.first()->cells();
        if (cells.isEmpty())
            return;
        auto range = m_document->bodyRange();
        range->moveToElementText(*cells.first());
        // Collapsing to the start before select leaves a caret in the cell instead of a marked
        // cell.
        range->collapse(true);
        range->select();
        return;
    }
}

// A refused field keeps the dialog open. Once validation has passed the dialog is accepted in any
// case: an exception from the document ends the remaining steps, and changes already made stay.
void InsertTableDialog::ok()
{
    if (!validate())
        return;
    try {
        if (m_editing) {
            UpdateExistingTable();
        } else if (m_document) {
            // Must be taken before the paste, because placeCaretInNewTable recognises the new
            // table by its absence from this list.
            const auto before = m_document->elementsByTagName(QStringLiteral("TABLE"));
            auto range = m_document->selectionRange();
            // Collapsed to its start, the range covers no text, so the paste inserts the table
            // ahead of the selected text and does not replace it.
            range->collapse(true);
            range->pasteHTML(newTableMarkup());
            placeCaretInNewTable(before);
        }
    } catch (const std::exception&) {
    }
    accept();
}

} // namespace WXN8_EditText
