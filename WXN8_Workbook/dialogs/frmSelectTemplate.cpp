/*
 * Lets the user pick a table template by title and answers Yes or No. Init must run first: it
 * keeps the builder and fills the sorted list from its collection. After the dialog closes, the
 * owner reads TemplateName, or TemplateID, which looks the title up again in the builder's
 * collection.
 */
#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"

#include "common/widgets/Twips.h"

#include "WXN8_Workbook/definitions/Builder.h"
#include "WXN8_Workbook/definitions/TableTemplates.h"

#include "platform/com/Variant.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace WXN8_Workbook {

using common::twips;

frmSelectTemplate::frmSelectTemplate(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSelectTemplate"));
    setWindowTitle(QStringLiteral("Apply Table Template?"));
    // Whole-number division drops the rest: 3972 / 15 gives 264 and 3408 / 15 gives 227 pixels.
    setFixedSize(3972 / 15, 3408 / 15);

    auto* label = new QLabel(QStringLiteral("Available table templates:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twips(180, 210, 2712, 252));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setSortingEnabled(true);
    m_list->setGeometry(twips(180, 480, 3552, 2160));

    m_ok = new QPushButton(QStringLiteral("&Yes"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twips(720, 2880, 1152, 375));
    m_ok->setEnabled(false);
    m_ok->setAutoDefault(false);

    auto* cancel = new QPushButton(QStringLiteral("&No"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setGeometry(twips(2040, 2880, 1152, 375));
    cancel->setDefault(true);

    // Yes starts disabled and is enabled by the first item that becomes current. The slot also
    // receives null when the list loses its current item, hence the test.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_ok->setEnabled(true);
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { answer(QStringLiteral("ok"), QDialog::Accepted); });
    connect(cancel, &QPushButton::clicked, this, [this] { answer(QStringLiteral("cancel"), QDialog::Rejected); });
}

frmSelectTemplate::~frmSelectTemplate() = default;

// A null builder leaves the list as it is, and TemplateID then returns an empty string.
void frmSelectTemplate::Init(Builder* builder, const QString&)
{
    m_builder = builder;
    if (!builder)
        return;
    m_list->clear();
    const auto templates = builder->tableTemplates();
    // The collection counts from 1, so the last index is Count itself.
    for (int index = 1; index <= templates->Count(); ++index)
        m_list->addItem(templates->ItemByIndex(index)->Title());
}

// An item can be current without being selected; only one that is both counts as a choice.
QString frmSelectTemplate::TemplateName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// The list is sorted, so a row number says nothing about the place in the collection and the title
// is the only link. The loop runs on after a match, which is why the last of several equal titles
// wins; a null id becomes an empty string.
QString frmSelectTemplate::TemplateID() const
{
    const QString name = TemplateName();
    if (name.isEmpty() || !m_builder)
        return QString();
    QString id;
    for (const auto& item : m_builder->tableTemplates()->NewEnum()) {
        if (item->Title() == name) {
            const QVariant value = item->ID();
            id = com::isNull(value) ? QString() : value.toString();
        }
    }
    return id;
}

// The dialog closes with the given result whatever the receiver writes to cancel.
void frmSelectTemplate::answer(const QString& tag, int result)
{
    bool cancel = false;
    emit ButtonClicked(tag, cancel);
    done(result);
}

} // namespace WXN8_Workbook
