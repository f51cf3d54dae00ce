/*
 * Wraps the item map in a fixed-size dialog and passes the two buttons on as signals. The holder
 * fills the public fields, calls Init and then waits for onImport or onCancel.
 */
#include "Wxn8_Port/dialogs/frmItemMap.h"

#include "Wxn8_Port/PortTexts.h"
#include "Wxn8_Port/dialogs/ItemMap.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace Wxn8_Port {

frmItemMap::frmItemMap(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmItemMap"_s);
    m_map = new ItemMap(this);
    m_map->setObjectName(u"ItemMap1"_s);
    m_import = new QPushButton(this);
    m_import->setObjectName(u"Command1"_s);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(u"Command2"_s);
    m_import->setGeometry(7920 / 15, 5760 / 15, 1455 / 15, 375 / 15);
    m_cancel->setGeometry(9480 / 15, 5760 / 15, 1455 / 15, 375 / 15);
    // Otherwise the dialog could choose one of the two as its default button, and a stray Enter
    // would start or drop the import.
    m_import->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_import, &QPushButton::clicked, this, &frmItemMap::onImport);
    connect(m_cancel, &QPushButton::clicked, this, &frmItemMap::onCancel);
    setFixedSize(11115 / 15, 6225 / 15);
}

void frmItemMap::Init()
{
    // The locale comes first because the texts below are fetched in it.
    PortTexts::setLocale(LocaleID);
    setWindowTitle(PortTexts::text(u"frm-item-map"_s, u"title"_s));
    m_import->setText(PortTexts::text(u"frm-item-map"_s, u"import"_s));
    m_cancel->setText(PortTexts::text(u"frm-item-map"_s, u"cancel"_s));
    m_map->setSource(Source);
    m_map->setTarget(Target);
    m_map->setItems(Items);
    m_map->setMap(Map);
    m_map->setTargetRules(TargetRules);
    m_map->setLocaleID(LocaleID);
    // Comes last, so that the map starts with all its plans, entries and rules in place.
    m_map->Init();
}

void frmItemMap::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // With the fixed height of 415 the map gets 415 - 25 - 6 = 384 pixels, which is exactly the
    // buttons' top edge, 5760 / 15.
    m_map->setGeometry(0, 0, event->size().width(), event->size().height() - m_import->height() - 100 / 15);
}

void frmItemMap::keyPressEvent(QKeyEvent* event)
{
    // Esc presses Cancel; closing from the frame gives no answer at all.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would answer Esc by hiding the window; the click emits onCancel instead and
        // leaves closing to the holder.
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Wxn8_Port
