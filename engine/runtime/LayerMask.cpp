/*
 * Keeps two replaceable hooks that turn layer names into numbers and back, and limits layer
 * numbers to 0-31 on both paths. GetMask relies on that limit when it shifts 1u by a resolved
 * layer: layers 0 and 3 give 1 | 8 = 9.
 */
#include "engine/runtime/LayerMask.h"

namespace engine {
namespace {
LayerNames::Resolver& ResolverSlot() {
    // Built on the first call, so a hook can be installed even during static initialisation.
    static LayerNames::Resolver resolver;
    return resolver;
}
LayerNames::Namer& NamerSlot() {
    static LayerNames::Namer namer;
    return namer;
}
}  // namespace

void LayerNames::SetResolver(Resolver resolver) {
    ResolverSlot() = std::move(resolver);
}
void LayerNames::SetNamer(Namer namer) {
    NamerSlot() = std::move(namer);
}

int LayerNames::Resolve(const std::string& name) {
    auto& r = ResolverSlot();
    int layer = r ? r(name) : -1;
    return layer >= 0 && layer < 32 ? layer : -1;
}

std::string LayerNames::Name(int layer) {
    auto& n = NamerSlot();
    return n && layer >= 0 && layer < 32 ? n(layer) : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

}  // namespace engine
