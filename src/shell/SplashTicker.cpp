/*
 * Builds the production TickClock on a QTimer that the clock owns; each tick fires the callback
 * from the latest start call.
 */
#include "shell/SplashTicker.h"

#include <QTimer>

namespace shell {
namespace {

class QtTickClock final : public TickClock
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        // Drops the earlier callback, so a restart never runs two callbacks on one tick.
        QObject::disconnect(connection_);
        connection_ = QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
        timer_.start(intervalMs);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<TickClock> makeQtTickClock()
{
    return std::make_unique<QtTickClock>();
}

} // namespace shell
