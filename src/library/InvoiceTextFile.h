#pragma once
// The invoice text file of a header: one name for the invoice run, which writes
// it, and for the invoice list's View Text File and Copy, so all three always
// mean the same file.
//
//     const QString path = invoiceTextFilePath(strDATAPATH, header.FNAME);
//     if (files::fileExists(path)) ...
//
// The path keeps its Windows form (the folder trimmed of blanks, "\", the
// header's FNAME trimmed of blanks and in upper case, ".txt"); the files layer
// turns it into the file on disk, matching the name without regard to case.

#include <QString>

// The file in a folder: the data folder, where the run writes it, or the file
// transfer folder of Copy.
QString invoiceTextFilePath(const QString& folder, const QString& fileName);
