#include "tools/seedbook/SeedBook.h"

namespace seedbook {

namespace {

QString number(double value)
{
    return QString::number(value, 'g', 15);
}

double zero(int)
{
    return 0;
}

} // namespace

Figures neutralFigures()
{
    Figures figures;
    // The roles a new plan lists until the user names them.
    figures.staff = {Figures::Person{QStringLiteral("Owner"), &zero, &zero},
                     Figures::Person{QStringLiteral("Employee"), &zero, &zero},
                     Figures::Person{QStringLiteral("Part-time employee"), &zero, &zero}};
    return figures;
}

Figures bakeryFigures()
{
    Figures figures;
    figures.companyName = QStringLiteral("Harbour Street Bakery Ltd");
    figures.salesGroups = {QStringLiteral("Loaves and cakes"), QStringLiteral("Catering orders")};
    figures.startup = {800, 150, 600, 900, 1500, 3000, 7200, 20000, 15000};
    figures.cashRequired = 20000;
    figures.sales = [](int row, int month) {
        switch (row) {
        case 5:
            return number(900 + 40 * month);
        case 6:
            return number(20 + 2 * month);
        case 9:
            return QStringLiteral("5");
        case 10:
            return QStringLiteral("220");
        case 16:
            return QStringLiteral("1.6");
        default:
            return QStringLiteral("72");
        }
    };
    // The first quarter's actual units.
    figures.actualUnits = [](int row, int month) {
        if (month >= 3)
            return QStringLiteral("0");
        return number(row == 5 ? 870 + 55 * month : 18 + 3 * month);
    };
    const auto rise = [](double pay) { return [pay](int month) { return pay + (month >= 6 ? 100 : 0); }; };
    const auto always = [](int) { return 1.0; };
    figures.staff = {Figures::Person{QStringLiteral("Owner"), rise(2500), always},
                     Figures::Person{QStringLiteral("Baker"), rise(2100), always},
                     Figures::Person{QStringLiteral("Shop assistant (part-time)"),
                                     [rise](int month) { return month < 3 ? 0.0 : rise(900)(month); },
                                     [](int month) { return month < 3 ? 0.0 : 1.0; }}};
    figures.expenses = {1200, 400, 150};
    // The milestones' campaigns: the opening week's promotion and the catering menu in January, the website in April.
    figures.campaigns[0] = 900 + 400;
    figures.campaigns[3] = 1200;
    // The start-up loan of 15,000 at 6.5 %, repaid over five years; the ovens and fittings over three.
    figures.loanRepayment = 250;
    figures.loanRate = 6.5;
    figures.equipmentLife = 3;
    // The bakery keeps flour and ingredients in stock, pays its suppliers in 30 days and sells for cash.
    figures.settings = {{QStringLiteral("PS_StartingYear"), QStringLiteral("2027")},
                        {QStringLiteral("PS_Inventory"), QStringLiteral("TRUE")},
                        {QStringLiteral("CP_PaymentDays_Variable1"), QStringLiteral("30")}};
    figures.marketSegments = {std::pair{QStringLiteral("Households"), 2400.0},
                              std::pair{QStringLiteral("Offices"), 850.0},
                              std::pair{QStringLiteral("Cafes and restaurants"), 120.0},
                              std::pair{QStringLiteral("Events"), 300.0}};
    const QString owner = QStringLiteral("Owner");
    // The shop opens on the plan's first day: the plan and the fit-out come before it, in November and December.
    figures.milestones = {
        Figures::Milestone{QStringLiteral("Business plan finished"), -60, 20, 300, owner, QStringLiteral("Management")},
        Figures::Milestone{QStringLiteral("Shop fitted out"), -45, 45, 7200, owner, QStringLiteral("Operations")},
        Figures::Milestone{QStringLiteral("Opening week promotion"),
                           1,
                           10,
                           900,
                           QStringLiteral("Shop assistant"),
                           QStringLiteral("Marketing")},
        Figures::Milestone{
            QStringLiteral("Catering menu launched"), 1, 30, 400, QStringLiteral("Baker"), QStringLiteral("Sales")},
        Figures::Milestone{QStringLiteral("Website orders open"), 91, 45, 1200, owner, QStringLiteral("Marketing")},
    };
    // A start-up has no past: its history stays empty.
    return figures;
}

Figures gardenFigures()
{
    Figures figures;
    figures.companyName = QStringLiteral("Green Lane Garden Services");
    // Trading since 2022: the plan opens with the last past year's balances. The second van and its loan come in
    // through the cash flow: the loan of 25,000 at 7 % in January, repaid over four years from February, and the van
    // and its tools (34,000) in February, depreciated over five years with the rest of the equipment.
    figures.alreadyTrading = true;
    figures.newLoans[0] = 25000;
    figures.equipmentBought[1] = 34000;
    figures.cashFlowLoanRate = 7;
    figures.repaymentsFrom = 1;
    figures.settings = {{QStringLiteral("PS_StartingYear"), QStringLiteral("2027")}};
    figures.salesGroups = {QStringLiteral("Maintenance contracts"), QStringLiteral("Clearances and planting")};
    // No start-up: a business already trading buys and borrows in its cash flow.
    figures.startup = {};
    figures.sales = [](int row, int month) {
        // 152 contracts, 60 more signed by the end of June; clearances and planting follow the seasons.
        static const int jobs[12] = {2, 3, 6, 8, 7, 5, 4, 4, 6, 6, 3, 2};
        switch (row) {
        case 5:
            return number(qMin(152 + 10 * month, 212));
        case 6:
            return number(jobs[month]);
        case 9:
            return QStringLiteral("95");
        case 10:
            return QStringLiteral("350");
        case 16:
            return QStringLiteral("28.5");
        default:
            return QStringLiteral("120");
        }
    };
    figures.actualUnits = [](int row, int month) {
        static const int contracts[3] = {150, 161, 170};
        static const int jobs[3] = {2, 4, 5};
        if (month >= 3)
            return QStringLiteral("0");
        return number(row == 5 ? contracts[month] : jobs[month]);
    };
    // The second gardener starts in March; the seasonal helper works from April to September.
    figures.staff = {
        Figures::Person{QStringLiteral("Owner"), [](int) { return 2600.0; }, [](int) { return 1.0; }},
        Figures::Person{QStringLiteral("Gardeners"),
                        [](int month) { return month < 2 ? 2200.0 : 4400.0; },
                        [](int month) { return month < 2 ? 1.0 : 2.0; }},
        Figures::Person{QStringLiteral("Seasonal helper"),
                        [](int month) { return month >= 3 && month <= 8 ? 1600.0 : 0.0; },
                        [](int month) { return month >= 3 && month <= 8 ? 1.0 : 0.0; }},
    };
    // Gone by December, the helper comes back each season: the later years' pay is typed, six months grown 3 % a year.
    figures.laterStaff[2] = std::array<double, 4>{9888, 10184.64, 0.5, 0.5};
    figures.expenses = {250, 800, 1200};
    figures.loanRepayment = 520;
    figures.marketSegments = {std::pair{QStringLiteral("Households, owners over 65"), 1070.0},
                              std::pair{QStringLiteral("Households, both partners working"), 1070.0},
                              std::pair{QStringLiteral("Other households"), 1060.0},
                              std::pair{QStringLiteral("Small offices"), 85.0}};
    const QString owner = QStringLiteral("Owner");
    figures.milestones = {
        Figures::Milestone{QStringLiteral("Second van bought"), 32, 14, 34000, owner, QStringLiteral("Operations")},
        Figures::Milestone{QStringLiteral("Second gardener hired"), 40, 20, 600, owner, QStringLiteral("Management")},
        Figures::Milestone{QStringLiteral("Spring leaflet campaign"), 60, 30, 1200, owner, QStringLiteral("Marketing")},
        Figures::Milestone{QStringLiteral("60 new contracts signed"), 1, 180, 0, owner, QStringLiteral("Sales")},
        Figures::Milestone{QStringLiteral("Limited company formed"), 335, 31, 400, owner, QStringLiteral("Management")},
    };
    figures.pastPerformance = {
        {118000, 152000, 180000}, // sales
        {82600, 106400, 126000},  // gross margin
        {78000, 92500, 104000},   // operating expenses
        {4800, 6900, 9600},       // cash
        {600, 700, 900},          // accounts receivable
        {0, 0, 0},                // inventory
        {200, 300, 300},          // other current assets
        {16000, 18500, 20000},    // long-term assets
        {5300, 9200, 13000},      // accumulated depreciation
        {900, 1100, 1300},        // accounts payable
        {300, 400, 400},          // credit cards
        {800, 1000, 1200},        // other current liabilities
        {6000, 3000, 0},          // long-term liabilities, the first bank loan
        {18000, 18000, 18000},    // paid-in capital
        {-9700, -6300, -3100},    // retained earnings, after the owner's drawings
    };
    return figures;
}

} // namespace seedbook
