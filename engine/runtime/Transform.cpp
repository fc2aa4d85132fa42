/*
 * Stores each transform's pose relative to its parent and works out the world pose and its inverse
 * only when they are read. Setters write local values and end in Touch, which marks the subtree
 * dirty and tells listeners; a later read rebuilds the pose through Recompute, parent first.
 * Listener counts kept up the parent chain let these walks skip branches that nobody watches. Two
 * counters shared by all transforms stamp pose changes and reparenting.
 */
#include "engine/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/runtime/Scene.h"

namespace engine {

namespace {
uint64_t g_poseVersion = 0;  // process-wide, so a stamp never repeats across transforms
uint64_t g_hierarchyVersion = 0;

// An axis scaled to nearly zero gets an inverse of 0 instead of infinity: (2, 0, -4) gives (0.5,
// 0, -0.25).
Vector3 SafeInverseScale(Vector3 s) {
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

// Without this, the watched transform would keep a pointer to a dead listener and call it on its
// next change.
TransformListener::~TransformListener() {
    Watch(nullptr);
}

void TransformListener::Watch(Transform* t, bool belowAnchor) {
    if (t == watched_ && belowAnchor == belowAnchor_) return;
    if (watched_) {
        // Done with the old flag, before it is overwritten, so the counts fall by just what they
        // rose by when this watch began.
        std::erase(watched_->listeners_, this);
        watched_->AddWatched(-1, belowAnchor_ ? -1 : 0);
    }
    watched_ = t;
    belowAnchor_ = belowAnchor;
    if (t) {
        t->listeners_.push_back(this);
        t->AddWatched(1, belowAnchor ? 1 : 0);
    }
}

Transform::Transform() : version_(++g_poseVersion) {}

uint64_t Transform::hierarchyVersion() {
    return g_hierarchyVersion;
}

Transform::~Transform() {
    // Listeners can outlive the transform; clearing their pointer keeps their next Watch from
    // reaching into freed memory.
    for (TransformListener* l : listeners_) l->watched_ = nullptr;
}

// The counts cover the transform itself and everything under it, so a change goes all the way up.
// A listener below an anchor is in both: two plain ones and one such give watchedBelow_ 3 and
// anchoredBelow_ 1.
void Transform::AddWatched(int all, int belowAnchor) {
    for (Transform* t = this; t; t = t->parent_) {
        t->watchedBelow_ += all;
        t->anchoredBelow_ += belowAnchor;
    }
}

void Transform::Touch() {
    ++stamp_;
    Invalidate(*this, false);
}

// Once the walk has passed a transform with anchors, listeners that set belowAnchor_ are no longer
// a reason to go on: with watchedBelow_ 3 and anchoredBelow_ 1, two still wait. The version moves
// only when a clean pose turns dirty, so several changes with no read between them share one
// version.
void Transform::Invalidate(const Transform& origin, bool fromAnchor) {
    fromAnchor = fromAnchor || anchors_ > 0;
    // A dirty transform's children are dirty already; the walk goes on only to reach the
    // listeners that care about this change.
    if (dirty_) {
        int waiting = fromAnchor ? watchedBelow_ - anchoredBelow_ : watchedBelow_;
        if (waiting == 0) return;
    } else {
        dirty_ = inverseDirty_ = true;
        version_ = ++g_poseVersion;
    }
    int below = fromAnchor ? watchedBelow_ - anchoredBelow_ : watchedBelow_;
    if (!listeners_.empty()) {
        // Listeners on this transform are told here, so only those further down stay in the count.
        for (const TransformListener* l : listeners_) below -= fromAnchor ? !l->belowAnchor_ : 1;
        Notify(TransformListener::kPose, origin);
    }
    // A moving car's parts nobody read since its last move are dirty already.
    if (allBelowDirty_ && below == 0) return;
    allBelowDirty_ = true;  // a pose read below while the walk runs clears it again
    for (Transform* c : children_) c->Invalidate(origin, fromAnchor);
}

void Transform::Notify(unsigned change, const Transform& origin) {
    for (size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i]->OnTransformChanged(*this, change, origin);
}

void Transform::NotifySubtree(unsigned change, const Transform& origin) {
    if (watchedBelow_ == 0) return;
    Notify(change, origin);
    for (Transform* c : children_) c->NotifySubtree(change, origin);
}

void Transform::Recompute() const {
    Matrix3x4 local = Matrix3x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        const Matrix3x4& p = parent_->Cached();
        world_ = p * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        lossyScale_ = Vector3::Scale(localScale_, parent_->lossyScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    dirty_ = false;
    // There is now a clean pose under these ancestors, so their next move has to walk down again
    // instead of stopping at the flag.
    for (const Transform* up = parent_; up && up->allBelowDirty_; up = up->parent_)
        up->allBelowDirty_ = false;
}

const Matrix3x4& Transform::worldToLocalMatrix() const {
    Cached();  // a clean inverse implies a clean pose, so a later change marks both
    if (!inverseDirty_) return inverse_;
    // The inverse undoes position, then rotation, then scale. With scale 2, position (4, 0, 0) and
    // no rotation, c0 is (0.5, 0, 0) and t is (-2, 0, 0), so (6, 0, 0) in the parent's space maps
    // to (1, 0, 0).
    Vector3 inv = SafeInverseScale(localScale_);
    Quaternion r = localRotation_.inverse();
    Matrix3x4 local;
    local.c0 = Vector3::Scale(inv, r * Vector3::right());
    local.c1 = Vector3::Scale(inv, r * Vector3::up());
    local.c2 = Vector3::Scale(inv, r * Vector3::forward());
    local.t = local.MultiplyVector(-localPosition_);
    inverse_ = parent_ ? local * parent_->worldToLocalMatrix() : local;
    inverseDirty_ = false;
    return inverse_;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // One change, not two: listeners below hear of it once.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    Touch();
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the left turns about world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // Within about a millionth of a unit there is no usable direction, so the rotation stays as it
    // is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts the list without this transform: moving A to 2 in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

void Transform::DetachFromParent() {
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_ = nullptr;
    } else if (gameObject() && gameObject()->scene()) {
        gameObject()->scene()->RemoveRoot(this);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Read before any link changes, or the values would be worked out against the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    const int watched = watchedBelow_, anchored = anchoredBelow_;
    // Has to come before the detach, while parent_ still leads to the old ancestors.
    if (parent_) parent_->AddWatched(-watched, -anchored);
    DetachFromParent();
    if (newParent) {
        Scene* target = newParent->gameObject()->scene();
        if (target != gameObject()->scene()) gameObject()->MoveToScene(target);
        parent_ = newParent;
        newParent->children_.push_back(this);
        newParent->AddWatched(watched, anchored);
    } else {
        gameObject()->scene()->AddRoot(this);
    }
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? (parent_->rotation().inverse() * worldRot).normalized() : worldRot;
        // World scale 6 under a parent scaled by 2 gives local 3; an axis where the parent is 0
        // gets 0.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        localScale_ = Vector3::Scale(worldScale, SafeInverseScale(ps));
    }
    Touch();
    ++g_hierarchyVersion;
    NotifySubtree(TransformListener::kParent, *this);
    bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
    if (wasActive != (parentActive && gameObject()->activeSelf()))
        gameObject()->UpdateActiveInHierarchy(parentActive);
}

// Takes the first live child that matches at each level and does not backtrack: with two children
// named Arm and Hand only under the second, Arm/Hand gives null. Empty parts are skipped, so
// /Arm//Hand reads as Arm/Hand.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject()->name() == part && !c->IsDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
    std::string p = gameObject()->name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace engine
