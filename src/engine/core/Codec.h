/*
 * Maps a C++ type to its JSON form at compile time: Codec<T> has a Read that checks and stores a
 * value and a Write that gives it back. Containers and records call the Codec of their element or
 * member types, so nested data is handled by recursion. Read returns false after reporting through
 * LoadContext, whose fieldPath follows the nesting. References are not resolved by Read itself but
 * by a callback given to LoadContext, so the value being filled must keep its address until that
 * callback has run.
 */
#pragma once
// Reading and writing field values as JSON. One Codec per value type: bool, int, float, string,
// enums (by member name or value), Vec2, Vec3, Color, object and component references, asset
// references, arrays (std::vector) and plain records (types with a static Describe).

#include <fmt/format.h>

#include <concepts>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace clover {

using Json = nlohmann::json;

// One name and number pair of an enum. If two members share a value, both names can be read, but
// the one listed first is written.
struct EnumMember {
    const char* name;
    int value;
};
// Specialise with `static constexpr EnumMember members[] = {{"notDefine", 0}, ...};`.
template <class E>
struct EnumTraits;

// Selects enums that have a specialised EnumTraits; an enum without one matches no Codec and does
// not compile as a field.
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::members;
};

std::string JsonTypeName(const Json& j);

// Left undefined on purpose, so a field of an unsupported type stops the build. The Enable
// parameter lets a specialisation apply to a whole family of types, as the component references
// below do.
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static bool Read(const Json& j, bool& v, LoadContext& c) {
        if (!j.is_boolean()) return c.Fail("expected true or false, got " + JsonTypeName(j));
        v = j.get<bool>();
        return true;
    }
    static Json Write(bool v, const DumpContext&) { return v; }
};

template <>
struct Codec<int> {
    static bool Read(const Json& j, int& v, LoadContext& c) {
        std::string why;
        if (!j.is_number()) return c.Fail("expected a whole number, got " + JsonTypeName(j));
        // Fail runs only when the conversion returned false, and `why` has been filled by then.
        return JsonToInt(j, v, &why) || c.Fail(why);
    }
    static Json Write(int v, const DumpContext&) { return v; }
};

template <>
struct Codec<float> {
    static bool Read(const Json& j, float& v, LoadContext& c) {
        std::string why;
        if (!j.is_number()) return c.Fail("expected a number, got " + JsonTypeName(j));
        return JsonToFloat(j, v, &why) || c.Fail(why);
    }
    static Json Write(float v, const DumpContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static bool Read(const Json& j, std::string& v, LoadContext& c) {
        if (!j.is_string()) return c.Fail("expected a string, got " + JsonTypeName(j));
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, const DumpContext&) { return v; }
};

bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& c);

template <>
struct Codec<Vec2> {
    static bool Read(const Json& j, Vec2& v, LoadContext& c) {
        // Starts from the present value, so an object that names one axis leaves the other alone.
        // v is assigned only once everything has been read.
        float f[2] = {v.x, v.y};
        if (!ReadFloats(j, f, 2, 2, c)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static Json Write(Vec2 v, const DumpContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vec3> {
    static bool Read(const Json& j, Vec3& v, LoadContext& c) {
        // z starts at 0 and not at v.z, so [1, 2] gives z 0 whatever was there before. The same
        // goes for an object without "z".
        float f[3] = {v.x, v.y, 0};
        if (!ReadFloats(j, f, 2, 3, c)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(Vec3 v, const DumpContext&) { return Json::array({v.x, v.y, v.z}); }
};

// A colour is [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
    static bool Read(const Json& j, Color& v, LoadContext& c);
    static Json Write(Color v, const DumpContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <DescribedEnum E>
struct Codec<E> {
    static bool Read(const Json& j, E& v, LoadContext& c) {
        int number = 0;
        // A number written with a decimal point, such as 1.0, does not count as whole here and
        // matches no member, even if one has the value 1.
        const bool whole = j.is_number_integer() && JsonToInt(j, number);
        for (const EnumMember& m : EnumTraits<E>::members) {
            if ((j.is_string() && j.get_ref<const std::string&>() == m.name) ||
                (whole && number == m.value)) {
                v = static_cast<E>(m.value);
                return true;
            }
        }
        // The list of names is built only on failure, to tell the writer of the file which values
        // would do.
        std::string names;
        for (const EnumMember& m : EnumTraits<E>::members)
            names += (names.empty() ? "" : ", ") + std::string(m.name);
        return c.Fail(fmt::format("expected one of {}, got {}", names, JsonShort(j)));
    }
    static Json Write(E v, const DumpContext&) {
        for (const EnumMember& m : EnumTraits<E>::members)
            if (m.value == static_cast<int>(v)) return m.name;
        // A value with no matching member is written as its number, so that it still shows in the
        // output.
        return static_cast<int>(v);
    }
};

template <AssetKind K>
struct Codec<AssetRef<K>> {
    static bool Read(const Json& j, AssetRef<K>& v, LoadContext& c) {
        // Null and the empty string both mean "no asset" and skip the check for existence. Write
        // gives null for both.
        if (j.is_null()) {
            v.name.clear();
            return true;
        }
        if (!j.is_string())
            return c.Fail(
                fmt::format("expected a {} name, got {}", AssetKindName(K), JsonTypeName(j)));
        std::string name = j.get<std::string>();
        // The name is stored only after CheckAsset accepts it; a refused name leaves the old
        // reference in place.
        if (!name.empty() && !c.CheckAsset(K, name)) return false;
        v.name = std::move(name);
        return true;
    }
    static Json Write(const AssetRef<K>& v, const DumpContext&) {
        return v.name.empty() ? Json() : Json(v.name);
    }
};

template <>
struct Codec<Ref<GameObject>> {
    static bool Read(const Json& j, Ref<GameObject>& v, LoadContext& c) {
        // The callback keeps the address of v, not a copy. Whatever holds v must not move or be
        // destroyed before the callback has run.
        Ref<GameObject>* slot = &v;
        return c.DeferObjectRef(j, [slot](GameObject* o, LoadContext&) {
            *slot = Ref<GameObject>(o);
            return true;
        });
    }
    static Json Write(const Ref<GameObject>& v, const DumpContext& d) {
        return v ? Json(d.PathOf(v.Get())) : Json();
    }
};

// A forward declaration is enough: std::is_base_of needs the derived type to be complete, not the
// base.
class Component;

// A component reference is written as the path of the object that carries it.
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(const Json& j, Ref<T>& v, LoadContext& c) {
        Ref<T>* slot = &v;
        return c.DeferObjectRef(j, [slot](GameObject* o, LoadContext& ctx) {
            // No object means an empty reference, which is not an error; an object that lacks the
            // component is one.
            if (!o) {
                *slot = Ref<T>();
                return true;
            }
            T* comp = o->GetComponent<T>();
            if (!comp)
                return ctx.Fail(fmt::format("object \"{}\" has no such component", o->name()));
            *slot = Ref<T>(comp);
            return true;
        });
    }
    static Json Write(const Ref<T>& v, const DumpContext& d) {
        return v ? Json(d.PathOf(&v.Get()->gameObject())) : Json();
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool Read(const Json& j, std::vector<T>& v, LoadContext& c) {
        if (!j.is_array()) return c.Fail("expected an array, got " + JsonTypeName(j));
        v.clear();
        // The full size is set before any element is read. Growing the vector step by step could
        // move its elements and leave the addresses kept by reference callbacks dangling. Clearing
        // first makes each element start from its default, not from an old value.
        v.resize(j.size());
        const std::string base = c.fieldPath;
        for (size_t i = 0; i < j.size(); ++i) {
            // Elements are named by index, as in "base[0]". As in ReadRecord, a failure leaves the
            // path on the element that failed.
            c.fieldPath = fmt::format("{}[{}]", base, i);
            if (!Codec<T>::Read(j[i], v[i], c)) return false;
        }
        c.fieldPath = base;
        return true;
    }
    static Json Write(const std::vector<T>& v, const DumpContext& d) {
        Json out = Json::array();
        for (const auto& e : v) out.push_back(Codec<T>::Write(e, d));
        return out;
    }
};

// ---- Plain records: a struct with `static void Describe(RecordBuilder<R>&)`.

struct RecordFieldInfo {
    std::string name;
    // The record's type is erased to void*, so one ReadRecord and one WriteRecord serve every
    // record type. Nothing checks the pointer at run time: it must point to the R whose
    // RecordBuilder made the entry.
    std::function<bool(void* record, const Json&, LoadContext&)> read;
    std::function<Json(const void* record, const DumpContext&)> write;
};

// Collects the fields that a record's Describe names. It holds only a reference to the caller's
// vector, which must outlive it.
template <class R>
class RecordBuilder {
  public:
    explicit RecordBuilder(std::vector<RecordFieldInfo>& fields) : fields_(fields) {}
    template <class M>
    RecordBuilder& Field(const char* name, M R::*member) {
        // M is deduced from the member pointer and picks the codec: a float member is read by
        // Codec<float>. The lambdas capture the member pointer, not an object, so one entry serves
        // all instances of R.
        fields_.push_back({name,
                           [member](void* r, const Json& j, LoadContext& c) {
                               return Codec<M>::Read(j, static_cast<R*>(r)->*member, c);
                           },
                           [member](const void* r, const DumpContext& d) {
                               return Codec<M>::Write(static_cast<const R*>(r)->*member, d);
                           }});
        return *this;
    }

  private:
    std::vector<RecordFieldInfo>& fields_;
};

// True when R has a static Describe that accepts a RecordBuilder<R>; this is what makes a struct
// usable as a field or array element.
template <class R>
concept DescribedRecord = std::is_class_v<R> && requires(RecordBuilder<R>& b) {
    R::Describe(b);
};

template <class R>
const std::vector<RecordFieldInfo>& RecordFields() {
    // Built once per record type; immutable metadata derived from the type itself.
    static const std::vector<RecordFieldInfo> fields = [] {
        std::vector<RecordFieldInfo> f;
        RecordBuilder<R> b(f);
        R::Describe(b);
        return f;
    }();
    return fields;
}

bool ReadRecord(const std::vector<RecordFieldInfo>& fields, void* record, const Json& j,
                LoadContext& c);
Json WriteRecord(const std::vector<RecordFieldInfo>& fields, const void* record,
                 const DumpContext& d);

template <DescribedRecord R>
struct Codec<R> {
    static bool Read(const Json& j, R& v, LoadContext& c) {
        // &v becomes a void* here and is cast back to R* in the field functions; both sides use
        // the same R, which keeps the cast valid.
        return ReadRecord(RecordFields<R>(), &v, j, c);
    }
    static Json Write(const R& v, const DumpContext& d) {
        return WriteRecord(RecordFields<R>(), &v, d);
    }
};

}  // namespace clover
