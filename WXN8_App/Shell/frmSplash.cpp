/*
 * Shows a picture in a frameless window that stays on top, sized to the picture and centred on its
 * screen.
 */
#include "WXN8_App/Shell/frmSplash.h"

#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace WXN8_App {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmSplash"_s);
    setCursor(Qt::WaitCursor);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"Picture"_s);
}

void frmSplash::SetPicture(const QPixmap& picture)
{
    m_picture->setPixmap(picture);
    m_picture->setGeometry(0, 0, picture.width(), picture.height());
    setFixedSize(picture.size());
    if (const QScreen* screen = this->screen()) {
        // Needs the size set above: a picture 600 wide on a screen 1920 wide starts 660 from the
        // left edge.
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

} // namespace WXN8_App
