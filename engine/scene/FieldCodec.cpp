// Out-of-line parts of the field codecs: value shapes, layer masks, templates, notification
// bindings.
#include "engine/scene/FieldCodec.h"

#include "engine/runtime/Transform.h"

namespace engine {

namespace {
// `opKind` is one of the strings ArgKind returns, and a kind not listed here refuses every value.
// "int" needs a JSON integer, so 2.0 is refused for it, while "float" takes both 2 and 2.5.
bool KindAccepts(const std::string& opKind, const nlohmann::json& v) {
    if (opKind == "bool") return v.is_boolean();
    if (opKind == "int") return v.is_number_integer();
    if (opKind == "float") return v.is_number();
    if (opKind == "string") return v.is_string();
    if (opKind == "Vector2" || opKind == "Vector3") {
        const size_t n = opKind == "Vector2" ? 2 : 3;
        if (!v.is_array() || v.size() != n) return false;
        for (const auto& c : v)
            if (!c.is_number()) return false;
        return true;
    }
    return false;
}
}  // namespace

namespace detail {

// The text carries its own article so that it can follow "got " in a message: reading a Vector2
// from three numbers says "expected [x, y], got a list of 3". Integers have two JSON types, signed
// and unsigned, and both read as "an integer".
std::string JsonKind(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "a list of " + std::to_string(v.size());
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        default:
            return "an unsupported value";
    }
}

// The length must match `count` exactly. `out` may be partly filled when this returns false, so
// callers pass a local array and copy it only on success.
bool ReadFloats(const nlohmann::json& v, size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = static_cast<float>(v[i].get<double>());
        // Tested after narrowing to float: 1e39 is finite as a double but not as a float.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Takes "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a], with alpha 1 when it is left out. `out`
// is assigned only once the whole value has been read.
bool ReadColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // `i` steps over the start of each digit pair (1, 3, 5 and perhaps 7) while `k` counts
        // channels. With six digits the loop ends before c[3], which keeps its 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int byte = 0;
            for (size_t j = i; j < i + 2; ++j) {
                char ch = s[j];
                int d = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
                if (d < 0) return false;
                // For "80" this gives 8, then 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
                byte = byte * 16 + d;
            }
            c[k] = static_cast<float>(byte) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float c[4] = {0, 0, 0, 1};
    if (v.is_array() && v.size() == 3 && ReadFloats(v, 3, c)) {
        out = {c[0], c[1], c[2], 1.0f};
        return true;
    }
    // Everything else ends here, including values that are not lists and three-element lists with
    // a bad number; the length test inside refuses those.
    if (!ReadFloats(v, 4, c)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string PathOf(const GameObject* go) {
    return go ? go->transform()->Path() : "";
}

// Returns the first live component, in the object's own order, that passes `accepts` and, when a
// name is given, is also of the named type. On null, `error` holds a text without the object's
// path, which the caller adds.
Component* FindComponent(GameObject* go, const std::string& typeName,
                         const std::function<bool(Component*)>& accepts, std::string& error) {
    const TypeInfo* named = nullptr;
    if (!typeName.empty()) {
        named = TypeRegistry::Get().Find(typeName);
        // The isComponent test also keeps record types out: castFromComponent, used below, is set
        // by RegisterComponentType and not for records.
        if (!named || !named->isComponent) {
            error = "unknown component type '" + typeName + "'";
            return nullptr;
        }
    }
    for (auto& c : go->components()) {
        if (c->IsDestroyed() || !accepts(c.get())) continue;
        if (named && !named->castFromComponent(c.get())) continue;
        return c.get();
    }
    error = typeName.empty() ? "no component of the referenced type"
                             : "no component '" + typeName + "' of the referenced type";
    return nullptr;
}

// Works in two steps. The keys, the operation and the argument are checked at once, so these
// errors surface while the field is being read; finding the target object and calling `add` wait
// in the deferred function, because the object may not exist yet.
bool BindNotification(
    const nlohmann::json& b, SceneReadContext& ctx, std::string& error, const std::string& passKind,
    const std::function<void(const Object* target,
                             std::function<void(const nlohmann::json*)> call)>& add) {
    if (!b.is_object()) return ctx.Fail(error, "expected a binding object, got " + JsonKind(b));
    for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "arg")
            return ctx.Fail(error, "unknown binding key '" + it.key() + "'");
    // Gives null both for a missing key and for a value that is not a string. The pointer leads
    // into `b`, so it must not outlive it.
    auto text = [&](const char* key) -> const std::string* {
        auto it = b.find(key);
        return it != b.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    const std::string* target = text("target");
    const std::string* component = text("component");
    const std::string* operation = text("operation");
    if (!target || !component || !operation)
        return ctx.Fail(error,
                        "a binding needs \"target\", \"component\" and \"operation\" strings");
    // Kept apart from `arg` because an explicit "arg": null also counts as an argument, and is
    // then refused by every operation.
    const bool hasArg = b.contains("arg");
    nlohmann::json arg = hasArg ? b["arg"] : nlohmann::json();

    // "GameObject" / "SetActive" switches an object on or off, as controls often do.
    const bool objectTarget = *component == "GameObject";
    std::string opKind;
    const OperationInfo* op = nullptr;
    if (objectTarget) {
        if (*operation != "SetActive")
            return ctx.Fail(error, "unknown operation 'GameObject." + *operation + "'");
        opKind = "bool";
    } else {
        const TypeInfo* type = TypeRegistry::Get().Find(*component);
        if (!type || !type->isComponent)
            return ctx.Fail(error, "unknown component type '" + *component + "'");
        op = type->FindOperation(*operation);
        if (!op)
            return ctx.Fail(error, "unknown operation '" + *component + "." + *operation + "'");
        opKind = op->argType;
    }
    // A fixed "arg" wins over the notification's own argument, even when the kinds match. Without
    // one, the kinds must agree, except that an int may feed a float operation; a float never
    // feeds an int one.
    bool passThrough = false;
    if (opKind.empty()) {
        if (hasArg) return ctx.Fail(error, "operation '" + *operation + "' takes no argument");
    } else if (hasArg) {
        if (!KindAccepts(opKind, arg))
            return ctx.Fail(error, "operation '" + *operation + "' takes a " + opKind + ", got " +
                                       JsonKind(arg));
    } else if (passKind == opKind || (opKind == "float" && passKind == "int")) {
        passThrough = true;  // the notification's own argument is handed on
    } else {
        return ctx.Fail(error, "operation '" + *operation + "' needs a " + opKind + " \"arg\"");
    }

    // The deferred function outlives this call, so it takes copies: `target` and `component` point
    // into the JSON, and `op` points into an operation list that registration can change.
    std::string path = *target, typeName = *component;
    OperationInfo opCopy = op ? *op : OperationInfo{};
    ctx.Defer([=](SceneReadContext& c, std::string& err) {
        GameObject* go = c.Resolve(path);
        if (!go) return c.Fail(err, "no object at path '" + path + "'");
        if (objectTarget) {
            // The listener holds a Ref, asks it for the object on each call and does nothing if it
            // gets null.
            Ref<GameObject> ref(go);
            add(go, [ref, arg, passThrough](const nlohmann::json* passed) {
                // `passed` is null when the notification has no argument to convert; the stored
                // `arg` is used then.
                const nlohmann::json& a = passThrough && passed ? *passed : arg;
                if (GameObject* g = ref.Get()) g->SetActive(a.is_boolean() && a.get<bool>());
            });
            return true;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        Component* comp = nullptr;
        for (auto& x : go->components())
            if (!x->IsDestroyed() && type && type->castFromComponent(x.get())) {
                comp = x.get();
                break;
            }
        if (!comp) return c.Fail(err, "no component '" + typeName + "' on '" + path + "'");
        // This is the pointer to the registered type, which `call` casts back from void*. It can
        // differ in address from `comp` under multiple inheritance, so the owner and the instance
        // are passed separately.
        void* instance = type->castFromComponent(comp);
        // The listener is tied to the target component: once it is destroyed it is never called.
        add(comp, [instance, opCopy, arg, passThrough](const nlohmann::json* passed) {
            opCopy.call(instance, passThrough && passed ? *passed : arg);
        });
        return true;
    });
    return true;
}

}  // namespace detail

bool FieldCodec<LayerMask>::Read(LayerMask& out, const nlohmann::json& v, SceneReadContext& ctx,
                                 std::string& error) {
    if (v.is_number_integer()) {
        int64_t bits = v.get<int64_t>();
        // The range covers both ways of writing 32 bits, signed and unsigned: -1 and 4294967295
        // each set all layers.
        if (bits < INT32_MIN || bits > UINT32_MAX)
            return ctx.Fail(error, "layer mask out of range");
        out.value = static_cast<int>(static_cast<uint32_t>(bits));
        return true;
    }
    if (!v.is_array())
        return ctx.Fail(error,
                        "expected a mask number or a list of layers, got " + detail::JsonKind(v));
    // Each item adds one bit, so [0, 3] gives 1 | 8 = 9. Repeated layers change nothing and an
    // empty list gives 0.
    int bits = 0;
    for (const auto& item : v) {
        int layer = -1;
        if (item.is_number_integer() && item.get<int64_t>() >= 0 && item.get<int64_t>() < 32)
            layer = item.get<int>();
        else if (item.is_string())
            layer = LayerNames::Resolve(item.get<std::string>());
        if (layer < 0)
            return ctx.Fail(
                error, "unknown layer " +
                           (item.is_string() ? "'" + item.get<std::string>() + "'" : item.dump()));
        // The shift is unsigned so that layer 31 can use the top bit.
        bits |= static_cast<int>(1u << layer);
    }
    out.value = bits;
    return true;
}

bool FieldCodec<TemplateRef>::Read(TemplateRef& out, const nlohmann::json& v, SceneReadContext& ctx,
                                   std::string& error) {
    if (v.is_null()) {
        out.name.clear();
        return true;
    }
    if (!v.is_string())
        return ctx.Fail(error, "expected a template name, got " + detail::JsonKind(v));
    std::string why;
    // The test is optional: a context without templateExists accepts any name unchecked.
    if (ctx.templateExists && !ctx.templateExists(v.get<std::string>(), why))
        return ctx.Fail(error, why);
    out.name = v.get<std::string>();
    return true;
}

}  // namespace engine
