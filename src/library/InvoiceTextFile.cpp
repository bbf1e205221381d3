/*
 * Builds the path: trimmed folder, "\", the trimmed and upper-cased name, then ".txt".
 */
#include "library/InvoiceTextFile.h"

#include "platform/vb/Text.h"

QString invoiceTextFilePath(const QString& folder, const QString& fileName)
{
    return vb::Trim(folder) + QStringLiteral("\\") + vb::UCase(vb::Trim(fileName)) +
           QStringLiteral(".txt");
}
