/*
 * Tests the labour pricing helpers with no database. priceCard turns a card's straight, overtime
 * and double hours and a class into priced line texts and amounts. isCardBilled decides whether a
 * card is billed on a credit or an ordinary invoice. applyDatedRates lays a dated rate row over a
 * class's rates when the row's date falls on or before the card's day.
 */
#include "invoicing/LaborPricing.h"

#include <gtest/gtest.h>

using namespace invoicing;

namespace {

// Hourly class with line types S100 and S200; rates go in the order pay, straight, overtime,
// double.
LaborClass hourly(float pay, float st, float ot, float dt)
{
    LaborClass c;
    c.LTYPEST = QStringLiteral("S100");
    c.LTYPEOT = QStringLiteral("S200");
    c.rates = {pay, st, ot, dt};
    return c;
}

// Expected texts of one priced line plus its numeric amount.
struct Expected
{
    const char* itemCode;
    const char* timeCode;
    const char* quantity;
    const char* unit;
    const char* rate;
    const char* payRate;
    double amount;
};

} // namespace

TEST(LaborPricing, CardsGiveTheirLinesTextsAndAmounts)
{
    // Day-rate class: pay 250, a straight day 400, an overtime day 520.
    LaborClass dayRate = hourly(250, 400, 520, 0);
    dayRate.DAYRATE = true;
    struct Case
    {
        const char* name;
        LaborHours hours;
        LaborClass cls;
        std::vector<Expected> lines;
    };
    // Worked: 7.5 × 23.456 would be 175.92, but the rate is first rounded to 23.46, so 175.95.
    // 0.25 × 10.5 = 2.625 rounds away from zero to 2.63. The day rate bills 2 overtime units at
    // 520 = 1040, with DAY as both time code and unit.
    const std::vector<Case> cases = {
        {"straight and overtime",
         {8, 2, 0},
         hourly(30, 45.5f, 68.25f, 90),
         {{"S100", "ST", "8.000", "HR", "45.50", "30.00", 364.0},
          {"S200", "OT", "2.000", "HR", "68.25", "30.00", 136.5}}},
        {"double time only: HT, its own rate, the overtime line type",
         {0, 0, 3},
         hourly(30, 45.5f, 68.25f, 91),
         {{"S200", "HT", "3.000", "HR", "91.00", "30.00", 273.0}}},
        {"day rate, overtime too",
         {1, 2, 0},
         dayRate,
         {{"S100", "DAY", "1.000", "DAY", "400.00", "250.00", 400.0},
          {"S200", "DAY", "2.000", "DAY", "520.00", "250.00", 1040.0}}},
        {"hours below one, a rate of zero",
         {0.5f, -0.5f, 0},
         hourly(0, 0, 12, 0),
         {{"S100", "ST", ".500", "HR", ".00", ".00", 0.0},
          {"S200", "OT", "-.500", "HR", "12.00", ".00", -6.0}}},
        {"the amount comes from the rate at two decimals",
         {7.5f, 0, 0},
         hourly(20, 23.456f, 0, 0),
         {{"S100", "ST", "7.500", "HR", "23.46", "20.00", 175.95}}},
        {"negative hours on an ordinary invoice",
         {-4, 0, 0},
         hourly(30, 45.5f, 0, 0),
         {{"S100", "ST", "-4.000", "HR", "45.50", "30.00", -182.0}}},
        {"an amount's half goes away from zero",
         {0.25f, 0, 0},
         hourly(30, 10.5f, 0, 0),
         {{"S100", "ST", ".250", "HR", "10.50", "30.00", 2.63}}},
        {"no hours, no line", {0, 0, 0}, hourly(30, 45.5f, 68.25f, 90), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines are checked in order: the straight line comes before the overtime or double line.
        const std::vector<LaborLine> lines = priceCard(c.hours, c.cls);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const Expected& e = c.lines[i];
            EXPECT_EQ(lines[i].itemCode, QLatin1String(e.itemCode));
            EXPECT_EQ(lines[i].timeCode, QLatin1String(e.timeCode));
            EXPECT_EQ(lines[i].quantity, QLatin1String(e.quantity));
            EXPECT_EQ(lines[i].unit, QLatin1String(e.unit));
            EXPECT_EQ(lines[i].rate, QLatin1String(e.rate));
            EXPECT_EQ(lines[i].payRate, QLatin1String(e.payRate));
            EXPECT_DOUBLE_EQ(lines[i].amount, e.amount);
        }
    }
}

TEST(LaborPricing, CreditInvoicesBillOnlyCardsWhoseHoursSumBelowZero)
{
    struct Case
    {
        LaborHours hours;
        bool credit, billed;
    };
    // On credit, only cards with ST + OT + DT below zero are billed: −8 + 2 is, but −2 + 2 sums to
    // zero and is not. Every ordinary case here is billed, zero hours included.
    const Case cases[] = {{{-8, 2, 0}, true, true}, {{-2, 2, 0}, true, false},
                          {{1, 0, 0}, true, false}, {{-4, 0, 0}, false, true},
                          {{0, 0, 0}, false, true}, {{0, 0, -0.5f}, true, true}};
    for (const Case& c : cases)
        EXPECT_EQ(isCardBilled(c.hours, c.credit), c.billed)
            << c.hours.ST << " " << c.hours.OT << " " << c.hours.DT << " credit " << c.credit;
}

TEST(LaborPricing, TheLastDatedRowOnOrBeforeTheDayWins)
{
    const LaborRates own{30, 45, 60, 90}, first{31, 46, 61, 91}, twentieth{32, 47, 62, 92};
    struct Case
    {
        const char* day;
        float expectedPay;
    };
    // The two calls go in date order, so on the 20th or 31st the 20th's row overwrites the 1st's;
    // 15 Dec comes before both rows and keeps the class's own pay of 30.
    for (const Case& c :
         {Case{"20240110", 31}, Case{"20240120", 32}, Case{"20240131", 32}, Case{"20231215", 30}}) {
        LaborRates r = own;
        applyDatedRates(r, QStringLiteral("20240101"), first, QLatin1String(c.day));
        applyDatedRates(r, QStringLiteral("20240120"), twentieth, QLatin1String(c.day));
        EXPECT_EQ(r.pay, c.expectedPay) << c.day;
    }
}
