/*
 * Counts, per hidden object, how many covers want it away, in one list shared by all covers. Each
 * cover's held_ records its own part of that count, so OnDisable gives back exactly what OnEnable
 * took. With two covers on one minimap the count is 2: closing the first leaves 1 and it stays
 * hidden, closing the second brings it back.
 */
#include "game/ui/ScreenCover.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"

namespace game {
namespace {

// Per hidden object: how many covers hide it, and whether it was shown when the first came.
struct Hold {
    engine::Ref<engine::GameObject> object;
    int covers = 0;
    bool wasActive = false;
};

std::vector<Hold>& Holds() {
    static std::vector<Hold> holds;
    return holds;
}

}  // namespace

void ScreenCover::OnEnable() {
    auto& holds = Holds();
    std::erase_if(holds, [](const Hold& h) { return !h.object; });
    for (const auto& ref : hides) {
        engine::GameObject* go = ref.Get();
        if (!go ||
            std::any_of(held_.begin(), held_.end(), [&](const auto& h) { return h.Get() == go; }))
            continue;
        auto it = std::find_if(holds.begin(), holds.end(),
                               [&](const Hold& h) { return h.object.Get() == go; });
        if (it == holds.end()) {
            // The state is read before the object is switched off, and only by the first cover; a
            // later one would find it already inactive.
            holds.push_back({engine::Ref<engine::GameObject>(go), 0, go->activeSelf()});
            // push_back may move the elements, so the iterator is taken again.
            it = holds.end() - 1;
        }
        ++it->covers;
        held_.emplace_back(go);
        go->SetActive(false);
    }
}

void ScreenCover::LateUpdate() {
    for (const auto& ref : held_) {
        engine::GameObject* go = ref.Get();
        if (!go || !go->activeSelf()) continue;
        for (Hold& h : Holds())
            if (h.object.Get() == go) h.wasActive = true;
        go->SetActive(false);
    }
}

void ScreenCover::OnDisable() {
    auto& holds = Holds();
    for (const auto& ref : held_) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        auto it = std::find_if(holds.begin(), holds.end(),
                               [&](const Hold& h) { return h.object.Get() == go; });
        if (it == holds.end() || --it->covers > 0) continue;
        // Copied out first because erase destroys the entry.
        const bool show = it->wasActive;
        holds.erase(it);
        if (show) go->SetActive(true);
    }
    held_.clear();
}

CD_REGISTER_COMPONENT(ScreenCover) {
    type.Field("hides", &ScreenCover::hides);
}

}  // namespace game
