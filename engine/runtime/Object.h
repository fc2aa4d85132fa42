#pragma once
// Base of everything that lives in a scene (game objects and components) and the weak
// reference that reads as null once its target is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A unique, never reused id for this run (stable ordering for queries and logs).
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    // True once the object has been destroyed (at the end of the frame for Destroy, at once for
    // DestroyImmediate). Its memory is freed at the end of the frame; Refs read it as null.
    bool IsDestroyed() const { return handle_->object == nullptr; }

protected:
    void MarkDestroyed() { handle_->object = nullptr; }

private:
    uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
};

// A reference to another object or component. It never dangles: once the target is destroyed
// (even before its memory is freed at the end of the frame) it reads as null.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const {
        if (!handle_ || !handle_->object) return nullptr;
        return target_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset(T* target = nullptr) {
        target_ = target;
        handle_ = target ? static_cast<const Object*>(target)->Handle() : nullptr;
    }

private:
    T* target_ = nullptr;
    std::shared_ptr<ObjectHandle> handle_;
};

// Null-safe "is alive" test for raw pointers and Refs alike.
inline bool IsAlive(const Object* o) {
    return o && !o->IsDestroyed();
}
template <typename T>
bool IsAlive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

}  // namespace engine
