/*
 * Asks for the title and description of a template and for the plan parts to leave out. Init()
 * copies the texts from the template into the fields and ok() writes them back, so a cancelled
 * dialog leaves the template as it was. The exclusions are not written to the template; they stay
 * in the check boxes, where Exclude() reads them.
 */
#include "WXN8_App/Shell/frmSaveTemplate.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_Template/Template.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App {

namespace {

// One check box: its object name, the key that serves both to look up its text and as its name in
// applyAnswer(), and the caption used when no text is found. The entries of kBoxes have to keep
// the order of the Exclusion enum, as both index m_boxes.
struct Box
{
    const char16_t* name;
    const char16_t* resource;
    const char16_t* caption;
};

// Left column first, then the right one.
const Box kBoxes[] = {{u"chkTopicData", u"topicdata", u"Topic data"},
                      {u"chkTableData", u"tabledata", u"Table data"},
                      {u"chkCoverpage", u"coverpage", u"Cover page"},
                      {u"chkLegalpage", u"legalpage", u"Legal page"},
                      {u"chkWizardStatus", u"wizardstatus", u"Wizard status"},
                      {u"chkPlanActivities", u"planactivities", u"Plan activities"},
                      {u"chkStartingDate", u"startingdate", u"Starting date"},
                      {u"chkPlanTitle", u"plantitle", u"Plan title"}};

QString text(const QString& id, const QString& fallback)
{
    const QString value = appText(u"saveastemplate"_s, id);
    return value.isEmpty() ? fallback : value;
}

} // namespace

frmSaveTemplate::frmSaveTemplate(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmSaveTemplate"_s);
    setWindowTitle(text(u"caption"_s, tr("Save As Template")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_title = new QLineEdit;
    m_title->setObjectName(u"txtTitle"_s);
    m_description = new QPlainTextEdit;
    m_description->setObjectName(u"txtDescription"_s);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_description->setFixedHeight(80);
    auto* frame = new QGroupBox(text(u"excludedata"_s, tr("Exclude the following")));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < ExclusionCount; ++i) {
        m_boxes[size_t(i)] =
            new QCheckBox(text(QString::fromUtf16(kBoxes[i].resource), QString::fromUtf16(kBoxes[i].caption)));
        m_boxes[size_t(i)]->setObjectName(QString::fromUtf16(kBoxes[i].name));
        // Four rows to a column: i = 5, the plan activities, goes to row 1 of column 1.
        grid->addWidget(m_boxes[size_t(i)], i % 4, i / 4);
    }
    auto* buttons = new QDialogButtonBox;
    auto* okButton = buttons->addButton(text(u"ok"_s, tr("OK")), QDialogButtonBox::AcceptRole);
    okButton->setDefault(true);
    auto* cancelButton = buttons->addButton(text(u"cancel"_s, tr("Cancel")), QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text(u"title"_s, tr("Title:"))));
    layout->addWidget(m_title);
    layout->addWidget(new QLabel(text(u"description"_s, tr("Description:"))));
    layout->addWidget(m_description);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    resize(440, 360);
    connect(okButton, &QPushButton::clicked, this, &frmSaveTemplate::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The pointer is kept but not owned, so the template must live until ok() has run. With null the
// fields are empty and ok() writes nothing.
void frmSaveTemplate::Init(WXN8_Template::Template* templ)
{
    m_template = templ;
    m_title->setText(templ ? templ->Title() : QString());
    m_description->setPlainText(templ ? templ->Description() : QString());
}

// at() throws for ExclusionCount, which is the number of boxes and not a box.
bool frmSaveTemplate::Exclude(Exclusion which) const
{
    return m_boxes.at(size_t(which))->isChecked();
}

void frmSaveTemplate::ok()
{
    if (m_template) {
        m_template->setTitle(m_title->text());
        m_template->setDescription(m_description->toPlainText());
    }
    m_ok = true;
    accept();
}

void frmSaveTemplate::applyAnswer(const QString& answer)
{
    // A value can hold further equals signs but no semicolon: "title=a=b;topicdata=1;ok" sets the
    // title to a=b, checks one box and accepts.
    const QStringList steps = answer.split(u';', Qt::SkipEmptyParts);
    for (const QString& step : steps) {
        const QString name = step.section(u'=', 0, 0).trimmed();
        const QString value = step.section(u'=', 1);
        if (name == u"title"_s)
            m_title->setText(value);
        else if (name == u"description"_s)
            m_description->setPlainText(value);
        for (int i = 0; i < ExclusionCount; ++i) {
            // Any value other than 1 clears the box.
            if (name == QString::fromUtf16(kBoxes[i].resource))
                m_boxes[size_t(i)]->setChecked(value == u"1"_s);
        }
    }
    const QString folder = qEnvironmentVariable("WXN8_TEST_SCREENSHOTS");
    if (!folder.isEmpty()) {
        show();
        // Lets the window be laid out and painted before it is grabbed.
        QApplication::processEvents();
        grab().save(folder + u'/' + objectName() + u".png"_s);
    }
    // Only a final "ok" accepts; an empty answer or another last step cancels.
    if (!steps.isEmpty() && steps.last().trimmed() == u"ok"_s)
        ok();
    else
        reject();
}

} // namespace WXN8_App
