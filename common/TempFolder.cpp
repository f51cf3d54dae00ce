#include "common/TempFolder.h"

#include "platform/files/PrivateFolder.h"

namespace common::TempFolder {

QString path()
{
    // One folder for the whole process, whichever library asks: it lives in the one shared files library.
    return platform::files::PrivateFolder::path();
}

} // namespace common::TempFolder
