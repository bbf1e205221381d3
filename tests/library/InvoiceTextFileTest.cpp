#include "library/InvoiceTextFile.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct TextFileCase
{
    const char* folder;
    const char* fileName;
    const char* path;
};

// The run writes the file by this name and the invoice list views and copies it
// by the same one: a data folder given with blanks around it names the folder
// without them, for all three.
TEST(InvoiceTextFile, FolderAndNameTrimmedOfBlanksNameInUpperCase)
{
    const TextFileCase cases[] = {
        {"D:\\DATA", "JAN24", "D:\\DATA\\JAN24.txt"},
        {"D:\\DATA ", " jan24 ", "D:\\DATA\\JAN24.txt"},
        {"  C:\\XFER  ", "Inv1", "C:\\XFER\\INV1.txt"},
        {"C:\\Data Files", "a b", "C:\\Data Files\\A B.txt"},
    };
    for (const TextFileCase& c : cases)
        EXPECT_EQ(invoiceTextFilePath(QString::fromUtf8(c.folder), QString::fromUtf8(c.fileName)),
                  QString::fromUtf8(c.path))
            << c.folder << " + " << c.fileName;
}

} // namespace
