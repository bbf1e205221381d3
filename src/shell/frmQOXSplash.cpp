/*
 * Builds the borderless splash panel: a frame holding a drawn picture and text labels, plus two
 * labels placed on the panel itself over the frame. Pressing any key, or clicking the frame or any
 * label inside it, calls Unload. makeLabel gives each label its font, and tavriloPicture paints
 * the picture in code.
 */
#include "shell/frmQOXSplash.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"
#include "shell/ProductInfo.h"

#include <QPainter>
#include <QPixmap>

namespace {

// forms::makeFont takes only the bold flag, so italic is set on the font afterwards.
forms::Label* makeLabel(QWidget* parent, const QString& name, const QString& caption,
                        const QString& family, double points, bool bold, bool italic = false)
{
    auto* l = new forms::Label(parent, name, caption);
    QFont f = forms::makeFont(family, points, bold);
    f.setItalic(italic);
    l->setFont(f);
    return l;
}

} // namespace

// Fills the picture with dark blue and paints two yellow rectangles. One is a bar from 15% to 85%
// across and from 15% to 33% down; the other is a centred column 20% wide running from 15% to 85%
// down.
QPixmap tavriloPicture(int width, int height)
{
    QPixmap pm(width, height);
    pm.fill(QColor(0, 64, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawRect(QRectF(width * 0.15, height * 0.15, width * 0.7, height * 0.18));
    p.drawRect(QRectF(width * 0.4, height * 0.15, width * 0.2, height * 0.7));
    return pm;
}

frmQOXSplash::frmQOXSplash(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXSplash"));
    setBorderStyle(forms::vbBSNone);
    // The frame sits 60 twips in from each side at 7260 by 4125, which leaves a 60-twip border
    // around it.
    setClientSize(7380, 4245);
    // Key preview sends keys to Form_KeyPress before any control sees them, so a key closes the
    // panel whatever has the focus.
    setKeyPreview(true);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(192, 192, 192));

    Frame1 = new forms::Frame(this, QStringLiteral("Frame1"));
    forms::Move(Frame1, 60, 60, 7260, 4125);

    imgLogo = new forms::PictureBox(Frame1, QStringLiteral("imgLogo"));
    imgLogo->setPixmap(tavriloPicture(70, 88));
    // The box is sized in twips from the same 70 by 88 pixels as the picture, so the picture fills
    // it exactly.
    forms::Move(imgLogo, 360, 600, forms::toTwips(70), forms::toTwips(88));

    const QString arial = QStringLiteral("Arial");
    lblProductName = makeLabel(Frame1, QStringLiteral("lblProductName"), QStringLiteral("Tavrilo"),
                               arial, 26.25, true);
    forms::Move(lblProductName, 1800, 240, 4800, 660);
    lblCompanyProduct = makeLabel(Frame1, QStringLiteral("lblCompanyProduct"),
                                  QStringLiteral("An Application from the"), arial, 12, true);
    forms::Move(lblCompanyProduct, 1800, 1020, 4800, 330);
    lblFamily = makeLabel(Frame1, QStringLiteral("lblFamily"), QStringLiteral("Orvanta"),
                          QStringLiteral("Times New Roman"), 18, true, true);
    forms::Move(lblFamily, 1800, 1410, 1500, 450);
    // The trade mark sign and the version text lie on the panel itself, over
    // the frame: a click on them must not reach the frame, which closes the panel.
    lblTrademark =
        makeLabel(this, QStringLiteral("lblTrademark"), QStringLiteral("\u2122"), arial, 12, true);
    // The sign follows the family name as the stand-in font draws it.
    const int familyRight =
        1800 + forms::toTwips(lblFamily->fontMetrics().horizontalAdvance(lblFamily->text()));
    // Panel coordinates are frame coordinates plus the frame's 60-twip offset. The sign therefore
    // sits on the family label's row at 1410, just right of the family name's measured text.
    forms::Move(lblTrademark, 60 + familyRight, 60 + 1410, 360, 330);
    lblOf = makeLabel(Frame1, QStringLiteral("lblOf"), QStringLiteral("of"), arial, 12, true);
    forms::Move(lblOf, 1800, 1920, 600, 330);
    lblTagline =
        makeLabel(Frame1, QStringLiteral("lblTagline"), shell::familyTagline(), arial, 12, true);
    forms::Move(lblTagline, 1800, 2310, 5200, 330);
    lblCompany =
        makeLabel(Frame1, QStringLiteral("lblCompany"), shell::makerText(), arial, 9.75, false);
    forms::Move(lblCompany, 1800, 2880, 5200, 300);
    lblWarning =
        makeLabel(Frame1, QStringLiteral("lblWarning"), shell::noticeText(), arial, 8.25, false);
    forms::Move(lblWarning, 180, 3660, 4800, 255);
    lblVersion = makeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Version Here"),
                           arial, 8.25, false);
    lblVersion->setAlignment(forms::vbRightJustify);
    // With the same offset, the label spans 5100 to 7140 on the panel, and its right-justified
    // text ends inside the frame's right edge at 7320.
    forms::Move(lblVersion, 60 + 5040, 60 + 3660, 2040, 255);
    // Both labels are raised so that the frame, a sibling on the panel, does not cover them.
    lblTrademark->raise();
    lblVersion->raise();

    // Any click on the face closes the panel, but for the trade mark sign and
    // the version text.
    const auto close = [this] { Unload(); };
    // The trade mark sign and the version text are left out of this list, so a click on them does
    // nothing.
    for (QObject* c : {static_cast<QObject*>(Frame1), static_cast<QObject*>(imgLogo),
                       static_cast<QObject*>(lblProductName),
                       static_cast<QObject*>(lblCompanyProduct), static_cast<QObject*>(lblFamily),
                       static_cast<QObject*>(lblOf), static_cast<QObject*>(lblTagline),
                       static_cast<QObject*>(lblCompany), static_cast<QObject*>(lblWarning)})
        onClick(c, close);
}

// The key's value is ignored; any key that reaches here closes the panel.
void frmQOXSplash::Form_KeyPress(int& keyAscii)
{
    (void)keyAscii;
    Unload();
}
