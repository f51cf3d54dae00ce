/*
 * Builds a framed placeholder with a caption link and a small picture, both acting as one button.
 * A left click on either reaches the event filter, which logs it and emits ShowWizard for the
 * owner to act on. Sizes are computed by hand, so each new caption and each resize goes through
 * layOut.
 */
#include "WXN8_App/PageView/NotReady.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace WXN8_App::PageView {

NotReady::NotReady(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NotReady"));
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Sunken);

    m_link = new QLabel(m_frame);
    m_link->setObjectName(QStringLiteral("LinkWizard"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(14.25);
    font.setBold(true);
    font.setUnderline(true);
    m_link->setFont(font);
    m_link->setStyleSheet(QStringLiteral("color: #000080;"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setWordWrap(true);

    m_picture = new QLabel(m_frame);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setCursor(Qt::PointingHandCursor);
    const QString icon = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("icons/tasks-32.png"));
    QPixmap pixmap(icon);
    // The picture keeps its 32 by 32 area even when the icon file can't be loaded, so the
    // caption's position and the click area don't change.
    if (!pixmap.isNull())
        m_picture->setPixmap(pixmap);
    m_picture->setFixedSize(32, 32);

    m_link->installEventFilter(this);
    m_picture->installEventFilter(this);
}

void NotReady::setCaption(const QString& caption)
{
    m_link->setText(caption);
    layOut();
}

bool NotReady::eventFilter(QObject* watched, QEvent* event)
{
    // A QLabel has no click signal, so the release of the left button stands for the click.
    if ((watched == m_link || watched == m_picture) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (m_log)
            m_log(QStringLiteral("NotReady.ShowWizard"));
        emit ShowWizard();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NotReady::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// With a frame 400 wide and a caption 200 wide, the link is 208 wide at x 96; a longer caption
// wraps at 368.
void NotReady::layOut()
{
    // The frame's top edge lies out of sight; the link sits above the middle, the picture 8 pixels below it.
    m_frame->setGeometry(0, -5, width(), height() + 6);
    // A caption wider than the frame wraps onto further lines.
    const int width = qMin(m_link->fontMetrics().horizontalAdvance(m_link->text()) + 8, qMax(0, m_frame->width() - 32));
    // One line of text is the least height, which also covers an empty caption.
    const int height = qMax(m_link->heightForWidth(width), m_link->fontMetrics().height());
    m_link->setGeometry((m_frame->width() - width) / 2, m_frame->height() / 2 - height, width, height);
    m_picture->move((m_frame->width() - m_picture->width()) / 2, m_link->geometry().bottom() + 1 + 8);
}

} // namespace WXN8_App::PageView
