#include "WXN8_Workbook/dialogs/SelectTemplateDialogs.h"

#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"

#include <QtWidgets/QApplication>

namespace WXN8_Workbook {

QString SelectTemplateDialogs::chooseWorksheet(platform::sheet::View&, const QString&)
{
    return QString();
}

QString SelectTemplateDialogs::chooseTemplate(Builder& builder)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QString chosen;
    frmSelectTemplate dialog(QApplication::activeWindow());
    dialog.Init(&builder, QStringLiteral("worksheet"));
    QObject::connect(&dialog, &frmSelectTemplate::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        if (tag.toLower() == u"ok")
            chosen = dialog.TemplateID();
    });
    dialog.exec();
    return chosen;
}

} // namespace WXN8_Workbook
