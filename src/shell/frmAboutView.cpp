/*
 * Builds the About box's controls in code and shows the site information read through a
 * SiteInfoTable, with a system information button and a web link. Form_Load opens the table, fills
 * the lines and sets bolLoaded. Shift+F10 then opens the editor modally and re-reads the record
 * after it closes. release closes the table on unload, on a failed load and in the destructor.
 */
#include "shell/frmAboutView.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Services.h"
#include "platform/vb/Interaction.h"
#include "shell/ProductInfo.h"
#include "shell/SystemInfo.h"
#include "shell/frmAboutEdit.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Function key codes run in sequence, so F1 plus 9 is F10.
constexpr int kKeyF10 = forms::vbKeyF1 + 9;

// The family's mark: an orange square with a white "O", drawn rather than
// shipped as a file.
QPixmap logo()
{
    // A 64 by 64 transparent pixmap: a square inset by 2 with corners of radius 10, then a white
    // ring 7 pixels wide and 32 across, centred at (32, 32).
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 120, 30));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setPen(QPen(Qt::white, 7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(16, 16, 32, 32));
    return pm;
}

} // namespace

QString frmAboutView::linkAddress()
{
    return QStringLiteral("https://www.orvanta.example/");
}

frmAboutView::frmAboutView(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmAboutView"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(6330, 5040);
    setWindowTitle(QStringLiteral("About "));
    setStartUpPosition(forms::vbStartUpOwner);

    picLogo = new forms::PictureBox(this, QStringLiteral("picLogo"));
    picLogo->setPixmap(logo());
    forms::Move(picLogo, 240, 240, 1080, 1080);

    lblFamily = new forms::Label(this, QStringLiteral("lblFamily"), QStringLiteral("Orvanta"));
    forms::setFont(lblFamily, QStringLiteral("Times New Roman"), 12, true);
    {
        QFont f = lblFamily->font();
        f.setItalic(true);
        lblFamily->setFont(f);
    }
    forms::Move(lblFamily, 1560, 240, 1005, 330);
    lblRegistered =
        new forms::Label(this, QStringLiteral("lblRegistered"), QStringLiteral("\u00AE"));
    // The mark starts at 2505, 60 before the family label's right edge (1560 + 1005 = 2565), and
    // 15 higher, so it sits against the name like a superscript.
    forms::Move(lblRegistered, 2505, 225, 240, 255);
    lblPublisher = new forms::Label(this, QStringLiteral("lblPublisher"), shell::makerText());
    forms::Move(lblPublisher, 1560, 570, 4500, 255);

    lblModuleName = new forms::Label(this, QStringLiteral("lblModuleName"));
    forms::setFont(lblModuleName, QStringLiteral("Arial"), 12, true);
    forms::Move(lblModuleName, 1560, 900, 4500, 360);
    lblVersionNumber = new forms::Label(this, QStringLiteral("lblVersionNumber"));
    forms::Move(lblVersionNumber, 1560, 1290, 4500, 255);
    lblCopyRight = new forms::Label(this, QStringLiteral("lblCopyRight"));
    lblCopyRight->setWordWrap(true);
    forms::Move(lblCopyRight, 1560, 1590, 4500, 450);

    auto line = [this](const QString& name, int left, int top, int width) {
        auto* l = new forms::Label(this, name);
        forms::Move(l, left, top, width, 255);
        return l;
    };
    lblCompany = line(QStringLiteral("lblCompany"), 1560, 2160, 4500);
    lblAddress1 = line(QStringLiteral("lblAddress1"), 1560, 2415, 4500);
    lblAddress2 = line(QStringLiteral("lblAddress2"), 1560, 2670, 4500);
    lblAddress3 = line(QStringLiteral("lblAddress3"), 1560, 2925, 4500);
    lblHSerialNumber = line(QStringLiteral("lblHSerialNumber"), 1560, 3240, 1680);
    lblHSerialNumber->setText(QStringLiteral("Serial Number:"));
    // The caption at 1560 with width 1680 ends at 3240, just before its value starts at 3300; the
    // job site row repeats this 255 lower.
    lblSerialNumber = line(QStringLiteral("lblSerialNumber"), 3300, 3240, 2760);
    lblHJobSiteNumber = line(QStringLiteral("lblHJobSiteNumber"), 1560, 3495, 1680);
    lblHJobSiteNumber->setText(QStringLiteral("Job Site Number:"));
    lblJobSiteNumber = line(QStringLiteral("lblJobSiteNumber"), 3300, 3495, 2760);

    lblCredit = line(QStringLiteral("lblCredit"), 240, 3960, 4320);
    lblCredit->setText(QStringLiteral("Print preview and printing built on Qt."));
    lblLink = line(QStringLiteral("lblLink"), 240, 4260, 4320);
    lblLink->setText(QStringLiteral("www.orvanta.example"));
    forms::setFont(lblLink, QStringLiteral("Tahoma"), 8.25, true);
    {
        QFont f = lblLink->font();
        f.setUnderline(true);
        lblLink->setFont(f);
    }
    forms::setForeColor(lblLink, forms::RGB(0, 0, 128));
    lblLink->setCursor(Qt::PointingHandCursor);

    cmdOK = new forms::CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    forms::Move(cmdOK, 4800, 3960, 1260, 375);
    cmdSysInfo = new forms::CommandButton(this, QStringLiteral("cmdSysInfo"),
                                          QStringLiteral("&System Info..."));
    forms::Move(cmdSysInfo, 4800, 4440, 1260, 375);
    // OK is both the default and the cancel button, so Enter and Escape both close the box.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    setTabOrder({cmdOK, cmdSysInfo});

    onClick(cmdOK, [this] { Unload(); });
    onClick(cmdSysInfo, [this] { StartSysInfo(); });
    // openLink returns false when nothing opened the address; the message names the address under
    // the program's title.
    onClick(lblLink, [] {
        // Nothing may open it on a machine without a web browser: say so.
        if (!forms::services().openLink(linkAddress()))
            vb::MsgBox(QStringLiteral("The link ") + linkAddress() +
                           QStringLiteral(" cannot be opened: no web browser was found."),
                       vb::vbExclamation + vb::vbOKOnly, vb::appTitle());
    });
}

frmAboutView::~frmAboutView()
{
    // The destructor also releases, which covers a form destroyed without an unload.
    release();
}

void frmAboutView::Form_Load()
{
    setKeyPreview(true);
    bolLoaded = false;
    try {
        m_table = std::make_unique<shell::SiteInfoTable>(strDATAPATH, strDBNAME);
        ShowSiteInfo();
        // A blank strCopyRight falls back to the program's own notice text.
        lblCopyRight->setText(vqNotBlank(strCopyRight) ? strCopyRight : shell::noticeText());
        bolLoaded = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        release();
        vqFormLoadError(*this, cmdOK, QStringLiteral("frmAboutView"), QString::number(e.number),
                        e.description);
    }
}

void frmAboutView::ShowSiteInfo()
{
    // With AddEmptyRecord, an empty table gets a record with no field set, so the lines come out
    // blank; siteInfoLines moves the city line up when ADDRESS2 is blank.
    const shell::SiteInfoLines lines =
        shell::siteInfoLines(m_table->read(shell::SiteInfoTable::WhenEmpty::AddEmptyRecord));
    lblCompany->setText(lines.company);
    lblAddress1->setText(lines.address1);
    lblAddress2->setText(lines.address2);
    lblAddress3->setText(lines.address3);
    lblSerialNumber->setText(lines.serialNumber);
    lblJobSiteNumber->setText(lines.jobSiteNumber);
}

void frmAboutView::Form_KeyDown(int& keyCode, int shift)
{
    // Only Shift alone qualifies: shift must equal the Shift mask exactly, so Ctrl+Shift+F10 does
    // nothing. Clearing keyCode keeps the key from reaching the focused control.
    if (keyCode == kKeyF10 && shift == forms::vbShiftMask) {
        keyCode = 0;
        openEditor();
    }
}

void frmAboutView::openEditor()
{
    // ShowSiteInfo reads through m_table, so without a loaded table the editor is not opened at
    // all.
    if (!bolLoaded)
        return;
    // The editor is created once and then reused. Only strDATAPATH is passed to it, so it keeps
    // its own blank strDBNAME, which means MAIN.mdb.
    if (!m_editor)
        m_editor = std::make_unique<frmAboutEdit>();
    m_editor->strDATAPATH = strDATAPATH;
    // A modal Show returns only after the editor closes, so the re-read below picks up whatever it
    // saved.
    m_editor->Show(forms::vbModal);
    try {
        ShowSiteInfo();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("frmAboutView"), QString::number(e.number), e.description,
                       false);
    }
}

void frmAboutView::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
    bolLoaded = false;
}

void frmAboutView::release()
{
    if (m_table) {
        try {
            m_table->close();
        } catch (...) {
        }
        m_table.reset();
    }
}

void frmAboutView::StartSysInfo()
{
    // The result is ignored, because startSystemInfo itself tells the user when the tool cannot
    // start.
    shell::startSystemInfo();
}

bool frmAboutView::GetKeyValue(qint32 keyRoot, const QString& keyName, const QString& valueName,
                               QString& value)
{
    // The signed root keeps its bits when cast, so 0x80000002 passed as a negative qint32 still
    // matches HKEY_LOCAL_MACHINE.
    return shell::readRegistryValue(static_cast<quint32>(keyRoot), keyName, valueName, value);
}
