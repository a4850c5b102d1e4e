/*
 * Fills the demo dealer's schedules with the lines that make up each balance, and with figures
 * that agree to the penny with the accounts behind them. One constant table holds the texts and
 * weights; EachListed walks it for the four writers, so the headings, the lookup list, the
 * consolidation and the site data carry the same text for the same line. WriteDemoSchedules also
 * sums the site's accounts by schedule in whole pence, derives the opening balance and movements,
 * and has Shares divide the closing balance over the listed lines.
 */
#include "session/demo_schedules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/book.h"
#include "session/demo_dealer.h"
#include "workbooks/macons.h"
#include "workbooks/madata.h"
#include "workbooks/madbase.h"
#include "workbooks/mahead.h"
#include "workbooks/schedule_lines.h"

namespace corvanel {

namespace {

// A line the schedule lists and its share of the schedule's balance, by weight.
struct Item {
    const char* text;
    // Relative within its own schedule and not a percentage: the weights of schedule 2 add up to
    // 44, so a weight of 4 there is about 9% of the balance.
    int weight;
};
// The listed lines start directly below the closing line and run to the end of the schedule's
// block, so both constants follow the layout in mahead.
constexpr int kFirstListed = mahead::kClosingScheduleLine + 1;
constexpr int kListed = mahead::kScheduleLines - kFirstListed;
struct Listing {
    int schedule;  // the heading schedule (1-30)
    // Too many entries do not compile, and too few leave a null text that Complete() rejects.
    // Moving an entry changes its row and also the variation Shares gives it.
    std::array<Item, kListed> items;
};

// clang-format off
constexpr Listing kListings[] = {
    {1, {{{"SUPERMINI - ON SITE", 9}, {"HATCHBACK - ON SITE", 12}, {"ESTATE - ON SITE", 5},
          {"COMPACT SUV - ON SITE", 11}, {"MID-SIZE SUV - ON SITE", 10}, {"LARGE SUV - ON SITE", 7},
          {"SALOON - ON SITE", 4}, {"PEOPLE CARRIER - ON SITE", 3}, {"PLUG-IN HYBRID - ON SITE", 6},
          {"ELECTRIC - ON SITE", 8}, {"SUPERMINI - IN TRANSIT", 3}, {"HATCHBACK - IN TRANSIT", 4},
          {"SUV - IN TRANSIT", 5}, {"ELECTRIC - IN TRANSIT", 3}, {"AT PDI CENTRE", 4},
          {"AT ACCESSORY FITTER", 1}, {"PRE-REGISTERED", 6}, {"SOLD - AWAITING DELIVERY", 7},
          {"SOLD - AWAITING PAYOUT", 2}, {"DEALER TRANSFERS IN", 1}}}},
    {2, {{{"CONTRACT HIRE - SUPERMINI", 3}, {"CONTRACT HIRE - HATCHBACK", 4}, {"CONTRACT HIRE - SUV", 4},
          {"CONTRACT HIRE - ELECTRIC", 3}, {"LEASING - SUPERMINI", 2}, {"LEASING - HATCHBACK", 3},
          {"LEASING - SUV", 3}, {"LEASING - ELECTRIC", 3}, {"DAILY RENTAL - SUPERMINI", 2},
          {"DAILY RENTAL - HATCHBACK", 2}, {"DAILY RENTAL - SUV", 1}, {"LOCAL AUTHORITY", 1},
          {"EMERGENCY SERVICES", 1}, {"UTILITY COMPANIES", 1}, {"USER CHOOSER SCHEMES", 1},
          {"SALARY SACRIFICE SCHEMES", 2}, {"FLEET - IN TRANSIT", 3}, {"FLEET - AT CONVERTER", 1},
          {"FLEET - TO BE REGISTERED", 2}, {"FLEET - TO BE COLLECTED", 2}}}},
    {3, {{{"AGENCY SUPERMINI - ON SITE", 3}, {"AGENCY HATCHBACK - ON SITE", 4}, {"AGENCY ESTATE - ON SITE", 2},
          {"AGENCY SUV - ON SITE", 4}, {"AGENCY ELECTRIC - ON SITE", 3}, {"AGENCY HYBRID - ON SITE", 2},
          {"AGENCY SUPERMINI - TRANSIT", 2}, {"AGENCY HATCHBACK - TRANSIT", 2},
          {"AGENCY SUV - IN TRANSIT", 2}, {"AGENCY ELECTRIC - TRANSIT", 2}, {"AGENCY - AT PDI CENTRE", 1},
          {"AGENCY - DISPLAY VEHICLES", 2}, {"AGENCY - CUSTOMER ORDERS", 3},
          {"AGENCY - AWAITING DELIVERY", 2}, {"AGENCY - TO BE COLLECTED", 1}, {"AGENCY - ONLINE ORDERS", 1},
          {"AGENCY - TEST DRIVE CARS", 1}, {"AGENCY - TRANSFERS IN", 1}, {"AGENCY - TRANSFERS OUT", 1},
          {"AGENCY - RETURNS TO MAKER", 1}}}},
    {4, {{{"0-30 DAYS - SMALL CARS", 12}, {"0-30 DAYS - FAMILY CARS", 14}, {"0-30 DAYS - SUV AND 4X4", 13},
          {"0-30 DAYS - PRESTIGE", 8}, {"31-60 DAYS - SMALL CARS", 7}, {"31-60 DAYS - FAMILY CARS", 8},
          {"31-60 DAYS - SUV AND 4X4", 7}, {"31-60 DAYS - PRESTIGE", 4}, {"61-90 DAYS - SMALL CARS", 3},
          {"61-90 DAYS - FAMILY CARS", 3}, {"61-90 DAYS - SUV AND 4X4", 3}, {"61-90 DAYS - PRESTIGE", 2},
          {"OVER 90 DAYS", 2}, {"PX - AWAITING APPRAISAL", 3}, {"IN RECONDITIONING", 5},
          {"AT BODYSHOP", 2}, {"AWAITING MOT", 1}, {"AWAITING VALET", 1}, {"SOLD - AWAITING DELIVERY", 4},
          {"FOR TRADE DISPOSAL", 2}}}},
    {5, {{{"SALES DEMO - SUPERMINI", 6}, {"SALES DEMO - HATCHBACK", 7}, {"SALES DEMO - ESTATE", 4},
          {"SALES DEMO - COMPACT SUV", 7}, {"SALES DEMO - MID-SIZE SUV", 7}, {"SALES DEMO - LARGE SUV", 6},
          {"SALES DEMO - SALOON", 4}, {"SALES DEMO - HYBRID", 5}, {"SALES DEMO - ELECTRIC", 8},
          {"SALES DEMO - MPV", 3}, {"MANAGEMENT CARS", 8}, {"SALES STAFF CARS", 6},
          {"COURTESY CARS - SERVICE", 7}, {"COURTESY CARS - BODYSHOP", 4}, {"PARTS DELIVERY VANS", 3},
          {"EVENT AND SHOWROOM DISPLAY", 2}, {"DEMOS DUE FOR DE-FLEET", 3}, {"DEMOS TO BE REGISTERED", 2},
          {"DEMOS ON LOAN TO CUSTOMERS", 1}, {"MAKER SUPPORTED DEMOS", 2}}}},
    {9, {{{"FINANCE HOUSE PAYOUTS", 18}, {"LEASING COMPANY ACCOUNTS", 12}, {"FLEET CUSTOMER ACCOUNTS", 10},
          {"CONTRACT HIRE ACCOUNTS", 6}, {"RENTAL COMPANY ACCOUNTS", 4}, {"MAKER WARRANTY CLAIMS", 9},
          {"EXTENDED WARRANTY CLAIMS", 3}, {"INSURANCE COMPANY REPAIRS", 8}, {"ACCIDENT MANAGEMENT", 4},
          {"TRADE PARTS - GARAGES", 6}, {"TRADE PARTS - BODYSHOPS", 4}, {"TRADE PARTS - FACTORS", 2},
          {"SERVICE ACCOUNTS - FLEET", 4}, {"SERVICE ACCOUNTS - LOCAL", 3}, {"MOBILITY SCHEME PAYMENTS", 3},
          {"CARD RECEIPTS IN TRANSIT", 2}, {"CHEQUES IN CLEARING", 1}, {"STAFF PURCHASES", 1},
          {"DEALER TO DEALER SALES", 2}, {"OTHER TRADE ACCOUNTS", 1}}}},
    {16, {{{"MANUFACTURER - VEHICLES", 20}, {"MANUFACTURER - PARTS", 16}, {"PARTS FACTORS", 6},
           {"PAINT AND MATERIALS", 6}, {"OILS AND LUBRICANTS", 3}, {"TYRES", 4}, {"SUBLET WORK", 3},
           {"VALETING CONTRACTOR", 3}, {"VEHICLE TRANSPORT", 4}, {"PDI CONTRACTOR", 3},
           {"ADVERTISING AND MEDIA", 5}, {"DEALER MANAGEMENT SYSTEM", 3}, {"TELEPHONE AND INTERNET", 1},
           {"ELECTRICITY AND GAS", 3}, {"WASTE DISPOSAL", 1}, {"CLEANING CONTRACTOR", 1},
           {"PRINTING AND STATIONERY", 1}, {"VEHICLE AUCTIONS", 5}, {"VEHICLE HISTORY CHECKS", 1},
           {"OTHER TRADE CREDITORS", 3}}}},
    {17, {{{"AUDIT AND ACCOUNTANCY", 12}, {"ELECTRICITY", 6}, {"GAS", 3}, {"WATER", 1}, {"TELEPHONE", 2},
           {"SALES COMMISSIONS", 12}, {"WORKSHOP BONUSES", 5}, {"HOLIDAY PAY", 10}, {"OVERTIME", 4},
           {"PENSION CONTRIBUTIONS", 5}, {"LEGAL FEES", 3}, {"BANK INTEREST AND CHARGES", 2},
           {"STOCKING PLAN INTEREST", 8}, {"VEHICLE TRANSPORT", 3}, {"ADVERTISING", 4}, {"WASTE DISPOSAL", 1},
           {"REPAIRS AND MAINTENANCE", 3}, {"WARRANTY COSTS", 2}, {"GOODS NOT YET INVOICED", 6},
           {"SUNDRY ACCRUALS", 1}}}},
    {18, {{{"RENT", 16}, {"BUSINESS RATES", 10}, {"BUILDINGS INSURANCE", 6}, {"MOTOR TRADE INSURANCE", 12},
           {"EMPLOYERS LIABILITY", 4}, {"DEALER MANAGEMENT SYSTEM", 9}, {"SOFTWARE SUBSCRIPTIONS", 4},
           {"VEHICLE EXCISE DUTY", 2}, {"TRADE PLATES", 1}, {"ADVERTISING CONTRACTS", 6},
           {"WEBSITE AND LISTINGS", 5}, {"TRAINING COURSES", 3}, {"TRADE SUBSCRIPTIONS", 2},
           {"EQUIPMENT SERVICING", 3}, {"LIFT AND PLANT INSPECTIONS", 2}, {"ALARM AND SECURITY", 2},
           {"CLEANING CONTRACT", 2}, {"TELEPHONE RENTAL", 1}, {"LEASED EQUIPMENT", 3},
           {"SUNDRY PREPAYMENTS", 1}}}},
    {20, {{{"PROPERTY - UNDER 1 YEAR", 3}, {"PROPERTY - 1 TO 2 YEARS", 3},
           {"PROPERTY - 2 TO 5 YEARS", 9}, {"PROPERTY - OVER 5 YEARS", 25},
           {"EQUIPMENT - UNDER 1 YEAR", 3}, {"EQUIPMENT - 1 TO 2 YEARS", 3},
           {"EQUIPMENT - 2 TO 5 YEARS", 4}, {"EQUIPMENT - OVER 5 YEARS", 1},
           {"REFIT - UNDER 1 YEAR", 4}, {"REFIT - 1 TO 2 YEARS", 4}, {"REFIT - 2 TO 5 YEARS", 8},
           {"REFIT - OVER 5 YEARS", 4}, {"FRANCHISE - UNDER 1 YEAR", 2},
           {"FRANCHISE - 1 TO 2 YEARS", 2}, {"FRANCHISE - 2 TO 5 YEARS", 6},
           {"FRANCHISE - OVER 5 YEARS", 4}, {"DIRECTORS - UNDER 1 YEAR", 1},
           {"DIRECTORS - 1 TO 2 YEARS", 1}, {"DIRECTORS - 2 TO 5 YEARS", 2},
           {"DIRECTORS - OVER 5 YEARS", 1}}}},
};
// clang-format on

// Every listed line has a text and a share.
constexpr bool Complete() {
    for (const Listing& l : kListings)
        for (const Item& item : l.items)
            if (!item.text || item.weight <= 0) return false;
    return true;
}
// Checked at build time because a null text would reach SetCellText, and weights that are all zero
// would make Shares divide by zero.
static_assert(Complete(), "a demo schedule lists a line without a text or a weight");

// Gives the block's first row in the SH numbering, which the madata, madbase and macons writers
// use; the rows of the heading blocks in mahead are worked out separately in EachListed.
int FirstShRow(const Listing& l) { return madata::ScheduleFirstRow(mahead::SectionOfSchedule(l.schedule)); }

// Calls put(SH row, heading block row, item) for every listed line.
template <class Put>
void EachListed(Put put) {
    for (const Listing& l : kListings) {
        const int sh = FirstShRow(l), heading = mahead::ScheduleFirstRow(l.schedule);
        for (int i = 0; i < kListed; ++i) put(sh + kFirstListed + i, heading + kFirstListed + i, l.items[i]);
    }
}

// Rounds to the nearest penny and does not cut off: 0.29 * 100 is slightly below 29 in binary and
// would otherwise become 28.
long long Pence(double pounds) { return std::llround(pounds * 100); }

// The listing's shares of `total` pence, rounded so that they add up to it exactly. Each
// weight varies by up to a tenth, so that lines of the same weight do not show the same
// figure.
std::array<long long, kListed> Shares(long long total, const Listing& l) {
    std::array<long long, kListed> weights{};
    long long all = 0;
    for (int i = 0; i < kListed; ++i) {
        weights[i] = l.items[i].weight * (90LL + (i * 37 + l.schedule * 11) % 21);
        all += weights[i];
    }
    std::array<long long, kListed> shares{};
    long long before = 0, done = 0;
    for (int i = 0; i < kListed; ++i) {
        done += weights[i];
        // Rounds the running total and not each share, so that rounding errors do not pile up.
        // Three equal weights and 100 pence give 33, 67 and 100, hence shares of 33, 34 and 33. At
        // the last line done equals all, which brings upTo back to total. A negative total gives
        // negative shares in the same way.
        const long long upTo = std::llround(static_cast<double>(total) * done / all);
        shares[i] = upTo - before;
        before = upTo;
    }
    return shares;
}

}  // namespace

void WriteDemoScheduleHeadings(Book& mahead) {
    EachListed([&](int, int heading, const Item& item) {
        SetCellText(mahead, mahead::HeadingCell(heading, mahead::line_col::Text), item.text);
    });
}

void WriteDemoScheduleList(Book& madbase) {
    EachListed([&](int sh, int, const Item& item) {
        SetCellText(madbase, madbase::List(sh, madbase::kShListCol), item.text);
    });
}

void WriteDemoScheduleConsolidation(Book& macons) {
    EachListed([&](int sh, int, const Item& item) { SetCellText(macons, macons::ShText(sh), item.text); });
}

void WriteDemoSchedules(Book& data, int site, const DemoDealer& d) {
    using madata::ShCell;
    namespace sh_ = madata::sh;
    // Runs for each listing whatever accounts the site has, so a schedule without a balance here
    // still gets its texts, only without figures.
    EachListed([&](int sh, int, const Item& item) {
        SetCellText(data, ShCell(sh, sh_::Text), item.text);
        SetCellText(data, ShCell(sh, sh_::Use), "Used");
    });
    std::map<int, std::pair<long long, long long>> closing;  // SH code: balance now, a month before
    for (const DemoAccount& a : d.accounts)
        if (a.site == site && a.sh) {
            // Each account is rounded to pence before it is added, so the sums are exact integers
            // and the lines below reconcile without a stray penny. Several accounts may feed one
            // schedule; the map starts each pair at zero.
            closing[a.sh].first += Pence(a.balance);
            closing[a.sh].second += Pence(a.lastMonthEnd);
        }
    // The stock turns over about a quarter of its balance in a month, or more when the
    // balance moves by more.
    for (const auto& [sh, balances] : closing) {
        const auto [now, before] = balances;
        const long long movement = now - before;
        // At least as large as the movement, which keeps the second line from taking the opposite
        // sign to the balance.
        const long long turnover = std::max(std::llabs(before) / 4, std::llabs(movement));
        // This is a sign: 1 for a debit balance and -1 for a credit one, taken from the opening
        // balance or, when that is zero, from the closing one. A credit schedule thus grows by
        // negative figures and shrinks by positive ones.
        const long long credit = before < 0 || (before == 0 && now < 0) ? -1 : 1;
        // An account's sh names the closing line's row, so stepping back by kClosingScheduleLine
        // reaches the first row of the block. The closing row itself is not written here.
        const int first = sh - mahead::kClosingScheduleLine;
        SetCellNumber(data, ShCell(first, sh_::Entry), before / 100.0);
        // From 100,000 to 110,000 the movement is 10,000 and the turnover 25,000, so the three
        // lines read 100,000, 35,000 and -25,000, which add up to 110,000. From -40,000 to -30,000
        // both are 10,000 and the lines read -40,000, 0 and 10,000.
        SetCellNumber(data, ShCell(first + 1, sh_::Entry), (movement + credit * turnover) / 100.0);
        SetCellNumber(data, ShCell(first + 2, sh_::Entry), -credit * turnover / 100.0);
    }
    for (const Listing& l : kListings) {
        // Looks the listing up by its closing row, the key under which the accounts were summed. A
        // listing that no account of this site feeds is skipped.
        const auto it = closing.find(FirstShRow(l) + mahead::kClosingScheduleLine);
        if (it == closing.end()) continue;
        // Divides the current balance, not the one of a month before, so the listed lines add up
        // to the same figure as the three lines above.
        const std::array<long long, kListed> shares = Shares(it->second.first, l);
        for (int i = 0; i < kListed; ++i)
            SetCellNumber(data, ShCell(FirstShRow(l) + kFirstListed + i, sh_::Entry), shares[i] / 100.0);
    }
}

}  // namespace corvanel
