#pragma once
// The reflection registry. Every component type describes itself once:
//
//   static void Describe(TypeBuilder<GroundDetect>& b) {
//       b.Field("isGrounded", &GroundDetect::isGrounded)
//        .Op("RemoveGravity", &GroundDetect::RemoveGravity);
//   }
//   registry.Add<GroundDetect>("GroundDetect");
//
// The description drives loading from scene data, the state dump, messages by name, delayed calls,
// button bindings and clip events. Only described operations can be reached from data.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace clover {

enum class ArgKind { None, Int, Float, Bool, String };

// The physics callbacks a component type may override, as bits.
namespace ContactHook {
constexpr uint8_t TriggerEnter = 1, TriggerStay = 2, TriggerExit = 4, CollisionEnter = 8,
                  CollisionStay = 16;
}

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&, const DumpContext&)> write;
    // The value is part of what a place keeps for the child between visits (see PlaceSave).
    bool kept = false;
    // What the field names when it is an asset reference, or a list of them (a place learns
    // from these which templates it makes).
    std::optional<AssetKind> asset;
};

// The kind of asset a field type refers to, if any.
template <class M>
struct AssetKindOf {
    static constexpr std::optional<AssetKind> kind = std::nullopt;
};
template <AssetKind K>
struct AssetKindOf<AssetRef<K>> {
    static constexpr std::optional<AssetKind> kind = K;
};
template <AssetKind K>
struct AssetKindOf<std::vector<AssetRef<K>>> {
    static constexpr std::optional<AssetKind> kind = K;
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // False when the argument cannot be given to the operation (missing or of another kind).
    std::function<bool(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // The type (or a base between it and Component) overrides Update; others are not visited by the
    // per-frame update loop.
    bool hasUpdate = true;
    // Which trigger and collision callbacks the type overrides (bits of ContactHook); physics
    // calls no others on it.
    uint8_t contactHooks = 0xff;
    // The type overrides OnMouseDown: a tap on its object's collider reaches it (a control).
    bool hasMouseDown = false;
    // GameObject::GetComponent's answers: whether this type is a given one (by its tag).
    mutable std::vector<std::pair<const void*, bool>> isA;

    const FieldInfo* FindField(std::string_view n) const;
    const OperationInfo* FindOperation(std::string_view n) const;
    bool HasKeptFields() const;
};

// Converts a message argument for an operation taking A. Numbers convert between int and float.
template <class A>
std::optional<A> ValueAs(const Value& v);

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // M C::* where C is T or one of its bases.
    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({name,
                                [member](Component& c, const Json& j, LoadContext& ctx) {
                                    return Codec<M>::Read(j, static_cast<T&>(c).*member, ctx);
                                },
                                [member](const Component& c, const DumpContext& d) {
                                    return Codec<M>::Write(static_cast<const T&>(c).*member, d);
                                },
                                false, AssetKindOf<M>::kind});
        return *this;
    }

    // A field read and written through the component (for values whose change must take effect).
    template <class M>
    TypeBuilder& Property(const char* name, std::function<M(const T&)> get,
                          std::function<void(T&, M)> set) {
        info_.fields.push_back({name,
                                [get, set](Component& c, const Json& j, LoadContext& ctx) {
                                    M v = get(static_cast<T&>(c));
                                    if (!Codec<M>::Read(j, v, ctx)) return false;
                                    set(static_cast<T&>(c), std::move(v));
                                    return true;
                                },
                                [get](const Component& c, const DumpContext& d) {
                                    return Codec<M>::Write(get(static_cast<const T&>(c)), d);
                                }});
        return *this;
    }

    // Marks fields described above as kept for the child between visits and runs: a place
    // restores them when it is entered again. Only state a child made belongs here (a plant's
    // growth, a seat taken), never settings the scene data gives.
    template <class... N>
    TypeBuilder& Keep(N... names) {
        (MarkKept(names), ...);
        return *this;
    }

    template <class C>
    TypeBuilder& Op(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::None, [fn](Component& c, const Value&) {
                                        (static_cast<T&>(c).*fn)();
                                        return true;
                                    }});
        return *this;
    }

    template <class C, class A>
    TypeBuilder& Op(const char* name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.operations.push_back({name, KindOf<Arg>(), [fn](Component& c, const Value& v) {
                                        std::optional<Arg> a = ValueAs<Arg>(v);
                                        if (!a) return false;
                                        (static_cast<T&>(c).*fn)(*a);
                                        return true;
                                    }});
        return *this;
    }

  private:
    void MarkKept(const char* name) {
        for (FieldInfo& f : info_.fields)
            if (f.name == name) {
                f.kept = true;
                return;
            }
        // A misspelt name is a programming error found on the first start.
        std::fprintf(stderr, "type \"%s\" keeps \"%s\", which it does not describe\n",
                     info_.name.c_str(), name);
        std::abort();
    }
    template <class A>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<A, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<A, float>)
            return ArgKind::Float;
        else if constexpr (std::is_same_v<A, bool>)
            return ArgKind::Bool;
        else {
            static_assert(std::is_same_v<A, std::string>,
                          "operation arguments: int, float, bool, string");
            return ArgKind::String;
        }
    }
    TypeInfo& info_;
};

class TypeRegistry {
  public:
    // T needs a default constructor and `static void Describe(TypeBuilder<T>&)`.
    template <class T>
    const TypeInfo& Add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->make = [] { return std::make_unique<T>(); };
        // &T::Update names the class that last declared Update: Component itself unless overridden.
        info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info->hasMouseDown = !std::is_same_v<decltype(&T::OnMouseDown), void (Component::*)()>;
        using Hook = void (Component::*)(Collider2D&);
        info->contactHooks = static_cast<uint8_t>(
            (std::is_same_v<decltype(&T::OnTriggerEnter2D), Hook> ? 0 : ContactHook::TriggerEnter) |
            (std::is_same_v<decltype(&T::OnTriggerStay2D), Hook> ? 0 : ContactHook::TriggerStay) |
            (std::is_same_v<decltype(&T::OnTriggerExit2D), Hook> ? 0 : ContactHook::TriggerExit) |
            (std::is_same_v<decltype(&T::OnCollisionEnter2D), Hook> ? 0
                                                                    : ContactHook::CollisionEnter) |
            (std::is_same_v<decltype(&T::OnCollisionStay2D), Hook> ? 0
                                                                   : ContactHook::CollisionStay));
        TypeBuilder<T> b(*info);
        T::Describe(b);
        return Insert(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> All() const;

  private:
    const TypeInfo& Insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace clover
