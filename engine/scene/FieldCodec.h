/*
 * Turns scene JSON into C++ members and back, and fills the type registry with the functions that
 * do so by field name. TypeBuilder::Field wraps the codec of a member's type in read and write
 * functions that take a void* instance; the record codec looks those up by key, so records and
 * lists nest to any depth. Reading has two stages: plain values are stored at once, while
 * references and bindings queue functions holding the address of the field. An object being read
 * must therefore stay where it is until the context has run its queue. Registration ends when the
 * TypeBuilder is destroyed, which is also when types derived from it can receive its members.
 */
#pragma once
// FieldCodec<T>: reads a field of type T from scene JSON and writes it back. Included at the end
// of TypeRegistry.h; also defines the TypeBuilder templates and the registration functions.
//
// Every codec has
//   static std::string TypeName();
//   static bool Read(T& out, const nlohmann::json& value, SceneReadContext& ctx, std::string&
//   error); static nlohmann::json Write(const T& value);
// Read never throws: a bad value returns false through ctx.Fail. References and notification
// bindings are queued on the context and resolved once every object exists.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Events.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneReadContext.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace detail {
std::string JsonKind(const nlohmann::json& v);  // "a string", "a number", ... for messages
bool ReadFloats(const nlohmann::json& v, size_t count, float* out);
bool ReadColor(const nlohmann::json& v, Color& out);
// Finds the component named by `typeName` (or, when empty, the first one that `cast` accepts)
// on `go`; returns the cast pointer or null.
Component* FindComponent(GameObject* go, const std::string& typeName,
                         const std::function<bool(Component*)>& accepts, std::string& error);
std::string PathOf(const GameObject* go);
// Copies a base type's fields and operations into `derived` now, or once the base's
// registration has finished (registration order across files is not fixed).
void InheritBase(TypeInfo& derived, std::type_index base,
                 std::function<void(TypeInfo& derived, const TypeInfo& base)> copy);
// Marks a type's registration finished and hands its fields to waiting derived types.
void FinishRegistration(TypeInfo& info);
// Binds one scene binding {"target", "component", "operation", "arg"} as a persistent
// listener. `passKind` is the kind of the notification's own argument ("" for none).
bool BindNotification(
    const nlohmann::json& binding, SceneReadContext& ctx, std::string& error,
    const std::string& passKind,
    const std::function<void(const Object* target,
                             std::function<void(const nlohmann::json*)> call)>& add);

// BindNotification compares these strings to decide whether a notification can feed an operation.
// bool is tested first because it is also an integral type and would otherwise come out as "int".
// An empty result means the type cannot be handed on.
template <typename A>
std::string ArgKind() {
    if constexpr (std::is_same_v<A, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<A>)
        return "int";
    else if constexpr (std::is_floating_point_v<A>)
        return "float";
    else if constexpr (std::is_same_v<A, std::string>)
        return "string";
    else if constexpr (std::is_same_v<A, Vector2>)
        return "Vector2";  // a stick, a drag
    else if constexpr (std::is_same_v<A, Vector3>)
        return "Vector3";
    else
        return "";
}

// Holds for the same types that get a non-empty ArgKind. A new argument type has to be added here,
// in ArgKind, in ArgFromJson, in ArgToJson and in KindAccepts, or bindings with it will be refused
// or lose their value.
template <typename A>
inline constexpr bool kBindableArg = std::is_arithmetic_v<A> || std::is_same_v<A, std::string> ||
                                     std::is_same_v<A, Vector2> || std::is_same_v<A, Vector3>;

// Converts a bound argument without throwing; the binding was checked when it was read.
template <typename A>
A ArgFromJson(const nlohmann::json& v) {
    // A value of the wrong kind gives false, zero or an empty string instead of an exception. bool
    // comes before the arithmetic case, which would also match it.
    if constexpr (std::is_same_v<A, bool>)
        return v.is_boolean() ? v.get<bool>() : false;
    else if constexpr (std::is_arithmetic_v<A>)
        return v.is_number() ? v.get<A>() : A{};
    else if constexpr (std::is_same_v<A, Vector2> || std::is_same_v<A, Vector3>) {
        // The third pointer stays null for a Vector2 and ends the loop there. Components missing
        // from the list keep the value `A out{}` gave them, so [1] sets only x.
        A out{};
        float* c[] = {&out.x, &out.y, nullptr};
        if constexpr (std::is_same_v<A, Vector3>) c[2] = &out.z;
        for (size_t i = 0; i < 3 && c[i]; ++i)
            if (v.is_array() && i < v.size() && v[i].is_number()) *c[i] = v[i].get<float>();
        return out;
    } else
        return v.is_string() ? v.get<std::string>() : std::string();
}

// A notification of these arguments hands its argument on to a bound operation.
template <typename... Args>
constexpr bool PassesArg() {
    // The fold runs over exactly one type here. With no argument the listener is called with null
    // and uses its fixed "arg".
    if constexpr (sizeof...(Args) == 1)
        return (kBindableArg<std::decay_t<Args>> && ...);
    else
        return false;
}

// A notification's own argument as a bound operation receives it.
template <typename A>
nlohmann::json ArgToJson(const A& a) {
    // Vectors become plain lists, the shape KindAccepts and ArgFromJson also expect. A type JSON
    // cannot hold becomes null.
    if constexpr (std::is_same_v<A, Vector2>)
        return nlohmann::json::array({a.x, a.y});
    else if constexpr (std::is_same_v<A, Vector3>)
        return nlohmann::json::array({a.x, a.y, a.z});
    else if constexpr (std::is_constructible_v<nlohmann::json, A>)
        return nlohmann::json(a);
    else
        return nullptr;
}
}  // namespace detail

// --- records (the primary template): plain structs registered with CD_REGISTER_RECORD

template <typename T, typename = void>
struct FieldCodec {
    // Any type without a codec of its own lands in this template. A scalar without one fails to
    // compile, whereas an unregistered struct compiles and fails in Read.
    static_assert(std::is_class_v<T>, "no FieldCodec for this field type");
    // TypeBuilder::Field calls this during registration and keeps the result, so a record
    // registered later than the type holding it is listed as "record".
    static std::string TypeName() {
        const TypeInfo* info = TypeRegistry::Get().Find(typeid(T));
        return info ? info->name : "record";
    }
    // Driven by the keys in the JSON, not by the registered fields: a field that is left out keeps
    // the value `out` already had, and an unknown key is an error. Reading stops at the first
    // failure, with the fields before it already changed.
    static bool Read(T& out, const nlohmann::json& v, SceneReadContext& ctx, std::string& error) {
        const TypeInfo* info = TypeRegistry::Get().Find(typeid(T));
        if (!info) return ctx.Fail(error, "the record type is not registered");
        if (!v.is_object())
            return ctx.Fail(error,
                            "expected an object (" + info->name + "), got " + detail::JsonKind(v));
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The scope lasts for one pass of the loop, so it covers the lookup as well as the
            // nested read, and both failures are reported under this key.
            FieldScope scope(ctx, "." + it.key());
            const FieldInfo* f = info->FindField(it.key());
            if (!f) return ctx.Fail(error, "unknown field of " + info->name);
            if (!f->read(&out, it.value(), ctx, error)) return false;
        }
        std::string field, why;
        // Runs after all keys are read, so a check can compare fields with each other, and it runs
        // for an empty object too. References named in this JSON are still unbound at this point,
        // since they are only queued.
        if (info->check && !info->check(&out, field, why)) {
            // The check may name the field at fault; with an empty name the error belongs to the
            // record as a whole.
            FieldScope scope(ctx, field.empty() ? "" : "." + field);
            return ctx.Fail(error, why);
        }
        return true;
    }
    // Writes every registered field, including those inherited through Base. An unregistered type
    // gives an empty object.
    static nlohmann::json Write(const T& value) {
        nlohmann::json j = nlohmann::json::object();
        if (const TypeInfo* info = TypeRegistry::Get().Find(typeid(T)))
            for (const FieldInfo& f : info->fields) j[f.name] = f.write(&value);
        return j;
    }
};

// --- scalars

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static bool Read(bool& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        // Numbers are refused, so 0 and 1 do not stand for false and true.
        if (!v.is_boolean())
            return ctx.Fail(error, "expected true or false, got " + detail::JsonKind(v));
        out = v.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool v) { return v; }
};

// Reads both integer widths; each specialization below adds only its name and Write.
template <typename I>
struct IntegerCodec {
    static bool Read(I& out, const nlohmann::json& v, SceneReadContext& ctx, std::string& error) {
        double d = 0;
        if (v.is_number_integer()) {
            // is_number_integer is true for unsigned values as well, and these are compared as
            // uint64_t: 9223372036854775808 would turn negative if read as int64_t first. For int,
            // 3000000000 is above 2147483647 and fails here.
            if (v.is_number_unsigned()
                    ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<I>::max())
                    : (v.get<int64_t>() < std::numeric_limits<I>::min() ||
                       v.get<int64_t>() > std::numeric_limits<I>::max()))
                return ctx.Fail(error, "integer out of range");
            out = static_cast<I>(v.get<int64_t>());
            return true;
        }
        // 2.0 is an integer too; the bounds are exact powers of two in a double.
        const double lowest = static_cast<double>(std::numeric_limits<I>::min());
        // The upper bound is written as -lowest with a strict less-than because the largest
        // int64_t has no exact double and would round up to 2^63, letting 2^63 itself through to
        // an overflowing cast. For int the range is -2147483648 <= d < 2147483648. The floor test
        // refuses 2.5, and isfinite runs before it to stop infinities and NaN.
        if (v.is_number_float() && std::isfinite(d = v.get<double>()) && std::floor(d) == d &&
            d >= lowest && d < -lowest) {
            out = static_cast<I>(d);
            return true;
        }
        return ctx.Fail(error, "expected an integer, got " + detail::JsonKind(v));
    }
};
template <>
struct FieldCodec<int> : IntegerCodec<int> {
    static std::string TypeName() { return "int"; }
    static nlohmann::json Write(int v) { return v; }
};
template <>
struct FieldCodec<int64_t> : IntegerCodec<int64_t> {
    static std::string TypeName() { return "int64"; }
    static nlohmann::json Write(int64_t v) { return v; }
};

// Accepts JSON integers as well as reals, so 3 is a valid float.
template <typename F>
struct RealCodec {
    static bool Read(F& out, const nlohmann::json& v, SceneReadContext& ctx, std::string& error) {
        if (!v.is_number()) return ctx.Fail(error, "expected a number, got " + detail::JsonKind(v));
        double d = v.get<double>();
        // The test is made on the narrowed value: 1e300 is fine for a double field but too large
        // for a float one.
        if (!std::isfinite(static_cast<F>(d))) return ctx.Fail(error, "number out of range");
        out = static_cast<F>(d);
        return true;
    }
    static nlohmann::json Write(F v) { return v; }
};
template <>
struct FieldCodec<float> : RealCodec<float> {
    static std::string TypeName() { return "float"; }
};
template <>
struct FieldCodec<double> : RealCodec<double> {
    static std::string TypeName() { return "double"; }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static bool Read(std::string& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        if (!v.is_string()) return ctx.Fail(error, "expected a string, got " + detail::JsonKind(v));
        out = v.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

// --- maths

template <>
struct FieldCodec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static bool Read(Vector2& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        float f[2];
        // The numbers go into a local array first, so a bad list leaves `out` as it was. The other
        // vector codecs work the same way.
        if (!detail::ReadFloats(v, 2, f))
            return ctx.Fail(error, "expected [x, y], got " + detail::JsonKind(v));
        out = {f[0], f[1]};
        return true;
    }
    // A braced list of numbers becomes a JSON array, the form Read takes back.
    static nlohmann::json Write(Vector2 v) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static bool Read(Vector3& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        float f[3];
        if (!detail::ReadFloats(v, 3, f))
            return ctx.Fail(error, "expected [x, y, z], got " + detail::JsonKind(v));
        out = {f[0], f[1], f[2]};
        return true;
    }
    static nlohmann::json Write(Vector3 v) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Quaternion> {
    static std::string TypeName() { return "Quaternion"; }
    static bool Read(Quaternion& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        float f[4];
        if (!detail::ReadFloats(v, 4, f))
            return ctx.Fail(error, "expected [x, y, z, w], got " + detail::JsonKind(v));
        // The order is x, y, z, w with w last. The numbers are passed on as read; this codec does
        // not normalise them.
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static nlohmann::json Write(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
};
template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "Color"; }
    static bool Read(Color& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        // Three-element lists and "#RRGGBB" are accepted too, with alpha 1.
        if (!detail::ReadColor(v, out))
            return ctx.Fail(error,
                            "expected [r, g, b, a] or \"#RRGGBBAA\", got " + detail::JsonKind(v));
        return true;
    }
    // The four-number form is used whatever the scene file held: "#FF0000" is written back as [1,
    // 0, 0, 1].
    static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

// --- enums (by name, or by integer)

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() {
        std::string n = TypeRegistry::Get().EnumTypeName(typeid(E));
        return n.empty() ? "enum" : n;
    }
    // Accepts a registered name, or an integer within the range of int. For an enum registered by
    // name, the integer must match one of the named values: if only 1 and 2 have names, 3 is
    // refused. An enum that was never registered has no names to test against, so any int passes.
    static bool Read(E& out, const nlohmann::json& v, SceneReadContext& ctx, std::string& error) {
        int value = 0;
        if (v.is_string()) {
            if (!TypeRegistry::Get().EnumFromName(typeid(E), v.get<std::string>(), value))
                return ctx.Fail(error,
                                "'" + v.get<std::string>() + "' is not a value of " + TypeName());
        } else if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<int64_t>() <= std::numeric_limits<int>::max()) {
            value = v.get<int>();
            // A number must still be one of the named values.
            if (!TypeRegistry::Get().EnumTypeName(typeid(E)).empty() &&
                TypeRegistry::Get().EnumName(typeid(E), value).empty())
                return ctx.Fail(error, std::to_string(value) + " is not a value of " + TypeName());
        } else {
            // Reals such as 1.0 end up here, and so do integers too large for int.
            return ctx.Fail(error, "expected a name of " + TypeName() + " or an integer, got " +
                                       detail::JsonKind(v));
        }
        out = static_cast<E>(value);
        return true;
    }
    // A name is preferred, so written data still reads correctly after the enumerators are
    // renumbered. The number is the fallback for values without a name.
    static nlohmann::json Write(E e) {
        std::string n = TypeRegistry::Get().EnumName(typeid(E), static_cast<int>(e));
        if (n.empty()) return static_cast<int>(e);
        return n;
    }
};

// --- layers: a number (the bits), or a list of layer names or numbers

template <>
struct FieldCodec<LayerMask> {
    static std::string TypeName() { return "LayerMask"; }
    static bool Read(LayerMask& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error);
    // The mask is written as a signed int, so a mask with all 32 bits set comes out as -1, which
    // Read accepts.
    static nlohmann::json Write(LayerMask m) { return m.value; }
};

// --- templates

template <>
struct FieldCodec<TemplateRef> {
    static std::string TypeName() { return "TemplateRef"; }
    static bool Read(TemplateRef& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error);
    // An empty name is written as null, and Read turns null back into an empty name.
    static nlohmann::json Write(const TemplateRef& t) {
        return t.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(t.name);
    }
};

// --- references: "Root/Child" or {"path": "Root/Child", "component": "Type"}; null for none

template <typename T>
struct FieldCodec<Ref<T>> {
    // As with records, the name is looked up when the holding field is registered; a component
    // type not yet known by then is listed as "Ref<Component>".
    static std::string TypeName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "Ref<GameObject>";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Ref<Transform>";
        else {
            const TypeInfo* info = TypeRegistry::Get().Find(typeid(T));
            return "Ref<" + (info ? info->name : std::string("Component")) + ">";
        }
    }
    static bool Read(Ref<T>& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        // Cleared first, so the field is null until the queued function binds it and stays null if
        // that fails.
        out.Reset();
        if (v.is_null()) return true;
        std::string path, component;
        // In the object form, contains() counts as 0 or 1 in the size test: one key is allowed
        // with "path" alone, two with "component". Any further key is refused.
        if (v.is_string()) {
            path = v.get<std::string>();
        } else if (v.is_object() && v.contains("path") && v["path"].is_string() &&
                   (!v.contains("component") || v["component"].is_string()) &&
                   v.size() == 1u + v.contains("component")) {
            path = v["path"].get<std::string>();
            if (v.contains("component")) component = v["component"].get<std::string>();
        } else {
            return ctx.Fail(error, "expected an object path or {\"path\", \"component\"}, got " +
                                       detail::JsonKind(v));
        }
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
            // An object or its transform is fully identified by the path, so a component name here
            // is an error.
            if (!component.empty())
                return ctx.Fail(error, "a " + TypeName() + " names no component");
        }
        // The queued function writes through this address later, so the field must not move or be
        // destroyed before then. The path and component name are captured by copy.
        Ref<T>* target = &out;
        ctx.Defer([target, path, component](SceneReadContext& c, std::string& err) {
            GameObject* go = c.Resolve(path);
            if (!go) return c.Fail(err, "no object at path '" + path + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                target->Reset(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                target->Reset(go->transform());
            } else {
                // Without a name, the first component that is a T is taken. With one, the
                // component must be a T and also of the named type, which selects one among
                // several when T is a common base.
                Component* found = detail::FindComponent(
                    go, component, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; },
                    err);
                // `err` already holds the reason from FindComponent; it is read to build the
                // longer message before being replaced.
                if (!found) return c.Fail(err, err + " on '" + path + "'");
                // The cast succeeds because the filter above made the same test.
                target->Reset(dynamic_cast<T*>(found));
            }
            return true;
        });
        return true;
    }
    static nlohmann::json Write(const Ref<T>& r) {
        T* t = r.Get();
        // A reference whose Get() yields nothing is written as null, which reads back as an empty
        // reference.
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return detail::PathOf(t);
        else
            return detail::PathOf(t->gameObject());
    }
};

// --- notifications: a list of bindings, bound as scene ("persistent") listeners

template <typename... Args>
struct FieldCodec<Notification<Args...>> {
    static_assert(sizeof...(Args) <= 1, "scene notifications carry at most one argument");
    static std::string TypeName() { return "Notification"; }
    // Each element is checked as it is read, but its listener is added only when the queue runs.
    // Listeners the notification already has are not removed.
    static bool Read(Notification<Args...>& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        if (!v.is_array())
            return ctx.Fail(error, "expected a list of bindings, got " + detail::JsonKind(v));
        // Stays empty when there is no argument or its type cannot be handed on; an operation that
        // needs a value must then have a fixed "arg".
        std::string passKind;
        if constexpr (sizeof...(Args) == 1) passKind = detail::ArgKind<std::decay_t<Args>...>();
        // Held by the queued functions, so the notification must keep its address until they have
        // run.
        Notification<Args...>* target = &out;
        for (size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            // BindNotification is not a template and knows nothing of Args, so this function hides
            // the argument types behind a call that takes JSON. It captures the pointer by value
            // because it runs after Read has returned.
            auto add = [target](const Object* owner,
                                std::function<void(const nlohmann::json*)> call) {
                target->AddPersistentListener(owner, [call](Args... args) {
                    if constexpr (detail::PassesArg<Args...>()) {
                        // Converted afresh each time the notification fires. The pointer handed on
                        // is good only during that call.
                        nlohmann::json passed = detail::ArgToJson(args...);
                        call(&passed);
                    } else {
                        call(nullptr);
                    }
                });
            };
            if (!detail::BindNotification(v[i], ctx, error, passKind, add)) return false;
        }
        return true;
    }
    // Bindings live as listeners, not data: a copy of a live object starts without them.
    static nlohmann::json Write(const Notification<Args...>&) { return nlohmann::json::array(); }
};

// --- lists

template <typename T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "List<" + FieldCodec<T>::TypeName() + ">"; }
    static bool Read(std::vector<T>& out, const nlohmann::json& v, SceneReadContext& ctx,
                     std::string& error) {
        if (!v.is_array()) return ctx.Fail(error, "expected a list, got " + detail::JsonKind(v));
        // Sized first so elements keep their addresses for the references queued below.
        out.clear();
        // As the list was cleared, every element starts out fresh: a record field missing from the
        // JSON gets its default and not a value from the old list. The list must not be resized
        // again until the queue has run.
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            // T may be a record, a reference or another list, so nested lists work by the same
            // route.
            if (!FieldCodec<T>::Read(out[i], v[i], ctx, error)) return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::vector<T>& list) {
        nlohmann::json j = nlohmann::json::array();
        for (const T& item : list) j.push_back(FieldCodec<T>::Write(item));
        return j;
    }
};

// --- registration

template <typename T>
TypeInfo& RegisterComponentType(const std::string& name) {
    // Enters T in the registry and stores the two functions that need its real type: one that
    // creates it and one that casts to it.
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
    info.isComponent = true;
    // An abstract component, or one without a default constructor, is left without
    // createComponent. Its name still works for lookups and as a base.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.createComponent = [] { return std::unique_ptr<Component>(MakeComponent<T>()); };
    // The result is a T* held as void*, which is exactly what the field and operation functions
    // cast back from. A Component* passed to them directly could have the wrong address. Null
    // means the component is not a T.
    info.castFromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    return info;
}

template <typename T>
TypeInfo& RegisterRecordType(const std::string& name) {
    // The list codec relies on this as well, since it creates its elements before reading them.
    static_assert(std::is_default_constructible_v<T>, "records are default-constructible");
    TypeInfo& info = TypeRegistry::Get().Add(name, typeid(T));
    info.isComponent = false;
    return info;
}

template <typename T>
TypeBuilder<T>::~TypeBuilder() {
    // Runs when the builder goes out of scope, after the chained Field, Operation and Base calls,
    // so waiting derived types see the complete set of members.
    detail::FinishRegistration(info_);
}

template <typename T>
template <typename M, typename B>
TypeBuilder<T>& TypeBuilder<T>::Field(const std::string& name, M B::*member) {
    // The member may be declared in a base B of T. The stored functions still expect a T* behind
    // the void*, whichever class declares the member.
    static_assert(std::is_base_of_v<B, T>, "the member belongs to an unrelated type");
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::TypeName();
    f.read = [member](void* instance, const nlohmann::json& value, SceneReadContext& ctx,
                      std::string& error) {
        return FieldCodec<M>::Read(static_cast<T*>(instance)->*member, value, ctx, error);
    };
    f.write = [member](const void* instance) {
        return FieldCodec<M>::Write(static_cast<const T*>(instance)->*member);
    };
    // Registering a name again replaces the earlier entry in place, so its position in the list is
    // kept. This is also how a derived type overrides a field that Base has already copied in.
    for (FieldInfo& existing : info_.fields)
        if (existing.name == name) {
            existing = std::move(f);
            return *this;
        }
    info_.fields.push_back(std::move(f));
    return *this;
}

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Operation(const std::string& name, void (B::*method)()) {
    static_assert(std::is_base_of_v<B, T>, "the operation belongs to an unrelated type");
    // The empty kind marks an operation without an argument; BindNotification refuses an "arg" for
    // it.
    OperationInfo op{name, "", [method](void* instance, const nlohmann::json&) {
                         (static_cast<T*>(instance)->*method)();
                     }};
    // The old entry of that name is dropped first, so names stay unique and overriding an
    // inherited operation works. Unlike a field, the replacement moves to the end.
    std::erase_if(info_.operations, [&](const OperationInfo& o) { return o.name == name; });
    info_.operations.push_back(std::move(op));
    return *this;
}

template <typename T>
template <typename B, typename A>
TypeBuilder<T>& TypeBuilder<T>::Operation(const std::string& name, void (B::*method)(A)) {
    // Decay strips references and const, so a method taking const std::string& is treated as one
    // taking a string.
    static_assert(std::is_base_of_v<B, T>, "the operation belongs to an unrelated type");
    using D = std::decay_t<A>;
    static_assert(detail::kBindableArg<D>,
                  "bindable operations take bool, int, float, string or a vector");
    // The kind stored here is what a binding is checked against when the scene is read; by the
    // time the method is called, ArgFromJson only has to convert.
    OperationInfo op{name, detail::ArgKind<D>(),
                     [method](void* instance, const nlohmann::json& arg) {
                         (static_cast<T*>(instance)->*method)(detail::ArgFromJson<D>(arg));
                     }};
    std::erase_if(info_.operations, [&](const OperationInfo& o) { return o.name == name; });
    info_.operations.push_back(std::move(op));
    return *this;
}

template <typename T>
TypeBuilder<T>& TypeBuilder<T>::Check(
    std::function<bool(const T& value, std::string& field, std::string& why)> fn) {
    // One check is kept per type, so a second call replaces the first. Base copies fields and
    // operations, not the check.
    info_.check = [fn = std::move(fn)](const void* instance, std::string& field, std::string& why) {
        return fn(*static_cast<const T*>(instance), field, why);
    };
    return *this;
}

template <typename T>
template <typename B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of T");
    // The copy may run at once or only when B has finished registering, so it captures nothing
    // from this builder and works on the two infos it is given.
    detail::InheritBase(info_, typeid(B), [](TypeInfo& derived, const TypeInfo& base) {
        // Base members take a B*; the derived type's instances arrive as T*.
        std::vector<FieldInfo> fields;
        for (const FieldInfo& bf : base.fields) {
            bool overridden = false;
            // A name the derived type already has is skipped. Together with the replacement in
            // Field this makes the derived version win, whether the copy comes before or after it.
            for (const FieldInfo& df : derived.fields) overridden |= df.name == bf.name;
            if (overridden) continue;
            FieldInfo f = bf;
            // The void* is cast to T* and only then to B*, because B need not lie at the start of
            // T. Through several levels the wrappers nest, each making one step.
            f.read = [r = bf.read](void* i, const nlohmann::json& v, SceneReadContext& c,
                                   std::string& e) {
                return r(static_cast<B*>(static_cast<T*>(i)), v, c, e);
            };
            f.write = [w = bf.write](const void* i) {
                return w(static_cast<const B*>(static_cast<const T*>(i)));
            };
            fields.push_back(std::move(f));
        }
        // Inherited fields go in front in the base's own order: base [a, b] and derived [c] give
        // [a, b, c].
        derived.fields.insert(derived.fields.begin(), fields.begin(), fields.end());
        std::vector<OperationInfo> ops;
        for (const OperationInfo& bo : base.operations) {
            bool overridden = false;
            // Operations follow the same rule as fields: the derived type's own entry hides the
            // base's.
            for (const OperationInfo& d : derived.operations) overridden |= d.name == bo.name;
            if (overridden) continue;
            OperationInfo o = bo;
            o.call = [c = bo.call](void* i, const nlohmann::json& a) {
                c(static_cast<B*>(static_cast<T*>(i)), a);
            };
            ops.push_back(std::move(o));
        }
        derived.operations.insert(derived.operations.begin(), ops.begin(), ops.end());
    });
    return *this;
}

}  // namespace engine
