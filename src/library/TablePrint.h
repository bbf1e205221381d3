#pragma once
// The generic table print: any table of any database as a report of up to 13
// columns, one line per record, in the order of an index and within an
// optional range of up to three fixed key values. vqPrint opens a print window
// (frmvqPrint) that runs the whole report into its preview while it loads.
//
// The columns come as "|"-separated lists, the first entry the leftmost
// column: field names, types (a type letter, optionally followed by a display
// mask: "C", "B", "N", "N###.00"), sizes, headings, widths in twips (0 leaves
// the column out) and alignment codes ("+^" and "-^" centre).

#include "library/PrintColumns.h"
#include "platform/vb/Variant.h"

#include <QString>

// Opens a print window of its own for the table and shows it once its report
// is complete. A key value not given is the Integer 0; a blank key field ends
// the fixed keys. When the window cannot be opened, "Error Opening Window
// vqPrint" is shown unless `quiet`.
void vqPrint(const QString& strDATAPATH, const QString& strDBNAME, const QString& strTable,
             const QString& strIndex, const QString& caption, const QString& strReportTitle,
             const QString& strModule, const QString& strColFName, const QString& strColFType,
             const QString& strColFSize, const QString& strColHText, const QString& strColWidth,
             const QString& strColAlign, const QString& strCONAME, const QString& strJOBTEXT,
             bool quiet = false, const vb::Variant& varIndexKey1 = vb::Variant::fromInteger(0),
             const QString& strIndexField1 = QString(),
             const vb::Variant& varIndexKey2 = vb::Variant::fromInteger(0),
             const QString& strIndexField2 = QString(),
             const vb::Variant& varIndexKey3 = vb::Variant::fromInteger(0),
             const QString& strIndexField3 = QString());
