#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

namespace engine {

// Reaches the frame's pointer flags and touches kept in Input, which only the input may
// change.
struct InputFrame {
    static bool& Held() { return Input::s_held; }
    static bool& Down() { return Input::s_down; }
    static bool& Up() { return Input::s_up; }
    static std::vector<Touch>& Touches() { return Input::s_touches; }
};

namespace {

struct RawEvent {
    enum class Kind { Down, Move, Up, CancelAll, Hover };
    Kind kind;
    bool mouse = false;
    std::int64_t device = 0;
    Vector2 pos;
};

struct Finger {
    int id = 0;
    bool mouse = false;
    std::int64_t device = 0;
    Vector2 pos;
    Vector2 framePos;  // where it was when the frame began
    TouchPhase phase = TouchPhase::Began;
    bool releasePending = false;  // lifted in the frame it went down: Ended next frame
};

bool Held(const Finger& f) {
    return f.phase == TouchPhase::Began || f.phase == TouchPhase::Moved ||
           f.phase == TouchPhase::Stationary;
}

// Lives inside the World's hook; World::Reset drops it, and the frame state goes with it.
struct HookSentinel {
    HookSentinel() = default;
    HookSentinel(const HookSentinel&) = delete;
    HookSentinel& operator=(const HookSentinel&) = delete;
    ~HookSentinel();
};

// Aligned so that what every frame reads (the fields up to the listener's test) shares
// the first cache line.
struct alignas(64) State {
    std::vector<RawEvent> queue;
    // No source has anything due before this frame (the earliest of their due frames when
    // last looked at; lowered by every scheduling), so earlier frames need not ask them.
    std::int64_t sourcesDue = INT64_MAX;
    // Every finger is Stationary with no release pending (or there is none): with nothing
    // queued, the next frame's fingers, touches and pointer are this frame's, and only the
    // pointer's edges go, so that frame need not walk them.
    bool settled = true;
    std::function<void(const std::vector<Touch>&)> touchListener;
    std::vector<Finger> fingers;  // in the order they went down
    Vector2 pointer;
    std::function<bool(int)> provider;
    Vector2 screen{540.0f, 960.0f};
    std::vector<ScriptedInput*> sources;
    std::weak_ptr<HookSentinel> sentinel;
    // Kept between frames so that a frame allocates nothing.
    std::vector<ScriptedInput*> flushing;  // the sources being flushed
    std::vector<RawEvent> applying;        // the queue being applied
};

// Never freed: sentinels may outlive static teardown. A plain pointer, made on first use
// apart from the callers, so that the frame's input update needs no stack frame.
constinit State* g_state = nullptr;

[[gnu::noinline]] State& MakeState() {
    g_state = new State();
    return *g_state;
}

[[gnu::always_inline]] inline State& S() { return g_state ? *g_state : MakeState(); }

void ClearFrameState() {
    State& s = S();
    s.queue.clear();
    s.fingers.clear();
    InputFrame::Touches().clear();
    InputFrame::Held() = InputFrame::Down() = InputFrame::Up() = false;
    s.pointer = {};
    s.settled = true;
}

HookSentinel::~HookSentinel() {
    ClearFrameState();
}

const bool kInputStatics = Statics::Register([] { Input::Reset(); });

Finger* Current(std::vector<Finger>& fingers, bool mouse, std::int64_t device) {
    for (Finger& f : fingers)
        if (f.mouse == mouse && f.device == device && Held(f) && !f.releasePending) return &f;
    return nullptr;
}

int LowestFreeId(const std::vector<Finger>& fingers) {
    for (int id = 0;; ++id) {
        bool used = std::any_of(fingers.begin(), fingers.end(),
                                [id](const Finger& f) { return f.id == id; });
        if (!used) return id;
    }
}

void Apply(State& s, const RawEvent& e) {
    switch (e.kind) {
        case RawEvent::Kind::Down: {
            if (Finger* f = Current(s.fingers, e.mouse, e.device)) {  // a repeated down
                f->pos = e.pos;
                if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
                break;
            }
            Finger f;
            f.id = LowestFreeId(s.fingers);
            f.mouse = e.mouse;
            f.device = e.device;
            f.pos = f.framePos = e.pos;
            f.phase = TouchPhase::Began;
            s.fingers.push_back(f);
            break;
        }
        case RawEvent::Kind::Move:
            if (Finger* f = Current(s.fingers, e.mouse, e.device)) {
                f->pos = e.pos;
                if (f->phase == TouchPhase::Stationary) f->phase = TouchPhase::Moved;
            }
            break;
        case RawEvent::Kind::Up:
            if (Finger* f = Current(s.fingers, e.mouse, e.device)) {
                f->pos = e.pos;
                if (f->phase == TouchPhase::Began)
                    f->releasePending = true;  // keep the Began visible for this frame
                else
                    f->phase = TouchPhase::Ended;
            }
            break;
        case RawEvent::Kind::CancelAll:
            for (Finger& f : s.fingers) {
                if (Held(f)) f.phase = TouchPhase::Canceled;
                f.releasePending = false;
            }
            break;
        case RawEvent::Kind::Hover:
            if (!InputFrame::Held()) s.pointer = e.pos;
            break;
    }
}

// Moves the fingers on by one frame and applies the queued events to them.
void ApplyQueued(State& s);

}  // namespace

void Input::EnsureHook() {
    State& s = S();
    if (!s.sentinel.expired()) return;
    ClearFrameState();
    auto sentinel = std::make_shared<HookSentinel>();
    s.sentinel = sentinel;
    World::AddHook(FramePhase::Input, [sentinel](float) { Input::Update(); });
}

void Input::Update() {
    State& s = S();
    // The common frame: no source has anything due, nothing is queued, no finger is on the
    // move and nobody listens, so only the pointer's edges of the last frame go.
    if (Time::FrameCount() < s.sourcesDue && s.queue.empty() && s.settled && !s.touchListener)
        [[likely]] {
        InputFrame::Down() = InputFrame::Up() = false;
        return;
    }
    UpdateFully();
}

// Apart from Update, so that its common case needs no stack frame.
[[gnu::noinline]] void Input::UpdateFully() {
    State& s = S();
    const std::int64_t frame = Time::FrameCount();
    // Scripted events are due in few frames: the sources are asked only from the earliest
    // frame one of them has something for.
    if (frame >= s.sourcesDue) [[unlikely]]
        FlushSources(frame);

    if (s.queue.empty() && s.settled) [[likely]] {
        // Nothing queued and no finger on the move: the frame's state is last frame's, with
        // no edges.
        InputFrame::Down() = InputFrame::Up() = false;
    } else {
        ApplyQueued(s);
    }
    // The interface sees this frame's touches before any game code asks about them.
    if (s.touchListener) s.touchListener(InputFrame::Touches());
}

// Apart from Update, like ApplyQueued: most frames send nothing and move no finger.
[[gnu::noinline]] void Input::FlushSources(std::int64_t frame) {
    State& s = S();
    bool due = false;
    for (const ScriptedInput* src : s.sources) due = due || src->Due(frame);
    if (due) {
        s.flushing.assign(s.sources.begin(), s.sources.end());  // a source may go away while sending
        for (ScriptedInput* src : s.flushing)
            if (std::find(s.sources.begin(), s.sources.end(), src) != s.sources.end())
                src->Flush(frame);
    }
    s.sourcesDue = ScriptedInput::kNever;
    for (const ScriptedInput* src : s.sources) s.sourcesDue = std::min(s.sourcesDue, src->_nextDue);
}

void Input::NoteScheduled(std::int64_t frame) {
    State& s = S();
    s.sourcesDue = std::min(s.sourcesDue, frame);
}

namespace {

[[gnu::noinline]] void ApplyQueued(State& s) {
    // One pass: the fingers that ended or were cancelled last frame go (the others keep
    // their order), and the rest start this frame where they are.
    const std::size_t n = s.fingers.size();
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        Finger& f = s.fingers[r];
        if (!Held(f)) continue;
        f.framePos = f.pos;
        if (f.releasePending) {
            f.releasePending = false;
            f.phase = TouchPhase::Ended;
        } else {
            f.phase = TouchPhase::Stationary;
        }
        if (w != r) s.fingers[w] = f;
        ++w;
    }
    if (w != n) s.fingers.resize(w);
    if (!s.queue.empty()) {
        s.applying.clear();
        s.applying.swap(s.queue);
        for (const RawEvent& e : s.applying) Apply(s, e);
    }

    const bool wasHeld = InputFrame::Held();
    InputFrame::Held() = false;
    // Written over in place: a held finger keeps its slot from frame to frame.
    InputFrame::Touches().resize(s.fingers.size());
    const Finger* primary = nullptr;
    const Finger* lastLeft = nullptr;
    bool settled = true;
    for (std::size_t i = 0; i < s.fingers.size(); ++i) {
        const Finger& f = s.fingers[i];
        InputFrame::Touches()[i] = {f.id, f.pos, f.pos - f.framePos, f.phase};
        settled = settled && f.phase == TouchPhase::Stationary && !f.releasePending;
        if (Held(f)) {
            InputFrame::Held() = true;
            if (!primary) primary = &f;
        } else {
            lastLeft = &f;
        }
    }
    s.settled = settled;
    InputFrame::Down() = InputFrame::Held() && !wasHeld;
    InputFrame::Up() = wasHeld && !InputFrame::Held();
    if (primary)
        s.pointer = primary->pos;
    else if (lastLeft)
        s.pointer = lastLeft->pos;
}

}  // namespace

void Input::SetTouchListener(std::function<void(const std::vector<Touch>&)> listener) {
    S().touchListener = std::move(listener);
}

void Input::ProcessEvent(const SDL_Event& e) {
    EnsureHook();
    State& s = S();
    using K = RawEvent::Kind;
    const float w = s.screen.x, h = s.screen.y;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
            K kind = e.type == SDL_FINGERDOWN ? K::Down : e.type == SDL_FINGERUP ? K::Up : K::Move;
            // SDL gives 0..1 from the top-left; screen pixels count from the bottom-left.
            s.queue.push_back({kind,
                               false,
                               static_cast<std::int64_t>(e.tfinger.fingerId),
                               {e.tfinger.x * w, (1.0f - e.tfinger.y) * h}});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            s.queue.push_back(
                {e.type == SDL_MOUSEBUTTONDOWN ? K::Down : K::Up,
                 true,
                 0,
                 {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)}});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            s.queue.push_back(
                {(e.motion.state & SDL_BUTTON_LMASK) ? K::Move : K::Hover,
                 true,
                 0,
                 {static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                s.queue.push_back({K::CancelAll});
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetScreenSize(e.window.data1, e.window.data2);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            s.queue.push_back({K::CancelAll});
            break;
        default:
            break;
    }
}

int Input::TouchCount() {
    return static_cast<int>(InputFrame::Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = InputFrame::Touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return {-1, {}, {}, TouchPhase::Canceled};
    return t[static_cast<std::size_t>(index)];
}

Vector2 Input::PointerPosition() {
    return S().pointer;
}

bool Input::AskProvider(int fingerId) {
    const auto& p = S().provider;
    return p ? p(fingerId) : false;
}

void Input::SetPointerOverUIProvider(std::function<bool(int)> provider) {
    State& s = S();
    s.provider = std::move(provider);
    s_hasProvider = static_cast<bool>(s.provider);
}

Vector2 Input::ScreenSize() {
    return S().screen;
}

void Input::SetScreenSize(int width, int height) {
    if (width > 0 && height > 0)
        S().screen = {static_cast<float>(width), static_cast<float>(height)};
}

void Input::Reset() {
    ClearFrameState();
    State& s = S();
    s.provider = nullptr;
    s_hasProvider = false;
    s.touchListener = nullptr;
    s.screen = {540.0f, 960.0f};
}

void Input::AddSource(ScriptedInput* source) {
    EnsureHook();
    S().sources.push_back(source);
}

void Input::RemoveSource(ScriptedInput* source) {
    std::erase(S().sources, source);
}

}  // namespace engine
