/*
 * Builds the options and about dialogs in code, with their captions looked up by id in
 * QB2004Texts, and runs them for the exchange's ShowDialog. For an options request ShowDialog
 * makes a frmOptions on the stack, hands it the exchange, sets its mode and runs it modally. For a
 * file request it makes a frmAbout that is not itself shown and serves as parent of a file dialog.
 * A chosen company path is also stored in the exchange; options requests and unknown options give
 * a null QVariant.
 */
#include "WXN8_QB2004/frmOptions.h"

#include "WXN8_QB2004/QB2004Texts.h"
#include "WXN8_QB2004/QBDataExchange.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <QtGui/QCloseEvent>

using namespace Qt::StringLiterals;

namespace WXN8_QB2004 {

namespace {

QString optionText(const QString& id)
{
    return QB2004Texts::text(u"options"_s, id);
}

} // namespace

OptionsWXNtoQB::OptionsWXNtoQB(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"OptionsWXNtoQB1"_s);
    auto* layout = new QVBoxLayout(this);
    // The index ties three things together: caption check-0, object name chkImport0 and position 0
    // in m_checks, which chkImport(0) reads.
    for (int i = 0; i < 4; ++i) {
        auto* check = new QCheckBox(optionText(u"check-%1"_s.arg(i)), this);
        check->setObjectName(u"chkImport%1"_s.arg(i));
        layout->addWidget(check);
        m_checks.append(check);
    }
    layout->addStretch();
    // 4740 by 2880 twips at the least; wider when the captions need it.
    setMinimumSize(316, 192);
}

frmOptions::frmOptions(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmOptions"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // ShowDialog keeps the form on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QHBoxLayout(this);
    m_panel = new OptionsWXNtoQB(this);
    layout->addWidget(m_panel, 0, Qt::AlignTop);
    layout->addStretch();
    auto* buttons = new QVBoxLayout;
    m_import = new QPushButton(optionText(u"import"_s), this);
    m_import->setObjectName(u"cmdButton0"_s);
    m_import->setEnabled(false);
    m_cancel = new QPushButton(optionText(u"cancel"_s), this);
    m_cancel->setObjectName(u"cmdButton2"_s);
    m_help = new QPushButton(optionText(u"help"_s), this);
    m_help->setObjectName(u"cmdButton3"_s);
    m_help->hide();
    buttons->addWidget(m_import);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Cancel closes the dialog (it would otherwise leave no way out but the window's close box).
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    setMode(OptionsWXNtoQB_);
    // 6672 by 3072 twips at the least; wide enough for the choices' captions.
    m_panel->show();
    // The size is taken with the panel shown, since a layout leaves hidden widgets out of its size
    // hint. A later switch to import mode hides the panel but keeps this size. The minimums are
    // 6672 / 15 and 3072 / 15, rounded up to 445 and 205.
    setFixedSize(std::max(445, sizeHint().width()), std::max(205, sizeHint().height()));
}

// The indexes match the object names cmdButton0, cmdButton2 and cmdButton3; index 1 and other
// values give null.
QPushButton* frmOptions::cmdButton(int index) const
{
    return index == 0 ? m_import : index == 2 ? m_cancel : index == 3 ? m_help : nullptr;
}

void frmOptions::setMode(qint16 mode)
{
    // A mode other than OptionsQBtoWXN counts as export.
    const bool import = mode == OptionsQBtoWXN;
    setWindowTitle(optionText(import ? u"caption-import"_s : u"caption-export"_s));
    m_panel->setVisible(!import);
}

void frmOptions::closeEvent(QCloseEvent* event)
{
    m_exchange = nullptr;
    QDialog::closeEvent(event);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(QB2004Texts::text(u"about"_s, u"caption"_s));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QB2004Texts::text(u"about"_s, u"text"_s), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* ok = new QPushButton(QB2004Texts::text(u"about"_s, u"ok"_s), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

QString frmAbout::askForFile(const QString& title, const QString& defaultSuffix, const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // Takes the even parts, as QFileDialog reads the pattern from the parentheses in the name:
    // "Plans (*.vzd)|*.vzd" becomes "Plans (*.vzd)". A last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    QFileDialog dialog(this, title);
    dialog.setObjectName(u"CommonDialog1"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QVariant QBDataExchange::ShowDialog(qint16 option)
{
    if (option == dlg_WXNtoQB || option == dlg_QBtoWXN) {
        frmOptions form;
        form.setQBDataExchangeObject(this);
        form.setMode(option == dlg_QBtoWXN ? frmOptions::OptionsQBtoWXN : frmOptions::OptionsWXNtoQB_);
        form.exec();
        return QVariant();
    }
    if (option == dlg_SelectQBcompany || option == dlg_SelectWXNplan) {
        frmAbout about;
        const bool company = option == dlg_SelectQBcompany;
        const QString title = QB2004Texts::text(u"dialogs"_s, company ? u"select-company"_s : u"select-plan"_s);
        // This text must consist of whole pairs: askForFile counts the parts by twos, so an odd
        // one here would shift the company file pairs joined on below.
        QString filter = QB2004Texts::text(u"dialogs"_s, company ? u"company-filter"_s : u"plan-filter"_s);
        // The company files this build's processor serves are offered beside the package's own.
        if (company)
            filter += u'|' + QB2004Texts::text(u"dialogs"_s, u"company-file-filter"_s);
        const QString path = about.askForFile(title, company ? u"qbw"_s : u"vzd"_s, filter);
        // Cancelling leaves the company chosen earlier in place, and a plan path is returned
        // without being stored.
        if (company && !path.isEmpty())
            m_company = path;
        return path;
    }
    return QVariant();
}

} // namespace WXN8_QB2004
