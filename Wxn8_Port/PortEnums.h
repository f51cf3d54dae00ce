#pragma once

#include <QtCore/QtGlobal>

namespace Wxn8_Port {

/** Answers of the overwrite prompt. */
enum PromptFilter : qint32 {
    OnNo = 0,
    OnYes = 1,
    OnNotoAll = 2,
    OnYestoAll = 3,
};

/** What PopulateItems lists; it has one kind. */
enum ImportType : qint32 {
    AddCommonTypes = 0,
};

/** The groups of settings that travel beside the items. */
enum SetEnum : qint32 {
    EnumPlanSettings = 0,
    EnumTaskStatuses = 1,
    EnumTopicSettings = 2,
    EnumChartSettings = 3,
    EnumTableSettings = 4,
    EnumPrintingSettings = 5,
    EnumPlanActivitiesSettings = 6,
    EnumMyTeamSettings = 7,
    EnumOrganizationalChartSettings = 8,
    EnumPyramidChartSettings = 9,
};

} // namespace Wxn8_Port
