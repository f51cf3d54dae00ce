#pragma once

// The topic editor of a program in this process: its host in the workspace, the editor and where the keyboard types
// into it.
#include "ProgramInProcess.h"

#include "WXN8_App/PageView/TopicWrap.h"
#include "WXN8_App/Shell/DialogPrompts.h"
#include "WXN8_EditText/EditText.h"
#include "platform/htmledit/WebEditSurface.h"
#include "testsupport/Modal.h"

#include <QtCore/QFile>
#include <QtCore/QStringList>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QMessageBox>

#include <functional>

namespace programtest {

inline WXN8_App::PageView::TopicWrap* topicHost(const ProgramInProcess& program)
{
    return qobject_cast<WXN8_App::PageView::TopicWrap*>(program.window()->PageView()->GetWorkspace()->GetTopicEditor());
}

inline WXN8_EditText::EditText* topicEditor(const ProgramInProcess& program)
{
    return topicHost(program)->TopicEditor();
}

/** Where the keyboard types into the topic editor. */
inline QWidget* topicKeys(const ProgramInProcess& program)
{
    auto* surface = qobject_cast<platform::htmledit::WebEditSurface*>(topicEditor(program)->surface());
    return surface ? surface->editorWidget() : nullptr;
}

/** A question box of the program's own as the user met it. */
struct ProgramsBox
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton byDefault = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

/** What `ask` brings up with the program's own boxes in place of the test's answers, the box answered No. */
inline ProgramsBox answeredNo(ProgramInProcess& program, const std::function<void()>& ask)
{
    WXN8_App::DialogPrompts boxes;
    WXN8_App::ShellPrompts::install(&boxes);
    ProgramsBox met;
    met.shown = testsupport::answerModal(ask, [&](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        if (!box) {
            dialog.reject();
            return;
        }
        met.title = box->windowTitle();
        met.text = box->text();
        met.buttons = box->standardButtons();
        met.byDefault = box->standardButton(box->defaultButton());
        met.icon = box->icon();
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
        else
            box->reject();
    });
    WXN8_App::ShellPrompts::install(&program.prompts);
    return met;
}

/** A copy of the sample plan in which the first topics without text get the texts given, in order. */
inline QString planWithTexts(shelltest::ShellMachine& machine, const QString& name, const QStringList& texts)
{
    const QString plan = machine.path("work") + QLatin1Char('/') + name;
    QFile source(machine.sampleEdition() + QStringLiteral("/default.xml"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(source.readAll());
    const QString empty = QStringLiteral("<text><![CDATA[]]></text>");
    qsizetype at = 0;
    for (const QString& text : texts) {
        at = xml.indexOf(empty, at);
        EXPECT_GE(at, 0);
        const QString filled = QStringLiteral("<text><![CDATA[") + text + QStringLiteral("]]></text>");
        xml.replace(at, empty.size(), filled);
        at += filled.size();
    }
    QFile copy(plan);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(xml.toUtf8());
    return plan;
}

} // namespace programtest
