#pragma once

// The option dialogs of a program in this process as Tools, Options opens them: what a page shows, and the changes a
// user makes on it before OK; the page break a topic's Edit, Properties asks for; and what a plan file or document
// keeps of them.
#include "ProgramInProcess.h"
#include "TopicEditorInProgram.h"

#include "WXN8_App/Options/OptionDialog.h"
#include "WXN8_App/Options/OptionHooks.h"
#include "WXN8_App/PageView/frmPropsItem.h"
#include "WXN8_PlanData/interfaces/IcolOtherSettings.h"
#include "WXN8_PlanData/items/ValueItem.h"
#include "platform/com/Variant.h"
#include "platform/wordproc/DocxReader.h"
#include "platform/wordproc/WordDocument.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <functional>
#include <optional>

namespace programtest {

/** What an option page shows: each box it offers with its tick, each margin and the paper and currency chosen. */
inline QStringList optionsShownBy(const QWidget& page)
{
    QStringList shown;
    for (const QCheckBox* box : page.findChildren<QCheckBox*>()) {
        if (!box->isHidden() && !box->objectName().isEmpty())
            shown << box->objectName() + (box->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" clear"));
    }
    for (const QLineEdit* edit : page.findChildren<QLineEdit*>()) {
        if (!edit->isHidden() && edit->objectName().startsWith(QStringLiteral("txtMargin")))
            shown << edit->objectName() + u' ' + edit->text();
    }
    for (const QString& name :
         {QStringLiteral("cboPaperSize"), QStringLiteral("cboAppendixOptions"), QStringLiteral("cboCurrencyFormat")}) {
        if (const auto* combo = page.findChild<QComboBox*>(name))
            shown << name + u' ' + combo->currentText();
    }
    return shown;
}

/**
 * Tools, Options opened on the form ("frmPropsPrinting", "frmPropsTables"): with `change`, the user's changes on the
 * page and OK; without, Cancel. What the page showed as it opened.
 */
inline QStringList useOptions(ProgramInProcess& program,
                              const QString& form,
                              const std::function<void(QWidget& page)>& change = {})
{
    struct OptionsPrompts : QuietPrompts
    {
        std::function<void(QDialog&)> use;
        void ShowDialog(const QString& id, QDialog& dialog) override
        {
            asked << id;
            if (use)
                std::exchange(use, {})(dialog);
        }
    } prompts;
    QStringList shown;
    prompts.use = [&](QDialog& dialog) {
        auto& options = static_cast<WXN8_App::Options::OptionDialog&>(dialog);
        shown = optionsShownBy(*options.page());
        if (!change) {
            options.cancelButton()->click();
            return;
        }
        dialog.show();
        change(*options.page());
        options.okButton()->click();
    };
    WXN8_App::ShellPrompts::install(&prompts);
    // The page's own questions (apply the new currency to the tables?) are answered OK.
    WXN8_App::Options::setOptionQuestion([&prompts](const QString& title, const QString&) {
        prompts.asked << title;
        return true;
    });
    EXPECT_TRUE(WXN8_App::Options::showOptionDialog(form, program.app.get(), 0)) << form.toStdString();
    WXN8_App::Options::setOptionQuestion({});
    WXN8_App::ShellPrompts::install(&program.prompts);
    program.prompts.asked << prompts.asked;
    return shown;
}

/** The paper of that key ("A4") chosen on the printing page. */
inline void choosePaper(QWidget& page, const QString& key)
{
    auto* paper = page.findChild<QComboBox*>(QStringLiteral("cboPaperSize"));
    ASSERT_NE(paper, nullptr);
    paper->setCurrentIndex(paper->findData(key));
    ASSERT_GE(paper->currentIndex(), 0) << key.toStdString();
    emit paper->activated(paper->currentIndex());
}

/** A margin of the printing page (0 top, 1 bottom, 2 left, 3 right) typed anew and ended with Return. */
inline void typeMargin(QWidget& page, int index, const QString& typed)
{
    auto* margin = page.findChild<QLineEdit*>(QStringLiteral("txtMargin") + QString::number(index));
    ASSERT_NE(margin, nullptr);
    margin->setFocus();
    margin->selectAll();
    QTest::keyClicks(margin, typed);
    QTest::keyClick(margin, Qt::Key_Return);
}

/** A box of the page clicked until it shows `ticked`. */
inline void tick(QWidget& page, const QString& name, bool ticked)
{
    auto* box = page.findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    if (box->isChecked() != ticked)
        box->click();
}

/** The currency symbol chosen on the tables page. */
inline void chooseCurrency(QWidget& page, const QString& symbol)
{
    auto* currency = page.findChild<QComboBox*>(QStringLiteral("cboCurrencyFormat"));
    ASSERT_NE(currency, nullptr);
    const int index = currency->findText(symbol);
    ASSERT_GE(index, 0) << symbol.toStdString();
    currency->setCurrentIndex(index);
    emit currency->activated(index);
}

/** What Tools, Options shows of the print and table options of the plan file or document, opened in a program. */
inline QStringList optionsShownOn(shelltest::ShellMachine& machine, const QString& file)
{
    ProgramInProcess program(machine);
    if (!program.open(file))
        return {QStringLiteral("(unopened)")};
    const QStringList shown =
        useOptions(program, QStringLiteral("frmPropsPrinting")) + useOptions(program, QStringLiteral("frmPropsTables"));
    program.app->ClosePlan();
    return shown;
}

/** Edit, Properties from the menu bar on the topic shown, its "Pagebreak before printing" ticked, and OK. */
inline void askForPageBreak(ProgramInProcess& program)
{
    WXN8_App::PageView::frmPropsItem::setModalRunner([](const QString&, QDialog& dialog) {
        auto* pageBreak = dialog.findChild<QCheckBox*>(QStringLiteral("ckPagebreak"));
        if (pageBreak && !pageBreak->isChecked())
            pageBreak->click();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    const auto noRunnerAfter = qScopeGuard([] { WXN8_App::PageView::frmPropsItem::setModalRunner({}); });
    program.pick(QStringLiteral("Desktop_Edit"), QStringLiteral("Edit_Properties"));
}

/** Whether the document's title of the item `id` starts a page; none when the document shows no such title. */
inline std::optional<bool> titleBreaksPage(const QString& file, const QString& id)
{
    platform::wordproc::DocxReader reader;
    const auto read = reader.load(file);
    const auto title = read ? read->bookmark(QStringLiteral("WxnTitle") + id) : std::nullopt;
    if (!title)
        return std::nullopt;
    return read->sections().at(title->section).blocks.at(title->first).paragraph.pageBreakBefore;
}

/** The print and table options a plan file or document keeps, each as "group/name=value", read without the program. */
inline QStringList keptOptions(const QString& file)
{
    WXN8_PlanData::PlanData plan;
    if (!plan.OpenPlan(file))
        return {QStringLiteral("(unopened)")};
    QStringList kept;
    for (const auto& [group, name] : {std::pair{WXN8_PlanData::prefPrinting, "print"},
                                      std::pair{WXN8_PlanData::prefTables, "tables"}}) {
        const auto options = plan.Data()->OtherSettings();
        for (qint32 i = 1; options && i <= options->Count(group); ++i) {
            if (const auto option = options->ItemByIndex(group, i))
                kept << QString::fromLatin1(name) + u'/' + option->Name() + u'=' + com::CStr(option->Value());
        }
    }
    kept.sort();
    plan.ClosePlan();
    return kept;
}

} // namespace programtest
