/*
 * Reads clip JSON into a checked AnimationClip and works out a track's value at a given time.
 * Parse runs ParseChecked under GuardJson, and ParseChecked hands each track and event to a
 * Reader. The first fault writes its message into the caller's error string and returns false all
 * the way up. The clip is built in a local and moved to the output only at the end, so a failed
 * read leaves the output as it was. KeyAt and NumberAt rely on what the reader enforces: at least
 * one key per track, times in order and one value per key.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Assets.h"

namespace clover {

namespace {

// Ties the spelling in clip files to the enum. A new property needs a row here, a value form in
// KeyValue, where anything not handled is read as true/false, and a case in Animation::Sample.
struct PropertyName {
    const char* name;
    ClipProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position", ClipProperty::Position},
    {"rotation", ClipProperty::Rotation},
    {"scale", ClipProperty::Scale},
    {"alpha", ClipProperty::Alpha},
    {"imageEnabled", ClipProperty::ImageEnabled},
    {"sprite", ClipProperty::Sprite},
    {"active", ClipProperty::Active},
};

// These two groups decide both the form of a key's value and whether a track may interpolate.
bool IsVector(ClipProperty p) {
    return p == ClipProperty::Position || p == ClipProperty::Scale;
}
bool IsNumber(ClipProperty p) {
    return p == ClipProperty::Rotation || p == ClipProperty::Alpha;
}

// Catches misspelt members, which would otherwise be ignored silently. `unknown` is written only
// when the result is false, with the first stray key met.
bool OnlyKeys(const Json& j, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* a) { return it.key() == a; })) {
            unknown = it.key();
            return false;
        }
    return true;
}

bool ReadTime(const Json& j, float& out) {
    return JsonToFloat(j, out) && out >= 0;
}

// Keeps a reference to the caller's error string, which must outlive it. With null `assets`,
// sprite names are accepted without being looked up.
class Reader {
  public:
    Reader(std::string& error, const Assets* assets) : error_(error), assets_(assets) {}

    // Returns false in every case, so a check can report and leave in one statement. Places nest
    // in the text, as in "track 2, key 0: ...", and an empty `where` gives the bare message.
    bool Fail(const std::string& where, const std::string& what) {
        error_ = where.empty() ? what : where + ": " + what;
        return false;
    }

    // Fills `t` as it goes, so after a failure it may be half filled and the caller must drop it.
    // The property is read before the keys because KeyValue picks the value form by it.
    bool Track(const Json& j, const std::string& where, ClipTrack& t) {
        std::string unknown;
        if (!j.is_object()) return Fail(where, "expected an object");
        if (!OnlyKeys(j, {"path", "property", "interpolation", "keys"}, unknown))
            return Fail(where, fmt::format("unknown member \"{}\"", unknown));
        if (j.contains("path")) {
            if (!j["path"].is_string()) return Fail(where, "\"path\" must be a string");
            t.path = j["path"].get<std::string>();
        }
        if (!j.contains("property") || !j["property"].is_string())
            return Fail(where,
                        "needs a \"property\": position, rotation, scale, alpha, imageEnabled, "
                        "sprite or active");
        const std::string prop = j["property"].get<std::string>();
        auto p = std::find_if(std::begin(kProperties), std::end(kProperties),
                              [&](const PropertyName& n) { return prop == n.name; });
        if (p == std::end(kProperties))
            return Fail(where,
                        fmt::format("unknown property \"{}\" (position, rotation, scale, alpha, "
                                    "imageEnabled, sprite or active)",
                                    prop));
        t.property = p->property;
        const bool numeric = IsVector(t.property) || IsNumber(t.property);
        // The default when "interpolation" is absent: numbers blend, while sprites and true/false
        // values have nothing between two keys and step.
        t.step = !numeric;
        if (j.contains("interpolation")) {
            const Json& in = j["interpolation"];
            if (!numeric)
                return Fail(where,
                            fmt::format("a {} track always steps; remove \"interpolation\"", prop));
            if (in == "linear")
                t.step = false;
            else if (in == "step")
                t.step = true;
            else
                return Fail(where, "\"interpolation\" must be \"linear\" or \"step\"");
        }
        // An empty list is refused because NumberAt reads a first value and ParseChecked reads the
        // last time without testing for one.
        if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
            return Fail(where, "needs \"keys\": an array of at least one {\"time\", \"value\"}");
        const Json& keys = j["keys"];
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::string at = fmt::format("{}, key {}", where, k);
            const Json& key = keys[k];
            if (!key.is_object() || !OnlyKeys(key, {"time", "value"}, unknown) ||
                !key.contains("value"))
                return Fail(at, "expected {\"time\": seconds, \"value\": …}");
            float time = 0;
            if (!key.contains("time") || !ReadTime(key["time"], time))
                return Fail(at, "\"time\" must be a number of seconds, 0 or more");
            // Equal times pass, which allows a sudden jump: with value 0 and then 10 both at 0.5
            // s, the track heads for 0 until 0.5 s, where KeyAt picks the later key and gives 10.
            if (!t.times.empty() && time < t.times.back())
                return Fail(at, fmt::format("keys must be in time order ({} s comes after {} s)",
                                            time, t.times.back()));
            // Each accepted key adds one value and then one time, so the same index serves `times`
            // and the list that holds the values.
            if (!KeyValue(key["value"], t, at, prop)) return false;
            t.times.push_back(time);
        }
        return true;
    }

    // Appends to exactly one of `numbers`, `texts` or `flags`, chosen by the track's property.
    bool KeyValue(const Json& v, ClipTrack& t, const std::string& at, const std::string& prop) {
        if (IsVector(t.property)) {
            float f[3] = {0, 0, 0};
            if (!v.is_array() || v.size() < 2 || v.size() > 3 ||
                !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
                return Fail(at, fmt::format("a {} is [x, y] or [x, y, z]", prop));
            std::string why;
            for (size_t i = 0; i < v.size(); ++i)
                if (!JsonToFloat(v[i], f[i], &why)) return Fail(at, why);
            const bool z = v.size() == 3;
            // The first key settles whether the track carries z. Later keys must agree, since one
            // flag covers the whole track when it is sampled.
            if (!t.numbers.empty() && z != t.hasZ)
                return Fail(at, "every key of a track has the same number of values");
            t.hasZ = z;
            t.numbers.push_back({f[0], f[1], f[2]});
        } else if (IsNumber(t.property)) {
            float f = 0;
            std::string why;
            if (!v.is_number()) return Fail(at, fmt::format("a {} is a number", prop));
            if (!JsonToFloat(v, f, &why)) return Fail(at, why);
            t.numbers.push_back({f, 0, 0});
        } else if (t.property == ClipProperty::Sprite) {
            if (v.is_null()) {
                // Null is kept as an empty name, so the index still lines up with the times;
                // sampling it gives the image an empty sprite name.
                t.texts.emplace_back();
                return true;
            }
            if (!v.is_string()) return Fail(at, "a sprite is a sprite name or null");
            std::string name = v.get<std::string>();
            std::string why;
            if (assets_ && !name.empty() && !assets_->Resolve(AssetKind::Sprite, name, &why))
                return Fail(at, why);
            t.texts.push_back(std::move(name));
        } else {
            if (!v.is_boolean()) return Fail(at, fmt::format("{} is true or false", prop));
            t.flags.push_back(v.get<bool>());
        }
        return true;
    }

    bool Event(const Json& j, const std::string& where, ClipEvent& e) {
        std::string unknown;
        if (!j.is_object()) return Fail(where, "expected an object");
        if (!OnlyKeys(j, {"time", "operation", "argument"}, unknown))
            return Fail(where, fmt::format("unknown member \"{}\"", unknown));
        if (!j.contains("time") || !ReadTime(j["time"], e.time))
            return Fail(where, "\"time\" must be a number of seconds, 0 or more");
        if (!j.contains("operation") || !j["operation"].is_string() ||
            j["operation"].get<std::string>().empty())
            return Fail(where, "needs an \"operation\" name");
        e.operation = j["operation"].get<std::string>();
        if (j.contains("argument")) {
            const Json& a = j["argument"];
            int whole = 0;
            float number = 0;
            std::string why;
            // The order of the tests matters: whole numbers also count as numbers, so they must be
            // caught first to stay int. 3 becomes an int and 2.5 a float. Each failing conversion
            // has its own branch, and a successful one falls through to the branch that stores the
            // result. Null leaves the argument at its default, as if it were absent.
            if (a.is_boolean())
                e.argument = a.get<bool>();
            else if (a.is_number_integer() && !JsonToInt(a, whole, &why))
                return Fail(where, "\"argument\": " + why);
            else if (a.is_number_integer())
                e.argument = whole;
            else if (a.is_number() && !JsonToFloat(a, number, &why))
                return Fail(where, "\"argument\": " + why);
            else if (a.is_number())
                e.argument = number;
            else if (a.is_string())
                e.argument = a.get<std::string>();
            else if (!a.is_null())
                return Fail(where, "an \"argument\" is a number, true/false or a string");
        }
        return true;
    }

  private:
    std::string& error_;
    const Assets* assets_;
};

}  // namespace

size_t ClipTrack::KeyAt(float t) const {
    // Finds the first key later than t and steps back one. With times 0, 0.5 and 1 and t at 0.7,
    // that is index 2, so key 1 is in force; before the first key the answer is 0.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

Vec3 ClipTrack::NumberAt(float t) const {
    const size_t k = KeyAt(t);
    // The value is held for step tracks, from the last key on, and up to the first key's time, so
    // nothing is extrapolated.
    if (step || k + 1 >= times.size() || t <= times[k]) return numbers[k];
    const float span = times[k + 1] - times[k];
    // With 0 at 0 s and -40 at 0.6 s, t at 0.3 gives a share of 0.5 and so -20.
    return Lerp(numbers[k], numbers[k + 1], span > 0 ? (t - times[k]) / span : 1.0f);
}

bool AnimationClip::Parse(const Json& data, AnimationClip& out, std::string& error,
                          const Assets* assets) {
    std::string what;
    bool ok = false;
    // `ok` carries ParseChecked's own result out of the lambda. The guard's message is used only
    // when no more exact one is in `error`.
    if (!GuardJson([&] { return ok = ParseChecked(data, out, error, assets); }, what) && !ok &&
        error.empty())
        error = what;
    return ok;
}

bool AnimationClip::ParseChecked(const Json& data, AnimationClip& out, std::string& error,
                                 const Assets* assets) {
    Reader r(error, assets);
    std::string unknown;
    if (!data.is_object()) return r.Fail("", "a clip is an object with \"tracks\" and \"events\"");
    if (!OnlyKeys(data, {"length", "wrap", "tracks", "events"}, unknown))
        return r.Fail("",
                      fmt::format("unknown member \"{}\" (length, wrap, tracks, events)", unknown));
    AnimationClip c;
    // The name is not part of the data, so it is carried over from the output; the move at the end
    // would wipe it otherwise.
    c.name = out.name;
    if (data.contains("wrap")) {
        const Json& w = data["wrap"];
        if (w == "once")
            c.wrap = ClipWrap::Once;
        else if (w == "loop")
            c.wrap = ClipWrap::Loop;
        else
            return r.Fail("", "\"wrap\" must be \"once\" or \"loop\"");
    }
    if (data.contains("tracks")) {
        if (!data["tracks"].is_array()) return r.Fail("", "\"tracks\" must be an array");
        const Json& tracks = data["tracks"];
        for (size_t i = 0; i < tracks.size(); ++i) {
            ClipTrack t;
            if (!r.Track(tracks[i], fmt::format("track {}", i), t)) return false;
            c.tracks.push_back(std::move(t));
        }
    }
    if (data.contains("events")) {
        if (!data["events"].is_array()) return r.Fail("", "\"events\" must be an array");
        const Json& events = data["events"];
        for (size_t i = 0; i < events.size(); ++i) {
            ClipEvent e;
            if (!r.Event(events[i], fmt::format("event {}", i), e)) return false;
            c.events.push_back(std::move(e));
        }
        // Unlike keys, events may be listed in any order. FireEvents stops at the first event that
        // is too late, so it needs them sorted, and the stable sort fires events of equal time in
        // file order.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    float last = 0;
    for (const ClipTrack& t : c.tracks) last = std::max(last, t.times.back());
    for (const ClipEvent& e : c.events) last = std::max(last, e.time);
    if (data.contains("length")) {
        if (!ReadTime(data["length"], c.length))
            return r.Fail("", "\"length\" must be a number of seconds, 0 or more");
        // An event past the end could not be reached in a pass, so it is refused. Keys get no such
        // check: with length 1, a key at 1.5 s is accepted and still shapes the blend towards it.
        for (size_t i = 0; i < c.events.size(); ++i)
            if (c.events[i].time > c.length)
                return r.Fail(
                    "", fmt::format("the event \"{}\" at {} s lies past the clip's length of {} s",
                                    c.events[i].operation, c.events[i].time, c.length));
    } else {
        // With the last key at 0.6 s and an event at 1.2 s the length becomes 1.2. A clip with
        // neither gets 0 and ends on its first Advance.
        c.length = last;
    }
    out = std::move(c);
    return true;
}

}  // namespace clover
