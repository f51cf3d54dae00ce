/*
 * Fixes the numbers that plan code and by-name callers exchange for node kinds, plan types,
 * options and states. Each enumeration has qint32 beneath it and explicit values, so a number
 * received from a caller can be cast straight in; the cast checks nothing, and an unlisted number
 * stays as it is. The enumerators are unscoped and share the namespace, which is why their
 * prefixes must keep them apart.
 */
#pragma once

#include <QtCore/QObject>

namespace WXN8_PlanData {

/** Kind of a plan item or outline node. */
enum NodeTypeEnum : qint32 {
    nodePlansetting = 0,
    nodeTOC = 6,
    nodeAppendix = 7,
    nodeLegalPage = 8,
    nodeCoverPage = 9,
    nodeChart = 10,
    nodeImage = 11,
    nodeTopic = 12,
    nodeTable = 13,
    nodeOrgChart = 15,
    nodeStrategyPyramid = 16,
    nodeTreeChart = 17,
    nodeOther = 20,
    nodeWorkbook = 25,
};

/** What an opened plan file turned out to be. */
enum PlanTypeEnum : qint32 {
    wxnVZT4 = 1,
    wxnRZK4 = 2,
    wxnKVR4 = 3,
    wxnEarly4 = 10,
    wxnUnknownType = 11,
    wxnZURO4 = 99,
    wxnDEDE5 = 100,
    wxnZURI6 = 101,
    wxnVODO7 = 102,
    wxnZEZA8 = 103,
};

/** The product that wrote the plan. */
enum WXNProductEnum : qint32 {
    // Numbered apart from PlanTypeEnum: 1 is wxnVZT4 there but unknown here, so a plan type must
    // be mapped to a product and not cast.
    wxnUnknown = 1,
    wxnVZT = 2,
    wxnRZK = 3,
    wxnKVR = 4,
};

// Bit flags, combined with OR and passed as one qint32: sxmlIncludeChildren with
// sxmlExcludeTableContent is 4 + 8 = 12. A new option needs an unused power of two.
enum SerXMLOptions : qint32 {
    sxmlDefault = 0,
    sxmlTemplate = 1,
    sxmlIncludeChildren = 4,
    sxmlExcludeTableContent = 8,
    sxmlExcludeRootTag = 16,
    sxmlExcludeBinaryContent = 32,
    sxmlExludeTableBlocks = 64,
    sxmlExludeCustomCharts = 128,
    sxmlExcludeContent = 256,
    sxmlExcludeTopicContent = 512,
    sxmlNestOutline = 1024,
    sxmlPlanComponent = 2048,
    sxmlValuesOnly = 4096,
    sxmlFormattedText = 8192,
    sxmlIncludePublishXML = 16384,
    sxmlImagesAsWMF = 32768,
    sxmlExcludeTableFormatting = 65536,
    sxmlTableQuarterlyView = 131072,
    sxmlExcludeChartBinaryImage = 262144,
    sxmlWysiwig = 524288,
    sxmlIncludeNotes = 1048576,
    sxmlIncludeTitlesInImages = 2097152,
};

// Apart from dxmlFailed the values are single bits. Failure is zero, so it has to be compared for
// equality; masking with it gives zero for any status.
enum DeserXMLStatus : qint32 {
    dxmlFailed = 0,
    dxmlOK = 1,
    dxmlNew = 2,
    dxmlModified = 4,
    dxmlDeleted = 8,
    dxmlUnmodified = 16,
    dxmlInvalid = 32,
    dxmlCanceled = 64,
    dxmlBadArgument = 65536,
    dxmlSchemaViolation = 131072,
};

/** Group of an other-settings entry; each is one child element of `othersettings`. */
enum PreferencesEnum : qint32 {
    prefPlan = 1,
    prefTopics = 100,
    prefTables = 101,
    prefCharts = 102,
    prefPrinting = 104,
    prefDesktop = 105,
    prefMisc = 106,
    prefOrgCharts = 107,
    prefStrategyPyramids = 108,
    prefAll = 150,
};

enum ValueItemRootType : qint32 {
    vitemSetting = 1,
    vitemProperty = 2,
};

// nodeAll is both bits together, 1 + 2 = 3.
enum NodeItemFilter : qint32 {
    nodeQualified = 1,
    nodeNotQualified = 2,
    nodeAll = 3,
};

// Complete is zero here but 3 in ItemStatusEnum, so the two cannot be cast into each other, nor
// this one tested as a truth value.
enum TaskStatusEnum : qint32 {
    TaskStatus_Unknown = -1,
    TaskStatus_Complete = 0,
    TaskStatus_InProgress = 1,
    TaskStatus_Incomplete = 2,
};

enum SyncItemEnum : qint32 {
    syncReadOnly = 1,
    syncHidden = 2,
    syncReadWrite = 3,
};

enum TableViewEnum : qint32 {
    tbPlanned = 1,
    tbActual = 2,
    tbVariance = 3,
    tbPlannedYear2 = 4,
    tbplannedSecondYear = 11,
};

enum ItemStatusEnum : qint32 {
    stNotStarted = 1,
    stInProgress = 2,
    stComplete = 3,
    stSkip = 4,
};

enum SerializeEnum : qint32 {
    serSchema = 1,
    serDTD = 2,
    serData = 3,
};

/** Member-less creatable class that carries the library's enumerations for by-name users. */
class PlanDataEnums : public QObject
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets the meta-object system construct the class at run time.
    Q_INVOKABLE explicit PlanDataEnums(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace WXN8_PlanData
