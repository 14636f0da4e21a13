#pragma once
// A reference to an asset by name: a sprite (assets/sprites/NAME.svg or .png), a sound clip
// (assets/sounds/NAME), an animation clip (assets/clips/NAME.json), a template
// (assets/prefabs/NAME.json) or a font. An empty name is "none".

#include <string>

namespace clover {

enum class AssetKind { Sprite, AudioClip, AnimationClip, Prefab, Font };

template <AssetKind K>
struct AssetRef {
    std::string name;

    AssetRef() = default;
    AssetRef(std::string n) : name(std::move(n)) {}  // NOLINT
    AssetRef(const char* n) : name(n) {}             // NOLINT
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

using SpriteRef = AssetRef<AssetKind::Sprite>;
using AudioClipRef = AssetRef<AssetKind::AudioClip>;
using AnimationClipRef = AssetRef<AssetKind::AnimationClip>;
using PrefabRef = AssetRef<AssetKind::Prefab>;
using FontRef = AssetRef<AssetKind::Font>;

const char* AssetKindName(AssetKind k);

}  // namespace clover
