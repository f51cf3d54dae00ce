#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::sheet {
class Book;
}

namespace seedbook {

/**
 * The figures a user types into the model, kept apart from the model itself: a new plan's are zero or empty, a
 * sample plan's are its own company's.
 */
struct Figures
{
    struct Person
    {
        QString label;
        std::function<double(int month)> pay; // month 0..11
        std::function<double(int month)> headcount;
    };
    struct Milestone
    {
        QString name;
        // The day of the plan's first month it starts on, days before that month at 0 and below; none leaves its
        // dates empty.
        std::optional<int> startDay;
        int days = 0;
        double budget = 0;
        QString manager, department;
    };

    QString companyName;
    QStringList salesGroups = {QString(), QString()};
    /** Legal, stationery, brochures, insurance, rent deposit, inventory, equipment, owner investment, loan. */
    std::array<double, 9> startup = {};
    /** The start-up table's cash required: what the bank should hold on opening day. */
    double cashRequired = 0;
    /** The sales forecast's inputs by row (units 5-6, prices 9-10, unit costs 16-17) and month 0..11. */
    std::function<QString(int row, int month)> sales = [](int, int) { return QStringLiteral("0"); };
    /** Sales Actual's units by row (5-6) and month. */
    std::function<QString(int row, int month)> actualUnits = [](int, int) { return QStringLiteral("0"); };
    std::array<Person, 3> staff;
    /** By staff row, the pay of years 2 and 3 typed over the ones that follow the first year's last month, then the
     * headcount of each; none follows it. */
    std::array<std::optional<std::array<double, 4>>, 3> laterStaff;
    /** Rent, marketing and utilities, each month. */
    std::array<double, 3> expenses = {};
    /** The milestones' campaigns, by month 0..11: marketing spent on top of the month's own. */
    std::array<double, 12> campaigns = {};
    double loanRepayment = 0;
    /** The first month (0..11) whose repayment is due. */
    int repaymentsFrom = 0;
    /** The loans' rate in per cent a year typed into the cash flow's first month; 0 leaves the start-up loan's. */
    double cashFlowLoanRate = 0;
    /** Values of the workbook's named cells that a sample sets apart from the model's own: plan setup's answers
     * and assumptions, as the sample's plan holds them. */
    std::vector<std::pair<QString, QString>> settings;
    /** The start-up loan's interest rate, per cent a year. */
    double loanRate = 0;
    /** The years over which equipment is depreciated: a starting value. */
    double equipmentLife = 5;
    /** By month 0..11: loans received, owner money put in and drawn, equipment bought. */
    std::array<double, 12> newLoans = {}, ownerIn = {}, ownerDrawn = {}, equipmentBought = {};
    std::array<std::pair<QString, double>, 4> marketSegments;
    std::array<Milestone, 5> milestones;
    /** Past Performance's input rows (sales, gross margin, expenses, then the balance sheet), three years each. */
    std::vector<std::array<double, 3>> pastPerformance = std::vector<std::array<double, 3>>(15);
    /** Plan setup's start-up answer no: a business already trading opens with its last past year's balances. */
    bool alreadyTrading = false;
};

/** A new plan's figures: every amount zero, every name the user gives empty. */
Figures neutralFigures();
/** The bakery sample's figures. */
Figures bakeryFigures();
/** The garden service sample's figures. */
Figures gardenFigures();

/** The model with the given figures: tables, definition sheets and plan settings. */
std::shared_ptr<platform::sheet::Book> buildBook(const Figures& figures);

/**
 * The sample edition's seed workbook, with a new plan's figures: a small financial model (start-up costs, sales
 * forecast with its actual and variance tables, personnel, profit and loss, cash flow, balance sheet, break-even,
 * milestones) with the definition sheets that describe its tables, charts and plan settings. Computed, with iteration
 * on, though the model holds no circular reference.
 */
std::shared_ptr<platform::sheet::Book> buildSeedBook();

/** The bakery sample plan's own workbook, kept beside it: the seed's model with the bakery's figures. */
std::shared_ptr<platform::sheet::Book> buildSampleBook();

/** The garden service sample plan's own workbook. */
std::shared_ptr<platform::sheet::Book> buildGardenSampleBook();

/** Each sheet's computed values as comma-separated text, one file per sheet, named after its position. */
void writeValueTables(const platform::sheet::Book& book, const QString& folder);

} // namespace seedbook
