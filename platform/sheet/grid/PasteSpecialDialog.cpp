/*
 * Builds a modal-style choice of four radio buttons and reports the chosen one as a number. The
 * button group carries the whole state: the constructor gives each button its place in the option
 * table as id, and what() reads the checked id back.
 */
#include "platform/sheet/grid/PasteSpecialDialog.h"

#include "platform/sheet/grid/GridDialogs.h"
#include "platform/sheet/grid/GridResources.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace platform::sheet::grid {

PasteSpecialDialog::PasteSpecialDialog(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPasteSpecial"));
    setWindowTitle(caption.isEmpty() ? gridText(QStringLiteral("title_pastespecial")) : caption);
    m_group = new QButtonGroup(this);
    auto* box = new QGroupBox(gridText(QStringLiteral("label_paste")));
    auto* inner = new QVBoxLayout(box);
    const struct
    {
        const char16_t* name;
        const char16_t* id;
    } options[] = {{u"optAll", u"paste_all"}, {u"optFormulas", u"paste_formulas"}, {u"optValues", u"paste_values"},
        {u"optFormats", u"paste_formats"}};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QRadioButton(gridText(QString::fromUtf16(options[i].id)));
        button->setObjectName(QString::fromUtf16(options[i].name));
        // The id is the value what() answers, so the order of the table is part of the contract:
        // moving "optValues" from index 2 would change what its callers paste.
        m_group->addButton(button, i);
        inner->addWidget(button);
    }
    m_group->button(0)->setChecked(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(dialogButtons(this));
}

int PasteSpecialDialog::what() const
{
    // checkedId() is -1 when no button is checked; that counts as 0, everything.
    return qMax(0, m_group->checkedId());
}

} // namespace platform::sheet::grid
