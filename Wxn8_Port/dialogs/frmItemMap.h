#pragma once

#include "Wxn8_Port/PlanRef.h"

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;

namespace WXN8_Template {
class ItemTypeRules;
}

namespace Wxn8_Port {

class ImportItems;
class ItemMap;

/** The item map in a dialog with Import and Cancel; it never closes itself, its holder answers the two events. */
class frmItemMap : public QDialog
{
    Q_OBJECT
public:
    explicit frmItemMap(QWidget* parent = nullptr);

    PlanRef Source;
    PlanRef Target;
    ImportItems* Items = nullptr;
    QVariant Map;
    std::shared_ptr<WXN8_Template::ItemTypeRules> TargetRules;
    QString LocaleID;

    /** Hands the fields to the item map and starts it. */
    void Init();
    ItemMap* itemMap() const { return m_map; }

signals:
    void onImport();
    void onCancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ItemMap* m_map;
    QPushButton* m_import;
    QPushButton* m_cancel;
};

} // namespace Wxn8_Port
