/*
 * Lets the user give a range either by picking workbook names from a list or by typing text. Init
 * sets the mode and the prefix, then fills both the list and the text box, and the current mode
 * decides which of the two Value reads. Saving raises ButtonClicked while the dialog is still
 * open, and the owner fetches the result in that handler.
 */
#include "WXN8_Workbook/dialogs/frmBuilderRange.h"

#include "platform/com/Variant.h"
#include "platform/sheet/View.h"

#include <QtCore/QSet>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

frmBuilderRange::frmBuilderRange(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmBuilderRange"_s);
    setWindowTitle(u"Form1"_s);
    // The divisions give 304 by 338 pixels.
    setFixedSize(4560 / 15, 5070 / 15);
    QFont bold = font();
    bold.setBold(true);
    m_select = new QRadioButton(u"Select Ranges"_s);
    m_select->setObjectName(u"optMode0"_s);
    m_select->setFont(bold);
    m_select->setChecked(true);
    m_list = new QListWidget;
    m_list->setObjectName(u"List1"_s);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_edit = new QRadioButton(u"Edit (e.g. for formula)"_s);
    m_edit->setObjectName(u"optMode1"_s);
    m_edit->setFont(bold);
    m_text = new QPlainTextEdit;
    m_text->setObjectName(u"Text1"_s);
    m_text->setFixedHeight(60);
    m_save = new QPushButton(u"&Save"_s);
    m_save->setObjectName(u"cmdSave"_s);
    m_save->setDefault(true);
    m_cancel = new QPushButton(u"&Cancel"_s);
    m_cancel->setObjectName(u"cmdCancel"_s);
    m_cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_select);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_edit);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    setMode(RangeEntrySelect);

    // clicked, unlike toggled, is not raised by setChecked, so setMode can check a button without
    // being called again.
    connect(m_select, &QRadioButton::clicked, this, [this] { setMode(RangeEntrySelect); });
    connect(m_edit, &QRadioButton::clicked, this, [this] { setMode(RangeEntryEdit); });
    connect(m_save, &QPushButton::clicked, this, [this] {
        bool cancel = false;
        emit ButtonClicked(u"save"_s, cancel);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmBuilderRange::~frmBuilderRange() = default;

void frmBuilderRange::Init(platform::sheet::View* bookView, const QString& prefix, const QVariant& value, qint32 mode)
{
    m_book = bookView;
    setMode(mode);
    // The prefix must be in place before setValue, which lists the names through it.
    m_prefix = prefix;
    setValue(value);
}

void frmBuilderRange::setMode(qint32 mode)
{
    m_mode = mode;
    // Another number is kept but leaves the controls as they were, and Value then returns an
    // invalid QVariant.
    if (mode != RangeEntrySelect && mode != RangeEntryEdit)
        return;
    const bool select = mode == RangeEntrySelect;
    m_list->setEnabled(select);
    m_text->setEnabled(!select);
    (select ? m_select : m_edit)->setChecked(true);
}

void frmBuilderRange::LoadRangeNames()
{
    if (!m_book)
        return;
    m_list->clear();
    QSet<QString> listed;
    int count = 0;
    try {
        // If the count cannot be read, it stays 0 and the list stays empty.
        count = m_book->DefinedNameCount();
    } catch (const std::exception&) {
    }
    for (int n = 1; n <= count; ++n) {
        // A name that throws a standard exception is skipped, and the rest are still listed.
        try {
            const QString name = m_book->DefinedNameByIndex(n);
            // The prefix may stand anywhere in the name and in any letter case: chart_ takes both
            // Chart_Sales and MyChart_1. An empty prefix takes every name.
            const bool taken = m_prefix.isEmpty() || name.contains(m_prefix, Qt::CaseInsensitive) ||
                               (!RangePrefix2.isEmpty() && name.contains(RangePrefix2, Qt::CaseInsensitive));
            // Names that differ only in letter case are listed once, in the spelling met first.
            if (taken && !listed.contains(name.toLower())) {
                listed.insert(name.toLower());
                m_list->addItem(name);
            }
        } catch (const std::exception&) {
        }
    }
}

QVariant frmBuilderRange::Value() const
{
    if (m_mode == RangeEntryEdit)
        return m_text->toPlainText();
    if (m_mode != RangeEntrySelect)
        return {};
    const auto selected = m_list->selectedItems();
    if (selected.size() == 1 && m_list->currentItem())
        return m_list->currentItem()->text();
    QStringList names;
    // Walking the rows gives list order, not click order: picking C and then A from A, B, C gives
    // "A,C". With nothing picked the result is an empty string.
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            names << m_list->item(i)->text();
    }
    return names.join(u","_s);
}

void frmBuilderRange::setValue(const QVariant& value)
{
    LoadRangeNames();
    m_text->setPlainText(value.isValid() ? com::CStr(value) : QString());
}

} // namespace WXN8_Workbook
