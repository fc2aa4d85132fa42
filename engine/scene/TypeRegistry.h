#pragma once
// The component registry: every component type that scene data may name registers its type
// name, its fields (name, type, default) and its bindable operations here, from its own .cpp:
//
//   CD_REGISTER_COMPONENT(TimedEvents) {
//       type.Field("duration", &TimedEvents::duration)
//           .Field("onStart", &TimedEvents::onStart)
//           .Field("onFinish", &TimedEvents::onFinish);
//   }
//   CD_REGISTER_COMPONENT(Mission) {
//       type.Base<MatchmakerBehaviour>()            // inherits the base's fields and operations
//           .Field("lockMinutesAfterComplete", &Mission::lockMinutesAfterComplete)
//           .Operation("StartMission", &Mission::StartMission);
//   }
//
// Defaults are whatever a freshly constructed component holds (member initialisers), so the
// registry never restates them. Field types are read and written by FieldCodec<T> (see
// FieldCodec.h): bool, int, float, double, std::string, Vector2/3, Quaternion, Color, enums
// registered with RegisterEnum, LayerMask, Ref<GameObject>, Ref<T> for components, Ref<Transform>,
// TemplateRef, Notification<...>, std::vector of any of these, and plain records registered with
// CD_REGISTER_RECORD.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/runtime/Component.h"

namespace engine {

class SceneReadContext;  // resolves object paths and template names while a scene loads

// One field of a component or record type.
struct FieldInfo {
    std::string name;
    std::string typeName;  // "float", "Vector3", "Ref<Transform>", "List<CarState>", ...
    // Reads the JSON value into the field of `instance`; false with `error` set on a bad value.
    std::function<bool(void* instance, const nlohmann::json& value, SceneReadContext& ctx,
                       std::string& error)>
        read;
    // Writes the field's current value as JSON (object references as paths).
    std::function<nlohmann::json(const void* instance)> write;
};

// An operation scene controls can bind to (a button's onClick calling "StartMission").
struct OperationInfo {
    std::string name;
    std::string argType;  // "" (none), "bool", "int", "float", "string"
    // Calls the operation; `arg` is the bound argument (null for none) or the notification's
    // own argument when the binding passes it through.
    std::function<void(void* instance, const nlohmann::json& arg)> call;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;  // components
    std::function<void*(Component*)> castFromComponent;           // Component* -> T* (or null)
    std::vector<FieldInfo> fields;                                // own and inherited
    std::vector<OperationInfo> operations;
    // Records: checks a value once its fields are read (ranges, consistency). False refuses it,
    // naming the `field` (relative to the record, "" for the whole) and `why`.
    std::function<bool(const void* instance, std::string& field, std::string& why)> check;

    const FieldInfo* FindField(const std::string& field) const;
    const OperationInfo* FindOperation(const std::string& op) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    TypeInfo& Add(const std::string& name, std::type_index type);
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registered type of a component instance (the most derived registered one).
    const TypeInfo* TypeOf(const Component& c) const;
    std::vector<std::string> Names() const;

    // Enums are written by name in scene data ("NONE", "MONEY"); integers are accepted too.
    void AddEnum(std::type_index type, std::string typeName,
                 std::vector<std::pair<std::string, int>> values);
    bool EnumFromName(std::type_index type, const std::string& name, int& value) const;
    std::string EnumName(std::type_index type, int value) const;
    std::string EnumTypeName(std::type_index type) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    struct EnumInfo {
        std::string typeName;
        std::vector<std::pair<std::string, int>> values;
    };
    std::map<std::type_index, EnumInfo> enums_;
};

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // The registration body has run: types that named this one as their base copy it now.
    ~TypeBuilder();
    TypeBuilder(const TypeBuilder&) = delete;
    TypeBuilder& operator=(const TypeBuilder&) = delete;

    // Members of T or of one of its bases (fields declared on a base class register on each
    // derived type that names them).
    template <typename M, typename B>
    TypeBuilder& Field(const std::string& name, M B::*member);

    template <typename B>
    TypeBuilder& Operation(const std::string& name, void (B::*method)());
    template <typename B, typename A>
    TypeBuilder& Operation(const std::string& name, void (B::*method)(A));

    // A check run on every value of a record type read from data (see TypeInfo::check).
    TypeBuilder& Check(
        std::function<bool(const T& value, std::string& field, std::string& why)> fn);

    // Copies the fields and operations of a base type registered earlier (call first).
    template <typename B>
    TypeBuilder& Base();

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

template <typename E>
void RegisterEnum(const std::string& typeName, std::vector<std::pair<std::string, int>> values) {
    TypeRegistry::Get().AddEnum(typeid(E), typeName, std::move(values));
}

}  // namespace engine

#include "engine/scene/FieldCodec.h"

// Registers component type T under its C++ name; the body receives `type`, a TypeBuilder<T>&.
#define CD_REGISTER_COMPONENT(T) CD_REGISTER_COMPONENT_AS(T, #T)
#define CD_REGISTER_COMPONENT_AS(T, NAME)                                           \
    static void CdRegisterFields_##T(::engine::TypeBuilder<T>& type);               \
    static const bool cdRegistered_##T = [] {                                       \
        ::engine::TypeBuilder<T> builder(::engine::RegisterComponentType<T>(NAME)); \
        CdRegisterFields_##T(builder);                                              \
        return true;                                                                \
    }();                                                                            \
    static void CdRegisterFields_##T([[maybe_unused]] ::engine::TypeBuilder<T>& type)

// Registers a plain record type (a struct held by value in a component's field or list).
#define CD_REGISTER_RECORD(T) CD_REGISTER_RECORD_AS(T, #T)
#define CD_REGISTER_RECORD_AS(T, NAME)                                           \
    static void CdRegisterFields_##T(::engine::TypeBuilder<T>& type);            \
    static const bool cdRegistered_##T = [] {                                    \
        ::engine::TypeBuilder<T> builder(::engine::RegisterRecordType<T>(NAME)); \
        CdRegisterFields_##T(builder);                                           \
        return true;                                                             \
    }();                                                                         \
    static void CdRegisterFields_##T([[maybe_unused]] ::engine::TypeBuilder<T>& type)
