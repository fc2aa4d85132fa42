#pragma once
// The scene hierarchy's three core types: Component (behaviour with the engine's lifecycle),
// Transform (pose and children) and GameObject (name, active flag, layer, components).
// They are defined together because each one's inline queries need the others.
//
// Lifecycle (see docs/frame-order.md): a scene creates every object and component first; then,
// for each active object in hierarchy order, each component gets Awake and, when enabled,
// OnEnable. Start runs once for each enabled component before its first Update. Components of
// inactive objects are created but not awoken until the object first becomes active.
// Disabling a component or deactivating its object calls OnDisable and stops its routines.
// Destroy takes effect at the end of the frame (OnDisable, OnDestroy, then freed).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/Math.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // The component's own enabled flag (Behaviour.enabled).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and awoken.
    bool isActiveAndEnabled() const;

    // The registered type name ("CarManager"), or the C++ type name when unregistered.
    virtual std::string TypeName() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Routines owned by this component; they stop when it is disabled or destroyed.
    // Starting one on a component that is not active and enabled does nothing and returns 0.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lifecycle and per-frame calls, overridden by game components.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { callbacks_ &= ~kUpdate; }
    virtual void FixedUpdate() { callbacks_ &= ~kFixedUpdate; }
    virtual void LateUpdate() { callbacks_ &= ~kLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks (after each physics step). The collider is the other one.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Application events (the desktop window, or injected by tests and scripts).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Render visibility (frustum) events.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Whether this component may want the visibility events: false only when its type is
    // known not to override them (components made by AddComponent or MakeComponent), so
    // renderers nobody listens to need not be culled every frame.
    bool listensForVisibility() const { return listensForVisibility_; }
    // The same for the trigger and collision callbacks: components known not to override them
    // are not even looked at when contacts are delivered.
    bool listensForContacts() const { return listensForContacts_; }
    // Moves on whenever a component that may listen joins an object.
    static uint64_t visibilityListenersVersion();

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    template <typename T, typename... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

    // Which per-frame calls this component still wants; a base implementation that runs once
    // clears its bit and the component leaves that list, so components that do not override
    // Update cost nothing per frame.
    enum : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    unsigned callbacks_ = kUpdate | kFixedUpdate | kLateUpdate;
    int updateSlot_ = -1, fixedSlot_ = -1, lateSlot_ = -1;
    std::vector<RoutineId> routines_;
    bool listensForVisibility_ = true;
    bool listensForContacts_ = true;

    void DoEnable();
    void DoDisable();
};

// True when T (or a base between it and Component) overrides a visibility event; an override
// that cannot be seen from here (private) counts as one.
template <typename T>
constexpr bool kOverridesVisibilityEvents = !requires {
    requires std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()>;
    requires std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>;
};

template <typename T>
constexpr bool kOverridesContactEvents = !requires {
    requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>;
    requires std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>;
};

// A new component of type T, knowing what its type listens to. Scene data and AddComponent
// create components through it.
template <typename T, typename... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->listensForVisibility_ = kOverridesVisibilityEvents<T>;
    c->listensForContacts_ = kOverridesContactEvents<T>;
    return c;
}

// Told when a watched transform's world pose, parent or object layer changes (the physics
// world uses it to bring only what moved into Bullet). Every change is told, with `origin`, the
// transform whose own pose or parent changed (the watched one or a parent of it). A listener is
// called during the change: it must only take note, never read poses, since the rest of the
// subtree is not yet marked.
class TransformListener {
public:
    enum Change : unsigned { kPose = 1, kParent = 2, kLayer = 4 };
    TransformListener() = default;
    TransformListener(const TransformListener&) = delete;
    TransformListener& operator=(const TransformListener&) = delete;
    virtual ~TransformListener();
    virtual void OnTransformChanged(Transform& t, unsigned change, const Transform& origin) = 0;
    // Watches `t` (null stops watching), leaving the one watched before. A listener watching
    // `belowAnchor` only cares about changes made below the nearest anchor above it (a part of
    // a rigid body, for which the body moving is no change): changes that come from an anchor
    // or above it need not reach it, so their walk can stop early.
    void Watch(Transform* t, bool belowAnchor = false);
    Transform* watched() const { return watched_; }

private:
    friend class Transform;
    Transform* watched_ = nullptr;
    bool belowAnchor_ = false;
};

// Poses: the local pose is stored; the world pose (matrix, position, rotation, scale) is kept
// in a cache marked dirty on every change to this transform or a parent, so a read costs a
// load and only the first read after a change recomputes it, from the parent's cache.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;
    std::string TypeName() const override { return "Transform"; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const { return Cached().t; }
    Quaternion rotation() const {
        Cached();
        return worldRotation_;
    }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const {
        Cached();
        return lossyScale_;
    }
    // Local to world, and its inverse (a zero scale maps to zero rather than infinity).
    const Matrix3x4& localToWorldMatrix() const { return Cached(); }
    const Matrix3x4& worldToLocalMatrix() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 local) const { return Cached().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return worldToLocalMatrix().MultiplyPoint(world);
    }
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    Vector3 TransformVector(Vector3 local) const { return Cached().MultiplyVector(local); }
    Vector3 InverseTransformVector(Vector3 world) const {
        return worldToLocalMatrix().MultiplyVector(world);
    }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept. Null makes a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Child by name or "a/b/c" path below this transform; null when absent.
    Transform* Find(const std::string& path) const;
    // "Root/Child/Grandchild" from the scene root.
    std::string Path() const;

    // Changes whenever the world pose may have changed since it was last read (a change of
    // this transform or of a parent); lets rendering and physics notice poses set from code.
    uint64_t changeStamp() const {
        Cached();
        return version_;
    }
    // Counts changes of this transform's own local pose and parent only.
    uint64_t localChangeCount() const { return stamp_; }
    // Moves on whenever any transform anywhere changes parent.
    static uint64_t hierarchyVersion();
    // Marks (or unmarks) this transform as an anchor for listeners watching below one (the
    // physics world marks the transforms of rigid bodies). Counted: marks may nest.
    void SetAnchor(bool anchor) { anchors_ += anchor ? 1 : -1; }

private:
    friend class GameObject;
    friend class Scene;
    friend class World;
    friend class TransformListener;
    void DetachFromParent();
    void Touch();  // the local pose changed
    void Invalidate(const Transform& origin, bool fromAnchor);
    void Notify(unsigned change, const Transform& origin);
    void NotifySubtree(unsigned change, const Transform& origin);
    void AddWatched(int all, int belowAnchor);  // on this transform and its parents
    const Matrix3x4& Cached() const {
        if (dirty_) Recompute();
        return world_;
    }
    void Recompute() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<TransformListener*> listeners_;
    // Listeners on this transform and below (all of them, and those watching below an anchor):
    // changes must reach them.
    int watchedBelow_ = 0, anchoredBelow_ = 0;
    int anchors_ = 0;
    // Next to the counts above: a parent's change visits every child and reads just these.
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
    // Every transform below is dirty (so a change here need not walk them): set by a walk
    // that marked them, cleared on the way up by any of them recomputed.
    mutable bool allBelowDirty_ = false;
    uint64_t stamp_ = 0;
    // The world cache. A clean transform has clean parents; a dirty one has dirty children.
    mutable Matrix3x4 world_;
    mutable Matrix3x4 inverse_;
    mutable Quaternion worldRotation_;
    mutable Vector3 lossyScale_ = Vector3::one();
    mutable uint64_t version_ = 0;
};

class GameObject : public Object {
public:
    // Objects are created through Scene::CreateGameObject or GameObject::Create.
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    // A new object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // First active object with this name, in hierarchy order across loaded scenes.
    static GameObject* Find(const std::string& name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Adds a component of type T. Outside a scene load it is awoken and enabled at once when
    // the object is active in the hierarchy.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = MakeComponent<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponentInstance(std::move(c));
        return raw;
    }
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Depth-first in hierarchy order, this object first. Inactive objects are skipped unless
    // includeInactive (this object itself is always searched, as the engine does).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Moves a root object into the process-wide scene that survives scene loads.
    void DontDestroyOnLoad();

private:
    friend class Scene;
    friend class World;
    friend class Transform;

    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();             // after becoming active in hierarchy
    void DeactivateComponents();           // after becoming inactive in hierarchy
    void RemoveDestroyedComponentSlots();  // drops emptied slots after a component is destroyed
    void MoveToScene(Scene* scene);
    void CollectSubtree(std::vector<GameObject*>& out);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    size_t sceneSlot_ = 0;            // index in the scene's object list
    Transform* transform_ = nullptr;  // owned, components_[0]
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive)
                       : std::vector<T*>{};
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (T* t = GetComponent<T>()) {
        if (includeInactive || activeInHierarchy_) return t;
    }
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = GetComponents<T>();
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        auto sub = go->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
