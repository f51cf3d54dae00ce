/*
 * Links the table wizard's pages to the open plan's workbook and gives them common ways to show
 * messages and failures. Workbook access goes through workbook(), which raises an error instead of
 * returning nothing, so callers use the reference unchecked. Messages go through report, at once
 * or after the current event, and one reporter shared by the whole process can take the place of
 * the message box.
 */
#include "Wxn8_TableWizard2/BodyWorkbook.h"

#include "Wxn8_TableWizard2/TableWizard.h"
#include "Wxn8_TableWizard2/WizardCommon.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_Workbook/editor/Spreadsheet.h"
#include "common/ActionFailures.h"
#include "common/widgets/PlainMessageBox.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "platform/com/VariantArray.h"
#include "platform/html/SyncWait.h"
#include "platform/sheet/NumberFormat.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QMessageBox>

namespace Wxn8_TableWizard2::BodyWorkbook {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// statics are set up. An empty function means the message box is used.
ErrorReporter& reporter()
{
    static ErrorReporter value;
    return value;
}

} // namespace

WXN8_Document::WorkbookWrapper& workbook()
{
    WXN8_Document::WorkbookWrapper* wrapper = TableWizard::document().Workbook();
    if (!wrapper)
        com::raise(com::ComError::ObjectVariableNotSet);
    return *wrapper;
}

// Anything but an array raises a type mismatch here, which the cast in at() relies on. Bounds of 1
// to 12 give 12 rows.
RangeTable::RangeTable(const QString& rangeName, qint32 col) : m_values(workbook().GetRangeValues(rangeName, -1, col))
{
    if (m_values.metaType() != QMetaType::fromType<com::VariantArray>())
        com::raise(com::ComError::TypeMismatch);
    const auto array = m_values.value<com::VariantArray>();
    m_rows = array.ubound(1) - array.lbound(1) + 1;
}

QVariant RangeTable::at(qint32 row, qint32 col) const
{
    // Refers to the array inside the variant instead of taking it out by value for each cell; the
    // constructor has already checked the type.
    const auto& array = *static_cast<const com::VariantArray*>(m_values.constData());
    if (row < 1 || row > m_rows || col < 1 || col > array.ubound(2))
        com::raise(com::ComError::SubscriptOutOfRange);
    const qint32 index[2] = {row, col};
    return array.at(index, 2);
}

QString formatByMask(const QVariant& value, const QString& mask)
{
    const QString code = mask.isEmpty() ? QStringLiteral("General") : mask;
    if (value.metaType() == QMetaType::fromType<double>() || value.metaType() == QMetaType::fromType<int>())
        return platform::sheet::NumberFormat::format(value.toDouble(), code);
    const QString text = com::CStr(value);
    bool numeric = false;
    // The default locale is tried before US English because one text can be valid in both: with
    // German settings "1,234" is 1.234, not 1234. "1,234.5" is no German number, so the second
    // attempt reads it as 1234.5.
    const double number = QLocale().toDouble(text.trimmed(), &numeric);
    if (!numeric) {
        const double en = QLocale(QLocale::English, QLocale::UnitedStates).toDouble(text.trimmed(), &numeric);
        if (numeric)
            return platform::sheet::NumberFormat::format(en, code);
        return text;
    }
    return platform::sheet::NumberFormat::format(number, code);
}

QString formattedCell(const QVariant& value, const QString& rangeName, qint32 row, qint32 col)
{
    if (!TableWizard::pTableWizardDocument())
        return QString();
    return formatByMask(value, workbook().GetFormatMask(rangeName, row, col));
}

bool isListSet(const QVariant& list)
{
    return list.metaType() == QMetaType::fromType<platform::xml::XmlNode>() &&
           !list.value<platform::xml::XmlNode>().isNull();
}

QStringList listTexts(const QVariant& list, const QString& name)
{
    QStringList texts;
    if (!isListSet(list))
        return texts;
    const auto element = list.value<platform::xml::XmlNode>();
    // Looks at direct children only and skips nodes that are not elements, such as comments.
    for (auto child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && (name.isEmpty() || child.baseName() == name))
            texts.append(child.text());
    }
    return texts;
}

QList<qint16> listNumbers(const QVariant& list)
{
    QList<qint16> numbers;
    for (const QString& text : listTexts(list))
        numbers.append(com::CInt(text));
    return numbers;
}

void markSpreadsheetModified()
{
    if (WXN8_Workbook::Spreadsheet* editor = workbook().Spreadsheet())
        editor->setIsDirty(true);
}

// The event is cast unchecked, so callers must pass a focus event. A popup, such as a context
// menu, takes the focus only for a while, which is why it does not count as leaving.
bool leftWithinWindow(const QEvent* focusOut)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(focusOut)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void setErrorReporter(ErrorReporter value)
{
    reporter() = std::move(value);
}

void report(QWidget* parent, const QString& message)
{
    if (reporter())
        reporter()(parent, message);
    else
        common::PlainMessageBox::warning(parent, QString(), message);
}

void reportAfterEvent(QWidget* parent, const QString& message)
{
    QObject* context = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
    platform::html::SyncWait::afterEvent(context,
                                         [parent = QPointer<QWidget>(parent), message] { report(parent, message); });
}

namespace {

/** The body whose action broke off, for the log. */
QString routineOf(const QWidget* parent)
{
    return parent ? QString::fromLatin1(parent->metaObject()->className()) : QStringLiteral("TableWizard");
}

} // namespace

// Only exceptions derived from std::exception are caught; others travel on to the caller.
void guarded(QWidget* parent, const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        common::ActionFailures::tell(parent, routineOf(parent), error);
    }
}

} // namespace Wxn8_TableWizard2::BodyWorkbook
