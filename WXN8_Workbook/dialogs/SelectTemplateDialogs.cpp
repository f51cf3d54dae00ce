/*
 * Opens a dialog for a worksheet or a template and returns what was picked, or an empty string
 * when the dialog ends without an ok.
 */
#include "WXN8_Workbook/dialogs/SelectTemplateDialogs.h"

#include "WXN8_Workbook/dialogs/frmGoToRange.h"
#include "WXN8_Workbook/dialogs/frmSelectTemplate.h"
#include "WXN8_Workbook/editor/EditorHooks.h"

#include <QtWidgets/QApplication>

namespace WXN8_Workbook {

QString SelectTemplateDialogs::chooseWorksheet(platform::sheet::View& view, const QString& title)
{
    // Widgets need a QApplication, so a process without one gets the empty answer at once.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QString chosen;
    frmGoToRange dialog(QApplication::activeWindow());
    dialog.Init(&view, QStringLiteral("worksheet"));
    dialog.setGoToReference(title);
    QObject::connect(&dialog, &frmGoToRange::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        // The reference is read while the dialog still lives on the stack; another tag leaves
        // chosen as it is.
        if (tag == u"ok")
            chosen = dialog.GoToReference();
    });
    EditorHooks::exec(dialog);
    return chosen;
}

QString SelectTemplateDialogs::chooseTemplate(Builder& builder)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QString();
    QString chosen;
    frmSelectTemplate dialog(QApplication::activeWindow());
    dialog.Init(&builder, QStringLiteral("worksheet"));
    QObject::connect(&dialog, &frmSelectTemplate::ButtonClicked, &dialog, [&](const QString& tag, bool&) {
        // Here the tag may come in any letter case, unlike in chooseWorksheet.
        if (tag.toLower() == u"ok")
            chosen = dialog.TemplateID();
    });
    EditorHooks::exec(dialog);
    return chosen;
}

} // namespace WXN8_Workbook
