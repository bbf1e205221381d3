#pragma once
// "View/Print Electronic Invoice Text File": one invoice text file laid out
// on landscape pages in the preview, with the file's name at the head of each
// page and its date and the page number at the foot; the user pages through
// it and prints the pages chosen. The invoice list opens a new one per file
// and sets strLoadFile before it loads. The window only reads the file.

#include "library/ReportWindow.h"

#include <QString>

class frmQOXINV04 : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmQOXINV04(QWidget* parent = nullptr);
    ~frmQOXINV04() override;

    // Set by the opener: the file's full name (data folder, "\", name, ".txt").
    QString strLoadFile;

    forms::CommandButton* cmdPrint;

protected:
    void Form_Load() override;
    void printReport() override;
};
