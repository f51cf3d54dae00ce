/*
 * Builds the small Cancel window, moves it between being a window of its own and belonging to the
 * active modal dialog, and reports a click as cancelRequested.
 */
#include "WXN8_App/MenuBar/CancelStrip.h"

#include "WXN8_App/Helper/AppTexts.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace WXN8_App::MenuBar {

CancelStrip::CancelStrip()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(u"ProgressCancel"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString caption = appText(u"misc"_s, u"cancel"_s);
    // Without a caption in the texts the button still gets a readable one.
    m_button = new QPushButton(caption.isEmpty() ? u"Cancel"_s : caption, this);
    m_button->setObjectName(u"cmdCancel"_s);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] {
        // One request per showing; showBeside enables the button again.
        m_button->setEnabled(false);
        emit cancelRequested();
    });
}

void CancelStrip::showBeside(QWidget* anchor)
{
    QWidget* modal = QApplication::activeModalWidget();
    // setParent resets the window flags unless they are passed along, and it hides the widget,
    // hence the show() at the end.
    if (modal != parentWidget())
        setParent(modal, windowFlags());
    m_button->setEnabled(true);
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint(anchor->width() + 2, 0)));
    show();
}

void CancelStrip::withdraw()
{
    hide();
    if (parentWidget())
        setParent(nullptr, windowFlags());
}

} // namespace WXN8_App::MenuBar
