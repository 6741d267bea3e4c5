#include "frame/ZelTimeUtil.h"

#include "engine/Time.h"

namespace zel {

ZelDateTime ZelTimeUtil::GetTimeNowUtc8() const {
    ZelDateTime now = ToZelDateTime(engine::Time::UtcNow());
    if (localServerDelta) now += *localServerDelta;
    return now + std::chrono::hours(8);
}

}  // namespace zel
