#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QPixmap;

namespace WXN8_App {

/** The borderless start-up picture of an edition, with the busy pointer. */
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);
    /** Shows the picture and sizes the form to it, centred on the screen. */
    void SetPicture(const QPixmap& picture);

private:
    QLabel* m_picture = nullptr;
};

} // namespace WXN8_App
