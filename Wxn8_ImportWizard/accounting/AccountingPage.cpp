/*
 * Builds a form page at run time: the constructor lays out title, instruction, stretch and footer,
 * and the add methods put their inputs between the instruction and the stretch. Each check box and
 * rate box is named after its key, and check(), rate() and checkedKeys() find them again among the
 * direct children. The key given when adding is thus the key the answer is read under.
 */
#include "Wxn8_ImportWizard/accounting/AccountingPage.h"

#include "platform/com/ClassRegistry.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Wxn8_ImportWizard {

// AccountingSequence::enter() asks the wizard for this page by the same string, so the two have to
// change together.
WXN8_REGISTER_CLASS("Wxn8_ImportWizard.AccountingPage", AccountingPage);

AccountingPage::AccountingPage(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(u"Title"_s);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_instruction = new QLabel(this);
    m_instruction->setObjectName(u"Instruction"_s);
    m_instruction->setWordWrap(true);
    m_layout->addWidget(m_title);
    m_layout->addWidget(m_instruction);
    m_footer = new QLabel(this);
    m_footer->setObjectName(u"Footer"_s);
    m_footer->setWordWrap(true);
    m_layout->addStretch();
    m_layout->addWidget(m_footer);
}

void AccountingPage::setTexts(const QString& title, const QString& instruction, const QString& footer)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_instruction->setText(instruction);
    m_footer->setText(footer);
    m_footer->setVisible(!footer.isEmpty());
}

void AccountingPage::addPath(const QString& path, const QString& browseCaption)
{
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(path, this);
    m_path->setObjectName(u"txtCompany"_s);
    m_browse = new QPushButton(browseCaption, this);
    m_browse->setObjectName(u"cmdBrowse"_s);
    connect(m_browse, &QPushButton::clicked, this, &AccountingPage::browse);
    row->addWidget(m_path, 1);
    row->addWidget(m_browse);
    // The stretch and the footer are the last two layout items, so count() - 2 is the place just
    // above them. With the four items of the constructor that is 2, right under the instruction;
    // after one insertion it is 3, which keeps the inputs in call order.
    m_layout->insertLayout(m_layout->count() - 2, row);
}

void AccountingPage::addCheck(const QString& key, const QString& caption, bool checked)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(key);
    box->setChecked(checked);
    m_layout->insertWidget(m_layout->count() - 2, box);
}

void AccountingPage::addChoices(const QStringList& entries, int index)
{
    m_choices = new QComboBox(this);
    m_choices->setObjectName(u"Dropdown"_s);
    m_choices->addItems(entries);
    m_choices->setCurrentIndex(index);
    m_layout->insertWidget(m_layout->count() - 2, m_choices);
}

void AccountingPage::addRate(const QString& key, const QString& caption, int value)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption, this);
    auto* box = new QSpinBox(this);
    box->setObjectName(key);
    // The range is set before the value because a QSpinBox starts with a maximum of 99 and would
    // cut a rate of 150 down to it.
    box->setRange(0, 999);
    box->setSuffix(u"%"_s);
    box->setValue(value);
    label->setBuddy(box);
    row->addWidget(label, 1);
    row->addWidget(box);
    m_layout->insertLayout(m_layout->count() - 2, row);
}

// Null when no box was added under the key; rate() answers the same way, so callers test the
// result.
QCheckBox* AccountingPage::check(const QString& key) const
{
    return findChild<QCheckBox*>(key, Qt::FindDirectChildrenOnly);
}

QSpinBox* AccountingPage::rate(const QString& key) const
{
    return findChild<QSpinBox*>(key, Qt::FindDirectChildrenOnly);
}

QStringList AccountingPage::checkedKeys() const
{
    QStringList keys;
    for (QCheckBox* box : findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (box->isChecked())
            keys << box->objectName();
    }
    return keys;
}

} // namespace Wxn8_ImportWizard
