#include "library/InvoiceTextFile.h"

#include "platform/vb/Text.h"

namespace {

QString baseName(const QString& fileName)
{
    return vb::UCase(vb::Trim(fileName)) + QStringLiteral(".txt");
}

} // namespace

QString invoiceTextFilePath(const QString& dataPath, const QString& fileName)
{
    return dataPath + QStringLiteral("\\") + baseName(fileName);
}

QString invoiceTextFileIn(const QString& folder, const QString& fileName)
{
    return vb::Trim(folder) + QStringLiteral("\\") + baseName(fileName);
}
