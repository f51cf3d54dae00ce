/*
 * Numbers shared by the wizard and the refresh: a mode is its option's index plus one, while the
 * RefreshAllEnum kinds are single bits, so tables and charts together are 2 | 4 = 6.
 */
#pragma once

#include <QtCore/QObject>

namespace Wxn8_WordWizards {

/** The enumerations of the content refresh. */
class RefreshContentEnums : public QObject
{
    Q_OBJECT

public:
    enum ItemTypeEnum {
        itemNothing = 0,
        itemTopic = 1,
        itemTable = 2,
        itemChart = 3,
        itemTreeChart = 4,
        itemCoverPage = 5,
        itemLegalPage = 6
    };
    Q_ENUM(ItemTypeEnum)
    enum RefreshModeEnum { RefreshCurrentItem = 1, refreshByType = 2, RefreshSelectedItems = 3 };
    Q_ENUM(RefreshModeEnum)
    enum RefreshAllEnum { refreshAllTopics = 1, refreshAllTables = 2, refreshAllCharts = 4 };
    Q_ENUM(RefreshAllEnum)
};

} // namespace Wxn8_WordWizards
