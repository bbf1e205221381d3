/*
 * Opens the generic table print window. vqPrint creates a frmvqPrint marked to be deleted on
 * unload and copies every report argument into its public members. Only then does it set the
 * caption, which loads the window and runs the report with those members in place. The window is
 * then shown modeless. Any exception from creating, loading or showing it lands in the catch,
 * which reports it only when quiet is false.
 */
#include "library/TablePrint.h"

#include "library/frmvqPrint.h"
#include "platform/vb/Interaction.h"

void vqPrint(const QString& strDATAPATH, const QString& strDBNAME, const QString& strTable,
             const QString& strIndex, const QString& caption, const QString& strReportTitle,
             const QString& strModule, const QString& strColFName, const QString& strColFType,
             const QString& strColFSize, const QString& strColHText, const QString& strColWidth,
             const QString& strColAlign, const QString& strCONAME, const QString& strJOBTEXT,
             bool quiet, const vb::Variant& varIndexKey1, const QString& strIndexField1,
             const vb::Variant& varIndexKey2, const QString& strIndexField2,
             const vb::Variant& varIndexKey3, const QString& strIndexField3)
{
    try {
        auto* window = new frmvqPrint;
        // The pointer is held nowhere else, so the window has to free itself once unloaded.
        window->setDeleteOnUnload(true);
        window->strDATAPATH = strDATAPATH;
        window->strDBNAME = strDBNAME;
        window->strTable = strTable;
        window->strIndex = strIndex;
        window->strReportTitle = strReportTitle;
        window->strModule = strModule;
        window->strColFName = strColFName;
        window->strColFType = strColFType;
        window->strColFSize = strColFSize;
        window->strColHText = strColHText;
        window->strColWidth = strColWidth;
        window->strColAlign = strColAlign;
        window->varIndexKey1 = varIndexKey1;
        window->strIndexField1 = strIndexField1;
        window->varIndexKey2 = varIndexKey2;
        window->strIndexField2 = strIndexField2;
        window->varIndexKey3 = varIndexKey3;
        window->strIndexField3 = strIndexField3;
        window->strCONAME = strCONAME;
        window->strJOBTEXT = strJOBTEXT;
        // The caption is the window's first use: it loads it, and the whole
        // report runs in that load with every member already set.
        window->setCaption(caption);
        // Modeless: vqPrint returns at once and the window stays open on its own.
        window->Show(forms::vbModeless);
    } catch (...) {
        // When quiet, a failure is swallowed without a message, and the caller learns nothing of
        // it.
        if (!quiet)
            vb::MsgBox(QStringLiteral("Error Opening Window vqPrint"),
                       vb::vbCritical + vb::vbOKOnly, QStringLiteral("Error: vqPrint"));
    }
}
