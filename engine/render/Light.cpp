#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Ref<LensFlare>>& Flares() {
    static auto* list = new std::vector<Ref<LensFlare>>();  // outlives every World
    return *list;
}
}  // namespace

// Drops, now and then, what was destroyed without leaving (a World reset).
void LensFlare::Sweep() {
    static int calls = 0;
    if (++calls < 256) return;
    calls = 0;
    auto& list = Flares();
    std::erase_if(list, [](const Ref<LensFlare>& f) { return !f; });
    for (size_t i = 0; i < list.size(); ++i) list[i].Get()->listed_ = i;
}

void LensFlare::OnEnable() {
    auto& list = Flares();
    if (listed_ < list.size() && list[listed_].Get() == this) return;
    Sweep();
    listed_ = list.size();
    list.emplace_back(this);
}

void LensFlare::OnDisable() {
    auto& list = Flares();
    if (listed_ < list.size() && list[listed_].Get() == this) {
        // The last one takes the freed place; one destroyed unseen (a World reset) reads null
        // there and is dropped when it comes last.
        list[listed_] = list.back();
        if (LensFlare* moved = list[listed_].Get()) moved->listed_ = listed_;
        list.pop_back();
        while (!list.empty() && !list.back()) list.pop_back();
    }
    listed_ = static_cast<size_t>(-1);
}

const std::vector<Ref<LensFlare>>& LensFlare::enabledFlares() {
    return Flares();
}

}  // namespace engine
