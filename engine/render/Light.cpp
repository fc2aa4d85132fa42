#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Ref<LensFlare>>& Flares() {
    static auto* list = new std::vector<Ref<LensFlare>>();  // outlives every World
    return *list;
}
}  // namespace

void LensFlare::OnEnable() {
    auto& list = Flares();
    std::erase_if(list, [this](const Ref<LensFlare>& f) { return !f || f.Get() == this; });
    list.emplace_back(this);
}

void LensFlare::OnDisable() {
    std::erase_if(Flares(), [this](const Ref<LensFlare>& f) { return !f || f.Get() == this; });
}

const std::vector<Ref<LensFlare>>& LensFlare::enabledFlares() {
    return Flares();
}

}  // namespace engine
