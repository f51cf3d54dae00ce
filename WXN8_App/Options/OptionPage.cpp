/*
 * Gives the option pages their common base: a dirty flag with its signal, plan options read and
 * written under the page's preference group, and scripted input to controls found by object name.
 * The store has to be set before options are read; without one, reads give an empty value and
 * writes do nothing.
 */
#include "WXN8_App/Options/OptionPage.h"

#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "common/widgets/ResXMLDeserialize.h"
#include "platform/com/Variant.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::Options {

OptionPage::OptionPage(WXN8_PlanData::PreferencesEnum group, QWidget* parent) : QWidget(parent), m_group(group) {}

void OptionPage::setDirty(bool dirty)
{
    m_dirty = dirty;
    emit DirtyChanged();
}

void OptionPage::MarkDirty()
{
    if (!m_loading)
        setDirty(true);
}

void OptionPage::DeserializeResources(const platform::xml::XmlNode& resourceData)
{
    if (resourceData.isNull())
        return;
    common::ResXMLDeserialize deserializer;
    deserializer.Init(this, resourceData, true);
    deserializer.Go();
}

// A lookup that throws counts as a missing option, and a failed attempt to store the default gives
// an empty value, not the default.
QVariant OptionPage::ReadOption(const QString& key, const QVariant& defaultValue)
{
    if (!m_data)
        return QVariant();
    std::shared_ptr<WXN8_PlanData::ValueItem> setting;
    try {
        setting = m_data->OtherSettings()->Item(m_group, key);
    } catch (const std::exception&) {
    }
    if (!setting) {
        // A setting first read is stored with its default; that alone is no change the user must save.
        const bool wasDirty = m_data->IsDirty();
        // Add may mark the plan as changed, so the flag noted above is put back afterwards,
        // whether or not Add succeeded.
        try {
            setting = m_data->OtherSettings()->Add(m_group, key, defaultValue);
        } catch (const std::exception&) {
        }
        m_data->setIsDirty(wasDirty);
    }
    return setting ? setting->Value() : QVariant();
}

void OptionPage::WriteOption(const QString& key, const QVariant& value)
{
    if (m_data)
        m_data->OtherSettings()->Add(m_group, key, value);
}

// Returns false when no control has the name, its type is not handled, or a fixed list lacks the
// text.
bool OptionPage::applySetting(const QString& name, const QString& value)
{
    QWidget* control = findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        const int index = box->findText(value);
        if (index >= 0) {
            box->setCurrentIndex(index);
            // Setting the index in code does not emit activated, so it is raised by hand for
            // handlers that wait for a user's choice. The same goes for editingFinished below.
            emit box->activated(index);
        } else if (box->isEditable()) {
            box->setEditText(value);
        } else {
            return false;
        }
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        emit edit->editingFinished();
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (button->isCheckable()) {
            // click() toggles, so it is used only when the state differs. Unlike setChecked it
            // also emits clicked, which the pages use to mark themselves dirty.
            if (button->isChecked() != optionTruth(value))
                button->click();
        } else {
            button->click();
        }
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        tabs->setCurrentIndex(value.toInt());
        return true;
    }
    return false;
}

bool optionTruth(const QVariant& value)
{
    try {
        return com::CBool(value);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace WXN8_App::Options
