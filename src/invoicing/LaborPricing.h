#pragma once
// The pricing of one time card of a labour invoice, apart from the databases: which
// cards a credit invoice bills, the rates of the class code in effect on the card's
// day, and the line of each kind of hours (straight, over and double time) with its
// texts and amount.
//
//     LaborClass cls = ...;                      // CCLIST's row of the card's class
//     applyDatedRates(cls.rates, rowDate, rowRates, dayKey);   // each CCRATES row, in order
//     for (const LaborLine& line : priceCard(card, cls))       // up to three lines
//         ... D1 item code, D2 time code, quantity, unit, rate, pay rate; line.amount
//
// Every rate is taken at two decimals before it is used (the rate texts are read back
// as numbers), and so is every amount.

#include <QString>
#include <QtGlobal>
#include <vector>

namespace invoicing {

// The hours of one card (single precision, as stored).
struct LaborHours
{
    float ST = 0, OT = 0, DT = 0;
};

// The four rates of a class code or of one of its dated rows.
struct LaborRates
{
    float pay = 0, st = 0, ot = 0, dt = 0;
};

// What the pricing reads of the card's class code.
struct LaborClass
{
    QString LTYPEST, LTYPEOT; // trimmed
    bool DAYRATE = false;
    LaborRates rates;
};

// One line group's priced values.
struct LaborLine
{
    QString itemCode;  // D1: the straight-time line type, or the overtime one for OT and DT
    QString timeCode;  // D2 field 4: "DAY", or "ST", "OT", "HT"
    QString quantity;  // D2 field 5: the hours with three decimals
    QString unit;      // D2 field 6: "DAY" or "HR"
    QString rate;      // D2 field 7: the bill rate with two decimals
    QString payRate;   // D2 field 8: the pay rate with two decimals
    double amount = 0; // hours times the two-decimal rate, taken at two decimals
};

// Whether an invoice bills the card: a credit invoice only the cards whose hours sum
// (in single precision) below zero, any other invoice every card.
bool isCardBilled(const LaborHours& hours, bool creditInvoice);

// A dated rate row applies to a card when its day is not after the card's (both as
// eight digits of year, month and day); applied in index order, the last one wins.
void applyDatedRates(LaborRates& rates, const QString& rowDate, const LaborRates& rowRates,
                     const QString& dayKey);

// The lines of a card: straight, over and double time, each only when its hours are
// not zero.
std::vector<LaborLine> priceCard(const LaborHours& hours, const LaborClass& cls);

// A rate as the file shows it ("############.00", trimmed).
QString laborRateText(float rate);

} // namespace invoicing
