/*
 * Keeps the tables that map type names and C++ types to their fields, operations and enum names,
 * and settles inheritance between registered types. Registration runs during static
 * initialisation, so a derived type may come before its base. `InheritBase` then parks the copy,
 * and `FinishRegistration` carries it out once the base is complete, which can complete further
 * types in turn. Lookups return null, false or an empty string for anything unregistered.
 */
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <set>

#include "engine/runtime/Log.h"

namespace engine {

namespace {
// Base<B>() calls whose base had not registered yet (files register in no fixed order).
struct PendingBase {
    TypeInfo* derived;
    std::type_index base;
    std::function<void(TypeInfo&, const TypeInfo&)> copy;
};
std::vector<PendingBase>& Pending() {
    // A function-local static, here and below, exists from its first use, so registrations in
    // other files can reach it whatever order they start in.
    static std::vector<PendingBase> pending;
    return pending;
}
std::set<const TypeInfo*>& BodyDone() {  // registration body ran, a base still missing
    static std::set<const TypeInfo*> done;
    return done;
}
std::map<std::type_index, const TypeInfo*>& Finished() {
    static std::map<std::type_index, const TypeInfo*> finished;
    return finished;
}
}  // namespace

namespace detail {
void InheritBase(TypeInfo& derived, std::type_index base,
                 std::function<void(TypeInfo& derived, const TypeInfo& base)> copy) {
    auto it = Finished().find(base);
    // `Finished` can still hold the entry of a type that was registered again, so the base counts
    // as ready only if the registry points to that same entry.
    if (it != Finished().end() && TypeRegistry::Get().Find(base) == it->second)
        copy(derived, *it->second);
    else
        Pending().push_back({&derived, base, std::move(copy)});
}

void FinishRegistration(TypeInfo& info) {
    // A type still waiting for its own base is not complete yet: types deriving from it wait too.
    auto& pending = Pending();
    for (auto& p : pending)
        if (p.derived == &info) {
            BodyDone().insert(&info);
            return;
        }
    Finished()[info.type] = &info;
    std::vector<TypeInfo*> completed;
    for (size_t i = 0; i < pending.size();) {
        if (pending[i].base == info.type) {
            // Taken out of the list before copying; `i` stays put because the next entry has moved
            // into its slot.
            PendingBase p = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<long>(i));
            p.copy(*p.derived, info);
            completed.push_back(p.derived);
        } else {
            ++i;
        }
    }
    // Runs after the loop because the recursion edits `pending` too. A type waiting for bases A
    // and B gets A's members now, then goes back into `BodyDone` until B finishes. One listed
    // twice is finished once, as the second erase finds nothing.
    for (TypeInfo* d : completed)
        if (BodyDone().erase(d)) FinishRegistration(*d);
}
}  // namespace detail

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& op) const {
    for (const OperationInfo& o : operations)
        if (o.name == op) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        if (it->second->type != type)
            Log::Error("TypeRegistry: '" + name +
                       "' registered twice for different types; the "
                       "second registration replaces the first");
        // All traces of the old entry are dropped while its pointer is still valid; assigning to
        // `byName_` below destroys it, and a parked copy would then write into freed memory.
        byType_.erase(it->second->type);
        std::erase_if(Pending(),
                      [&](const PendingBase& p) { return p.derived == it->second.get(); });
        BodyDone().erase(it->second.get());
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    byName_[name] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& c) const {
    if (const TypeInfo* exact = Find(typeid(c))) return exact;
    // An unregistered subclass of registered types: the most derived registered base inherits
    // everything its own bases have, so it has the most fields and operations.
    const TypeInfo* best = nullptr;
    // The cast function takes a non-const pointer; its result is only tested for null here.
    auto* mutableC = const_cast<Component*>(&c);
    for (auto& [name, info] : byName_) {
        if (!info->isComponent || !info->castFromComponent || !info->castFromComponent(mutableC))
            continue;
        auto size = [](const TypeInfo* t) { return t->fields.size() + t->operations.size(); };
        // A base with three members loses to a derived type with five. On a tie the first in name
        // order stays.
        if (!best || size(info.get()) > size(best)) best = info.get();
    }
    return best;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> names;
    for (auto& [name, info] : byName_) names.push_back(name);
    return names;
}

void TypeRegistry::AddEnum(std::type_index type, std::string typeName,
                           std::vector<std::pair<std::string, int>> values) {
    enums_[type] = EnumInfo{std::move(typeName), std::move(values)};
}

// `value` is written only on success, so a caller's default survives an unknown name.
bool TypeRegistry::EnumFromName(std::type_index type, const std::string& name, int& value) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return false;
    for (auto& [n, v] : it->second.values)
        if (n == name) {
            value = v;
            return true;
        }
    return false;
}

std::string TypeRegistry::EnumName(std::type_index type, int value) const {
    auto it = enums_.find(type);
    if (it == enums_.end()) return "";
    // When several names share a value, the one listed first is returned.
    for (auto& [n, v] : it->second.values)
        if (v == value) return n;
    return "";
}

std::string TypeRegistry::EnumTypeName(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? "" : it->second.typeName;
}

}  // namespace engine
