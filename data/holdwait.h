#pragma once

// Another program's brief hold on a file of a save. A virus scanner, an indexer or a backup opens
// a file that has just appeared or changed for a moment; a step of a save that such a hold
// refuses (error 32) is tried again, after pauses that grow, for about two seconds, and only a
// hold that lasts longer is reported. The wait is bounded by the time given, whatever the hold.

#include "ioerror.h"

#include <chrono>
#include <filesystem>
#include <functional>

struct HoldWaitTimes {
    std::chrono::milliseconds firstPause;
    std::chrono::milliseconds longestPause; // the pauses double up to this
    std::chrono::milliseconds limit;        // no attempt starts later than this after the first
    // Where other computers do not see a save's locks (savemarker.h): how old, on the file
    // server's clock, a save's marker or temporary file must be before another computer takes
    // its saver for gone. A saver itself does no step of its renames later than half of it after
    // it began.
    std::chrono::seconds abandonedAfter{60};
};

inline constexpr HoldWaitTimes BriefHoldWait{
    std::chrono::milliseconds(10), std::chrono::milliseconds(250), std::chrono::milliseconds(2000)};

// The times this process waits with: BriefHoldWait, unless a ShorterHoldWait lives.
HoldWaitTimes CurrentHoldWait();

// For tests of what is refused after the wait: while it lives, this process waits with times.
class ShorterHoldWait {
public:
    explicit ShorterHoldWait(HoldWaitTimes times);
    ~ShorterHoldWait();
    ShorterHoldWait(const ShorterHoldWait&) = delete;
    ShorterHoldWait& operator=(const ShorterHoldWait&) = delete;

private:
    HoldWaitTimes before_;
};

// The pauses between the attempts of one step.
class HoldWait {
public:
    HoldWait();
    // Pauses before the next attempt; false, at once, when the time is over.
    bool pause();

private:
    HoldWaitTimes times_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds next_;
};

// Runs step, and again after a pause while it throws error 32 and the time is not over; what it
// returns or throws last goes on.
template <typename Step> decltype(auto) WaitingOutHolds(Step&& step)
{
    HoldWait wait;
    for (;;) {
        try {
            return step();
        } catch (const IoError& error) {
            if (error.code() != IoError::SharingViolation || !wait.pause())
                throw;
        }
    }
}

// The same for a step that answers whether it went through: false once the time is over.
bool WaitingUntil(const std::function<bool()>& step);

// Removes a file, waiting out a hold that keeps it from being deleted: whether the name holds
// nothing afterwards.
bool RemoveWaitingOutHolds(const std::filesystem::path& file) noexcept;
