/*
 * Fills a list with what FormulaNames finds in a formula and reports the entry the user picks.
 * Init has to run before the dialog is shown, as the constructor leaves the list empty. Go to and
 * Cancel send ButtonClick, whose handler can set the cancel flag to keep the dialog open and can
 * read the pick through SelectedRange().
 */
#include "WXN8_Workbook/editor/frmFormulaBackstep.h"

#include "common/widgets/Twips.h"

#include "WXN8_Workbook/helper/WorkbookHelper.h"
#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

using common::twips;

namespace {

const QString kNoName = u"No range name in formula"_s;

} // namespace

frmFormulaBackstep::frmFormulaBackstep(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmFormulaBackstep"_s);
    setWindowTitle(u"Formula Backstep"_s);
    setFixedSize(4728 / 15, 2292 / 15);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    m_list->setGeometry(twips(120, 120, 4488, 1440));

    m_goTo = new QPushButton(u"&Go to"_s, this);
    m_goTo->setObjectName(u"cmdButton0"_s);
    m_goTo->setGeometry(twips(1920, 1680, 1275, 375));
    m_goTo->setDefault(true);

    auto* cancel = new QPushButton(u"&Cancel"_s, this);
    cancel->setObjectName(u"cmdButton1"_s);
    cancel->setGeometry(twips(3333, 1680, 1275, 375));

    connect(m_goTo, &QPushButton::clicked, this, &frmFormulaBackstep::goTo);
    connect(cancel, &QPushButton::clicked, this, &frmFormulaBackstep::cancelClicked);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // A double click does not pass through the button, so disabling the button does not stop
        // it: the placeholder row has to be ruled out by its text.
        if (item && !item->text().isEmpty() && item->text() != kNoName)
            goTo();
    });
    setLocaleID(u"en-us"_s);
}

frmFormulaBackstep::~frmFormulaBackstep() = default;

void frmFormulaBackstep::Init(const QString& formula, platform::sheet::View& book)
{
    m_list->clear();
    // FormulaNames tests a candidate by selecting it in the book, so filling the list can move the
    // view's selection.
    const StringCollectionPtr names = WorkbookHelper::FormulaNames(formula, &book);
    if (!names || names->isEmpty()) {
        m_list->addItem(kNoName);
        m_goTo->setEnabled(false);
    } else {
        for (const QString& name : *names)
            m_list->addItem(name);
        m_goTo->setEnabled(true);
    }
    // There is at least one row by now; without names it is the placeholder, which SelectedRange()
    // then returns like a name.
    m_list->setCurrentRow(0);
}

QString frmFormulaBackstep::SelectedRange() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

void frmFormulaBackstep::goTo()
{
    // No row is current until Init has filled the list; the dialog then closes as rejected and no
    // signal goes out.
    if (SelectedRange().isEmpty()) {
        reject();
        return;
    }
    // The flag travels by reference, so the slot has to run before emit returns: a direct
    // connection, not a queued one.
    bool cancel = false;
    emit ButtonClick(u"goto"_s, cancel);
    if (!cancel)
        accept();
}

void frmFormulaBackstep::cancelClicked()
{
    bool cancel = false;
    emit ButtonClick(u"cancel"_s, cancel);
    if (!cancel)
        reject();
}

void frmFormulaBackstep::setLocaleID(const QString& locale)
{
    // The dialog's texts are its own; the locale is kept for the callers that read it back.
    if (!locale.isEmpty())
        m_localeID = locale;
}

QString frmFormulaBackstep::HelpFile() const
{
    return LibraryHelpFile();
}

void frmFormulaBackstep::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

void frmFormulaBackstep::DeserializeResources(const platform::xml::XmlNode&) {}

} // namespace WXN8_Workbook
