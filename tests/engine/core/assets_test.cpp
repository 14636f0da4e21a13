/*
 * Builds a throwaway assets folder beside an outside folder, fills it with plain files and
 * symbolic links, and checks which names the asset lookup accepts. The same rule is then checked
 * through the sprite size and through loading a scene in a World. The files that links point to
 * are valid, so a refusal can only come from where they are.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestWorld.h"
#include "engine/core/Assets.h"

using namespace clover;
namespace fs = std::filesystem;

// An assets folder whose files are links: those that stay inside are followed, those that leave
// are refused, whatever their names say.
TEST(Assets, LinksThatLeaveTheAssetsFolderAreRefused) {
    fs::path base = fs::temp_directory_path() / fmt::format("clover-assets-{}", ::getpid());
    // Links left by an earlier run would make create_symlink throw.
    fs::remove_all(base);
    fs::path root = base / "assets", outside = base / "private";
    for (const char* d : {"sprites", "prefabs", "clips", "scenes", "art"})
        fs::create_directories(root / d);
    fs::create_directories(outside);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)";
    std::ofstream(root / "sprites" / "Plain.svg") << svg;
    std::ofstream(root / "art" / "Shared.svg") << svg;
    std::ofstream(outside / "secret.svg") << svg;
    std::ofstream(outside / "secret.json") << R"({"objects": []})";
    // Crosses from one subfolder to another but stays under the root, so it has to resolve.
    fs::create_symlink(root / "art" / "Shared.svg", root / "sprites" / "Linked.svg");
    fs::create_symlink(outside / "secret.svg", root / "sprites" / "Escape.svg");
    // A relative target counts from the folder of the link: from assets/sprites, two steps up is
    // the base folder, which leads to private.
    fs::create_symlink("../../private/secret.svg", root / "sprites" / "Relative.svg");
    fs::create_symlink(outside / "secret.json", root / "prefabs" / "Escape.json");
    fs::create_symlink(outside / "secret.json", root / "clips" / "Escape.json");
    fs::create_symlink(outside / "secret.json", root / "scenes" / "escape.json");

    Assets assets(root);
    std::string why;
    EXPECT_TRUE(assets.Resolve(AssetKind::Sprite, "Plain", &why)) << why;
    EXPECT_TRUE(assets.Resolve(AssetKind::Sprite, "Linked", &why)) << why;
    for (auto [kind, name] : {std::pair{AssetKind::Sprite, "Escape"},
                              {AssetKind::Sprite, "Relative"},
                              {AssetKind::Prefab, "Escape"},
                              {AssetKind::AnimationClip, "Escape"}}) {
        // Emptied so that the message of the case before cannot satisfy the check below.
        why.clear();
        EXPECT_FALSE(assets.Resolve(kind, name, &why)) << name;
        EXPECT_NE(why.find("\"" + std::string(name) + "\" leads outside the assets folder"),
                  std::string::npos)
            << why;
    }
    EXPECT_FALSE(assets.SpriteSize("Escape"));

    World world(test::TestProject(), Assets(root));
    LoadResult r = world.LoadSceneNow("escape");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "scene \"escape\" leads outside the assets folder");
    fs::remove_all(base);
}
