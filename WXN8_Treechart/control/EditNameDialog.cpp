/*
 * Lays out two text fields with an accept and a reject button, and takes labels and caption from
 * messages looked up by id. DeserializeResources has to run before Init, because Init reads those
 * messages at once and an id not yet loaded gives an empty text. Title and Subtitle read the
 * fields directly, so they return what was typed even after a cancel; the dialog's result tells
 * the two apart.
 */
#include "WXN8_Treechart/control/EditNameDialog.h"

#include "WXN8_Treechart/control/TreeChart.h"
#include "common/XmlElementOf.h"
#include "common/widgets/ResXMLDeserialize.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace WXN8_Treechart {

EditNameDialog::EditNameDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditName"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtTitle"));
    // The field cuts longer text to 100 characters, including text passed to setTitle.
    m_title->setMaxLength(100);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_subtitle = new QLineEdit(this);
    m_subtitle->setObjectName(QStringLiteral("txtSubtitle"));
    m_subtitle->setMaxLength(100);
    form->addRow(m_label1, m_title);
    form->addRow(m_label2, m_subtitle);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdButton"));
    // Both buttons share one object name; Index tells them apart, 0 to accept and 1 to reject.
    ok->setProperty("Index", 0);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdButton"));
    cancel->setProperty("Index", 1);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

void EditNameDialog::Init(qint16 mode, qint16 TreeChartMode)
{
    // Other chart modes keep the label texts already in place.
    if (TreeChartMode == modeOrg) {
        m_label1->setText(message(QStringLiteral("labelname")));
        m_label2->setText(message(QStringLiteral("labeltitle")));
    }
    if (mode == enNew) {
        // A caption such as Insert Person already fits and is kept; the test ignores case. A mode
        // that is neither new nor rename leaves the caption alone.
        if (windowTitle().left(6).toLower() != u"insert")
            setWindowTitle(message(QStringLiteral("captioninsert")));
    } else if (mode == enRename) {
        setWindowTitle(message(QStringLiteral("captionrename")));
    }
}

QString EditNameDialog::Title() const
{
    return m_title->text();
}

void EditNameDialog::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString EditNameDialog::Subtitle() const
{
    return m_subtitle->text();
}

void EditNameDialog::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void EditNameDialog::DeserializeResources(const QVariant& ResourceData)
{
    common::ResXMLDeserialize resources;
    resources.Init(this, common::GetXMLElement(ResourceData), true);
    resources.Go();
    // Ids are stored in lower case, so message must be asked in lower case. A repeated id takes
    // the newer text, while ids absent from the new resources keep their old one.
    if (const auto messages = resources.Messages())
        for (const auto& item : *messages)
            m_messages.insert(item->ID().toString().toLower(), item->Title().toString());
}

QString EditNameDialog::message(const QString& id) const
{
    return m_messages.value(id);
}

} // namespace WXN8_Treechart
