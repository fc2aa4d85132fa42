#pragma once
// Notifications.
//
// Event<Args...> — a multicast callback list whose subscriptions are tied to a subscriber
//   object's lifetime (a destroyed subscriber is never called and is dropped).
// Notification<Args...> — a component's bindable notification (onClick, onStarted): listeners
//   bound in scene data ("persistent") are kept apart from listeners added at run time;
//   RemoveAllListeners removes only the latter.
// DelegateList<Args...> — copy-on-write list of (target, handler) pairs with lock-free add and
//   remove, removal by an equal pair (the global event bus is built on it).
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/runtime/Object.h"

namespace engine {

using ListenerId = uint64_t;
ListenerId NextListenerId();

template <typename... Args>
class Event {
public:
    // owner may be null (a subscription that lives until unsubscribed).
    ListenerId Subscribe(const Object* owner, std::function<void(Args...)> fn) {
        ListenerId id = NextListenerId();
        entries_.push_back(
            {id, owner ? owner->Handle() : nullptr, owner != nullptr, std::move(fn)});
        return id;
    }
    void Unsubscribe(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Prune();
    }
    void UnsubscribeAll(const Object* owner) {
        for (auto& e : entries_)
            if (e.owned && e.owner && e.owner->object == owner) e.fn = nullptr;
        Prune();
    }
    void Invoke(Args... args) {
        // A snapshot: listeners added or removed while invoking take effect next time.
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!e.fn) continue;
            if (e.owned && (!e.owner || !e.owner->object)) continue;
            if (!StillSubscribed(e.id)) continue;
            e.fn(args...);
        }
        Prune();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (e.fn && (!e.owned || (e.owner && e.owner->object))) ++n;
        return n;
    }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<ObjectHandle> owner;
        bool owned;
        std::function<void(Args...)> fn;
    };
    bool StillSubscribed(ListenerId id) const {
        for (auto& e : entries_)
            if (e.id == id) return static_cast<bool>(e.fn);
        return false;
    }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) {
            return !e.fn || (e.owned && (!e.owner || !e.owner->object));
        });
    }
    std::vector<Entry> entries_;
};

template <typename... Args>
class Notification {
public:
    // Run-time listeners.
    ListenerId AddListener(std::function<void(Args...)> fn) {
        return runtime_.Subscribe(nullptr, std::move(fn));
    }
    ListenerId AddListener(const Object* owner, std::function<void(Args...)> fn) {
        return runtime_.Subscribe(owner, std::move(fn));
    }
    void RemoveListener(ListenerId id) { runtime_.Unsubscribe(id); }
    void RemoveAllListeners() { runtime_.Clear(); }

    // Listeners bound in scene data; only the scene loader adds these.
    void AddPersistentListener(const Object* target, std::function<void(Args...)> fn) {
        persistent_.Subscribe(target, std::move(fn));
    }
    size_t persistentCount() const { return persistent_.Count(); }
    size_t runtimeCount() const { return runtime_.Count(); }

    // Scene-bound listeners first, in binding order, then run-time ones.
    void Invoke(Args... args) {
        persistent_.Invoke(args...);
        runtime_.Invoke(args...);
    }

private:
    Event<Args...> persistent_;
    Event<Args...> runtime_;
};

// Identity of a handler: the target plus the bytes of a member-function pointer (or any key
// the caller chooses), so that (target, handler) pairs compare equal as delegates do.
struct DelegateKey {
    const void* target = nullptr;
    std::type_index type = typeid(void);
    unsigned char bytes[32] = {};
    bool operator==(const DelegateKey& o) const {
        return target == o.target && type == o.type &&
               std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
    }
    template <typename T, typename M>
    static DelegateKey Of(const T* target, M method) {
        static_assert(sizeof(M) <= sizeof(bytes));
        DelegateKey k;
        k.target = target;
        k.type = typeid(M);
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    // A key for a free function or lambda identified by an integer tag.
    static DelegateKey Tag(const void* target, uint64_t tag) {
        DelegateKey k;
        k.target = target;
        k.type = typeid(uint64_t);
        std::memcpy(k.bytes, &tag, sizeof tag);
        return k;
    }
};

template <typename... Args>
class DelegateList {
public:
    struct Entry {
        DelegateKey key;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Entry>;

    DelegateList() : list_(std::make_shared<const List>()) {}

    // Lock-free: a new list is built and swapped in with compare-and-swap.
    void Add(DelegateKey key, std::function<void(Args...)> fn) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back({key, fn});
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(current, desired)) return;
        }
    }
    template <typename T>
    void Add(T* target, void (T::*method)(Args...)) {
        Add(DelegateKey::Of(target, method),
            [target, method](Args... a) { (target->*method)(a...); });
    }
    // Removes the last entry equal to key (as removing a delegate does); false when absent.
    bool Remove(const DelegateKey& key) {
        auto current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            bool found = false;
            for (auto it = next->rbegin(); it != next->rend(); ++it)
                if (it->key == key) {
                    next->erase(std::next(it).base());
                    found = true;
                    break;
                }
            if (!found) return false;
            std::shared_ptr<const List> desired = std::move(next);
            if (list_.compare_exchange_weak(current, desired)) return true;
        }
    }
    template <typename T>
    bool Remove(T* target, void (T::*method)(Args...)) {
        return Remove(DelegateKey::Of(target, method));
    }
    void Invoke(Args... args) const {
        auto snapshot = list_.load();
        for (const auto& e : *snapshot) e.fn(args...);
    }
    size_t Count() const { return list_.load()->size(); }
    bool Empty() const { return Count() == 0; }
    void Clear() { list_.store(std::make_shared<const List>()); }
    std::shared_ptr<const List> Snapshot() const { return list_.load(); }

private:
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace engine
