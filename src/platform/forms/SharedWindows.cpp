#include "platform/forms/SharedWindows.h"

#include <vector>

namespace forms {

namespace {

std::vector<QPointer<QWidget>>& owned()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

} // namespace

void ownSharedWindow(QWidget* window)
{
    if (window)
        owned().emplace_back(window);
}

void freeSharedWindows()
{
    // Newest first: a window made by another may still refer to its maker.
    std::vector<QPointer<QWidget>> windows;
    windows.swap(owned());
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete it->data(); // a window already gone is a null pointer here
}

} // namespace forms
