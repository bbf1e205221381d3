#pragma once
// The two location dialogs: the data folder (QOXPATH.MDB) and the documents
// folder (QOXDOCPATH.MDB). They are twins: LocationDialog does the work, each
// window gives its names, caption, colours and size.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/LocationStore.h"

#include <QString>

class LocationDialog : public forms::Form
{
    Q_OBJECT

public:
    // Result members, read by the main window after the dialog closes.
    bool bolGoForIt = false; // True after Update
    QString strNEWPATH;      // the folder shown; after Update the folder stored
    // Set by the main window: its client size, to centre the folder picker.
    qint32 lngMAINHeight = 0;
    qint32 lngMAINWidth = 0;

    forms::CommandButton* cmdSelectPath;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdCancel;

protected:
    struct Design
    {
        QString windowName;
        QString caption;
        QString headingName;
        QString heading;
        QString textBoxName;
        qint32 backColor;
        int clientWidth;
        const shell::LocationKind* location;
    };
    LocationDialog(const Design& design, QWidget* parent);

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    forms::Label* m_heading;
    forms::TextBox* m_pathBox;

private:
    void cmdSelectPath_Click();
    void cmdUpdate_Click();
    void cmdCancel_Click();

    Design m_design;
    shell::LocationStore m_store;
    bool m_opened = false;
};

class frmQOXPATH : public LocationDialog
{
    Q_OBJECT

public:
    explicit frmQOXPATH(QWidget* parent = nullptr);

    forms::Label* lblHQOXPATH;
    forms::TextBox* txtQOXPATH;
};

class frmQOXDOCPATH : public LocationDialog
{
    Q_OBJECT

public:
    explicit frmQOXDOCPATH(QWidget* parent = nullptr);

    forms::Label* lblHQOXDOCPATH;
    forms::TextBox* txtQOXDOCPATH;
};
