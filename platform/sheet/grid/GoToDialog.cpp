/*
 * Offers a list of the book's defined names and a free text field, and turns the field's text into
 * the view's selection. The field alone decides the target, since picking a name merely copies it
 * there. Accepting tries the selection first and closes the dialog only when that succeeds, so a
 * bad reference can be corrected in place.
 */
#include "platform/sheet/grid/GoToDialog.h"

#include "platform/sheet/grid/GridDialogs.h"
#include "platform/sheet/grid/GridResources.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/View.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace platform::sheet::grid {

GoToDialog::GoToDialog(View& view, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
{
    setObjectName(QStringLiteral("frmGoTo"));
    setWindowTitle(gridText(QStringLiteral("title_goto")));
    m_names = new QListWidget;
    m_names->setObjectName(QStringLiteral("lstNames"));
    // DefinedNameByIndex counts from 1, so the loop includes the count itself.
    for (int i = 1; i <= view.DefinedNameCount(); ++i)
        m_names->addItem(view.DefinedNameByIndex(i));
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("txtReference"));
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    connect(m_names, &QListWidget::currentTextChanged, m_reference, &QLineEdit::setText);
    connect(m_names, &QListWidget::itemDoubleClicked, this, &GoToDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(gridText(QStringLiteral("label_goto"))));
    layout->addWidget(m_names);
    layout->addWidget(new QLabel(gridText(QStringLiteral("label_reference"))));
    layout->addWidget(m_reference);
    layout->addWidget(m_message);
    layout->addWidget(dialogButtons(this));
}

bool GoToDialog::apply()
{
    try {
        m_view.setSelection(m_reference->text().trimmed());
        return true;
    } catch (const SheetError&) {
        // Only a SheetError becomes a message; other exceptions pass through to the caller.
        m_message->setText(gridText(QStringLiteral("err_reference")));
        return false;
    }
}

// Both OK and a double click on a name arrive here.
void GoToDialog::accept()
{
    if (apply())
        QDialog::accept();
}

} // namespace platform::sheet::grid
