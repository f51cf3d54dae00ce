#pragma once

#include "WXN8_PlanData/plan/PlanDataEnums.h"
#include "platform/xml/XmlNode.h"

#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <memory>

namespace WXN8_PlanData {
class IData;
}

namespace WXN8_App::Options {

/**
 * What every option page keeps: the dirty flag with its event, loading and saving, and the plan options of one
 * group read (storing the default when the plan lacks one) and written through the plan's other settings.
 */
class OptionPage : public QWidget
{
    Q_OBJECT

public:
    explicit OptionPage(WXN8_PlanData::PreferencesEnum group, QWidget* parent = nullptr);

    bool Dirty() const { return m_dirty; }
    /** Sets the flag and raises DirtyChanged. */
    void setDirty(bool dirty);

    std::shared_ptr<WXN8_PlanData::IData> Data() const { return m_data; }
    void setData(std::shared_ptr<WXN8_PlanData::IData> data) { m_data = std::move(data); }
    /** The application the page reaches the main window and the workbook through, by member name. */
    QObject* Application() const { return m_application; }
    virtual void setApplication(QObject* application) { m_application = application; }

    virtual void Init() = 0;
    virtual void Save() = 0;
    /** Applies the page's resource element to its controls by name. */
    virtual void DeserializeResources(const platform::xml::XmlNode& resourceData);

    /** The option, stored with `defaultValue` first when the plan lacks it; empty when neither works. */
    QVariant ReadOption(const QString& key, const QVariant& defaultValue);
    void WriteOption(const QString& key, const QVariant& value);
    WXN8_PlanData::PreferencesEnum group() const { return m_group; }
    void setGroup(WXN8_PlanData::PreferencesEnum group) { m_group = group; }

    /** Scripted input of an unattended run: "name=value" for a control by its object name. */
    virtual bool applySetting(const QString& name, const QString& value);

signals:
    void DirtyChanged();

protected:
    /** Marks the page changed unless it is loading. */
    void MarkDirty();
    /** Clears the flag without the event, as Init ends. */
    void clearDirty() { m_dirty = false; }
    /** Sets the flag without the event. */
    void setDirtyQuietly() { m_dirty = true; }
    bool m_loading = false;

private:
    WXN8_PlanData::PreferencesEnum m_group;
    std::shared_ptr<WXN8_PlanData::IData> m_data;
    QObject* m_application = nullptr;
    bool m_dirty = false;
};

/** An option's value read as the plan stores Booleans ("-1", "True", numbers); empty or unreadable is false. */
bool optionTruth(const QVariant& value);

} // namespace WXN8_App::Options
