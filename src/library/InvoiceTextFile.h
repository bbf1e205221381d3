#pragma once
// The invoice text file of a header: one name for the invoice list's View Text
// File and Copy and for the invoice run, so all three always mean the same file.
//
//     const QString path = invoiceTextFilePath(strDATAPATH, header.FNAME);
//     if (files::fileExists(path)) ...
//
// The path keeps its Windows form (the data folder, "\", the header's FNAME
// trimmed and in upper case, ".txt"); the files layer turns it into the file
// on disk, matching the name without regard to case.

#include <QString>

QString invoiceTextFilePath(const QString& dataPath, const QString& fileName);
// The same name in another folder (the file transfer folder of Copy); the
// folder is trimmed.
QString invoiceTextFileIn(const QString& folder, const QString& fileName);
