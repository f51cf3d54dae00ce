#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

namespace platform::commandbar {

/** The access key a caption marks with "&" (lower case), or a null character; "&&" is a plain "&". */
QChar captionAccessKey(const QString& caption);

/** The caption as shown: access-key markers dropped, "&&" made one "&". */
QString captionPlainText(const QString& caption);

} // namespace platform::commandbar
