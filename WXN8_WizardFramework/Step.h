#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

namespace WXN8_WizardFramework {

/** One step of a wizard: the host's page, its title and id, and whether navigation may reach it. */
class Step : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* Control READ controlObject)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString ID READ ID WRITE setID)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool IsSection READ IsSection WRITE setIsSection)

public:
    explicit Step(QObject* parent = nullptr);

    /** The page shown for this step; it belongs to the host and may be gone. */
    QWidget* Control() const { return m_control; }
    QObject* controlObject() const { return m_control; }
    void setControl(QWidget* control) { m_control = control; }
    QString Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString ID() const { return m_id; }
    void setID(const QString& id) { m_id = id; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool IsSection() const { return m_isSection; }
    void setIsSection(bool isSection) { m_isSection = isSection; }

    Q_INVOKABLE bool CanSelect() const { return m_visible && m_enabled; }

private:
    QPointer<QWidget> m_control;
    QString m_title;
    QString m_id;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_isSection = false;
};

} // namespace WXN8_WizardFramework
