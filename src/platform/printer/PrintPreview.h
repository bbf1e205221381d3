#pragma once

#include "platform/printer/Printer.h"

#include <QAbstractScrollArea>

namespace printer {

// The print-preview control a report window holds (the windows name it
// VSPrinter): the document operations of Printer, and on screen the page
// shown, fitted by the zoom mode. Page Down, Page Up, Home and End page
// through the document when the control has the focus.
class PrintPreview : public QAbstractScrollArea, public Printer
{
    Q_OBJECT

public:
    explicit PrintPreview(QWidget* parent = nullptr);

    // Twips per screen pixel at the current zoom.
    double scale() const;

protected:
    void documentChanged() override;
    void previewPageChanged() override;
    QWidget* dialogParent() override { return this; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSizeF shownPageSize() const;
    void updateScrollBars();
};

} // namespace printer
