#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_Publish {

/** Kind of export given to Init. */
enum DocTypeEnum : qint32 {
    docPrinter = 1,
    docPreview = 2,
    docHTML = 3,
    docRTF = 4,
    docWord = 5,
    docPDF = 6,
    docPowerpoint = 9,
    docWordXML = 50,
};

enum PageOrientationEnum : qint32 {
    poPortrait = 0,
    poLandscape = 1,
};

/** True for the document types the page surface writes as RTF. */
inline bool isRtfType(qint32 type)
{
    return type == docRTF || type == docWord || type == docWordXML;
}

} // namespace WXN8_Publish
