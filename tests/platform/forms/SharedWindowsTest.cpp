// The run's shared windows: one per type, owned by the run and freed by it.

#include "platform/forms/SharedWindows.h"

#include "platform/forms/Form.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

class SharedProbe : public forms::Form
{
public:
    SharedProbe() { setObjectName(QStringLiteral("SharedProbe")); }
};

} // namespace

TEST(SharedWindows, OneWindowPerTypeFreedByTheOwnerAndMadeAnewAfter)
{
    QPointer<SharedProbe> first;
    {
        forms::SharedWindowOwner owner;
        first = &forms::sharedWindow<SharedProbe>();
        EXPECT_EQ(&forms::sharedWindow<SharedProbe>(), first.data());
    }
    // The owner freed it: nothing of it outlives the run.
    EXPECT_TRUE(first.isNull());

    // A window freed elsewhere (closed with its main window) is not freed twice,
    // and the next use makes a new one.
    SharedProbe* second = &forms::sharedWindow<SharedProbe>();
    delete second;
    SharedProbe& third = forms::sharedWindow<SharedProbe>();
    QPointer<SharedProbe> guard(&third);
    forms::freeSharedWindows();
    EXPECT_TRUE(guard.isNull());
}
