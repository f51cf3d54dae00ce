/*
 * Asks the first-run questions in a dialog with two check boxes and an OK button. The caller
 * presets the boxes through the setters, shows the dialog and reads the boxes back afterwards;
 * they hold the only copy of the two choices. OK and Escape both mark the dialog as confirmed,
 * while the close box does not.
 */
#include "WXN8_App/Shell/frmFMK.h"

#include "WXN8_App/Helper/AppTexts.h"
#include "WXN8_App/Shell/Twips.h"

#include "common/AppGlobal.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString fmkText(const char16_t* id)
{
    // Takes a plain UTF-16 literal, which lets the constructor pass ids without the string suffix.
    return appText(u"fmk"_s, QString::fromUtf16(id));
}

QLabel* fmkLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, int pointSize)
{
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->setWordWrap(true);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setGeometry(place);
    QFont font(u"Verdana"_s);
    font.setPointSizeF(pointSize);
    widget->setFont(font);
    return widget;
}

} // namespace

frmFMK::frmFMK(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmFMK"_s);
    // At 15 twips to a pixel this is 443 by 369 pixels.
    setFixedSize(6645 / 15, 5535 / 15);
    setWindowTitle(common::AppGlobal::ProgramTitle());
    QFont base(u"Verdana"_s);
    base.setPointSizeF(8.25);
    setFont(base);

    fmkLabel(this, u"Label1"_s, fmkText(u"Label1"), twips(240, 180, 6200, 330), 12);
    fmkLabel(this, u"Label2"_s, fmkText(u"Label2"), twips(240, 540, 6200, 1260), 8);
    m_chkUpdate = new QCheckBox(fmkText(u"chkUpdate"), this);
    m_chkUpdate->setObjectName(u"chkUpdate"_s);
    m_chkUpdate->setGeometry(twips(240, 1860, 6200, 300));

    fmkLabel(this, u"Label4"_s, fmkText(u"Label4"), twips(240, 2340, 6200, 330), 12);
    fmkLabel(this, u"Label3"_s, fmkText(u"Label3"), twips(240, 2700, 6200, 1050), 8);
    QLabel* link = fmkLabel(this, u"lblLink"_s, fmkText(u"lblLink"), twips(240, 3780, 6200, 255), 8);
    // Copied from the label's font, so the underline is added to the size already set.
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setStyleSheet(u"color: #000080;"_s);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, &frmFMK::learnMoreRequested);
    // The plain text is replaced by an anchor because the label raises linkActivated for anchors
    // only. The target "#" leads nowhere; the signal is what matters. The text is escaped since
    // the label now reads it as HTML.
    link->setText(u"<a href=\"#\" style=\"color:#000080\">"_s + fmkText(u"lblLink").toHtmlEscaped() + u"</a>"_s);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    m_chkFMK = new QCheckBox(fmkText(u"chkFMK"), this);
    m_chkFMK->setObjectName(u"chkFMK"_s);
    m_chkFMK->setGeometry(twips(240, 4140, 6200, 300));

    auto* ok = new QPushButton(fmkText(u"cmdOK"), this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    ok->setGeometry(twips(5040, 4620, 1335, 375));
    connect(ok, &QPushButton::clicked, this, [this] {
        // Set before accept(), which ends a modal dialog, so the flag is ready when the caller
        // continues.
        m_ok = true;
        accept();
    });
}

void frmFMK::keyPressEvent(QKeyEvent* event)
{
    // OK is also the cancel button: Escape presses it; only the close box leaves OK unset.
    if (event->key() == Qt::Key_Escape) {
        // Pressing the button by code runs the same handler as a click. Returning afterwards keeps
        // the key from QDialog, which would reject the dialog on Escape.
        findChild<QPushButton*>(u"cmdOK"_s)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFMK::EnableAutoUpdate() const
{
    // Reads the box as it stands, however the dialog was closed, so the caller has to check for OK
    // separately.
    return m_chkUpdate->isChecked();
}

void frmFMK::setEnableAutoUpdate(bool value)
{
    m_chkUpdate->setChecked(value);
}

bool frmFMK::EnableFMK() const
{
    return m_chkFMK->isChecked();
}

void frmFMK::setEnableFMK(bool value)
{
    m_chkFMK->setChecked(value);
}

} // namespace WXN8_App
