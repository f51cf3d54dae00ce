#include "WXN8_App/Shell/frmFMK.h"

#include "WXN8_App/Shell/AppResources.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace WXN8_App {

namespace {

QString fmkText(const char16_t* id)
{
    return AppResources::text(u"fmk"_s, QString::fromUtf16(id));
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& twips, int pointSize)
{
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->setWordWrap(true);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    widget->setGeometry(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15);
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
    setFixedSize(6645 / 15, 5535 / 15);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    QFont base(u"Verdana"_s);
    base.setPointSizeF(8.25);
    setFont(base);

    label(this, u"Label1"_s, fmkText(u"Label1"), QRect(240, 180, 6200, 330), 12);
    label(this, u"Label2"_s, fmkText(u"Label2"), QRect(240, 540, 6200, 1260), 8);
    m_chkUpdate = new QCheckBox(fmkText(u"chkUpdate"), this);
    m_chkUpdate->setObjectName(u"chkUpdate"_s);
    m_chkUpdate->setGeometry(240 / 15, 1860 / 15, 6200 / 15, 300 / 15);

    label(this, u"Label4"_s, fmkText(u"Label4"), QRect(240, 2340, 6200, 330), 12);
    label(this, u"Label3"_s, fmkText(u"Label3"), QRect(240, 2700, 6200, 1050), 8);
    QLabel* link = label(this, u"lblLink"_s, fmkText(u"lblLink"), QRect(240, 3780, 6200, 255), 8);
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setStyleSheet(u"color: #000080;"_s);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, &frmFMK::learnMoreRequested);
    link->setText(u"<a href=\"#\" style=\"color:#000080\">"_s + fmkText(u"lblLink").toHtmlEscaped() + u"</a>"_s);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);

    m_chkFMK = new QCheckBox(fmkText(u"chkFMK"), this);
    m_chkFMK->setObjectName(u"chkFMK"_s);
    m_chkFMK->setGeometry(240 / 15, 4140 / 15, 6200 / 15, 300 / 15);

    auto* ok = new QPushButton(fmkText(u"cmdOK"), this);
    ok->setObjectName(u"cmdOK"_s);
    ok->setDefault(true);
    ok->setGeometry(5040 / 15, 4620 / 15, 1335 / 15, 375 / 15);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_ok = true;
        accept();
    });
}

void frmFMK::keyPressEvent(QKeyEvent* event)
{
    // OK is also the cancel button: Escape presses it; only the close box leaves OK unset.
    if (event->key() == Qt::Key_Escape) {
        findChild<QPushButton*>(u"cmdOK"_s)->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmFMK::EnableAutoUpdate() const
{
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
