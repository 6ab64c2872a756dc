#pragma once
// FpsCounter: the frame-rate counter of the developer build.
//
// Each frame it keeps the unscaled duration of the frame in two windows, the last
// `framesBufferShort` frames and the last `framesBufferLong` frames. On every
// `updateEvery`-th frame (the first one included) the label shows both rates, frames per
// second of the short window and, in parentheses, of the long one, each rounded to a whole
// number ("58(60)"). A rate of 0 shows as nothing, and so does one of a window whose frames
// took no time at all.
#include <deque>
#include <string>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class FpsCounter : public engine::Component {
public:
    ENGINE_COMPONENT(FpsCounter)

    /// Declares framesBufferLong, framesBufferShort, updateEvery, counter and updatesLeft.
    void Visit(engine::FieldVisitor& v) override;
    /// Records the frame and refreshes the label when due.
    void Update() override;

    /// Records one frame of the given duration (seconds) and refreshes the label when due.
    void AddFrame(float seconds);
    /// The text shown for the two rates (frames per second).
    static std::string Format(double shortRate, double longRate);
    /// Frames per second over the frames of the window; 0 when they took no time.
    static double Rate(const std::deque<float>& frames);

    /// The durations of the long and the short window, oldest first (seconds).
    const std::deque<float>& FramesLong() const { return framesLong; }
    const std::deque<float>& FramesShort() const { return framesShort; }

private:
    int framesBufferLong = 150;
    int framesBufferShort = 5;
    int updateEvery = 3;
    engine::Ref<engine::Label> counter;
    int updatesLeft = 0;
    std::deque<float> framesLong;
    std::deque<float> framesShort;
};

}  // namespace kelvane
