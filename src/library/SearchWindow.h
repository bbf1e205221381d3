#pragma once
// The way into the search window: the caller describes the search, the window
// shows modal, and the answer is the chosen record's bookmark text, or " " when
// the user cancelled or the window could not open. The caller positions its own
// table-type recordset of the same table on a non-blank answer (any workspace):
//
//     const QString bm = vqSearch(folder, "MAIN", "COLIST", "CONO|CONAME",
//                                 "Search Company Numbers", "Company Numbers",
//                                 "CONO|CONAME", "N|C", "2|30", "Co. #|Company Name",
//                                 "600|4000", "0|0", 1);
//     if (vqNotBlank(bm)) { rs.setBookmark(bm); ... }
//
// Lists are "|"-separated, one entry per column (at most seven): index names
// (a blank entry: not searchable), field names, types ("C" text, "N" numeric,
// optionally followed by a display mask), sizes, headings, widths in twips
// (0 hides the column) and alignments (0 left, 1 right, 2 centre).

#include "platform/vb/Variant.h"

#include <QString>
#include <vector>

// A fixed key: its value and the field of the table that holds it, in the
// order of the index's leading fields.
struct SearchKey
{
    vb::Variant value;
    QString field;
};

QString vqSearch(const QString& strDATAPATH, const QString& strDBNAME, const QString& strTable,
                 const QString& strColIName, const QString& strCaption,
                 const QString& strSearchTitle, const QString& strColFName,
                 const QString& strColFType, const QString& strColFSize, const QString& strColHText,
                 const QString& strColWidth, const QString& strColAlign, qint16 intSearchCol,
                 const std::vector<SearchKey>& keys = {}, const QString& instruction = QString());
