/*
 * Drives the hosted wizard through its public calls with a small text page registered by name.
 * Most tests never show the window: they add, remove and step back through pages, then check step
 * IDs, page identity and signal counts. One test runs the real modal loop and clicks its buttons
 * from a callback, since Show does not return until the window has closed.
 */
#include "WXN8_Wizard/Wizard.h"
#include "WXN8_Wizard/frmWizard.h"
#include "WXN8_WizardFramework/Step.h"
#include "WXN8_WizardFramework/Wizard.h"
#include "platform/com/ClassRegistry.h"
#include "testsupport/ComErrors.h"
#include "testsupport/Modal.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace {

/** A page with one text box, created by class name as the hosted wizard's callers create theirs. */
class TextPage : public QWidget
{
    Q_OBJECT

public:
    // The text box is a child of the page, so it is deleted with it and the plain pointer needs no
    // clean-up.
    TextPage() : edit(new QLineEdit(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addStretch();
    }
    QLineEdit* edit;
};

WXN8_REGISTER_CLASS("HostedWizardTests.TextPage", TextPage);

// Has to match the registered name above, because AddControl looks the class up by this text.
const QString kPage = QStringLiteral("HostedWizardTests.TextPage");

QLineEdit* editOf(QWidget* page)
{
    // The cast is unchecked, so it holds only for pages made from kPage; a null page would crash.
    return static_cast<TextPage*>(page)->edit;
}

TEST(HostedWizard, PagesWithoutIdAreNumbered)
{
    WXN8_Wizard::Wizard wizard;
    wizard.AddControl(kPage, QStringLiteral("One"));
    wizard.AddControl(kPage, QStringLiteral("Two"));
    EXPECT_TRUE(wizard.StepExists(QStringLiteral("x1")));
    // Two unnamed pages get x1 and x2, and the one added last is the current step.
    EXPECT_EQ(wizard.CurrentStep()->ID(), QStringLiteral("x2"));
    EXPECT_EQ(wizard.currentPage()->parentWidget(), wizard.window()->framework());
    // The page was added as "x2"; finding it as "X2" pins down that child names ignore case.
    EXPECT_EQ(wizard.window()->framework()->childControl(QStringLiteral("X2")), wizard.currentPage());
}

TEST(HostedWizard, APageRemovedAndAddedAgainKeepsItsContent)
{
    WXN8_Wizard::Wizard wizard;
    wizard.AddControl(kPage, QStringLiteral("Start"), QStringLiteral("start"));
    wizard.AddControl(kPage, QStringLiteral("Name"), QStringLiteral("name"));
    QWidget* page = wizard.currentPage();
    editOf(page)->setText(QStringLiteral("Harbour Bakery"));
    wizard.RemoveStep(QStringLiteral("name"));
    EXPECT_FALSE(wizard.StepExists(QStringLiteral("name")));
    // This class name is not registered, so creating a page from it would raise. The call succeeds
    // only because the page kept under "name" is found first.
    wizard.AddControl(QStringLiteral("No.Such.Class"), QStringLiteral("Name"), QStringLiteral("name"));
    EXPECT_EQ(wizard.currentPage(), page);
    EXPECT_EQ(editOf(page)->text(), QStringLiteral("Harbour Bakery"));
}

TEST(HostedWizard, BackDropsTheLastPageWhichComesBackEmpty)
{
    WXN8_Wizard::Wizard wizard;
    QString currentAtBack;
    // Records the current step during the signal, to show that OnBack arrives before the step
    // changes: the handler still sees "name", the page being left.
    QObject::connect(&wizard, &WXN8_Wizard::Wizard::OnBack, [&] { currentAtBack = wizard.CurrentStep()->ID(); });
    wizard.AddControl(kPage, QStringLiteral("Start"), QStringLiteral("start"));
    wizard.AddControl(kPage, QStringLiteral("Name"), QStringLiteral("name"));
    // A QPointer turns null when its widget is destroyed, which lets the test tell a deleted page
    // from one merely taken out of the steps.
    QPointer<QWidget> page = wizard.currentPage();
    editOf(page)->setText(QStringLiteral("typed"));
    wizard.GoBack();
    EXPECT_EQ(currentAtBack, QStringLiteral("name"));
    EXPECT_TRUE(page.isNull());
    EXPECT_FALSE(wizard.BackEnabled());
    // Unlike after RemoveStep, the same ID now leads to a newly created page, so the typed text is
    // gone.
    wizard.AddControl(kPage, QStringLiteral("Name"), QStringLiteral("name"));
    EXPECT_TRUE(editOf(wizard.currentPage())->text().isEmpty());
}

TEST(HostedWizard, ErrorsOfAddControlReachTheCaller)
{
    WXN8_Wizard::Wizard wizard;
    // The error comes from the class lookup and passes through both AddControl layers unchanged.
    // The next call shows that the wizard still accepts a valid page afterwards.
    EXPECT_EQ(testsupport::errorOf([&] { wizard.AddControl(QStringLiteral("No.Such.Class"), QString()); }),
              com::ComError::CannotCreateObject);
    wizard.AddControl(kPage, QStringLiteral("Start"), QStringLiteral("start"));
    EXPECT_EQ(testsupport::errorOf([&] { wizard.RemoveStep(QStringLiteral("absent")); }),
              com::ComError::InvalidProcedureCall);
}

TEST(HostedWizard, GoHomeWalksBackToTheFirstPage)
{
    WXN8_Wizard::Wizard wizard;
    int backs = 0;
    QObject::connect(&wizard, &WXN8_Wizard::Wizard::OnBack, [&] { ++backs; });
    wizard.AddControl(kPage, QStringLiteral("One"));
    // On the first page BackEnabled is false, so the loop never starts and no OnBack is raised.
    wizard.GoHome();
    EXPECT_EQ(backs, 0);
    wizard.AddControl(kPage, QStringLiteral("Two"));
    wizard.AddControl(kPage, QStringLiteral("Three"));
    wizard.GoHome();
    // Three pages take two steps back, x3 to x2 to x1, with one OnBack for each.
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(wizard.CurrentStep()->ID(), QStringLiteral("x1"));
}

TEST(HostedWizard, ShowRunsModallyUntilFinishOrTheCloseBox)
{
    // A wizard serves one run only, so each way of closing gets a new one.
    for (bool viaCloseBox : {false, true}) {
        WXN8_Wizard::Wizard wizard;
        int nexts = 0;
        int shown = 0;
        QObject::connect(&wizard, &WXN8_Wizard::Wizard::ShowStep, [&] { ++shown; });
        QObject::connect(&wizard, &WXN8_Wizard::Wizard::OnNext, [&] {
            ++nexts;
            // The first click on Next finds no "last" step and adds it; the second finds it and
            // finishes the run.
            if (wizard.StepExists(QStringLiteral("last")))
                wizard.Finish();
            else {
                wizard.AddControl(kPage, QStringLiteral("Last page"), QStringLiteral("last"));
                // Next still raises OnNext at the end, which is why the handler above has to call
                // Finish itself.
                wizard.setAtEnd(true);
            }
        });
        wizard.Init(QStringLiteral("en-us"), QString());
        wizard.AddControl(kPage, QStringLiteral("First page"), QStringLiteral("first"));
        // Set up before Show, because Show blocks until this callback has closed the window.
        testsupport::whenModal([&](QWidget*) {
            QWidget* form = wizard.window();
            EXPECT_TRUE(form->isModal());
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Plan import"));
            auto* next = form->findChild<QPushButton*>(QStringLiteral("cmdNext"));
            QTest::mouseClick(next, Qt::LeftButton);
            form->grab().save(QStringLiteral(WXN8_BINARY_DIR "/HostedWizard.png"));
            if (viaCloseBox)
                form->close();
            else
                QTest::mouseClick(next, Qt::LeftButton);
        });
        wizard.Show(QStringLiteral("Plan import"));
        // The close box ends the run after one click on Next; finishing takes a second. ShowStep
        // counts two either way, once for each page, and the window is gone after both.
        EXPECT_EQ(nexts, viaCloseBox ? 1 : 2);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(wizard.window(), nullptr);
    }
}

TEST(HostedWizard, IsCreatedByName)
{
    auto object = com::ClassRegistry::create(QStringLiteral("WXN8_Wizard.Wizard"));
    // The dynamic_cast checks the type of the created object, not just that the name is
    // registered.
    EXPECT_NE(dynamic_cast<WXN8_Wizard::Wizard*>(object.get()), nullptr);
}

} // namespace

#include "HostedWizardTest.moc"
