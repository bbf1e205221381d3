#pragma once
// The Window menu's arrangements of the child windows that Qt's multiple-
// document area lacks: bands across the client area, or columns side by side.

class QMdiArea;

namespace shell {

// One band per window, each the full width, top to bottom.
void tileHorizontally(QMdiArea& area);
// One column per window, each the full height, left to right.
void tileVertically(QMdiArea& area);

} // namespace shell
