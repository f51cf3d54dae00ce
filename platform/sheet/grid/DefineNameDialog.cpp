/*
 * Lets the user tie a name to a reference in the view's book, or delete such a name. The reference
 * field starts with the selection, and picking a listed name replaces it with that name's
 * reference. Names are checked here and references by the view, whose SheetError becomes a message
 * in the dialog.
 */
#include "platform/sheet/grid/DefineNameDialog.h"

#include "platform/sheet/grid/GridDialogs.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace platform::sheet::grid {

QString qualifiedSelection(const View& view)
{
    const QString sheet = quotedSheetName(view.SheetName(view.CurrentSheet()));
    QStringList parts;
    for (int i = 0; i < view.SelectionCount(); ++i) {
        Area a = view.selectionArea(i);
        // All four edges become absolute, so the name keeps meaning the same cells wherever it is
        // used.
        a.flags |= Area::AbsRow1 | Area::AbsCol1 | Area::AbsRow2 | Area::AbsCol2;
        parts << sheet + u'!' + areaText(a);
    }
    return parts.join(u',');
}

// The length and first character are tested before the loop; name.at(0) relies on the empty test
// in front of it.
bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || !(name.at(0).isLetter() || name.at(0) == u'_'))
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.')
            return false;
    }
    // Only a text that is a reference to its very end is refused: "A1" fails, while a name that
    // merely begins like one passes.
    Area area;
    qsizetype pos = 0;
    return !(parseAreaAt(name, pos, area) && pos == name.size());
}

DefineNameDialog::DefineNameDialog(View& view, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("frmDefineName"));
    setWindowTitle(gridText(QStringLiteral("title_definename")));
    // The widgets are created without a parent; the form layout hands them to the dialog, which
    // then deletes them.
    m_name = new QComboBox;
    m_name->setObjectName(QStringLiteral("cboName"));
    m_name->setEditable(true);
    for (int i = 1; i <= view.DefinedNameCount(); ++i)
        m_name->addItem(view.DefinedNameByIndex(i));
    // Adding the first item to an empty combo box makes it current, so the text is cleared to
    // start with no name.
    m_name->setCurrentText(QString());
    m_refersTo = new QLineEdit(qualifiedSelection(view));
    m_refersTo->setObjectName(QStringLiteral("txtRefersTo"));
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    auto* remove = new QPushButton(gridText(QStringLiteral("delete")));
    remove->setObjectName(QStringLiteral("cmdDelete"));
    connect(remove, &QPushButton::clicked, this, &DefineNameDialog::deleteName);
    // textActivated comes only from a choice by the user, so setting the text in code leaves the
    // reference alone.
    connect(m_name, &QComboBox::textActivated, this, &DefineNameDialog::showName);
    auto* form = new QFormLayout(this);
    form->addRow(gridText(QStringLiteral("label_name")), m_name);
    form->addRow(gridText(QStringLiteral("label_refersto")), m_refersTo);
    form->addRow(m_message);
    form->addRow(remove);
    form->addRow(dialogButtons(this));
}

// For a name the view rejects, the reference field keeps its text.
void DefineNameDialog::showName(const QString& name)
{
    try {
        m_refersTo->setText(m_view.DefinedName(name));
    } catch (const SheetError&) {
    }
}

bool DefineNameDialog::defineName()
{
    m_message->clear();
    const QString name = m_name->currentText().trimmed();
    if (!isValidName(name)) {
        m_message->setText(gridText(QStringLiteral("err_name")));
        return false;
    }
    try {
        QString refersTo = m_refersTo->text().trimmed();
        // A leading "=" is optional: "=Sheet1!$A$1" and "Sheet1!$A$1" pass the same reference on.
        if (refersTo.startsWith(u'='))
            refersTo.remove(0, 1);
        m_view.setDefinedName(name, refersTo);
        return true;
    } catch (const SheetError&) {
        m_message->setText(gridText(QStringLiteral("err_reference")));
        return false;
    }
}

bool DefineNameDialog::deleteName()
{
    const QString name = m_name->currentText().trimmed();
    try {
        m_view.DeleteDefinedName(name);
    } catch (const SheetError&) {
        m_message->setText(gridText(QStringLiteral("err_noname")));
        return false;
    }
    // Reached only once the view has deleted the name, so the list keeps names whose deletion
    // failed. The text is cleared afterwards because removing the current item can bring up a
    // neighbour.
    m_name->removeItem(m_name->findText(name));
    m_name->setCurrentText(QString());
    return true;
}

// A failed definition keeps the dialog open with its message, so the entry can be corrected.
void DefineNameDialog::accept()
{
    if (defineName())
        QDialog::accept();
}

} // namespace platform::sheet::grid
