#pragma once

#include "WXN8_App/Publish/PublishWrapperEnums.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <memory>
#include <optional>

namespace WXN8_PlanData {
class OutlineNodes;
class PlanData;
} // namespace WXN8_PlanData

namespace WXN8_App::Publish {

/** One prepared appendix table: its title, content as the workbook gives it, id and table style ("0": default). */
struct AppendixTable
{
    QString title;
    QVariant content;
    QString id;
    QString styleId;
};

/** The bindings pointed at the plan of an item set from another plan while an export reads it. */
struct PlanDataSwitch
{
    QPointer<WXN8_PlanData::PlanData> workbookPlan;
    QPointer<WXN8_PlanData::PlanData> treeChartPlan;
    bool workbookSwitched = false;
    bool treeChartSwitched = false;
};

/**
 * The state of one publishing job, named as the job's steps name it: the switches and table lists that the item
 * set gives, the print values of the plan, the dialog's choices and what the build keeps while it runs.
 */
struct PublishJob
{
    // Read from the item set and the plan's print options.
    bool TOCOnly = false;
    bool FitToPage = false;
    bool ItemSetIsOutline = false;
    /** Table ids in the order added, each once; released (empty) after the appendix. */
    QStringList AppendixTableIDs;
    QStringList BodyTableIDs;
    bool ChapterPageBreaks = false;
    bool IncludeYears = false;
    bool IncludeQuarters = false;
    QString DefaultTableStyle = QStringLiteral("100");
    bool StandardTerm = true;

    // The job.
    QVariant JobItemSet;
    qint32 JobDocType = 0;
    QString ExportFile;
    /** Folder of the export's files, with a trailing separator; chart pictures of the publish XML go there. */
    QString ExportFolder;
    QString WordTargetFile;
    QString PowerPointTargetFile;
    bool ConvertToWord = false;
    bool ConvertToPowerPoint = false;
    bool WordXML = false;
    bool Cancelled = false;
    bool Silent = false;
    bool IncludeOutlineNumber = false;
    bool IncludeOutlineNumberGiven = false;
    bool NestedOutline = false;
    std::shared_ptr<WXN8_PlanData::OutlineNodes> GivenNodeList;
    QString DefaultTableStyleXML;
    /** The plan's options as the plan kept them before publishing read any with its defaults. */
    QString PlanOptions;

    // The print dialog's choices.
    qint32 DialogResult = puiCancel;
    qint16 DialogExportFormat = 0;
    bool EntirePlan = false;
    QVariant SelectedItems;
    bool UsePrintRange = false;
    qint16 PrintRangeFrom = -1;
    qint16 PrintRangeTo = -1;
    qint16 FirstPageNumber = 1;
    qint16 Copies = 1;
    /** The engine's orientation when the document was started; empty (portrait) for targets without a printer. */
    QVariant JobOrientation;

    // The build.
    bool WholeOutline = false;
    bool ContentPrinted = false;
    std::optional<QList<AppendixTable>> AppendixTables;
    /** Ids of cover and legal pages met in the walk, printed after the contents. */
    std::optional<QStringList> CoverAndLegalPages;
    /** Picture files the job wrote; removed when it ends. */
    QStringList TemporaryFiles;
    /** The user was told that the plan's own workbook is missing. */
    bool MissingWorkbookTold = false;
};

} // namespace WXN8_App::Publish
