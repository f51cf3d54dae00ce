/*
 * Fixed numbers for print dialog results, dialog kinds, publishing outputs, note selection and
 * content kinds.
 */
#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_App::Publish {

/** The button that closed the print dialog. */
enum PrintUIMode : qint32 {
    puiCancel = 1,
    puiPrint = 2,
    puiPreview = 3,
    puiExport = 4,
};

enum PrintDialogMode : qint32 {
    pdmPrint = 1,
    pdmExport = 2,
};

/** What a publishing job makes. */
enum PrintDocTypeEnum : qint32 {
    pdtPrinter = 1,
    pdtPreview = 2,
    pdtHTML = 3,
    pdtRTF = 4,
    pdtWord = 5,
    pdtPDF = 6,
    pdtPublishXML = 7,
    pdtText = 8,
    pdtPowerPoint = 9,
    pdtWorkbookXLS = 15,
    pdtImageJPG = 20,
    pdtImageGIF = 21,
    pdtImageBMP = 22,
    pdtImageWMF = 23,
    pdtWordXML = 50,
};

// Shares its numbers with PrintDocTypeEnum for the same output, for example 6 for PDF and 50 for
// Word XML; a value changed in one no longer matches the other.
enum ExportFormatEnum : qint32 {
    exfHTML = 3,
    exfRTF = 4,
    exfWORD = 5,
    exfPDF = 6,
    exfPublishXML = 7,
    exfPowerPoint = 9,
    exfWORDXML = 50,
};

/** Bit flags. */
enum PublishNotes : qint32 {
    // Values combine with OR: pnTopicItems with pnTableItems gives 24. The bit for 2 is
    // unassigned.
    pnNone = 0,
    pnNoteContentOnly = 1,
    pnAllPlanItems = 4,
    pnTopicItems = 8,
    pnTableItems = 16,
    pnChartItems = 32,
};

enum ContentTypeEnum : qint32 {
    ctDefault = 0,
    ctNotes = 1,
    ctInstructions = 2,
};

} // namespace WXN8_App::Publish
