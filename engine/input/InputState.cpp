/*
 * Collects input as it arrives and turns it into one steady picture per frame. The feeding calls
 * queue key, button and touch events and keep mouse position, scroll and text as pending values;
 * Sample replays the queue in order and works out edges, deltas, pinch and drag. Reading calls
 * such as GetKeyDown see the result of the last Sample. Injected axes are the exception, as
 * SetAxis and ClearAxis act at once. Key and axis names are lower-cased when stored and when
 * looked up, so case does not matter.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>

namespace engine {

InputState::InputState() {
    DefineDefaultAxes();
}

std::string InputState::Normalize(const std::string& key) {
    std::string out = key;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void InputState::DefineDefaultAxes() {
    axes_.clear();
    axes_["horizontal"] = {{"d", "rightarrow"}, {"a", "leftarrow"}};
    axes_["vertical"] = {{"w", "uparrow"}, {"s", "downarrow"}};
}

// --- feeding

void InputState::KeyDown(const std::string& key) {
    queue_.push_back({Event::KeyDown, Normalize(key), 0, {}});
}
void InputState::KeyUp(const std::string& key) {
    queue_.push_back({Event::KeyUp, Normalize(key), 0, {}});
}
void InputState::MouseButton(int button, bool down) {
    // Sample uses this number as an unchecked index into the button arrays, so other buttons are
    // dropped here.
    if (button < 0 || button > 2) return;
    queue_.push_back({down ? Event::MouseDown : Event::MouseUp, {}, button, {}});
}
void InputState::MousePosition(Vector2 position) {
    // Of several moves in one frame the last one counts, while scroll steps add up.
    pendingMouse_ = position;
}
void InputState::Scroll(Vector2 delta) {
    pendingScroll_ += delta;
}
void InputState::TouchDown(int fingerId, Vector2 position) {
    queue_.push_back({Event::TouchDown, {}, fingerId, position});
}
void InputState::TouchMove(int fingerId, Vector2 position) {
    queue_.push_back({Event::TouchMove, {}, fingerId, position});
}
void InputState::TouchUp(int fingerId) {
    queue_.push_back({Event::TouchUp, {}, fingerId, {}});
}
void InputState::TouchCancel(int fingerId) {
    queue_.push_back({Event::TouchCancel, {}, fingerId, {}});
}
void InputState::TypeText(const std::string& utf8) {
    pendingTyped_ += utf8;
}
void InputState::SetAxis(const std::string& name, float value) {
    // Stays in force until ClearAxis and wins over keys and mouse in GetAxis. A value of 1.7 is
    // stored as 1.
    heldAxes_[Normalize(name)] = Mathf::Clamp(value, -1.0f, 1.0f);
}
void InputState::ClearAxis(const std::string& name) {
    heldAxes_.erase(Normalize(name));
}
void InputState::DefineAxis(const std::string& name, AxisDefinition definition) {
    for (auto& k : definition.positiveKeys) k = Normalize(k);
    for (auto& k : definition.negativeKeys) k = Normalize(k);
    axes_[Normalize(name)] = std::move(definition);
}

// --- sampling

void InputState::ApplyTouchEvent(const Event& e) {
    // Ended tracks are passed over, so a finger that lifts and lands again within one frame gets a
    // second track and its lift is still reported.
    auto live = std::find_if(tracks_.begin(), tracks_.end(), [&](const TouchTrack& t) {
        return t.touch.fingerId == e.id && !t.ended;
    });
    switch (e.kind) {
        case Event::TouchDown:
            if (live != tracks_.end()) {
                // A second down for a finger already touching counts as a move.
                live->touch.position = e.position;
            } else {
                TouchTrack t;
                t.touch.fingerId = e.id;
                t.touch.position = e.position;
                t.touch.beganThisFrame = true;
                t.lastPosition = e.position;
                tracks_.push_back(t);
            }
            break;
        case Event::TouchMove:
            if (live != tracks_.end()) live->touch.position = e.position;
            break;
        case Event::TouchUp:
        case Event::TouchCancel:
            if (live != tracks_.end()) {
                // The track stays listed until the next Sample, which gives readers one frame with
                // the final phase.
                live->ended = true;
                live->touch.phase =
                    e.kind == Event::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        default:
            break;
    }
}

void InputState::Sample() {
    down_.clear();
    up_.clear();
    for (int b = 0; b < 3; ++b) mouseDown_[b] = mouseUp_[b] = false;
    // Touches reported as ended last frame are gone now.
    std::erase_if(tracks_, [](const TouchTrack& t) { return t.ended; });
    // The starting positions are taken before the queue is replayed, so moves from 10 to 14 to 20
    // in one frame give a single delta of 10.
    for (auto& t : tracks_) {
        t.lastPosition = t.touch.position;
        t.touch.beganThisFrame = false;
    }

    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::KeyDown:
                // A repeated down for a held key is not a new press. A press and release in one
                // queue leaves the key in down_ and up_ but not in held_.
                if (held_.insert(e.key).second) down_.insert(e.key);
                break;
            case Event::KeyUp:
                if (held_.erase(e.key)) up_.insert(e.key);
                break;
            case Event::MouseDown:
                if (!mouseHeld_[e.id]) mouseHeld_[e.id] = mouseDown_[e.id] = true;
                break;
            case Event::MouseUp:
                if (mouseHeld_[e.id]) {
                    mouseHeld_[e.id] = false;
                    mouseUp_[e.id] = true;
                }
                break;
            default:
                ApplyTouchEvent(e);
                break;
        }
    }
    queue_.clear();

    lastMouse_ = mouse_;
    mouse_ = pendingMouse_;
    mouseDelta_ = mouse_ - lastMouse_;
    scrollDelta_ = pendingScroll_;
    pendingScroll_ = {};
    typed_ = std::move(pendingTyped_);
    // A moved-from string has unspecified contents, so it is emptied explicitly.
    pendingTyped_.clear();

    touches_.clear();
    for (auto& t : tracks_) {
        Touch& touch = t.touch;
        touch.deltaPosition = touch.position - t.lastPosition;
        // Ended touches keep the phase from ApplyTouchEvent. Began wins over Moved even if the
        // finger already moved in its first frame.
        if (!t.ended) {
            if (touch.beganThisFrame)
                touch.phase = TouchPhase::Began;
            else if (touch.deltaPosition.sqrMagnitude() > 0)
                touch.phase = TouchPhase::Moved;
            else
                touch.phase = TouchPhase::Stationary;
        }
        touches_.push_back(touch);
    }

    pinchDelta_ = 0;
    if (tracks_.size() >= 2) {
        const TouchTrack& a = tracks_[0];
        const TouchTrack& b = tracks_[1];
        // A finger that has just landed has no earlier distance to compare with. Fingers going
        // from 100 to 130 apart give +30.
        if (!a.touch.beganThisFrame && !b.touch.beganThisFrame) {
            float now = Vector2::Distance(a.touch.position, b.touch.position);
            float before = Vector2::Distance(a.lastPosition, b.lastPosition);
            pinchDelta_ = now - before;
        }
    }

    dragDelta_ = {};
    // While a touch is tracked the mouse is ignored. The frame of the press itself gives no drag
    // for either.
    if (!tracks_.empty()) {
        if (!tracks_[0].touch.beganThisFrame) dragDelta_ = tracks_[0].touch.deltaPosition;
    } else if (mouseHeld_[0] && !mouseDown_[0]) {
        dragDelta_ = mouseDelta_;
    }
}

// Also drops events still queued and puts the default axes back in place of those set through
// DefineAxis.
void InputState::Clear() {
    *this = InputState();
}

// --- reading

bool InputState::GetKey(const std::string& key) const {
    return held_.count(Normalize(key)) > 0;
}
bool InputState::GetKeyDown(const std::string& key) const {
    return down_.count(Normalize(key)) > 0;
}
bool InputState::GetKeyUp(const std::string& key) const {
    return up_.count(Normalize(key)) > 0;
}
bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < 3 && mouseHeld_[button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDown_[button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 3 && mouseUp_[button];
}

const std::vector<Pointer>& InputState::pointers() const {
    // The list is a member rebuilt by each call, so a reference from an earlier call changes with
    // it. The mouse comes first, even with no button held.
    std::vector<Pointer>& out = pointers_;
    out.clear();
    out.push_back({kMousePointerId, mouse_, mouseHeld_[0], mouseDown_[0], mouseUp_[0], false});
    for (const Touch& t : touches_) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        out.push_back({t.fingerId, t.position, !ended, t.beganThisFrame, ended,
                       t.phase == TouchPhase::Canceled});
    }
    return out;
}

bool InputState::HasAxis(const std::string& name) const {
    std::string n = Normalize(name);
    return axes_.count(n) || heldAxes_.count(n) || n == "mouse x" || n == "mouse y" ||
           n == "mouse scrollwheel";
}

float InputState::GetAxis(const std::string& name) const {
    std::string n = Normalize(name);
    if (auto it = heldAxes_.find(n); it != heldAxes_.end()) return it->second;
    // Mouse axes are scaled but not clamped: 25 pixels to the right read as 2.5.
    if (n == "mouse x") return mouseDelta_.x * 0.1f;
    if (n == "mouse y") return mouseDelta_.y * 0.1f;
    if (n == "mouse scrollwheel") return scrollDelta_.y * 0.1f;
    auto it = axes_.find(n);
    if (it == axes_.end()) return 0;
    float v = 0;
    for (auto& k : it->second.positiveKeys)
        if (held_.count(k)) {
            // One key per direction is enough. Without the break, D and the right arrow held
            // together with A would give 1 instead of 0.
            v += 1;
            break;
        }
    for (auto& k : it->second.negativeKeys)
        if (held_.count(k)) {
            v -= 1;
            break;
        }
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

}  // namespace engine
