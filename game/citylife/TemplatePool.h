#pragma once
// A pool of reusable copies of one template. City life (traffic cars, pedestrians) and the
// world pickup spawners take their objects from pools, so that a copy is made only when every
// copy made so far is in use; an object goes back to its pool simply by being deactivated.
//
//   auto pools = TemplatePool::CreatePoolArray(entityTemplates);
//   engine::GameObject* go = pools[i].GetObject(container);  // not activated by the pool
//   go->SetActive(true);
//   ...
//   go->SetActive(false);                                   // free for the next GetObject
//
// The pool never destroys what it made; objects destroyed by others (a scene unload) are
// forgotten.
#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/scene/TemplateRef.h"

namespace game {

class TemplatePool {
public:
    // An empty pool of copies of a template file (templates/<name>.json).
    explicit TemplatePool(engine::TemplateRef source);
    // An empty pool of copies of a live object (an inactive prototype kept in the scene).
    explicit TemplatePool(engine::GameObject& original);

    // The first object made by this pool, in creation order, that is not active itself; when
    // there is none, a new copy, appended to the list and placed under `parent` (a root of the
    // active scene when null). The object is returned as it is: the caller activates it.
    // Null, with one logged message, when the template cannot be copied.
    engine::GameObject* GetObject(engine::Transform* parent = nullptr);

    // Forgets every object (they stay in the scene).
    void Clear() { instantiatedObjects_.clear(); }

    // One pool per template, in the same order.
    static std::vector<TemplatePool> CreatePoolArray(
        const std::vector<engine::TemplateRef>& templates);

    // The template file, or an empty name for a pool of a live object.
    const engine::TemplateRef& Template() const { return template_; }
    // Every live object ever made by this pool, in creation order.
    std::vector<engine::GameObject*> InstantiatedObjects() const;
    // How many copies this pool has made (destroyed ones included).
    int CopiesMade() const { return copiesMade_; }

private:
    engine::GameObject* MakeCopy(engine::Transform* parent);

    engine::TemplateRef template_;
    engine::Ref<engine::GameObject> original_;
    bool fromOriginal_ = false;
    std::vector<engine::Ref<engine::GameObject>> instantiatedObjects_;
    int copiesMade_ = 0;
};

}  // namespace game
