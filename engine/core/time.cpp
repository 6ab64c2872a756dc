/*
 * Resets the game clocks and supplies local wall time from one of three sources: virtual,
 * installed function or system clock.
 */
#include "engine/core/time.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
std::function<double()> g_source;
bool g_virtual = false;
double g_virtualNow = 0.0;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kDaysToUnixEpoch = 719162.0;
}  // namespace

void Time::Reset() { s_clocks = detail::TimeClocks{}; }

double WallClock::RealLocalSeconds() {
    using namespace std::chrono;
    auto now = system_clock::now();
    double unix = duration<double>(now.time_since_epoch()).count();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The UTC offset turns Unix time into local time: with tm_gmtoff 3600, Unix time 0 becomes
    // 62135600400.
    return unix + static_cast<double>(local.tm_gmtoff) + kDaysToUnixEpoch * 86400.0;
}

double WallClock::Seconds() {
    if (g_virtual) return g_virtualNow;
    if (g_source) return g_source();
    return RealLocalSeconds();
}

void WallClock::SetSource(std::function<double()> source) {
    // Seconds() checks the virtual flag first, so leaving it set would hide the new source.
    g_virtual = false;
    g_source = std::move(source);
}

void WallClock::UseVirtual(double startSeconds) {
    g_source = nullptr;
    g_virtual = true;
    g_virtualNow = startSeconds;
}

// Seconds() shows this only in virtual mode; UseVirtual overwrites the sum.
void WallClock::Advance(double seconds) { g_virtualNow += seconds; }

bool WallClock::IsVirtual() { return g_virtual; }

}  // namespace engine
