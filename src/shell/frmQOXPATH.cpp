/*
 * A fixed dialog that shows one stored folder, lets the user edit it or pick it with the shared
 * search form, and stores it on Update. The constructor lays out the controls from the Design it
 * is given, Form_Load opens the store for the design's location and shows its first path, and
 * Form_Unload closes it again. Update and Cancel set bolGoForIt and strNEWPATH, which the opener
 * reads after the window has gone. The two derived windows only supply a Design and expose the
 * base's heading and box under their own names.
 */
#include "shell/frmQOXPATH.h"

#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "library/frmDBPSearch.h"
#include "platform/files/Paths.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Variant.h"

LocationDialog::LocationDialog(const Design& design, QWidget* parent)
    : forms::Form(parent), m_design(design)
{
    setObjectName(design.windowName);
    setBorderStyle(forms::vbFixedDialog);
    // Only the width comes from the design; both windows share the 1425-twip height.
    setClientSize(design.clientWidth, 1425);
    setWindowTitle(design.caption);
    setStartUpPosition(forms::vbStartUpOwner);
    setAutoFillBackground(true);
    forms::setBackColor(this, design.backColor);

    const QString sansSerif = QStringLiteral("MS Sans Serif");
    m_heading = new forms::Label(this, design.headingName, design.heading);
    // One line, as the heading has always shown: a wrapped second line would
    // fall outside the label.
    m_heading->setWordWrap(false);
    forms::setFont(m_heading, sansSerif, 9.75);
    forms::Move(m_heading, 120, 210, 2175, 300);

    m_pathBox = new forms::TextBox(this, design.textBoxName);
    forms::setFont(m_pathBox, sansSerif, 9.75);
    m_pathBox->setMaxLength(60);
    // The box runs from 2340 twips to 720 short of the right edge, which leaves room for the
    // button. A width of 9825 gives a box 6765 wide ending at 9105, with the button from 9225 to
    // 9600.
    forms::Move(m_pathBox, 2340, 150, design.clientWidth - 2340 - 720, 375);

    cmdSelectPath =
        new forms::CommandButton(this, QStringLiteral("cmdSelectPath"), QStringLiteral("="));
    cmdSelectPath->setToolTip(QStringLiteral("Click for Location Selection Form"));
    forms::Move(cmdSelectPath, design.clientWidth - 600, 150, 375, 375);

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    forms::Move(cmdUpdate, 2340, 810, 1215, 435);

    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(cmdCancel, 3720, 810, 1215, 435);

    setTabOrder({m_pathBox, cmdSelectPath, cmdUpdate, cmdCancel});

    onClick(cmdSelectPath, [this] { cmdSelectPath_Click(); });
    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    onGotFocus(m_pathBox, [this] { vqSelectAll(m_pathBox); });
    // Each typed key goes through vqKeyPress with both flags false, and the code it returns
    // replaces the key.
    onKeyPress(m_pathBox, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    // Leaving the box upper-cases its text, whether it was typed or picked.
    onLostFocus(m_pathBox, [this] { m_pathBox->setText(m_pathBox->Text().toUpper()); });
}

void LocationDialog::Form_Load()
{
    // m_opened becomes true only when the load reaches its end, and Form_Unload calls close only
    // in that case.
    m_opened = false;
    // A close by the close box must not repeat an earlier opening's answer.
    bolGoForIt = false;
    try {
        m_store.open(*m_design.location, m_design.location->workspaceName);
        m_store.ensureRecord();
        strNEWPATH = m_store.firstPath();
        // A blank folder proposes the current folder; it is stored only by Update.
        if (vqIsBlank(strNEWPATH))
            strNEWPATH = files::CurDir();
        // Only one trailing backslash is removed, so a stored "C:\DATA\" shows as "C:\DATA".
        if (strNEWPATH.endsWith(QLatin1Char('\\')))
            strNEWPATH.chop(1);
        // The box takes typing up to 60 characters, but a longer folder is shown
        // (and stored again) whole rather than cut.
        m_pathBox->setMaxLength(qMax(60, static_cast<int>(strNEWPATH.size())));
        m_pathBox->setText(strNEWPATH);
        m_opened = true;
    } catch (const vb::RuntimeError& e) {
        // The store is released without close and m_opened stays false, so the later unload does
        // not close it either.
        m_store.release();
        vqFormLoadError(*this, cmdCancel, m_design.windowName, QString::number(e.number()),
                        e.description());
    }
}

void LocationDialog::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Close only what the load opened; release runs in either case, so a failed load is also
    // released again.
    if (m_opened)
        m_store.close();
    m_store.release();
    m_opened = false;
}

void LocationDialog::cmdSelectPath_Click()
{
    // The shared picker is seeded with the box's text; a blank answer after its modal show leaves
    // the box as it was.
    frmDBPSearch& picker = frmDBPSearch::instance();
    picker.strSelectedPath = m_pathBox->Text();
    picker.Show(forms::vbModal);
    if (vqNotBlank(picker.strSelectedPath)) {
        // The limit is raised as in the load, so a long picked folder is not cut.
        m_pathBox->setMaxLength(qMax(60, static_cast<int>(picker.strSelectedPath.size())));
        m_pathBox->setText(picker.strSelectedPath);
    }
}

void LocationDialog::cmdUpdate_Click()
{
    const QString path = m_pathBox->Text();
    try {
        m_store.storePath(path);
    } catch (const vb::RuntimeError& e) {
        // The folder could not be stored (a read-only or locked database, a
        // folder longer than the field): say so and leave the dialog open.
        vqErrorMessage(m_design.windowName, QString::number(e.number()), e.description(), false);
        return;
    }
    // The results are set only after storePath succeeds, so a failed store leaves bolGoForIt false
    // from the load.
    strNEWPATH = path;
    bolGoForIt = true;
    Unload();
}

void LocationDialog::cmdCancel_Click()
{
    // Cancel clears the answer even if an earlier Update in the same opening had failed.
    bolGoForIt = false;
    Unload();
}

// Supplies its names, a grey of 192, a width of 9825 and the data-folder location; its two members
// alias the base's heading and box.
frmQOXPATH::frmQOXPATH(QWidget* parent)
    : LocationDialog({QStringLiteral("frmQOXPATH"), QStringLiteral("Tavrilo Database Location"),
                      QStringLiteral("lblHQOXPATH"), QStringLiteral("Database Location:"),
                      QStringLiteral("txtQOXPATH"), forms::RGB(192, 192, 192), 9825,
                      &shell::dataFolderLocation()},
                     parent),
      lblHQOXPATH(m_heading), txtQOXPATH(m_pathBox)
{
}

// Differs from the data-folder dialog only in its names, the lighter 224 grey, the 10260 width and
// the documents-folder location.
frmQOXDOCPATH::frmQOXDOCPATH(QWidget* parent)
    : LocationDialog({QStringLiteral("frmQOXDOCPATH"), QStringLiteral("Tavrilo Documents Location"),
                      QStringLiteral("lblHQOXDOCPATH"), QStringLiteral("Location of Documents:"),
                      QStringLiteral("txtQOXDOCPATH"), forms::RGB(224, 224, 224), 10260,
                      &shell::documentsFolderLocation()},
                     parent),
      lblHQOXDOCPATH(m_heading), txtQOXDOCPATH(m_pathBox)
{
}
