/*
 * Holds the state behind a renderer: its material slots, its cached world box and whether a camera
 * sees it. OnEnable and OnDisable enter it in the RenderSystem and take it out, and SetVisible
 * turns a change of visibility into component messages and then the event. The mesh filter
 * supplies the local box that bounds() carries into world space. materials_ and owned_ run in
 * parallel, so each setter changes both.
 */
#include "engine/render/Renderer.h"

#include <array>

#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

// Replaces slot 0 alone and leaves later slots as they are; with no slots yet it makes the first
// one.
void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(m);
    owned_[0] = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) {
        // Slots already owned are skipped, so a second call returns the same copies and keeps
        // changes made to them. Null slots stay null.
        if (owned_[i] || !materials_[i]) continue;
        materials_[i] = Material::Instance(*materials_[i]);
        owned_[i] = true;
    }
    return materials_;
}

// Copies slot 0 at most; the other slots stay shared until materials() is called.
MaterialPtr Renderer::material() {
    if (materials_.empty()) return nullptr;
    if (!owned_[0] && materials_[0]) {
        materials_[0] = Material::Instance(*materials_[0]);
        owned_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(MaterialPtr m) {
    SetSharedMaterial(std::move(m));
    // Must follow SetSharedMaterial, which has just marked the slot as shared.
    owned_[0] = true;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), true);
}

ListenerId VisibilityEvent::Subscribe(const Object* owner, std::function<void(bool)> fn) {
    // This just raises a flag, so it can come before the subscription itself.
    RenderSystem::Get().ListenersChanged();
    return Event<bool>::Subscribe(owner, std::move(fn));
}

bool Renderer::HasVisibilityListeners() const {
    if (visibilityChanged.Count() > 0) return true;
    for (auto& c : gameObject()->components())
        if (c && !c->IsDestroyed() && c->listensForVisibility()) return true;
    return false;
}

bool Renderer::isVisible() const {
    // A disabled renderer answers from the flag too, which OnDisable has cleared.
    if (tracked_ || !isActiveAndEnabled()) return visible_;
    return RenderSystem::Get().SeenByAnyCamera(*this);
}

Bounds Renderer::bounds() const {
    Bounds local = localBounds();
    Transform* t = transform();
    uint64_t stamp = t->changeStamp();
    // Both keys are needed: a new mesh changes the local box without touching the transform's
    // stamp.
    if (stamp == boundsStamp_ && local == boundsLocal_) return boundsWorld_;
    Bounds world{t->TransformPoint(local.center), {}};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: i = 5 (binary 101) gives +x, -y, +z. All eight are needed
        // because rotation can make any of them the outermost; a box of half-size 1 turned 45°
        // about y reaches about 1.41 along x and z.
        Vector3 corner = local.center + Vector3{(i & 1) ? local.extents.x : -local.extents.x,
                                                (i & 2) ? local.extents.y : -local.extents.y,
                                                (i & 4) ? local.extents.z : -local.extents.z};
        world.Encapsulate(t->TransformPoint(corner));
    }
    boundsStamp_ = stamp;
    boundsLocal_ = local;
    boundsWorld_ = world;
    return world;
}

void Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return;
    // Set before any callback runs, so a nested call with the same value returns at once.
    visible_ = visible;
    Ref<Renderer> self(this);
    GameObject* go = gameObject();
    std::vector<Ref<Component>> targets;
    // A copy of the list, since callbacks may add or remove components while it is walked.
    for (auto& c : go->components()) targets.emplace_back(c.get());
    // Delivered to the object's components whether or not they are enabled, as the platform
    // delivers these messages; one that destroys things must not break the loop.
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c) continue;
        if (visible)
            c->OnBecameVisible();
        else
            c->OnBecameInvisible();
    }
    // A callback may have destroyed this renderer, and the event is its member.
    if (self) visibilityChanged.Invoke(visible);
}

void Renderer::Update() {
    RenderSystem::Install();  // from outside any system hook; then leave the per-frame list
    Component::Update();
}

void Renderer::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Renderer::OnDisable() {
    RenderSystem::Get().Unregister(this);
    SetVisible(false);  // a hidden renderer is seen by no camera
}

void MeshFilter::SetMesh(MeshPtr m) {
    mesh_ = std::move(m);
    if (auto* r = GetComponent<Renderer>()) RenderSystem::Get().BoundsChanged(*r);
}

Bounds MeshFilter::meshBounds() const {
    if (mesh_) return mesh_->bounds;
    static const std::array<Bounds, 6> primitives = [] {
        std::array<Bounds, 6> all{};
        for (int i = 0; i < 6; ++i)
            all[static_cast<size_t>(i)] = Mesh::Primitive(static_cast<PrimitiveType>(i))->bounds;
        return all;
    }();
    // A value outside 0 to 5 gives an empty box rather than reading past the table.
    int i = static_cast<int>(primitive);
    return i >= 0 && i < 6 ? primitives[static_cast<size_t>(i)] : Bounds{};
}

MeshFilter* MeshRenderer::meshFilter() const {
    // The reference yields null once the filter is gone, which leads to a new lookup.
    if (MeshFilter* filter = filter_.Get()) return filter;
    filter_.Reset(GetComponent<MeshFilter>());
    return filter_.Get();
}

Bounds MeshRenderer::localBounds() const {
    MeshFilter* filter = meshFilter();
    return filter ? filter->meshBounds() : Bounds{};
}

void MeshRenderer::Awake() {
    // Materials assigned before waking win over the shader, colour and queue fields.
    if (!sharedMaterials().empty()) return;
    auto m = Material::Create(shader);
    m->SetColor(color);
    m->renderQueue = renderQueue;
    SetSharedMaterial(std::move(m));
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name) {
    GameObject* go = GameObject::Create(name.empty() ? Mesh::Primitive(type)->name : name);
    // Set before the renderer is added, so its first box already has the right shape.
    go->AddComponent<MeshFilter>()->primitive = type;
    go->AddComponent<MeshRenderer>();
    return go;
}

}  // namespace engine
