// WXN8_Diag: checks the program's components on this computer and reports them.
//   WXN8_Diag [/id=EDITION]

#include "WXN8_Diag/DiagTexts.h"
#include "WXN8_Diag/WXN8_VersionChecker.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;
using WXN8_Diag::diagText;

// Puts the checker above a row of three buttons, runs the checks once, and then either waits for
// the user or, in an unattended run, prints the report and ends.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString edition;
    // The first argument is the program itself. "/id=SBP" gives SBP, the prefix being four
    // characters long; if it is given twice the last one counts, and other arguments are ignored.
    for (const QString& argument : application.arguments().mid(1)) {
        if (argument.startsWith(u"/id="_s))
            edition = argument.mid(4);
    }

    // Made after the application, so it is destroyed before it, taking the checker and buttons
    // with it.
    QWidget window;
    window.setObjectName(u"frmDiag"_s);
    window.setWindowTitle(diagText(u"title"_s));
    auto* checker = new WXN8_Diag::WXN8_VersionChecker(&window);
    auto* save = new QPushButton(diagText(u"savereport"_s), &window);
    save->setObjectName(u"cmdSave"_s);
    auto* mail = new QPushButton(diagText(u"emailreport"_s), &window);
    mail->setObjectName(u"cmdEmail"_s);
    auto* close = new QPushButton(diagText(u"close"_s), &window);
    close->setObjectName(u"cmdClose"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(mail);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(&window);
    // The stretch of 1 gives the checker the spare height; the buttons keep theirs.
    layout->addWidget(checker, 1);
    layout->addLayout(buttons);
    QObject::connect(save, &QPushButton::clicked, checker, &WXN8_Diag::WXN8_VersionChecker::SaveReport);
    QObject::connect(mail, &QPushButton::clicked, checker, &WXN8_Diag::WXN8_VersionChecker::EmailReport);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    window.resize(820, 560);
    window.show();
    // Runs after show(), so that the rows can be seen changing during the checks.
    checker->TestComponents(edition);

    // An unattended run (tests) names its window, pictures it into WXN8_TEST_SCREENSHOTS and prints the report.
    if (qEnvironmentVariableIsSet("WXN8_TEST_ANSWERS")) {
        // Goes to the error stream, which leaves standard output with nothing but the XML.
        std::fprintf(stderr, "window %s\n", qPrintable(window.objectName()));
        const QString pictures = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
        if (!pictures.isEmpty())
            window.grab().save(QDir(pictures).filePath(u"WXN8_Diag.png"_s));
        // Passed as an argument, not as the format, so a percent sign in the report is printed as
        // it is.
        std::printf("%s", checker->GetReport().toUtf8().constData());
        return 0;
    }
    return application.exec();
}
