#pragma once
// Renderers of the render model. `sharedMaterials` are the materials as assigned (shared with
// every renderer that uses them); the first access to `material`/`materials` replaces each
// shared slot by this renderer's own copy, so changes through it touch this renderer only.
// Visibility is worked out by the render system each frame (RenderSystem.h).
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Events.h"

namespace engine {

// visibilityChanged: subscribing makes the renderer one whose visibility is worked out.
class VisibilityEvent : public Event<bool> {
public:
    ListenerId Subscribe(const Object* owner, std::function<void(bool)> fn);
};

class Renderer : public Component {
public:
    std::string TypeName() const override { return "Renderer"; }

    // --- materials
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copies (made now for slots that still hold a shared material).
    MaterialPtr material();
    const std::vector<MaterialPtr>& materials();
    // Assigned materials count as this renderer's own (they are not copied again).
    void SetMaterial(MaterialPtr m);
    void SetMaterials(std::vector<MaterialPtr> materials);

    // --- settings (scene data)
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // --- visibility
    // Seen by an enabled camera at the last frame's end. Renderers whose visibility nobody
    // listens to are not culled each frame; for them this is worked out when asked.
    bool isVisible() const;
    // World-space box around what this renderer draws; recomputed only after the pose or the
    // local box changed.
    Bounds bounds() const;
    virtual Bounds localBounds() const { return {}; }
    // The mesh filter this renderer draws (null when it draws none); kept, so no lookup.
    virtual class MeshFilter* meshFilter() const { return nullptr; }
    // Raised with the new visibility after the object's components got OnBecameVisible /
    // OnBecameInvisible.
    VisibilityEvent visibilityChanged;
    // Whether anything listens to this renderer's visibility: a subscriber to
    // visibilityChanged, or a component on its object that may override the events.
    bool HasVisibilityListeners() const;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    void SetVisible(bool visible);

    std::vector<MaterialPtr> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
    bool visible_ = false;
    bool tracked_ = false;    // in the render system's per-frame visibility list
    uint32_t trackSlot_ = 0;  // its place there, while tracked
    size_t systemSlot_ = static_cast<size_t>(-1);  // place in the render system's list
    mutable uint64_t boundsStamp_ = 0;
    mutable Bounds boundsLocal_, boundsWorld_;
};

class MeshFilter : public Component {
public:
    std::string TypeName() const override { return "MeshFilter"; }
    PrimitiveType primitive = PrimitiveType::Cube;  // used while no mesh is set
    MeshPtr mesh() const { return mesh_ ? mesh_ : Mesh::Primitive(primitive); }
    // A new mesh; the culled renderer beside it takes its new box.
    void SetMesh(MeshPtr m);
    // The mesh's local box, without touching the shared pointer's count.
    Bounds meshBounds() const;

private:
    MeshPtr mesh_;
};

class MeshRenderer : public Renderer {
public:
    std::string TypeName() const override { return "MeshRenderer"; }

    // A material made from these when the renderer wakes without one (scene data colours).
    std::string shader = "Standard";
    Color color = Color::white();
    int renderQueue = 2000;

    Bounds localBounds() const override;
    MeshFilter* meshFilter() const override;
    void Awake() override;

private:
    mutable Ref<MeshFilter> filter_;  // found once; looked up again only while missing
};

// An object with a MeshFilter of `type` and a MeshRenderer, as the editor's primitives are.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "");

}  // namespace engine
