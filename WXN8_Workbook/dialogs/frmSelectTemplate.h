#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;

namespace WXN8_Workbook {

class Builder;

/** "Apply Table Template?": the user picks one table template by its title. */
class frmSelectTemplate : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelectTemplate(QWidget* parent = nullptr);
    ~frmSelectTemplate() override;

    /** Keeps the builder and lists the titles of its templates (the list sorts them). */
    void Init(Builder* builder, const QString& mode = QString());
    QString TemplateName() const;
    /** The id of the last template in collection order whose title is TemplateName exactly. */
    QString TemplateID() const;

signals:
    /** "ok" (Yes) or "cancel" (No), raised just before the dialog closes. */
    void ButtonClicked(const QString& tag, bool& cancel);

private:
    void answer(const QString& tag, int result);

    QPointer<Builder> m_builder;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace WXN8_Workbook
