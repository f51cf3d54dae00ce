#pragma once

#include <QtCore/QString>

class QWidget;

namespace WXN8_App {

/**
 * The desktop's message box driven by message-box style bits: buttons (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore,
 * 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel), icon (16 critical, 32 question, 48 exclamation, 64 information),
 * default button (256 second, 512 third). Returns the answer code: OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5,
 * Yes 6, No 7. Captions come from the program's texts.
 */
qint32 showMessageBox(QWidget* owner, const QString& prompt, qint32 buttons, const QString& title);

} // namespace WXN8_App
