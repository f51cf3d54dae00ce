/*
 * Lets the user choose one of three refresh modes and shows the current item under the first. The
 * wizard sets the title and then the item type before the page appears, and reads RefreshMode on
 * Next and Finish. The checked button is the only record of the mode.
 */
#include "Wxn8_WordWizards/stepRefreshMode.h"

#include "Wxn8_WordWizards/RefreshContentEnums.h"
#include "Wxn8_WordWizards/WordWizardsLibrary.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace Wxn8_WordWizards {

stepRefreshMode::stepRefreshMode(QWidget* parent)
    : QWidget(parent), m_lblTitle(new QLabel(this)), m_imgSelected(new QLabel(this))
{
    setObjectName(u"stepRefreshMode"_s);
    const QString captions[] = {u"mode_current"_s, u"mode_bytype"_s, u"mode_select"_s};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other, so no button group is needed.
        m_options[i] = new QRadioButton(resourceText(captions[i]), this);
        m_options[i]->setObjectName(u"optRefresh(%1)"_s.arg(i));
    }
    m_options[0]->setChecked(true);
    m_lblTitle->setObjectName(u"lblTitle"_s);
    m_imgSelected->setObjectName(u"imgSelected"_s);
    m_imgSelected->setFixedSize(32, 32);
    m_imgSelected->setPixmap(picture(u"topic"_s));
    grid->addWidget(m_options[0], 0, 0, 1, 2);
    grid->addWidget(m_imgSelected, 1, 0);
    grid->addWidget(m_lblTitle, 1, 1);
    grid->addWidget(m_options[1], 2, 0, 1, 2);
    grid->addWidget(m_options[2], 3, 0, 1, 2);
    grid->setColumnMinimumWidth(0, 56);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    grid->setAlignment(m_imgSelected, Qt::AlignRight);
}

QString stepRefreshMode::ItemTitle() const
{
    return m_lblTitle->text();
}

void stepRefreshMode::setItemTitle(const QString& title)
{
    m_lblTitle->setText(title);
}

void stepRefreshMode::setItemType(int type)
{
    m_itemType = type;
    // Undoes an earlier call with itemNothing; the checked option is left as it is.
    m_options[0]->setEnabled(true);
    if (type == RefreshContentEnums::itemNothing) {
        m_options[0]->setEnabled(false);
        // A disabled button keeps its check, so the choice has to move or RefreshMode would still
        // return 1. This also replaces a choice of option 3.
        m_options[1]->setChecked(true);
        m_imgSelected->setPixmap(picture(u"topic"_s));
        m_lblTitle->setText(resourceText(u"nocurrentitem"_s));
        return;
    }
    switch (type) {
    case RefreshContentEnums::itemTable:
        m_imgSelected->setPixmap(picture(u"table"_s));
        break;
    case RefreshContentEnums::itemChart:
    case RefreshContentEnums::itemTreeChart:
        m_imgSelected->setPixmap(picture(u"chart"_s));
        break;
    default:
        m_imgSelected->setPixmap(picture(u"topic"_s));
    }
}

int stepRefreshMode::RefreshMode() const
{
    for (int i = 0; i < 3; ++i) {
        // Index and mode differ by one: the third button, index 2, gives 3, which is
        // RefreshSelectedItems.
        if (m_options[i]->isChecked())
            return i + 1;
    }
    return 0;
}

void stepRefreshMode::setRefreshMode(int mode)
{
    // The range check guards the array index, as mode 0 would reach m_options[-1].
    if (mode >= 1 && mode <= 3)
        m_options[mode - 1]->setChecked(true);
}

} // namespace Wxn8_WordWizards
