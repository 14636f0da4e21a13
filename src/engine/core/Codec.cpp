/*
 * Holds the parts of the JSON codecs that need no template: reading vectors, colours and records,
 * and the words used in error messages. The Codec specialisations call in here with a LoadContext,
 * whose Fail makes the message and whose fieldPath says which value is being read. A reader
 * returns false at the first bad value and goes no further. ReadRecord reaches nested values
 * through the read function of each field, which leads back into the codecs.
 */
#include "engine/core/Codec.h"

#include <cstdlib>

namespace clover {

const char* AssetKindName(AssetKind k) {
    switch (k) {
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::AudioClip:
            return "sound clip";
        case AssetKind::AnimationClip:
            return "animation clip";
        case AssetKind::Prefab:
            return "template";
        case AssetKind::Font:
            return "font";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "asset";
}

std::string ValueToString(const Value& v) {
    // std::visit picks the overload for the alternative held. Strings get quotes, so the text
    // "none" can be told from an empty value.
    struct V {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(V{}, v);
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

// Takes an object with named axes or an array. In the object form minCount does not apply and axes
// left out keep what `out` held: {"y": 5} over (1, 2) gives (1, 5). `out` may be half written on
// failure, so the callers pass a local copy. maxCount must not exceed 3, the number of axis names.
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, LoadContext& c) {
    const char* axes[] = {"x", "y", "z"};
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int axis = -1;
            // Only the first maxCount names count, so "z" is an unknown member for a Vec2.
            for (int a = 0; a < maxCount; ++a)
                if (it.key() == axes[a]) axis = a;
            if (axis < 0) return c.Fail(fmt::format("unknown vector member \"{}\"", it.key()));
            if (!it->is_number())
                return c.Fail(fmt::format("vector member \"{}\" must be a number", it.key()));
            std::string why;
            if (!JsonToFloat(*it, out[axis], &why))
                return c.Fail(fmt::format("vector member \"{}\": {}", it.key(), why));
        }
        return true;
    }
    if (!j.is_array() || static_cast<int>(j.size()) < minCount ||
        static_cast<int>(j.size()) > maxCount)
        return c.Fail(
            fmt::format("expected an array of {} numbers, got {}",
                        minCount == maxCount ? std::to_string(minCount)
                                             : fmt::format("{} to {}", minCount, maxCount),
                        j.is_array() ? fmt::format("{} elements", j.size()) : JsonTypeName(j)));
    // A shorter array leaves the remaining floats as the caller set them; that is how the third
    // number of a Vec3 may be omitted.
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return c.Fail(fmt::format("element {} must be a number", i));
        std::string why;
        if (!JsonToFloat(j[i], out[i], &why)) return c.Fail(fmt::format("element {}: {}", i, why));
    }
    return true;
}

bool Codec<Color>::Read(const Json& j, Color& v, LoadContext& c) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Overlong strings are turned away first, so that the message below, which quotes the
        // whole string, only ever holds 9 characters or fewer.
        if (s.size() > 9)
            return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonShort(j));
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            return c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Two hex digits to 0..1. The characters were checked above, so strtol cannot stop early:
        // "#ff8000" gives 1, 128 / 255 = 0.502 and 0, with alpha 1 because there are no last two
        // digits.
        auto byte = [&](size_t at) {
            return std::strtol(s.substr(at, 2).c_str(), nullptr, 16) / 255.0f;
        };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return true;
    }
    // The fourth value stays 1 for a three-element array, which makes the colour opaque.
    float f[4] = {1, 1, 1, 1};
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        return c.Fail("expected a colour [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"");
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return c.Fail(fmt::format("colour element {} must be a number", i));
        std::string why;
        if (!JsonToFloat(j[i], f[i], &why))
            return c.Fail(fmt::format("colour element {}: {}", i, why));
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Walks the keys of the JSON, not the field list: a field that is absent keeps its present value,
// and an unknown key is an error. Fields read before a failure stay changed. `record` must point
// to the type that `fields` was built for.
bool ReadRecord(const std::vector<RecordFieldInfo>& fields, void* record, const Json& j,
                LoadContext& c) {
    if (!j.is_object()) return c.Fail("expected an object, got " + JsonTypeName(j));
    const std::string base = c.fieldPath;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const RecordFieldInfo* f = nullptr;
        for (const auto& rf : fields)
            if (rf.name == it.key()) f = &rf;
        // The path grows by one key per level, as in "base.size". It is put back only on success;
        // after a failure it still names the field that failed.
        c.fieldPath = base + "." + it.key();
        if (!f) return c.Fail("unknown field");
        if (!f->read(record, *it, c)) return false;
    }
    c.fieldPath = base;
    return true;
}

Json WriteRecord(const std::vector<RecordFieldInfo>& fields, const void* record,
                 const DumpContext& d) {
    Json out = Json::object();
    // Every described field is written, even one that still has its default value.
    for (const auto& f : fields) out[f.name] = f.write(record, d);
    return out;
}

}  // namespace clover
