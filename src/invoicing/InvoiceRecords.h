#pragma once
// The records of the electronic invoice text file: one line each, fields joined by
// "|", the tag first. The values are put in as the builders give them. Nothing in a
// file that goes to a client is altered on the way: a value holding "|" (it would
// split the record), a control character (NUL, tab, CR, LF, anything below 0x20,
// DEL and the C1 controls U+0080 to U+009F) or a character Windows-1252 has no form
// for is refused (see Record::unsafeField), never cleaned or replaced by "?". The
// printable characters Windows-1252 keeps at the bytes 0x80 to 0x9F ("€", "‚",
// "ƒ" ... "Ÿ") are carried like any other.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace invoicing {

// One record: its tag, its fields (named for messages) and whether the line ends
// with a separator.
struct Record
{
    QString tag;        // "H1" ... "SD"; empty for the incomplete marker
    QStringList names;  // field names for messages (fieldLabel), in the order written
    QStringList values; // field values
    bool finalSeparator = true;
    QString literal; // a line without fields (the incomplete marker)

    // The line as written, without line end.
    QString text() const;
    // The index of the first value holding a character the file cannot carry.
    std::optional<int> unsafeField() const;
};

// Below 0x20, DEL (0x7F) or a C1 control (U+0080 to U+009F).
bool isControlCharacter(char32_t c);
// The first character of `value` the file cannot carry: "|", a control character, or
// one with no Windows-1252 form (a character beyond 16 bits as a whole).
std::optional<char32_t> unsafeCharacter(const QString& value);
// The character for a message: "U+0009" for a control character (or a lone
// surrogate), else the character in quotes and its code ("\"Ł\" (U+0141)").
QString characterName(char32_t c);

// How every message names a field, from one table: a stored field that a window of
// this program edits (the invoice header form, the job profile form, the lump-sum
// window, the client-code dialog) by the caption of its box as that window shows it,
// after its tab or frame where the window shows that caption more than once, and the
// stored name after it ("Invoice Description (FREEFORM)", "Per Diem Invoicing Codes -
// Cost Object (PDCOCODE)", "Vendor Information - Name (VENDORNAME)"); a stored field
// no window edits by what it holds and its stored name ("shipping information
// (SHIPINFO)"); any other value by the name it is given ("quantity", "cost object").
QString fieldLabel(const QString& field);

// The ten fields of a client's or vendor's block, in the order written.
struct AddressBlock
{
    std::array<QString, 10> values;
    // "FUNCTION", "NAME" ... "CONTACTEMAIL": the stored fields are the prefix
    // ("CLIENT" or "VENDOR") followed by these.
    static const std::array<QString, 10>& suffixes();
};

// The five records of one billed item, as the builder fills them. D1's fields 2 to 6
// and 14 and SD's fields 2 and 5 come from the run.
struct LineGroup
{
    // D1
    QString reference;          // field 7
    QString itemCode;           // field 8, or 10 with codeInField10
    bool codeInField10 = false; // the job profile's ESNCOL is not blank (labour, lump sums)
    // D2
    QString firstDay, lastDay; // year-month-day with hyphens
    QString timeCode, quantity, unit, rate, secondAmount;
    // D3
    QString name, firstName, middleInitial, number;
    // D4
    QString description;
    // SD
    QString costObject, networkActivity;

    // The stored field a value came from, where a window of this program edits it
    // ("PDCOCODE", "Desc", "COSTOBJECT"): a refusal names the value as fieldLabel
    // names that field. Empty: the record's own name for the place ("cost object").
    struct Sources
    {
        QString itemCode, unit, name, description, costObject, networkActivity;
    };
    Sources from;
};

// Year-month-day with hyphens from eight stored characters: 1-4, "-", 5-6, "-", 7-8
// (no check that they are digits).
QString hyphenDate(const QString& yyyymmdd);

// The bare file name of an attachment: trimmed, then what follows the last "\",
// then what follows the last ":".
QString bareAttachmentName(const QString& attachment);

// A number with the pattern "#########.00", trimmed (".00" for zero; an exact half
// goes away from zero).
QString formatAmount(double value);

// A header's values, as the run hands them to the writers.
struct HeaderRecordValues
{
    QString vendorNo, invNo, invDate, kind, contract, typeCode, coCode, originalInvNo, freeForm,
        shipInfo;
};

Record recordH1(const HeaderRecordValues& v);
Record recordH2(const QString& prefix, const AddressBlock& block);
Record recordH3(const QString& attachmentName);
// D1 with the run's values: the group number, the profile's contract line, plant code,
// AP code and work location, and the reviewer.
struct D1RunValues
{
    qint16 groupNumber = 0;
    QString contractLine, plantCode, apCode, workLocation, reviewer;
};
Record recordD1(const D1RunValues& run, const QString& reference, const QString& itemCode,
                bool codeInField10);
Record recordD2(const QString& firstDay, const QString& lastDay, const QString& timeCode,
                const QString& quantity, const QString& unit, const QString& rate,
                const QString& secondAmount);
Record recordD3(const QString& name, const QString& firstName, const QString& middleInitial,
                const QString& number);
Record recordD4(const QString& description);
Record recordSD(const QString& costObject, const QString& networkActivity, const QString& glCode);
// D1, D2, D3, D4 and SD of a line group, each value named after its source.
std::array<Record, 5> lineGroupRecords(const D1RunValues& run, const LineGroup& group,
                                       const QString& glCode);
Record recordT1(double total, int groups);
Record recordT2(double discount, const QString& description);
Record incompleteMarker();

} // namespace invoicing
