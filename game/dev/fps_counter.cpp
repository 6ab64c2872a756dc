/*
 * Measures the frame rate over two sliding windows and writes both results to a label. Update
 * passes the frame time to AddFrame, which extends both windows on every call but rebuilds the
 * text only once the updatesLeft countdown has run out.
 */
#include "game/dev/fps_counter.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/label.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(FpsCounter);

namespace {

void Push(std::deque<float>& frames, float seconds, int capacity) {
    frames.push_back(seconds);
    while (static_cast<int>(frames.size()) > capacity && !frames.empty()) frames.pop_front();
}

/// A rate as a whole number, halves away from zero; 0 (and what is not a number) as nothing.
std::string Whole(double rate) {
    if (!std::isfinite(rate)) return "";
    const long long n = std::llround(rate);
    return n == 0 ? std::string() : std::to_string(n);
}

}  // namespace

void FpsCounter::Visit(engine::FieldVisitor& v) {
    v.Field("framesBufferLong", framesBufferLong);
    v.Field("framesBufferShort", framesBufferShort);
    v.Field("updateEvery", updateEvery);
    v.Field("counter", counter);
    v.Field("updatesLeft", updatesLeft);
}

void FpsCounter::Update() { AddFrame(engine::Time::UnscaledDeltaTime()); }

void FpsCounter::AddFrame(float seconds) {
    Push(framesLong, seconds, framesBufferLong);
    Push(framesShort, seconds, framesBufferShort);
    if (updatesLeft > 0) {
        --updatesLeft;
        return;
    }
    if (engine::Label* label = counter.Get()) label->SetText(Format(Rate(framesShort), Rate(framesLong)));
    // The refreshing call is part of the period: with updateEvery 3 this sets 2, so two calls only
    // count down and the third refreshes.
    updatesLeft = updateEvery - 1;
}

double FpsCounter::Rate(const std::deque<float>& frames) {
    double sum = 0.0;
    for (float f : frames) sum += f;
    // Frames over total time, not a mean of single rates: 0.01 s and 0.03 s give 2 / 0.04 = 50.
    return sum > 0.0 ? static_cast<double>(frames.size()) / sum : 0.0;
}

std::string FpsCounter::Format(double shortRate, double longRate) {
    return Whole(shortRate) + "(" + Whole(longRate) + ")";
}

}  // namespace kelvane
