#pragma once

#include <QtCore/QString>

namespace testsupport {

/** Path of a file under the calling test folder's fixtures directory. */
inline QString fixture(const QString& relative)
{
    return QStringLiteral(WXN8_FIXTURES_DIR "/") + relative;
}

/** Path of a program or file in the build tree. */
inline QString built(const QString& relative)
{
    return QStringLiteral(WXN8_BINARY_DIR "/") + relative;
}

} // namespace testsupport
