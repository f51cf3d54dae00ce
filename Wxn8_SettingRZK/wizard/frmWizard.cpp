/*
 * Runs the setup wizard's window around its body widget and decides what becomes of the plan when
 * it closes. Init lets the body load the plan, then copies the settings and the workbook figures;
 * closing goes through closeEvent to unload, which may ask the user whether to keep the changes,
 * undo them or stay. IsFinished and the body's PSComplete choose the path. Init has to run before
 * the window is closed, since unload reads the document and the copy.
 */
#include "Wxn8_SettingRZK/wizard/frmWizard.h"

#include "Wxn8_SettingRZK/context/PlanValues.h"
#include "Wxn8_SettingRZK/context/SettingSteps.h"
#include "Wxn8_SettingRZK/context/StartFigures.h"
#include "Wxn8_SettingRZK/context/SuperResources.h"
#include "Wxn8_SettingRZK/pages/ColumnPage.h"
#include "Wxn8_SettingRZK/wizard/SetupHooks.h"
#include "Wxn8_SettingRZK/wizard/wizardMain.h"

#include "WXN8_Document/Document.h"
#include "WXN8_Document/WorkbookWrapper.h"
#include "WXN8_PlanData/interfaces/IData.h"
#include "WXN8_PlanData/interfaces/IcolPlanSettings.h"
#include "WXN8_WizardFramework/StepList.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "common/Resources.h"
#include "platform/com/ComError.h"
#include "platform/sheet/SheetError.h"
#include "platform/xml/XmlNode.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>

namespace Wxn8_SettingRZK {

namespace {

const QString kComplete = QStringLiteral("PSComplete");

std::shared_ptr<common::Resources> mainTexts()
{
    auto main = SettingSteps::pageItem(QStringLiteral("main"));
    platform::xml::XmlNode node = main->Root();
    SuperResources().Evaluate(node);
    return main;
}

} // namespace

frmWizard::frmWizard(QWidget* parent) : QDialog(parent), m_body(new wizardMain(this)), m_focusTrap(new QCheckBox(this))
{
    setObjectName(QStringLiteral("frmWizard"));
    m_body->setObjectName(QStringLiteral("wizardMain1"));
    m_focusTrap->setObjectName(QStringLiteral("chkHiddenForTab"));
    m_focusTrap->setGeometry(-40, -40, 16, 16);
    m_focusTrap->installEventFilter(this);
    connect(m_focusTrap, &QCheckBox::toggled, this, [] {});
    // Tab never leaves the wizard: the trap gives the focus back to the body.
    m_focusTrap->setFocusPolicy(Qt::TabFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_focusTrap)
            m_body->setFocus(Qt::TabFocusReason);
    });
    // The finish is recorded in the window's flag, the body's flag and the plan's setting. This
    // has to come before OnClose, because close() runs unload, which reads both flags.
    connect(m_body, &wizardMain::OnFinish, this, [this](bool&) {
        IsFinished = true;
        m_body->PSComplete = true;
        PlanValues::setSetting(kComplete, true);
    });
    connect(m_body, &wizardMain::OnClose, this, [this] { close(); });
    resize(760, 520);
}

frmWizard::~frmWizard()
{
    StartFigures::release();
    SettingSteps::release();
}

void frmWizard::Init(std::shared_ptr<WXN8_Document::Document> Doc, const QVariant& StartSettings)
{
    m_body->Init(Doc, StartSettings);
    m_body->PSComplete = PlanValues::hasSetting(kComplete) && PlanValues::isTrue(PlanValues::setting(kComplete));
    IsFinished = false;
    if (auto* workbook = SettingSteps::document().Workbook()) {
        workbook->setIsDirty(true);
        workbook->SaveTableData();
    }
    // The copy is taken after the body's Init and the table save, so settings they alter do not
    // pass for the user's changes at closing. Both this state and the later one go through loadXML
    // and xml(), which lets unload compare them as text.
    m_settingsCopy = platform::xml::XmlDocument();
    m_settingsCopy.loadXML(serializedSettings());
    keepFigures();
    StartFigures::open();
    setWindowTitle(mainTexts()->ItemValue(QStringLiteral("title")));
}

// Escape calls reject on a dialog; turning it into close() takes it through closeEvent and the
// closing question.
void frmWizard::reject()
{
    close();
}

// Drives the window without a user: "finish", in any letter case, presses Next until the wizard is
// done, with 5 steps at most 6 times. Any other text, or a wizard that does not finish, ends as
// Rejected without unload's question or its restoring.
void frmWizard::applyAnswer(const QString& answer)
{
    if (answer.trimmed().compare(u"finish", Qt::CaseInsensitive) == 0) {
        // A wizard whose pages keep it from moving on gives up after as many tries as it has steps.
        for (qsizetype i = 0; i <= m_body->wizard()->Steps()->count() && !IsFinished; ++i)
            m_body->wizard()->Nav_Next();
        if (IsFinished) {
            close();
            return;
        }
    }
    m_body->Dispose();
    // Set before done, so that a later close event skips unload and does not dispose the body
    // again.
    m_closed = true;
    QDialog::done(QDialog::Rejected);
}

void frmWizard::closeEvent(QCloseEvent* event)
{
    if (m_closed || unload()) {
        m_closed = true;
        event->accept();
        // The result tells whether the wizard was finished, not whether changes were kept: a Yes
        // to the closing question still ends as Rejected.
        QDialog::done(IsFinished ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    event->ignore();
}

void frmWizard::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_body->setGeometry(rect());
}

// Returns true when the window may close. With PSComplete set, a finished run closes without a
// question and an unfinished one asks just when the settings differ from the copy; without
// PSComplete the user must confirm leaving.
bool frmWizard::unload()
{
    SettingSteps::document().LogEvent(QStringLiteral("Wizard.Unload"));
    const auto texts = mainTexts();
    const QString title = texts->ItemValue(QStringLiteral("title"));
    bool cancel = false;
    if (m_body->PSComplete) {
        if (IsFinished) {
            PlanValues::refreshOutline();
        } else {
            platform::xml::XmlDocument now;
            now.loadXML(serializedSettings());
            if (now.xml() != m_settingsCopy.xml()) {
                switch (SetupHooks::ask(
                    this, title, texts->ItemValue(QStringLiteral("unload")), SetupHooks::Buttons::YesNoCancel)) {
                case SetupHooks::Answer::Yes:
                    PlanValues::refreshOutline();
                    break;
                case SetupHooks::Answer::No: {
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    auto& settings = SettingSteps::planSettings();
                    // Automatic content update is off while the whole set of settings is replaced.
                    // restoreFigures runs last, so for the ranges it holds, the values kept at the
                    // start are written after those of putBack.
                    settings.setUseAutoContentUpdate(false);
                    SettingSteps::data().Deserialize(m_settingsCopy.xml());
                    settings.setUseAutoContentUpdate(true);
                    StartFigures::putBack();
                    restoreFigures();
                    QApplication::restoreOverrideCursor();
                    PlanValues::refreshOutline();
                    break;
                }
                default:
                    cancel = true;
                    break;
                }
            }
        }
    } else {
        const QString question =
            m_body->FirstTimeComplete ? QStringLiteral("okcancel-firsttime") : QStringLiteral("okcancel");
        if (SetupHooks::ask(this, title, texts->ItemValue(question), SetupHooks::Buttons::OkCancel) ==
            SetupHooks::Answer::Ok) {
            // Ok stores the completion setting though the wizard was not finished, so a later Init
            // on this plan finds PSComplete true.
            PlanValues::setSetting(kComplete, true);
            PlanValues::refreshOutline();
        } else {
            cancel = true;
        }
        PlanValues::refreshOutline();
    }
    // After a Cancel the window stays in use, so the body must be left alive.
    if (!cancel)
        m_body->Dispose();
    return !cancel;
}

QString frmWizard::serializedSettings() const
{
    return SettingSteps::planSettings().Serialize(0, 1);
}

void frmWizard::keepFigures()
{
    m_figuresCopy.clear();
    auto* workbook = SettingSteps::document().Workbook();
    if (!workbook)
        return;
    QStringList seen;
    for (ColumnPage* page : m_body->findChildren<ColumnPage*>()) {
        const QString range = page->dataRange();
        // The name is noted before the range is read, so a range shared by two pages is tried
        // once, even when spelled "Rate" and "rate" or when the read fails.
        if (range.isEmpty() || seen.contains(range, Qt::CaseInsensitive))
            continue;
        seen << range;
        // A range the workbook lacks is left out: its page writes nothing either.
        try {
            m_figuresCopy.append({range, workbook->GetRangeValues(range, -1, -1)});
        } catch (const com::ComError&) {
        } catch (const platform::sheet::SheetError&) {
            // the book has no such name: a workbook of an earlier release
        }
    }
}

void frmWizard::restoreFigures()
{
    auto* workbook = SettingSteps::document().Workbook();
    if (!workbook)
        return;
    // Each range has its own try, so one that cannot be written does not keep the rest from being
    // put back.
    for (const auto& [range, values] : m_figuresCopy) {
        try {
            workbook->SetRangeValues(values, range, -1, -1);
        } catch (const com::ComError&) {
        } catch (const platform::sheet::SheetError&) {
        }
    }
}

} // namespace Wxn8_SettingRZK
