#pragma once
// The windows the whole run shares (the one search window, the folder picker,
// the dialogs every caller reuses): made on first use and owned here, so that
// none outlives the application object. The program's main and the test mains
// hold one SharedWindowOwner for the run; when it goes, every shared window
// still alive is freed, before the application object is.

#include <QPointer>
#include <QWidget>

namespace forms {

// Hands `window` to the run's owner.
void ownSharedWindow(QWidget* window);

// Frees every shared window still alive. A later use makes a window anew.
void freeSharedWindows();

// The run's one window of type T, made at the first call.
template <class T> T& sharedWindow()
{
    static QPointer<T> window;
    if (!window) {
        window = new T();
        ownSharedWindow(window);
    }
    return *window;
}

// Frees the shared windows when it goes out of scope: declare it right after
// the application object.
class SharedWindowOwner
{
public:
    SharedWindowOwner() = default;
    SharedWindowOwner(const SharedWindowOwner&) = delete;
    SharedWindowOwner& operator=(const SharedWindowOwner&) = delete;
    ~SharedWindowOwner() { freeSharedWindows(); }
};

} // namespace forms
