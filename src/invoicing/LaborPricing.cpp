/*
 * Prices one time card. It decides whether a credit invoice bills the card, picks the dated rates
 * in effect, and turns each nonzero kind of hours into a line with its text fields and a
 * two-decimal amount. It works only on the values handed in and uses no database.
 */
#include "invoicing/LaborPricing.h"

#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

namespace invoicing {

namespace {

QString hoursText(float hours)
{
    // Three decimals: 7.5 hours gives 7.500.
    return vb::Format(vb::Variant::fromSingle(hours), QStringLiteral("#########.000")).trimmed();
}

// The amount of a line: the single-precision hours times the rate as read back from
// its text, taken at two decimals the way the file shows them (a half away from zero).
double lineAmount(float hours, double rateValue)
{
    const double product = static_cast<double>(hours) * rateValue;
    return vb::Val(vb::Format(vb::Variant::fromDouble(product), QStringLiteral("###########.00")));
}

} // namespace

QString laborRateText(float rate)
{
    return vb::Format(vb::Variant::fromSingle(rate), QStringLiteral("############.00")).trimmed();
}

bool isCardBilled(const LaborHours& hours, bool creditInvoice)
{
    if (!creditInvoice)
        return true;
    // Summed in single precision, as the hours are stored.
    const float sum = hours.OT + hours.ST + hours.DT;
    return sum < 0.0f;
}

void applyDatedRates(LaborRates& rates, const QString& rowDate, const LaborRates& rowRates,
                     const QString& dayKey)
{
    // Both are fixed-width eight-digit keys, so comparing the texts orders them as dates.
    if (QString::compare(dayKey, rowDate, Qt::CaseSensitive) >= 0)
        rates = rowRates;
}

std::vector<LaborLine> priceCard(const LaborHours& hours, const LaborClass& cls)
{
    const QString payText = laborRateText(cls.rates.pay);
    const QString unit = cls.DAYRATE ? QStringLiteral("DAY") : QStringLiteral("HR");
    struct Kind
    {
        float hours;
        float rate;
        const char* code;
        const QString* itemCode;
    };
    // Double time uses the overtime line type and the time code HT.
    const Kind kinds[] = {{hours.ST, cls.rates.st, "ST", &cls.LTYPEST},
                          {hours.OT, cls.rates.ot, "OT", &cls.LTYPEOT},
                          {hours.DT, cls.rates.dt, "HT", &cls.LTYPEOT}};
    std::vector<LaborLine> lines;
    for (const Kind& k : kinds) {
        // Example: ST 8, OT 0, DT 2 gives two lines, ST and HT.
        if (k.hours == 0.0f)
            continue;
        LaborLine line;
        line.itemCode = *k.itemCode;
        // A day-rate class shows DAY as the time code and the unit for every kind.
        line.timeCode = cls.DAYRATE ? QStringLiteral("DAY") : QString::fromLatin1(k.code);
        line.quantity = hoursText(k.hours);
        line.unit = unit;
        line.rate = laborRateText(k.rate);
        line.payRate = payText;
        // The rate goes in as its two-decimal text read back, so 8 hours at 25.50 give 204.00.
        line.amount = lineAmount(k.hours, vb::Val(line.rate));
        lines.push_back(line);
    }
    return lines;
}

} // namespace invoicing
