/*
 * Offers four exclusive paste options with OK and Cancel. The option buttons are the only record
 * of the choice: kind() reads them on demand and turns the checked index into a word. Both push
 * buttons emit ButtonClick first and close the dialog afterwards, so a handler can call kind()
 * while it is still open.
 */
#include "WXN8_Workbook/editor/frmPasteSpecial.h"

#include "common/widgets/Twips.h"

#include "WXN8_Workbook/helper/WorkbookResources.h"

#include "common/widgets/Divider.h"
#include "platform/xml/XmlDocument.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace Qt::StringLiterals;

namespace WXN8_Workbook {

using common::twips;

frmPasteSpecial::frmPasteSpecial(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmPasteSpecial"_s);
    setWindowTitle(u"Paste Special"_s);
    setFixedSize(4200 / 15, 2760 / 15);

    auto* label = new QLabel(u"Paste from spreadsheet program"_s, this);
    label->setObjectName(u"Label1"_s);
    label->move(120 / 15, 120 / 15);
    label->adjustSize();
    // The rule runs from the end of the label to the dialog's edge.
    auto* line = new common::Divider(this);
    line->setObjectName(u"Divider1"_s);
    // The label must already have its final size here. right() is the label's last pixel, so the
    // rule begins after a gap of 5 pixels. The dialog is 4200 / 15 = 280 wide: a start at 200
    // gives a width of 280 - 8 - 200 = 72.
    const int lineStart = label->geometry().right() + 6;
    line->setGeometry(lineStart, label->geometry().center().y(), width() - 8 - lineStart, 2);

    // The order has to match kinds[] in kind(), which pairs the two by index.
    const QString captions[] = {u"&All"_s, u"&Formulas"_s, u"&Values"_s, u"Forma&ts"_s};
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(captions[i], this);
        // Only "%1" is replaced, so the names run from "Option10" to "Option13".
        m_options[i]->setObjectName(u"Option1%1"_s.arg(i));
        m_options[i]->setGeometry(twips(360, 480 + i * 330, 1800, 285));
    }
    m_options[0]->setChecked(true);

    auto* ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"cmdButton0"_s);
    ok->setGeometry(twips(2880, 480, 1200, 375));
    ok->setDefault(true);
    auto* cancel = new QPushButton(u"&Cancel"_s, this);
    cancel->setObjectName(u"cmdButton1"_s);
    cancel->setGeometry(twips(2880, 960, 1200, 375));

    connect(ok, &QPushButton::clicked, this, [this] {
        emit ButtonClick(u"ok"_s);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        emit ButtonClick(u"cancel"_s);
        reject();
    });
    setLocaleID(u"en-us"_s);
}

frmPasteSpecial::~frmPasteSpecial() = default;

// Cancelling does not uncheck an option, so after Cancel this still returns the checked kind;
// callers go by the signal or the dialog result. "cancel" comes back only when no option is
// checked.
QString frmPasteSpecial::kind() const
{
    static const QString kinds[] = {u"all"_s, u"formulas"_s, u"values"_s, u"formats"_s};
    for (int i = 0; i < 4; ++i) {
        if (m_options[i]->isChecked())
            return kinds[i];
    }
    return u"cancel"_s;
}

void frmPasteSpecial::setLocaleID(const QString& locale)
{
    // The dialog's texts are its own; the locale is kept for the callers that read it back.
    if (!locale.isEmpty())
        m_localeID = locale;
}

QString frmPasteSpecial::HelpFile() const
{
    return LibraryHelpFile();
}

void frmPasteSpecial::setHelpFile(const QString& file)
{
    setLibraryHelpFile(file);
}

void frmPasteSpecial::DeserializeResources(const platform::xml::XmlNode&) {}

} // namespace WXN8_Workbook
