#pragma once
// The splash panel shown while the main window loads. It closes itself on a
// character key or a click on its face; the main window's timer removes it.

#include "platform/forms/Form.h"

#include <QFrame>
#include <QLabel>

class frmQOXSplash : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXSplash(QWidget* parent = nullptr);

    QFrame* Frame1;
    QLabel* imgLogo;
    QLabel* lblProductName;
    QLabel* lblCompanyProduct;
    QLabel* lblFamily;
    QLabel* lblTrademark;
    QLabel* lblOf;
    QLabel* lblTagline;
    QLabel* lblCompany;
    QLabel* lblWarning;
    QLabel* lblVersion;

protected:
    void Form_KeyPress(int& keyAscii) override;
};

// A small picture drawn for the program (no image files ship with it).
QPixmap tavriloPicture(int width, int height);
