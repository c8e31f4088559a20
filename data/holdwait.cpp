/*
 * A HoldWait copies the process-wide times and fixes its deadline when constructed, so changing
 * the times later leaves a running wait alone; WaitingUntil alternates attempts with its pauses
 * until one succeeds or the deadline has passed.
 */
#include "holdwait.h"

#include "savesystem.h"

#include <algorithm>
#include <thread>

namespace {

HoldWaitTimes& currentTimes()
{
    static HoldWaitTimes times = BriefHoldWait;
    return times;
}

} // namespace

HoldWaitTimes CurrentHoldWait()
{
    return currentTimes();
}

ShorterHoldWait::ShorterHoldWait(HoldWaitTimes times) : before_(currentTimes())
{
    currentTimes() = times;
}

// Nested instances must end in reverse order, or a shorter setting would outlive them.
ShorterHoldWait::~ShorterHoldWait()
{
    currentTimes() = before_;
}

HoldWait::HoldWait()
    : times_(CurrentHoldWait()), deadline_(std::chrono::steady_clock::now() + times_.limit),
      next_(times_.firstPause)
{
}

bool HoldWait::pause()
{
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline_)
        return false;
    // The last pause ends at the deadline, so that one attempt is made there.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now);
    // Less than a millisecond left truncates to 0; raising it to 1 keeps clamp's upper bound from
    // falling below its lower.
    std::this_thread::sleep_for(std::clamp(next_, std::chrono::milliseconds(1),
                                           std::max(left, std::chrono::milliseconds(1))));
    // BriefHoldWait gives 10, 20, 40, 80, 160, then 250 ms.
    next_ = std::min(next_ * 2, times_.longestPause);
    return true;
}

bool WaitingUntil(const std::function<bool()>& step)
{
    HoldWait wait;
    for (;;) {
        if (step())
            return true;
        if (!wait.pause())
            return false;
    }
}

bool RemoveWaitingOutHolds(const std::filesystem::path& file) noexcept
{
    return WaitingUntil([&file] { return savesystem::Remove(file); });
}
