#pragma once

#include <QtCore/QtGlobal>

namespace WXN8_ODBCAcctg {

/** The accounting package behind a data source; it chooses the queries. */
enum AccountingApp : qint32 {
    odbcApp_MYOB = 1,
    odbcApp_Sage = 2,
};

/** The product of the open plan. */
enum AcctgWXNproduct : qint32 {
    AcctgWXN_VZT = 1,
    AcctgWXN_RZK = 2,
    AcctgWXN_YOV = 3,
};

/** Bits of what a balances import brings in. */
enum AcctgWXN_BalancesImport : qint32 {
    BalImport_None = 0,
    BalImport_Planned = 1,
    BalImport_Actual = 4,
    BalImport_2ndYear = 8,
};

enum AcctgWXN_DeserializeOptions : qint32 {
    qbwxndDefault = 0,
};

} // namespace WXN8_ODBCAcctg
