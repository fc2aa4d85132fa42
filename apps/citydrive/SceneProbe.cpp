// inspect, find, call and set: objects and their components through the component registry,
// with the same names and value forms as scene data.
#include "apps/citydrive/Probe.h"

#include "engine/runtime/World.h"
#include "engine/scene/SceneReadContext.h"
#include "engine/scene/TypeRegistry.h"

namespace app {

using nlohmann::json;

namespace {

// Scenes are searched in the world's order and the first match wins. Also serves SetField as the
// resolver for object references.
engine::GameObject* ByPath(const std::string& path) {
    for (const auto& scene : engine::World::Get().scenes())
        if (engine::GameObject* go = scene->FindByPath(path)) return go;
    return nullptr;
}

// A registered type that is not a component is refused with the same message as an unknown one.
const engine::TypeInfo* ComponentType(const std::string& name, std::string& error) {
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(name);
    if (info && info->isComponent) return info;
    error = "unknown component type '" + name + "'";
    return nullptr;
}

// The first live component of `go` that is a `type` (or derives from it), cast for the registry.
void* ComponentOf(engine::GameObject* go, const engine::TypeInfo& type) {
    // The cast gives null for a component of another type, so the first non-null result is the
    // match. The untyped pointer may only be used with the fields and operations of this same
    // `type`.
    for (const auto& c : go->components())
        if (!c->IsDestroyed())
            if (void* instance = type.castFromComponent(c.get())) return instance;
    return nullptr;
}

// Object and component of a call or set line.
void* Target(const ScriptCommand& c, const engine::TypeInfo*& type, std::string& path,
             std::string& error) {
    // Looks up object, type and component in that order, and the step that fails has set `error`.
    // `path` becomes the full path even when the script gave a bare name.
    engine::GameObject* go = FindObject(c.text, error);
    if (!go) return nullptr;
    path = go->transform()->Path();
    type = ComponentType(c.type, error);
    if (!type) return nullptr;
    void* instance = ComponentOf(go, *type);
    if (!instance) error = path + " has no " + c.type;
    return instance;
}

}  // namespace

// A path match wins over a name match. A bare name must be unique: if two objects are called
// "Door", the error is "'Door' names 2 objects; use its path" rather than a pick of one.
engine::GameObject* FindObject(const std::string& key, std::string& error) {
    if (engine::GameObject* go = ByPath(key)) return go;
    std::vector<engine::GameObject*> named;
    engine::World::Get().ForEachObject([&](engine::GameObject* go) {
        if (go->name() == key) named.push_back(go);
    });
    if (named.size() == 1) return named[0];
    error = named.empty()
                ? "no object '" + key + "'"
                : "'" + key + "' names " + std::to_string(named.size()) + " objects; use its path";
    return nullptr;
}

bool InspectObject(const std::string& key, json& out, std::string& error) {
    engine::GameObject* go = FindObject(key, error);
    if (!go) return false;
    json components = json::array();
    for (const auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        // A component whose type is not registered is still listed, under its own TypeName and
        // with an empty `fields` object.
        const engine::TypeInfo* info = engine::TypeRegistry::Get().TypeOf(*c);
        json entry;
        entry["type"] = info ? info->name : c->TypeName();
        entry["enabled"] = c->enabled();
        // The directions are easy to mix up: a field's `write` turns its current value into JSON,
        // and `read`, used by SetField, stores JSON into the instance.
        json fields = json::object();
        if (info)
            if (void* instance = info->castFromComponent(c.get()))
                for (const engine::FieldInfo& f : info->fields) fields[f.name] = f.write(instance);
        entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    const engine::Vector3 p = go->transform()->position(), e = go->transform()->eulerAngles();
    out = {{"inspect", go->transform()->Path()},
           {"position", {p.x, p.y, p.z}},  // world pose, for what moves without a field saying so
           {"eulerAngles", {e.x, e.y, e.z}},
           {"active", go->activeSelf()},
           {"activeInHierarchy", go->activeInHierarchy()},
           {"layer", go->layer()},
           {"components", std::move(components)}};
    return true;
}

// No match is still a success, with an empty list of paths; only an unknown type fails.
bool FindActive(const std::string& typeName, json& out, std::string& error) {
    const engine::TypeInfo* type = ComponentType(typeName, error);
    if (!type) return false;
    json paths = json::array();
    engine::World::Get().ForEachObject(
        [&](engine::GameObject* go) {
            // Only the object's active state counts here: a component that is disabled but not
            // destroyed is still found.
            if (go->activeInHierarchy() && ComponentOf(go, *type))
                paths.push_back(go->transform()->Path());
        },
        false);
    out = {{"find", typeName}, {"paths", std::move(paths)}};
    return true;
}

bool CallOperation(const ScriptCommand& c, json& out, std::string& error) {
    const engine::TypeInfo* type = nullptr;
    std::string path;
    void* instance = Target(c, type, path, error);
    if (!instance) return false;
    const engine::OperationInfo* op = type->FindOperation(c.member);
    if (!op) {
        error = c.type + " has no operation '" + c.member + "'";
        return false;
    }
    // `path` was copied before this call, so the answer can be built even if the operation
    // destroys the object. The answer says that the operation was called, not what it achieved.
    op->call(instance, c.value);
    out = {{"call", path}, {"type", c.type}, {"operation", c.member}, {"arg", c.value}};
    return true;
}

// Stores the value in three steps: `read` converts the JSON, RunDeferred finishes what had to
// wait, and `write` reads the field back. The answer therefore shows the value the field now
// holds, not the script's wording.
bool SetField(const ScriptCommand& c, json& out, std::string& error) {
    const engine::TypeInfo* type = nullptr;
    std::string path;
    void* instance = Target(c, type, path, error);
    if (!instance) return false;
    const engine::FieldInfo* field = type->FindField(c.member);
    if (!field) {
        error = c.type + " has no field '" + c.member + "'";
        return false;
    }
    // Object references in the value are paths in the loaded scenes, as in scene data.
    engine::SceneReadContext ctx;
    ctx.file = "script";
    ctx.objectPath = path;
    ctx.field = c.type + "." + c.member;
    // References inside the value resolve by path alone, without the search by name that
    // FindObject makes for the command's own object.
    ctx.resolver = ByPath;
    std::string why;
    // The context may name a more exact place of the failure; otherwise the message falls back to
    // "Type.field".
    if (!field->read(instance, c.value, ctx, why)) {
        error = (ctx.failedField.empty() ? ctx.field : ctx.failedField) + ": " + why;
        return false;
    }
    // `read` can leave work in the context, so its success alone does not mean the value is
    // complete.
    engine::SceneError late;
    if (!ctx.RunDeferred(late)) {
        error = (late.field.empty() ? ctx.field : late.field) + ": " + late.message;
        return false;
    }
    out = {{"set", path}, {"type", c.type}, {"field", c.member}, {"value", field->write(instance)}};
    return true;
}

}  // namespace app
