/*
 * Builds the figures of a two-site demonstration dealer and puts them into files. MakeDemoDealer
 * turns the account table into monthly series for last year, the budget and this year, then fills
 * the balancing accounts so that each site's ledger sums to zero in every month. Its result feeds
 * SageReportExport, which prints a trial balance as quoted text, and WriteDemoHistory, which fills
 * a site's history and data workbooks. HeadingLines supplies the codes that tie accounts to
 * heading lines, so it is needed first. Amounts are signed throughout, debits positive and credits
 * negative, and are balanced in whole pence.
 */
#include "session/demo_dealer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <stdexcept>

#include "platform/book.h"
#include "platform/numformat.h"
#include "session/demo_schedules.h"
#include "workbooks/madata.h"
#include "workbooks/mahead.h"
#include "workbooks/mahist.h"
#include "workbooks/schedule_lines.h"

namespace corvanel {

namespace {

// How an account's figures arise.
enum Kind {
    // The kind decides both how a month is computed and how it is read later: sales, costs and
    // expenses hold monthly movements that are added up over the year, while the other kinds hold
    // balances that already stand for the month's end.
    kSale,       // credit each month, `amount` a typical month
    kCost,       // debit: the month of sale account `ref` less the margin
    kExpense,    // debit each month
    kAsset,      // a debit balance of about `amount`
    kLiability,  // a credit balance of about `amount`
    kPlug,       // balances its site's lines to zero
    kRetained,   // the profits of earlier years: the same all year, last year's profit added
};

// Seasons of the year, month by month: new cars sell on the plate changes of March and
// September; used cars follow more gently; workshops slow down at Christmas.
enum Season { kSteady, kNewCars, kUsedCars, kAftersales };
// Indexed by Season and then by month from 0, so the rows must keep the order of the enum. The
// factors multiply a typical month and need not add up to 12: the new car row adds up to 10.8, so
// an account of 10,000 a month budgets from 108,000 for the year, not 120,000.
constexpr double kSeason[4][12] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0.55, 0.45, 2.1, 0.8, 0.8, 0.85, 0.6, 0.45, 2.0, 0.8, 0.8, 0.6},
    {0.85, 0.9, 1.2, 1.1, 1.05, 1.0, 0.95, 0.9, 1.15, 1.0, 0.95, 0.8},
    {0.95, 0.95, 1.1, 1.0, 1.0, 1.0, 1.0, 0.95, 1.1, 1.05, 1.0, 0.85},
};


// A line of a department's heading block, by its text in the shipped headings: the demo's
// mapping takes each line's MA code from the headings themselves (DemoLines).
struct Line {
    int department;
    const char* text;
};
// These texts are compared letter for letter with the heading cells, so a changed wording here or
// in the headings makes the lookup throw. The position counts too, because Sales() picks an entry
// by its number.
constexpr const char* kSalesLines[] = {"RETAIL SALES", "TRADE SALES", "FLEET SALES", "INTERNAL SALES",
                                   "BONUSES", "COMMISSIONS", "OTHER SALES"};
constexpr const char* kCostLines[] = {"COST OF RETAIL SALES", "COST OF TRADE SALES", "COST OF FLEET SALES",
                                  "COST OF INTERNAL SALES", "STOCK ADJUSTMENTS", "OTHER COSTS"};
// The order must match the expense enum below, which starts at 1: kSalaries is the first text and
// kSundry, 28, the last. A text inserted in the middle without its enumerator would move every
// later account to a neighbouring line.
constexpr const char* kExpenseLines[] = {
    "SALARIES", "NATIONAL INSURANCE", "PENSIONS", "BONUSES AND COMMISSIONS", "TRAINING",
    "STAFF WELFARE", "ADVERTISING", "DEMONSTRATOR COSTS", "VEHICLE RUNNING COSTS", "FUEL",
    "TELEPHONE", "POSTAGE", "PRINTING AND STATIONERY", "COMPUTER COSTS", "RENT", "RATES",
    "LIGHT AND HEAT", "REPAIRS AND RENEWALS", "CLEANING", "INSURANCE", "DEPRECIATION",
    "BANK CHARGES", "INTEREST", "PROFESSIONAL FEES", "SUBSCRIPTIONS", "TRAVEL", "BAD DEBTS",
    "SUNDRY EXPENSES"};
// Takes a number from 1, so Sales(kNew, 3) is FLEET SALES. The departments share one set of texts,
// and an account without a line of its own borrows one: warranty labour, 4201, stands under TRADE
// SALES.
constexpr Line Sales(int d, int k) { return {d, kSalesLines[k - 1]}; }  // 1 retail ... 7 other
constexpr Line CostOf(int d, int k) { return {d, kCostLines[k - 1]}; }  // 1 retail ... 6 other
constexpr Line Expense(int d, int e) { return {d, kExpenseLines[e - 1]}; }
// The balance sheet is looked up as one more department number, so Bs() lines go through the same
// code lookup as trading lines.
constexpr int kBalanceSheet = 21;
constexpr Line Bs(const char* text) { return {kBalanceSheet, text}; }
// Trading departments by their number in the headings.
constexpr int kNew = 3, kUsed = 6, kService = 12, kBodyshop = 13, kPartsRetail = 16, kPartsTrade = 17;
constexpr Line Admin(int e) { return Expense(1, e); }
constexpr Line Overhead(int e) { return Expense(2, e); }
// Expense lines by their number.
enum { kSalaries = 1, kNi, kPensions, kBonuses, kTraining, kWelfare, kAdvertising, kDemos,
       kRunning, kFuel, kTelephone, kPostage, kPrinting, kComputer, kRent, kRates, kLight,
       kRepairs, kCleaning, kInsurance, kDepreciation, kBankCharges, kInterest, kFees,
       kSubscriptions, kTravel, kBadDebts, kSundry };

// One ledger account. A sale must stand before the cost that refers to it, because the cost reads
// the finished series of the sale and series.at() throws when there is none yet. The order also
// fixes which random factors a row receives: a new row that draws noise changes the figures of the
// rows after it, even with the same seed.
struct Row {
    // The first character has a meaning beyond sorting: balance accounts starting with 0 or 3 are
    // held constant within a year.
    const char* code;
    const char* name;
    int site;
    Line line;
    Kind kind;
    double amount;      // a typical month (profit and loss) or balance (balance sheet)
    Season season;
    const char* ref;    // kCost: its sale account
    // May be negative for a sale at a loss: with -0.025 on account 5101 the cost is 102.5 percent
    // of the sale.
    double margin;      // kCost: gross margin on that sale
};

// clang-format off
const Row kRows[] = {
    // Balance sheet.
    {"0010", "Freehold Property", 1, Bs("FREEHOLD PROPERTY"), kAsset, 1250000, kSteady, nullptr, 0},
    {"0011", "Leasehold Improvements", 2, Bs("LEASEHOLD IMPROVEMENTS"), kAsset, 85000, kSteady, nullptr, 0},
    {"0020", "Plant and Machinery", 1, Bs("PLANT AND EQUIPMENT"), kAsset, 142000, kSteady, nullptr, 0},
    {"0030", "Office Equipment", 1, Bs("FIXTURES AND FITTINGS"), kAsset, 38500, kSteady, nullptr, 0},
    {"0031", "Furniture and Fixtures", 1, Bs("FIXTURES AND FITTINGS"), kAsset, 57500, kSteady, nullptr, 0},
    {"0040", "Motor Vehicles", 1, Bs("MOTOR VEHICLES"), kAsset, 38000, kSteady, nullptr, 0},
    {"0050", "Accumulated Depreciation", 1, Bs("ACCUMULATED DEPRECIATION"), kLiability, 214000, kSteady, nullptr, 0},
    {"0051", "Accumulated Depreciation - UCC", 2, Bs("ACCUMULATED DEPRECIATION"), kLiability, 21500, kSteady, nullptr, 0},
    {"1000", "New Vehicle Stock", 1, Bs("NEW VEHICLE STOCK"), kAsset, 2150000, kSteady, nullptr, 0},
    {"1001", "Used Vehicle Stock", 2, Bs("USED VEHICLE STOCK"), kAsset, 955000, kSteady, nullptr, 0},
    {"1002", "Demonstrator Stock", 1, Bs("DEMONSTRATOR STOCK"), kAsset, 480000, kSteady, nullptr, 0},
    {"1003", "Parts Stock", 1, Bs("PARTS STOCK"), kAsset, 265000, kSteady, nullptr, 0},
    {"1004", "Work in Progress", 1, Bs("WORK IN PROGRESS"), kAsset, 22500, kSteady, nullptr, 0},
    {"1100", "Debtors Control Account", 1, Bs("TRADE DEBTORS"), kAsset, 412000, kSteady, nullptr, 0},
    {"1101", "Manufacturer Debtor", 1, Bs("OTHER DEBTORS"), kAsset, 96000, kSteady, nullptr, 0},
    {"1102", "Finance House Debtors", 2, Bs("OTHER DEBTORS"), kAsset, 64000, kSteady, nullptr, 0},
    {"1103", "Prepayments", 1, Bs("PREPAYMENTS"), kAsset, 42000, kSteady, nullptr, 0},
    {"1200", "Bank Current Account", 1, Bs("BANK ACCOUNT"), kPlug, 163000, kSteady, nullptr, 0},
    {"1210", "Bank Deposit Account", 1, Bs("BANK ACCOUNT"), kAsset, 250000, kSteady, nullptr, 0},
    {"1230", "Petty Cash", 1, Bs("CASH IN HAND"), kAsset, 500, kSteady, nullptr, 0},
    {"1231", "Petty Cash - UCC", 2, Bs("CASH IN HAND"), kAsset, 250, kSteady, nullptr, 0},
    {"2100", "Creditors Control Account", 1, Bs("TRADE CREDITORS"), kLiability, 385000, kSteady, nullptr, 0},
    {"2101", "Creditors - Used Car Centre", 2, Bs("TRADE CREDITORS"), kLiability, 41000, kSteady, nullptr, 0},
    {"2105", "New Vehicle Stocking Plan", 1, Bs("VEHICLE FUNDING"), kLiability, 1950000, kSteady, nullptr, 0},
    {"2106", "Used Vehicle Stocking Loan", 2, Bs("VEHICLE FUNDING"), kLiability, 610000, kSteady, nullptr, 0},
    {"2107", "Demonstrator Funding", 1, Bs("VEHICLE FUNDING"), kLiability, 410000, kSteady, nullptr, 0},
    {"2109", "Accruals", 1, Bs("ACCRUALS"), kLiability, 88000, kSteady, nullptr, 0},
    {"2200", "VAT Liability", 1, Bs("VAT"), kLiability, 92000, kSteady, nullptr, 0},
    {"2210", "PAYE and National Insurance", 1, Bs("PAYE AND NATIONAL INSURANCE"), kLiability, 54000, kSteady, nullptr, 0},
    {"2220", "Corporation Tax", 1, Bs("CORPORATION TAX"), kLiability, 110000, kSteady, nullptr, 0},
    {"2300", "Bank Loan", 1, Bs("LOANS"), kLiability, 600000, kSteady, nullptr, 0},
    {"2310", "Hire Purchase", 1, Bs("HIRE PURCHASE"), kLiability, 45000, kSteady, nullptr, 0},
    {"2400", "Inter-Site Account - Main Dealership", 1, Bs("INTER-SITE BALANCES"), kPlug, 0, kSteady, nullptr, 0},
    {"2401", "Inter-Site Account - Used Car Centre", 2, Bs("INTER-SITE BALANCES"), kPlug, 0, kSteady, nullptr, 0},
    {"3000", "Ordinary Shares", 1, Bs("SHARE CAPITAL"), kLiability, 100000, kSteady, nullptr, 0},
    {"3100", "Revaluation Reserve", 1, Bs("RESERVES"), kLiability, 250000, kSteady, nullptr, 0},
    {"3200", "Profit and Loss Account", 1, Bs("PROFIT AND LOSS ACCOUNT B/F"), kRetained, 0, kSteady, nullptr, 0},
    // New cars.
    {"4000", "New Car Sales - Retail", 1, Sales(kNew, 1), kSale, 648000, kNewCars, nullptr, 0},
    {"4001", "New Car Sales - Business Users", 1, Sales(kNew, 3), kSale, 96000, kNewCars, nullptr, 0},
    {"4002", "New Car Sales - Fleet", 1, Sales(kNew, 3), kSale, 182000, kNewCars, nullptr, 0},
    {"4005", "Manufacturer Volume Bonus", 1, Sales(kNew, 5), kSale, 34500, kNewCars, nullptr, 0},
    {"4006", "Finance Commission - New", 1, Sales(kNew, 6), kSale, 12800, kNewCars, nullptr, 0},
    {"4007", "Accessory Sales - New", 1, Sales(kNew, 7), kSale, 9400, kNewCars, nullptr, 0},
    {"5000", "Cost of Sales - New Retail", 1, CostOf(kNew, 1), kCost, 0, kNewCars, "4000", 0.075},
    {"5001", "Cost of Sales - New Business", 1, CostOf(kNew, 3), kCost, 0, kNewCars, "4001", 0.05},
    {"5002", "Cost of Sales - New Fleet", 1, CostOf(kNew, 3), kCost, 0, kNewCars, "4002", 0.028},
    {"5006", "PDI and Delivery Costs", 1, CostOf(kNew, 6), kExpense, 7200, kNewCars, nullptr, 0},
    {"5007", "Cost of Accessories - New", 1, CostOf(kNew, 6), kCost, 0, kNewCars, "4007", 0.35},
    {"6000", "Salaries - New Car Sales", 1, Expense(kNew, kSalaries), kExpense, 21500, kSteady, nullptr, 0},
    {"6001", "Sales Commission - New", 1, Expense(kNew, kBonuses), kExpense, 11800, kNewCars, nullptr, 0},
    {"6002", "Advertising - New Cars", 1, Expense(kNew, kAdvertising), kExpense, 8600, kNewCars, nullptr, 0},
    {"6003", "Demonstrator Depreciation", 1, Expense(kNew, kDemos), kExpense, 9800, kSteady, nullptr, 0},
    {"6004", "Vehicle Running Costs - New", 1, Expense(kNew, kRunning), kExpense, 1900, kSteady, nullptr, 0},
    {"6005", "Fuel - New Cars", 1, Expense(kNew, kFuel), kExpense, 2300, kNewCars, nullptr, 0},
    {"6006", "Stocking Interest - New", 1, Expense(kNew, kInterest), kExpense, 6400, kSteady, nullptr, 0},
    // Used cars.
    {"4100", "Used Car Sales - Retail", 2, Sales(kUsed, 1), kSale, 418000, kUsedCars, nullptr, 0},
    {"4101", "Used Car Sales - Trade", 2, Sales(kUsed, 2), kSale, 61000, kUsedCars, nullptr, 0},
    {"4106", "Finance Commission - Used", 2, Sales(kUsed, 6), kSale, 19200, kUsedCars, nullptr, 0},
    {"4107", "Warranty Sales - Used", 2, Sales(kUsed, 7), kSale, 6200, kUsedCars, nullptr, 0},
    {"5100", "Cost of Sales - Used Retail", 2, CostOf(kUsed, 1), kCost, 0, kUsedCars, "4100", 0.12},
    {"5101", "Cost of Sales - Used Trade", 2, CostOf(kUsed, 2), kCost, 0, kUsedCars, "4101", -0.025},
    {"5105", "Used Stock Write-Downs", 2, CostOf(kUsed, 5), kExpense, 3000, kUsedCars, nullptr, 0},
    {"5106", "Reconditioning Costs", 2, CostOf(kUsed, 6), kExpense, 12400, kUsedCars, nullptr, 0},
    {"5107", "Cost of Used Warranties", 2, CostOf(kUsed, 6), kCost, 0, kUsedCars, "4107", 0.45},
    {"6100", "Salaries - Used Car Sales", 2, Expense(kUsed, kSalaries), kExpense, 14800, kSteady, nullptr, 0},
    {"6101", "National Insurance - UCC", 2, Expense(kUsed, kNi), kExpense, 1950, kSteady, nullptr, 0},
    {"6102", "Sales Commission - Used", 2, Expense(kUsed, kBonuses), kExpense, 7300, kUsedCars, nullptr, 0},
    {"6103", "Advertising - Used Cars", 2, Expense(kUsed, kAdvertising), kExpense, 6400, kUsedCars, nullptr, 0},
    {"6104", "Vehicle Running Costs - Used", 2, Expense(kUsed, kRunning), kExpense, 1450, kSteady, nullptr, 0},
    {"6105", "Fuel - Used Cars", 2, Expense(kUsed, kFuel), kExpense, 1650, kUsedCars, nullptr, 0},
    {"6106", "Stocking Interest - Used", 2, Expense(kUsed, kInterest), kExpense, 3100, kSteady, nullptr, 0},
    {"6107", "Rent - Used Car Centre", 2, Expense(kUsed, kRent), kExpense, 4800, kSteady, nullptr, 0},
    {"6108", "Rates - Used Car Centre", 2, Expense(kUsed, kRates), kExpense, 2100, kSteady, nullptr, 0},
    {"6109", "Light and Heat - UCC", 2, Expense(kUsed, kLight), kExpense, 980, kAftersales, nullptr, 0},
    {"6110", "Insurance - Used Car Centre", 2, Expense(kUsed, kInsurance), kExpense, 1400, kSteady, nullptr, 0},
    {"6111", "Depreciation - UCC", 2, Expense(kUsed, kDepreciation), kExpense, 900, kSteady, nullptr, 0},
    {"6112", "Telephone - UCC", 2, Expense(kUsed, kTelephone), kExpense, 420, kSteady, nullptr, 0},
    // Service.
    {"4200", "Service Labour - Retail", 1, Sales(kService, 1), kSale, 84500, kAftersales, nullptr, 0},
    {"4201", "Service Labour - Warranty", 1, Sales(kService, 2), kSale, 21800, kAftersales, nullptr, 0},
    {"4202", "Service Labour - Fleet", 1, Sales(kService, 3), kSale, 16400, kAftersales, nullptr, 0},
    {"4203", "Service Labour - Internal", 1, Sales(kService, 4), kSale, 29600, kUsedCars, nullptr, 0},
    {"4207", "MOT Income", 1, Sales(kService, 7), kSale, 5900, kAftersales, nullptr, 0},
    {"5200", "Productive Wages - Retail", 1, CostOf(kService, 1), kCost, 0, kAftersales, "4200", 0.72},
    {"5201", "Productive Wages - Warranty", 1, CostOf(kService, 2), kCost, 0, kAftersales, "4201", 0.66},
    {"5202", "Productive Wages - Fleet", 1, CostOf(kService, 3), kCost, 0, kAftersales, "4202", 0.68},
    {"5203", "Productive Wages - Internal", 1, CostOf(kService, 4), kCost, 0, kUsedCars, "4203", 0.70},
    {"5206", "Sublet Work", 1, CostOf(kService, 6), kExpense, 3900, kAftersales, nullptr, 0},
    {"6200", "Salaries - Service Reception", 1, Expense(kService, kSalaries), kExpense, 12600, kSteady, nullptr, 0},
    {"6201", "Workshop Bonuses", 1, Expense(kService, kBonuses), kExpense, 2900, kAftersales, nullptr, 0},
    {"6202", "Training - Technicians", 1, Expense(kService, kTraining), kExpense, 1300, kSteady, nullptr, 0},
    {"6203", "Courtesy Car Costs", 1, Expense(kService, kDemos), kExpense, 2600, kSteady, nullptr, 0},
    {"6204", "Workshop Consumables", 1, Expense(kService, kRepairs), kExpense, 1850, kAftersales, nullptr, 0},
    {"6205", "Advertising - Service", 1, Expense(kService, kAdvertising), kExpense, 1500, kSteady, nullptr, 0},
    // Parts.
    {"4300", "Parts Sales - Counter", 1, Sales(kPartsRetail, 1), kSale, 44800, kAftersales, nullptr, 0},
    {"4301", "Parts Sales - Workshop", 1, Sales(kPartsRetail, 4), kSale, 66200, kAftersales, nullptr, 0},
    {"4302", "Parts Sales - Warranty", 1, Sales(kPartsRetail, 2), kSale, 18900, kAftersales, nullptr, 0},
    {"4310", "Parts Sales - Trade", 1, Sales(kPartsTrade, 2), kSale, 108500, kAftersales, nullptr, 0},
    {"4315", "Parts Bonus", 1, Sales(kPartsTrade, 5), kSale, 4200, kAftersales, nullptr, 0},
    {"5300", "Cost of Sales - Parts Counter", 1, CostOf(kPartsRetail, 1), kCost, 0, kAftersales, "4300", 0.31},
    {"5301", "Cost of Sales - Parts Workshop", 1, CostOf(kPartsRetail, 4), kCost, 0, kAftersales, "4301", 0.27},
    {"5302", "Cost of Sales - Parts Warranty", 1, CostOf(kPartsRetail, 2), kCost, 0, kAftersales, "4302", 0.22},
    {"5310", "Cost of Sales - Parts Trade", 1, CostOf(kPartsTrade, 2), kCost, 0, kAftersales, "4310", 0.17},
    {"5315", "Parts Stock Adjustments", 1, CostOf(kPartsRetail, 5), kExpense, 1600, kSteady, nullptr, 0},
    {"6300", "Salaries - Parts", 1, Expense(kPartsRetail, kSalaries), kExpense, 9800, kSteady, nullptr, 0},
    {"6301", "Salaries - Parts Trade", 1, Expense(kPartsTrade, kSalaries), kExpense, 8400, kSteady, nullptr, 0},
    {"6302", "Parts Delivery Van Costs", 1, Expense(kPartsTrade, kRunning), kExpense, 2250, kSteady, nullptr, 0},
    {"6303", "Fuel - Parts Delivery", 1, Expense(kPartsTrade, kFuel), kExpense, 1350, kSteady, nullptr, 0},
    {"6304", "Carriage Inwards - Parts", 1, Expense(kPartsRetail, kSundry), kExpense, 1150, kAftersales, nullptr, 0},
    // Bodyshop.
    {"4400", "Bodyshop Sales - Retail", 1, Sales(kBodyshop, 1), kSale, 36400, kAftersales, nullptr, 0},
    {"4401", "Bodyshop Sales - Insurance", 1, Sales(kBodyshop, 2), kSale, 54800, kAftersales, nullptr, 0},
    {"4402", "Bodyshop Sales - Internal", 1, Sales(kBodyshop, 4), kSale, 11900, kUsedCars, nullptr, 0},
    {"5400", "Cost of Sales - Bodyshop Retail", 1, CostOf(kBodyshop, 1), kCost, 0, kAftersales, "4400", 0.56},
    {"5401", "Cost of Sales - Bodyshop Insurance", 1, CostOf(kBodyshop, 2), kCost, 0, kAftersales, "4401", 0.49},
    {"5402", "Cost of Sales - Bodyshop Internal", 1, CostOf(kBodyshop, 4), kCost, 0, kUsedCars, "4402", 0.45},
    {"5406", "Paint and Materials", 1, CostOf(kBodyshop, 6), kExpense, 13800, kAftersales, nullptr, 0},
    {"6400", "Salaries - Bodyshop", 1, Expense(kBodyshop, kSalaries), kExpense, 6900, kSteady, nullptr, 0},
    {"6401", "Bodyshop Equipment Hire", 1, Expense(kBodyshop, kRepairs), kExpense, 1250, kSteady, nullptr, 0},
    {"6402", "Bodyshop Power", 1, Expense(kBodyshop, kLight), kExpense, 1800, kAftersales, nullptr, 0},
    // Administration.
    {"7000", "Administration Salaries", 1, Admin(kSalaries), kExpense, 27800, kSteady, nullptr, 0},
    {"7001", "Employers National Insurance", 1, Admin(kNi), kExpense, 11600, kSteady, nullptr, 0},
    {"7002", "Pension Contributions", 1, Admin(kPensions), kExpense, 4850, kSteady, nullptr, 0},
    {"7003", "Directors Remuneration", 1, Admin(kBonuses), kExpense, 12500, kSteady, nullptr, 0},
    {"7004", "Staff Training", 1, Admin(kTraining), kExpense, 1100, kSteady, nullptr, 0},
    {"7005", "Staff Welfare", 1, Admin(kWelfare), kExpense, 650, kSteady, nullptr, 0},
    {"7006", "Corporate Advertising", 1, Admin(kAdvertising), kExpense, 3200, kSteady, nullptr, 0},
    {"7010", "Telephone and Internet", 1, Admin(kTelephone), kExpense, 1750, kSteady, nullptr, 0},
    {"7011", "Postage and Carriage", 1, Admin(kPostage), kExpense, 520, kSteady, nullptr, 0},
    {"7012", "Printing and Stationery", 1, Admin(kPrinting), kExpense, 880, kSteady, nullptr, 0},
    {"7013", "Dealer Management System", 1, Admin(kComputer), kExpense, 4600, kSteady, nullptr, 0},
    // Overheads.
    {"7100", "Rent", 1, Overhead(kRent), kExpense, 8750, kSteady, nullptr, 0},
    {"7101", "Business Rates", 1, Overhead(kRates), kExpense, 5900, kSteady, nullptr, 0},
    {"7102", "Light and Heat", 1, Overhead(kLight), kExpense, 3400, kAftersales, nullptr, 0},
    {"7103", "Repairs and Maintenance", 1, Overhead(kRepairs), kExpense, 2300, kSteady, nullptr, 0},
    {"7104", "Cleaning and Waste", 1, Overhead(kCleaning), kExpense, 1450, kSteady, nullptr, 0},
    {"7105", "Insurance", 1, Overhead(kInsurance), kExpense, 4700, kSteady, nullptr, 0},
    {"7106", "Depreciation", 1, Overhead(kDepreciation), kExpense, 5350, kSteady, nullptr, 0},
    {"7107", "Bank Charges", 1, Overhead(kBankCharges), kExpense, 1250, kSteady, nullptr, 0},
    {"7108", "Loan Interest", 1, Overhead(kInterest), kExpense, 2900, kSteady, nullptr, 0},
    {"7109", "Audit and Accountancy", 1, Overhead(kFees), kExpense, 2400, kSteady, nullptr, 0},
    {"7110", "Legal and Professional Fees", 1, Overhead(kFees), kExpense, 950, kSteady, nullptr, 0},
    {"7111", "Subscriptions", 1, Overhead(kSubscriptions), kExpense, 640, kSteady, nullptr, 0},
    {"7112", "Travel and Subsistence", 1, Overhead(kTravel), kExpense, 1150, kSteady, nullptr, 0},
    {"7113", "Bad Debts", 1, Overhead(kBadDebts), kExpense, 300, kSteady, nullptr, 0},
    {"7114", "Sundry Expenses", 1, Overhead(kSundry), kExpense, 480, kSteady, nullptr, 0},
};
// clang-format on

// A small generator of its own: the same figures from the same seed on any platform.
class Noise {
public:
    // The seed is mixed once before use, so small neighbouring seeds do not start from small
    // neighbouring states. The unsigned arithmetic wraps at 64 bits by definition, which the
    // generator relies on.
    explicit Noise(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    // A factor within spread either side of 1.
    double Factor(double spread) {
        // Each call advances the state, so the number and order of calls are part of the result.
        // The shift keeps the top 53 bits, which a double holds exactly, and dividing by 2 to the
        // power 53 gives u from 0 up to but not including 1. With a spread of 0.08 the factor runs
        // from 0.92 to just under 1.08.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const double u = static_cast<double>(state_ >> 11) / 9007199254740992.0;
        return 1 + spread * (2 * u - 1);
    }

private:
    std::uint64_t state_;
};

// Rounds to the nearest penny, halves away from zero. Summing whole pence is exact, which lets the
// balancing accounts bring a site to precisely zero; sums of fractional pounds would leave small
// remainders.
long long Pence(double pounds) { return std::llround(pounds * 100); }

// Tells movements from balances. Plugs and retained profits count as balances, so they are never
// accumulated over the months.
bool ProfitAndLoss(Kind k) { return k == kSale || k == kCost || k == kExpense; }

struct Series {
    // Profit and loss accounts keep each month's own movement here, not the year to date; balance
    // sheet accounts keep the balance at each month's end. valueAt() hides the difference. The
    // arrays start at zero, and balance sheet accounts keep a zero budget.
    std::array<long long, 12> lastYear{}, budget{}, thisYear{};  // month values in pence
};

}  // namespace

namespace {

// Searches the block from the top and returns the code of the first line with exactly this text.
// Zero means not found, so a line whose code cell holds 0 is treated as missing too.
int CodeIn(const Book& mahead, mahead::Block block, const std::string& text) {
    for (int row = block.first; row <= block.last; ++row)
        if (CellText(mahead, mahead::HeadingCell(row, mahead::line_col::Text)) == text)
            return static_cast<int>(CellNumber(mahead, mahead::HeadingCell(row, mahead::line_col::Code)));
    return 0;
}

// The schedule line each balance feeds, its heading schedule's closing balance, as the
// schedule controls compare them: each schedule with the one balance sheet line it controls.
struct ScheduleOf {
    const char* code;
    int schedule;
};
// The same heading text is searched for in each schedule's block, so a schedule without this line
// makes the lookup throw.
constexpr const char* kClosingBalance = mahead::kScheduleMovementLines[mahead::kClosingScheduleLine];
enum { kNewRetailStock = 1, kUsedRetailStock = 4, kDemonstrators = 5, kTradeDebtors = 9, kCreditors = 16,
       kAccruals = 17, kPrepayments = 18, kFixedAssets = 19, kLoans = 20 };
// Accounts not listed here, such as 1004 or the bank, get schedule code 0. Several accounts may
// feed one schedule, as 2100 and 2101 both do for creditors, but an account should appear once:
// the search keeps the last match.
const ScheduleOf kScheduleOf[] = {
    {"0010", kFixedAssets},    {"0011", kFixedAssets},     {"0020", kFixedAssets},
    {"0030", kFixedAssets},    {"0031", kFixedAssets},     {"0040", kFixedAssets},
    {"0050", kFixedAssets},    {"0051", kFixedAssets},     {"1000", kNewRetailStock},
    {"1001", kUsedRetailStock}, {"1002", kDemonstrators},  {"1100", kTradeDebtors},
    {"1103", kPrepayments},    {"2100", kCreditors},       {"2101", kCreditors},
    {"2109", kAccruals},       {"2300", kLoans},
};

}  // namespace

// Returns two lookups that hold a reference to the headings, not a copy, so the book must stay
// alive as long as the DemoLines are used. Both throw when a text is missing, which stops the demo
// from being built with accounts mapped to code 0.
DemoLines HeadingLines(const Book& mahead) {
    DemoLines lines;
    lines.ma = [&mahead](int department, const std::string& text) {
        // Tries the department's block with tolverin false first and then with true, so a text
        // present in both takes its code from the first.
        for (bool tolverin : {false, true})
            if (const int code = CodeIn(mahead, mahead::DepartmentBlock(department, tolverin), text)) return code;
        throw std::runtime_error("the headings have no line \"" + text + "\" in department " +
                                 std::to_string(department));
    };
    lines.sh = [&mahead](int schedule, const std::string& text) {
        if (const int code = CodeIn(mahead, mahead::ScheduleBlock(schedule), text)) return code;
        throw std::runtime_error("the headings have no line \"" + text + "\" in schedule " +
                                 std::to_string(schedule));
    };
    return lines;
}

// Works in three passes: the monthly series of the ordinary accounts, then the balancing accounts
// that depend on them, then the balances and histories by heading line. Both years are always
// generated in full and the period only selects from them. With the same seed, the earlier
// balances of period 4 are therefore the current balances of period 3.
DemoDealer MakeDemoDealer(int period, const DemoLines& lines, unsigned seed) {
    DemoDealer d;
    // A period outside the year is moved to its nearest end, 0 to 1 and 15 to 12, so that the
    // month indexes below stay within the arrays.
    d.period = std::clamp(period, 1, 12);
    const int p = d.period;
    Noise noise(seed);
    std::map<std::string, Series> series;

    for (const Row& r : kRows) {
        Series& s = series[r.code];
        for (int m = 0; m < 12; ++m) {
            const double season = kSeason[r.season][m];
            double ty = 0, ly = 0, budget = 0;
            switch (r.kind) {
                case kSale:
                case kExpense: {
                    const double sign = r.kind == kSale ? -1 : 1;
                    // The budget has no random part: it is the seasonal typical month plus 2
                    // percent. For account 4000 in March that is 648,000 * 2.1 * 1.02, a credit of
                    // 1,388,016. This year's figure for the same month varies by up to 8 percent
                    // around 1,360,800, and last year's around 95 percent of that.
                    budget = sign * r.amount * season * 1.02;
                    ty = sign * r.amount * season * noise.Factor(0.08);
                    ly = sign * r.amount * season * 0.95 * noise.Factor(0.08);
                    break;
                }
                case kCost: {
                    // The cost follows the sale's figures after their random factor, so a good
                    // month raises both and the margin stays near its set value. Sales are stored
                    // as negative pence, and the minus sign below turns them into a debit in
                    // pounds. A March budget of 1,388,016 on account 4000 at a margin of 0.075
                    // gives account 5000 a cost of 1,283,914.80.
                    const Series& sale = series.at(r.ref);
                    const double keep = 1 - r.margin;
                    budget = -sale.budget[m] / 100.0 * keep;
                    ty = -sale.thisYear[m] / 100.0 * keep * noise.Factor(0.012);
                    ly = -sale.lastYear[m] / 100.0 * keep * noise.Factor(0.012);
                    break;
                }
                case kAsset:
                case kLiability: {
                    // Fixed assets and capital stay put; working capital moves.
                    const bool fixed = r.code[0] == '0' || r.code[0] == '3';
                    const double sign = r.kind == kAsset ? 1 : -1;
                    // Constant accounts draw no noise, so they have the same balance in all twelve
                    // months. For the others each month varies independently by up to 4 percent
                    // around the amount; a month does not build on the one before.
                    ty = sign * r.amount * (fixed ? 1 : noise.Factor(0.04));
                    // Last year's balances lie a little lower: 97 percent for the constant
                    // accounts, and for the rest 93 percent with up to 6 percent of variation,
                    // roughly 87 to 99 percent of the amount.
                    ly = sign * r.amount * (fixed ? 0.97 : 0.93 * noise.Factor(0.06));
                    break;
                }
                // These stay at zero for now, because they depend on the totals of the other
                // accounts and are filled in after this loop.
                case kPlug:
                case kRetained: break;
            }
            s.thisYear[m] = Pence(ty);
            s.lastYear[m] = Pence(ly);
            s.budget[m] = Pence(budget);
        }
    }

    // The balancing accounts, month by month of both years, as the ledger has them: the
    // used car centre's cash goes to the main dealership through the inter-site accounts,
    // the main dealership's bank takes the rest, and the profits of earlier years stay put
    // all year, last year's profit added at the year end.
    auto valueAt = [&](const Row& r, bool thisYear, int m) {
        // Gives an account's ledger balance at the end of month m, counted from 0, whatever its
        // kind. For a sale of 100, 120 and 90 in the first three months, m = 2 gives -310; for a
        // balance sheet account it is simply the stored balance.
        const Series& s = series[r.code];
        const auto& months = thisYear ? s.thisYear : s.lastYear;
        if (!ProfitAndLoss(r.kind)) return months[m];
        long long cumulative = 0;
        for (int k = 0; k <= m; ++k) cumulative += months[k];
        return cumulative;
    };
    // Adds up one site's ledger at a month's end without the account about to be computed. The
    // negated result is what that account must hold for the site to come to zero.
    auto siteTotal = [&](int site, bool thisYear, int m, const char* leaveOut) {
        long long total = 0;
        for (const Row& r : kRows)
            if (r.site == site && std::string(r.code) != leaveOut) total += valueAt(r, thisYear, m);
        return total;
    };
    Series& interSite2 = series["2401"];
    Series& interSite1 = series["2400"];
    Series& bank = series["1200"];
    Series& retained = series["3200"];
    // The profit of both sites together, at the end of last year. Credits are negative, so a
    // profit is a negative number here. Only profit and loss accounts are read, so this can run
    // before the balancing accounts are known.
    long long lastYearProfit = 0;
    for (const Row& r : kRows)
        if (ProfitAndLoss(r.kind)) lastYearProfit += valueAt(r, false, 11);
    // The order matters. Last year comes first because this year's retained profit builds on it.
    // Within a year the inter-site accounts come first, then retained profit and the bank last,
    // since the bank's total includes both; computing it earlier would leave the main site out of
    // balance by whatever was filled in afterwards.
    for (bool thisYear : {false, true}) {
        auto& months2 = thisYear ? interSite2.thisYear : interSite2.lastYear;
        auto& months1 = thisYear ? interSite1.thisYear : interSite1.lastYear;
        for (int m = 0; m < 12; ++m) {
            // If the other lines of site 2 come to a debit of 430,000, account 2401 becomes a
            // credit of 430,000 and 2400 on site 1 the matching debit. The pair cancels out over
            // the whole company, and site 2 is in balance.
            months2[m] = -siteTotal(2, thisYear, m, "2401");
            months1[m] = -months2[m];
        }
        auto& kept = thisYear ? retained.thisYear : retained.lastYear;
        if (!thisYear) {
            // Last year opens with the bank at about its usual balance.
            const long long others = siteTotal(1, false, 0, "1200") - kept[0];
            // Chooses the retained profit that would leave 163,000 in the bank in January, cut to
            // whole thousands of pounds (100,000 pence). If the other lines come to 1,071,567.89,
            // adding 163,000 gives 1,234,567.89 and the retained profit becomes a credit of
            // 1,234,000. The bank then closes January at 162,432.11, always less than a thousand
            // away from the target.
            kept.fill((-(others + Pence(163000)) / 100000) * 100000);
        } else {
            // Both terms are credits when negative, so a profit increases the credit and a loss
            // reduces it. Site 2's profit is included although the account belongs to site 1.
            kept.fill(retained.lastYear[0] + lastYearProfit);
        }
        auto& cash = thisYear ? bank.thisYear : bank.lastYear;
        // Runs after everything else on site 1 is final. From here on each site's accounts sum to
        // exactly zero in every month of both years.
        for (int m = 0; m < 12; ++m) cash[m] = -siteTotal(1, thisYear, m, "1200");
    }

    // Balances at the period (year to date for the profit and loss) and a month earlier.
    for (const Row& r : kRows) {
        const long long now = valueAt(r, true, p - 1);
        // In period 1 there is no earlier month this year: profit and loss accounts start again
        // from 0, while balances carry over from last December. In period 3 the index is 1,
        // February.
        const long long before = p > 1 ? valueAt(r, true, p - 2) : ProfitAndLoss(r.kind) ? 0 : valueAt(r, false, 11);
        const int ma = lines.ma(r.line.department, r.line.text);
        // Stays 0 for an account that feeds no schedule.
        int sh = 0;
        for (const ScheduleOf& k : kScheduleOf)
            if (std::string(k.code) == r.code) sh = lines.sh(k.schedule, kClosingBalance);
        d.accounts.push_back({r.code, r.name, r.site, ma, sh, now / 100.0, before / 100.0});

        // History by MA line: cumulative for the profit and loss, balances otherwise.
        const Series& s = series[r.code];
        // Several accounts of a site can share one line, so the values are added to entries that
        // the map creates as zeros. Accounts 0030 and 0031 both feed FIXTURES AND FITTINGS on site
        // 1, which shows 38,500 + 57,500 = 96,000 in this year's months. The budget entry is
        // created for balance sheet lines too, because WriteDemoHistory expects each key in all
        // three maps.
        DemoDealer::Months& ly = d.lastYear[{r.site, ma}];
        DemoDealer::Months& budget = d.budget[{r.site, ma}];
        DemoDealer::Months& ty = d.thisYear[{r.site, ma}];
        for (int m = 0; m < 12; ++m) {
            ly[m] += valueAt(r, false, m) / 100.0;
            // Months after the period stay at zero, as they have not happened yet.
            if (m < p) ty[m] += valueAt(r, true, m) / 100.0;
            // Unlike the two histories beside it, the budget is kept as single months, not
            // cumulatively; whoever needs a year to date must add the months up.
            if (ProfitAndLoss(r.kind)) budget[m] += s.budget[m] / 100.0;
        }
    }
    // A budget balances month by month, as budget entry requires: each site's budgeted
    // profit stands against its balancing line, as a budget from the budgeting product has
    // it. The current year profit line is left to the profit and loss, as in the ledger.
    const int balancing = lines.ma(kBalanceSheet, "BALANCING LINE");
    for (int site : {1, 2}) {
        // Sums the site's budget with the opposite sign. A budgeted profit of 20,000 in a month is
        // -20,000 over the profit and loss lines, so the balancing line gets 20,000 and the month
        // comes to zero. The line is added only after the sum, so it does not count itself.
        DemoDealer::Months against{};
        for (const auto& [key, months] : d.budget)
            if (key.first == site)
                for (int m = 0; m < 12; ++m) against[m] -= months[m];
        // Removes the tiny remainders that adding fractional pounds leaves behind, so the line
        // holds whole pence.
        for (double& m : against) m = Pence(m) / 100.0;
        d.budget[{site, balancing}] = against;
        // WriteDemoHistory walks the keys of lastYear and looks each one up in the other maps with
        // at(), which throws on a missing key. Zero entries here keep the three key sets equal; an
        // entry that already exists is left alone.
        d.lastYear.try_emplace({site, balancing});
        d.thisYear.try_emplace({site, balancing});
    }
    // The table is grouped by department, so sales, costs and expenses alternate there. The codes
    // all have four digits, so comparing them as text gives their numeric order.
    std::sort(d.accounts.begin(), d.accounts.end(),
              [](const DemoAccount& a, const DemoAccount& b) { return a.code < b.code; });
    return d;
}

namespace {

// Formats the size of an amount with two decimals and grouped thousands. The sign is dropped on
// purpose of the layout: the caller shows it by choosing the debit or the credit column.
std::string Money(double pounds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(pounds));
    const std::string s = buf;
    const std::size_t point = s.find('.');
    return GroupThousands(s.substr(0, point)) + s.substr(point);
}

// Wraps a field in quotes and doubles the quotes inside it, so commas in names or grouped amounts
// do not split the field.
std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Empty fields are written as an empty pair of quotes, which keeps the number of columns the same
// on every line.
std::string Line(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t k = 0; k < fields.size(); ++k) out += (k ? "," : "") + Quoted(fields[k]);
    return out + "\r\n";
}

}  // namespace

// Writes three title lines, the column headings, one line per account with a balance and the
// totals. Accounts appear in the order given, so sorting is up to the caller. All lines have four
// fields, including the titles, which are padded with empty ones.
std::string SageReportExport(const std::string& company, const std::string& periodText,
                             const std::vector<DemoAccount>& accounts) {
    std::string out = Line({company, "", "", ""});
    out += Line({"Period Trial Balance", "", "", ""});
    out += Line({"To Period: " + periodText, "", "", ""});
    out += Line({"N/C", "Name", "Debit", "Credit"});
    long long debit = 0, credit = 0;
    for (const DemoAccount& a : accounts) {
        // The sign is tested on whole pence, so an amount that rounds to 0.00 counts as no balance
        // and cannot appear as an empty-looking debit or credit.
        const long long pence = Pence(a.balance);
        if (pence == 0) continue;  // the report leaves out accounts without a balance
        if (pence > 0) debit += pence;
        else credit -= pence;
        out += Line({a.code, a.name, pence > 0 ? Money(a.balance) : "", pence < 0 ? Money(a.balance) : ""});
    }
    // The totals come from the same pence as the lines above. For the complete accounts of
    // MakeDemoDealer, or all those of one site, the two are equal, because each site sums to zero.
    out += Line({"", "Totals:", Money(debit / 100.0), Money(credit / 100.0)});
    return out;
}

// Needs both workbooks to be in the site folder already, since it reads them, changes cells and
// saves them under the same names. The folder name must end with its separator because the file
// name is appended directly. The period in d must be from 1 to 12, as MakeDemoDealer ensures,
// because it is used as an array index.
void WriteDemoHistory(const std::string& siteFolder, int site, const DemoDealer& d) {
    const int p = d.period;
    Book hist;
    hist.ReadFile(siteFolder + "mahist.vts");
    // Recalculation is off while the many cells are filled and is switched on again before each
    // book is saved.
    hist.SetAutoRecalc(false);
    Book data;
    data.ReadFile(siteFolder + "madata.vts");
    data.SetAutoRecalc(false);
    for (const auto& [key, ly] : d.lastYear) {
        if (key.first != site) continue;
        // The heading line's code serves directly as the row in both workbooks.
        const int row = key.second;
        const DemoDealer::Months& budget = d.budget.at(key);
        const DemoDealer::Months& ty = d.thisYear.at(key);
        double budgetBefore = 0;
        for (int m = 0; m < 12; ++m) {
            using mahist::Month;
            // All twelve months of last year are written whatever the period. The arrays count
            // months from 0 and the cells from 1, hence m + 1.
            SetCellNumber(hist, Month(mahist::kLastYear, row, m + 1), ly[m]);
            // Months without a budget are not written, so their cells keep what the workbook
            // already holds.
            if (budget[m] != 0) SetCellNumber(hist, Month(mahist::kBudget, row, m + 1), budget[m]);
            // Only months before the period go into this year's history. In period 3 these are
            // January and February, and the budget of the same two months is added up for the data
            // workbook; March itself is not written to the history.
            if (m < p - 1) {
                SetCellNumber(hist, Month(mahist::kCurrentYear, row, m + 1), ty[m]);
                budgetBefore += budget[m];
            }
        }
        // What month end leaves in the site's data for the period.
        using madata::MaCell;
        namespace ma = madata::ma;
        // In period 3 these are February's cumulative figure, the budget of January plus February,
        // and last year's February. In period 1 no month comes before, and p - 2 would be an index
        // of -1, so the three cells are left as they are.
        if (p > 1) {
            SetCellNumber(data, MaCell(row, ma::LastMonth), ty[p - 2]);
            SetCellNumber(data, MaCell(row, ma::BudgetBefore), budgetBefore);
            SetCellNumber(data, MaCell(row, ma::LastYearBefore), ly[p - 2]);
        }
        // The budget is the period's month alone, while last year's figure is cumulative for
        // profit and loss lines: in period 3 it covers January to March. The last cell takes
        // December, which is the whole year.
        SetCellNumber(data, MaCell(row, ma::Budget), budget[p - 1]);
        SetCellNumber(data, MaCell(row, ma::LastYear), ly[p - 1]);
        SetCellNumber(data, MaCell(row, ma::LastYearWhole), ly[11]);
    }
    // Works on the data book while it is still open in memory, so the schedules are saved together
    // with the figures above.
    WriteDemoSchedules(data, site, d);
    hist.SetAutoRecalc(true);
    hist.WriteFile(siteFolder + "mahist.vts", FileType::Workbook);
    data.SetAutoRecalc(true);
    data.WriteFile(siteFolder + "madata.vts", FileType::Workbook);
}

}  // namespace corvanel
