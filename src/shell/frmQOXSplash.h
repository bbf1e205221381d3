#pragma once
// The splash panel shown while the main window loads. It closes itself on a
// character key or a click on its face; the main window's timer removes it.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

class frmQOXSplash : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXSplash(QWidget* parent = nullptr);

    forms::Frame* Frame1;
    forms::PictureBox* imgLogo;
    forms::Label* lblProductName;
    forms::Label* lblCompanyProduct;
    forms::Label* lblFamily;
    forms::Label* lblTrademark;
    forms::Label* lblOf;
    forms::Label* lblTagline;
    forms::Label* lblCompany;
    forms::Label* lblWarning;
    forms::Label* lblVersion;

protected:
    void Form_KeyPress(int& keyAscii) override;
};

// A small picture drawn for the program (no image files ship with it).
QPixmap tavriloPicture(int width, int height);
