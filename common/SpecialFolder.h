#pragma once

#include <QtCore/QString>

namespace common {

/** Special folders by their shell folder number, mapped onto the XDG folders. */
namespace SpecialFolder {

enum FolderId : int {
    Windows = -1,
    System = -2,
    Temporary = -3,
    Desktop = 0,
    Personal = 5,
    AppData = 26,
    LocalAppData = 28,
    CommonAppData = 35,
    ProgramFiles = 38,
    MyPictures = 39,
    ProgramFilesCommon = 43,
};

/**
 * The folder's path, never ending with a separator. Raises com::ComError 0x80040000 with
 * "Folder not found." for a known id without a folder here, "Invalid CSIDL parameter passed." for an unknown id.
 * The common data folder (35) is $WXN8_COMMON_DATA when set; the temporary folder (-3) is the process's
 * private one.
 */
QString FolderPath(int folderId);

} // namespace SpecialFolder

} // namespace common
