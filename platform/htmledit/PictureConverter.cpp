/*
 * Keeps one converter pointer for the whole process and tells by file extension which pictures
 * need it.
 */
#include "platform/htmledit/PictureConverter.h"

namespace platform::htmledit {

namespace {

// Not owned: install nullptr before the converter is destroyed.
PictureConverter* g_converter = nullptr;

} // namespace

void PictureConverter::install(PictureConverter* converter)
{
    g_converter = converter;
}

PictureConverter* PictureConverter::installed()
{
    return g_converter;
}

bool PictureConverter::needsConversion(const QString& extension)
{
    const QString lower = extension.toLower();
    return lower == u"wmf";
}

} // namespace platform::htmledit
