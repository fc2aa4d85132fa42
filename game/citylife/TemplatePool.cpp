/*
 * Hands out scene objects for reuse: a request first searches the list of earlier copies for an
 * inactive one, and only then instantiates from a template or a live original. The active flag is
 * the sole mark of use, so two requests without an activation between them can return the same
 * object.
 */
#include "game/citylife/TemplatePool.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"

namespace game {

TemplatePool::TemplatePool(engine::TemplateRef source) : template_(std::move(source)) {}

// The flag outlives the original: once that reads null, MakeCopy can still tell this pool from one
// without a template.
TemplatePool::TemplatePool(engine::GameObject& original)
    : original_(&original), fromOriginal_(true) {}

engine::GameObject* TemplatePool::GetObject(engine::Transform* parent) {
    // Objects destroyed elsewhere read null: drop them so the list only holds what can be reused.
    std::erase_if(instantiatedObjects_,
                  [](const engine::Ref<engine::GameObject>& r) { return !r; });
    // Dereferencing unchecked relies on the purge above. A reused object keeps its current parent;
    // `parent` serves new copies only.
    for (auto& ref : instantiatedObjects_)
        if (!ref->activeSelf()) return ref.Get();
    engine::GameObject* copy = MakeCopy(parent);
    if (copy) instantiatedObjects_.emplace_back(copy);
    return copy;
}

engine::GameObject* TemplatePool::MakeCopy(engine::Transform* parent) {
    auto& scenes = engine::SceneManager::Get();
    if (fromOriginal_) {
        engine::GameObject* original = original_.Get();
        if (!original) {
            engine::Log::Error("TemplatePool: the original object was destroyed");
            return nullptr;
        }
        engine::GameObject* copy = scenes.Instantiate(*original, parent);
        if (copy) ++copiesMade_;
        return copy;
    }
    if (template_.empty()) {
        engine::Log::Error("TemplatePool: no template set");
        return nullptr;
    }
    engine::GameObject* copy = scenes.Instantiate(template_, parent);
    if (copy) ++copiesMade_;
    return copy;
}

std::vector<TemplatePool> TemplatePool::CreatePoolArray(
    const std::vector<engine::TemplateRef>& templates) {
    std::vector<TemplatePool> pools;
    pools.reserve(templates.size());
    for (const auto& t : templates) pools.emplace_back(t);
    return pools;
}

std::vector<engine::GameObject*> TemplatePool::InstantiatedObjects() const {
    std::vector<engine::GameObject*> out;
    // Only GetObject purges the list, so references destroyed since its last call are skipped
    // here.
    for (const auto& ref : instantiatedObjects_)
        if (ref) out.push_back(ref.Get());
    return out;
}

}  // namespace game
