/*
 * Turns an asset name into a file and draws parsed JSON or a sprite size from it. A name must
 * first pass IsSafeName; Resolve then lists the candidate paths for its kind, takes the first that
 * exists and, except in the system font folders, has Within check where the real path lies. Json
 * and SpriteSize build on Resolve and keep their results in maps for the life of the object, so a
 * file that changes after it was cached is not read again. The folder checks compare paths as text
 * and so rely on the constructor having resolved root_ and soundDir_ first.
 */
#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/JsonFile.h"

namespace fs = std::filesystem;

namespace clover {

namespace {

// Searched in this order, from the most specific folder to the widest; none of them is searched
// recursively.
std::array<fs::path, 3> SystemFontDirs() {
    return {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts"};
}

// The number of `attr="123"` or `attr="123px"` in an <svg ...> tag.
std::optional<float> SvgLength(const std::string& tag, const char* attr) {
    // The opening quote is part of the key, so an attribute written with single quotes or with
    // spaces around the equals sign is not found.
    const std::string key = std::string(attr) + "=\"";
    for (size_t at = tag.find(key); at != std::string::npos; at = tag.find(key, at + 1)) {
        // Only whitespace may come before the name: otherwise "width" would match inside
        // stroke-width="2". The test for 0 comes first because tag[at - 1] would read before the
        // string.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        const char* start = tag.c_str() + at + key.size();
        char* end = nullptr;
        float v = std::strtof(start, &end);
        // The number must end at the closing quote or at a "p", so "64" and "64px" give 64, while
        // "100%" gives nothing rather than a size of 100.
        if (end != start && (*end == '"' || *end == 'p')) return v;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

Assets::Assets(fs::path root, fs::path soundDir)
    : root_(std::move(root)), soundDir_(std::move(soundDir)) {
    // With an error_code, a path that cannot be resolved raises no exception and is kept as given.
    // The root goes first because the default sound folder is derived from it.
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(root_, ec);
    if (!ec) root_ = canon;
    if (soundDir_.empty()) soundDir_ = root_ / "sounds";
    canon = fs::weakly_canonical(soundDir_, ec);
    if (!ec) soundDir_ = canon;
}

// Checks the text alone and never touches the disk. Subfolders are allowed ("ui/button"), but a
// leading slash or dot, an empty part ("a//b") and two dots in a row anywhere ("a..b") are not.
bool Assets::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.front() == '.')
        return false;
    for (char ch : name) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                  (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == ' ' || ch == '/' ||
                  ch == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos && name.find("//") == std::string::npos;
}

// Resolves links in `p`, then asks for the way from `folder` to it. With folder /g/assets, the
// file /g/assets/clips/a.json gives "clips/a.json" and passes, while /g/other/a.json gives
// "../other/a.json" and is refused. `folder` must already be canonical, or a file inside it could
// look as if it lay outside.
std::optional<fs::path> Assets::Within(const fs::path& folder, const fs::path& p) {
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(p.is_absolute() ? p : fs::current_path() / p, ec);
    if (ec) return std::nullopt;
    auto rel = canon.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return canon;
}

std::optional<fs::path> Assets::Inside(const fs::path& p) const {
    return Within(root_, p);
}

std::optional<fs::path> Assets::Resolve(AssetKind kind, const std::string& name,
                                        std::string* error) const {
    // Writes the reason only when the caller passed somewhere to put it; `error` may be null.
    auto fail = [&](std::string msg) -> std::optional<fs::path> {
        if (error) *error = std::move(msg);
        return std::nullopt;
    };
    if (!IsSafeName(name))
        return fail(fmt::format("{} name \"{}\" is not a plain name inside the assets folder",
                                AssetKindName(kind), name));
    // Each place an asset may be, and the folder it must really lie in (empty: a system folder).
    struct Candidate {
        fs::path file;
        const fs::path* folder;
    };
    std::vector<Candidate> candidates;
    switch (kind) {
        case AssetKind::Sprite:
            // Order is priority: when both files exist, the SVG wins over the PNG.
            candidates = {{root_ / "sprites" / (name + ".svg"), &root_},
                          {root_ / "sprites" / (name + ".png"), &root_}};
            break;
        case AssetKind::AudioClip:
            // The built WAV, or failing that the recipe it is built from (a fresh checkout).
            candidates = {{soundDir_ / (name + ".wav"), &soundDir_},
                          {root_ / "sounds" / (name + ".wav"), &root_},
                          {root_ / "sounds" / (name + ".json"), &root_}};
            break;
        case AssetKind::AnimationClip:
            candidates = {{root_ / "clips" / (name + ".json"), &root_}};
            break;
        case AssetKind::Prefab:
            candidates = {{root_ / "prefabs" / (name + ".json"), &root_}};
            break;
        case AssetKind::Font:
            candidates.push_back({root_ / "fonts" / (name + ".ttf"), &root_});
            for (auto& d : SystemFontDirs()) candidates.push_back({d / (name + ".ttf"), nullptr});
            break;
    }
    // A link that leads out of the asset's folder is refused, not followed.
    std::error_code ec;
    // The first existing file settles the result. If its link leads out of its folder the call
    // fails there, without trying the later candidates.
    for (auto& c : candidates) {
        if (!fs::is_regular_file(c.file, ec)) continue;
        if (!c.folder) return c.file;
        if (auto real = Within(*c.folder, c.file)) return real;
        return fail(
            fmt::format("{} \"{}\" leads outside the assets folder", AssetKindName(kind), name));
    }
    return fail(fmt::format("{} \"{}\" not found", AssetKindName(kind), name));
}

const nlohmann::json* Assets::Json(AssetKind kind, const std::string& name, std::string* error) {
    // The kind is part of the key because a clip and a template may share a name: "door" is stored
    // as "2:door" for the clip and "3:door" for the template.
    std::string key = fmt::format("{}:{}", static_cast<int>(kind), name);
    if (auto it = jsonCache_.find(key); it != jsonCache_.end()) return it->second.get();
    auto file = Resolve(kind, name, error);
    if (!file) return nullptr;
    auto j = std::make_shared<nlohmann::json>();
    std::string err;
    const JsonFileKind fileKind =
        kind == AssetKind::AnimationClip ? JsonFileKind::Clip : JsonFileKind::Template;
    if (!ReadJsonFile(*file, fileKind, *j, err)) {
        if (error) *error = err;
        return nullptr;
    }
    // Only a successful parse is stored, so a missing or broken file is tried again on the next
    // call. Entries are not replaced or erased, which keeps the returned pointer valid as long as
    // this object lives.
    jsonCache_[key] = j;
    return j.get();
}

std::optional<Vec2> Assets::SpriteSize(const std::string& name) {
    // The cached value may itself be empty: a sprite whose size could not be found is remembered
    // too and not looked up again.
    if (auto it = sizeCache_.find(name); it != sizeCache_.end()) return it->second;
    std::optional<Vec2> size;
    if (auto file = Resolve(AssetKind::Sprite, name)) {
        std::ifstream in(*file, std::ios::binary);
        // Only the first 4096 bytes are read, so an <svg> tag that starts later is not found. The
        // buffer is then cut to the bytes really read, which makes the size checks below hold for
        // short files.
        std::string head(4096, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<size_t>(in.gcount()));
        if (file->extension() == ".png") {
            // In a PNG, 8 bytes of signature and 8 of chunk length and type come before the width
            // at byte 16 and the height at byte 20, so 24 bytes are needed.
            if (head.size() >= 24) {
                auto be32 = [&](size_t at) {
                    // PNG numbers are big-endian: 00 00 01 00 gives 256. Going through uint8_t
                    // matters where char is signed, as a byte of 0x80 or more would otherwise fill
                    // the upper bits with ones.
                    return (uint32_t(uint8_t(head[at])) << 24) |
                           (uint32_t(uint8_t(head[at + 1])) << 16) |
                           (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
                };
                size = Vec2{float(be32(16)), float(be32(20))};
            }
        } else {
            auto svgAt = head.find("<svg");
            if (svgAt != std::string::npos) {
                std::string tag = head.substr(svgAt, head.find('>', svgAt) - svgAt);
                auto w = SvgLength(tag, "width"), h = SvgLength(tag, "height");
                // Both lengths are needed; an SVG with only a width, or with one in percent, has
                // no size here.
                if (w && h) size = Vec2{*w, *h};
            }
        }
    }
    sizeCache_[name] = size;
    return size;
}

}  // namespace clover
