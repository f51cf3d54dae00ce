#pragma once

#include <QtWidgets/QMessageBox>

namespace common {

/**
 * A message box whose text shows as written, never as markup: messages name files, sheets, titles and values read
 * from the user's files, and such a name must not load a picture or a page.
 */
class PlainMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit PlainMessageBox(QWidget* parent = nullptr);
    PlainMessageBox(Icon icon,
                    const QString& title,
                    const QString& text,
                    StandardButtons buttons = NoButton,
                    QWidget* parent = nullptr);

    // QMessageBox's own boxes, shown as plain text.
    static StandardButton information(QWidget* parent,
                                      const QString& title,
                                      const QString& text,
                                      StandardButtons buttons = Ok,
                                      StandardButton defaultButton = NoButton);
    static StandardButton question(QWidget* parent,
                                   const QString& title,
                                   const QString& text,
                                   StandardButtons buttons = StandardButtons(Yes | No),
                                   StandardButton defaultButton = NoButton);
    static StandardButton warning(QWidget* parent,
                                  const QString& title,
                                  const QString& text,
                                  StandardButtons buttons = Ok,
                                  StandardButton defaultButton = NoButton);
    static StandardButton critical(QWidget* parent,
                                   const QString& title,
                                   const QString& text,
                                   StandardButtons buttons = Ok,
                                   StandardButton defaultButton = NoButton);

private:
    static StandardButton showBox(Icon icon,
                                  QWidget* parent,
                                  const QString& title,
                                  const QString& text,
                                  StandardButtons buttons,
                                  StandardButton defaultButton);
};

} // namespace common
