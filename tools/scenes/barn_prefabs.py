"""The barn's templates: the egg a hen lays, the chick out of the hatcher and the wool a shearing
makes. Written by barn.py (and on their own with `python3 tools/scenes/barn_prefabs.py`)."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ROOT, image, item, pick_size, size, write_prefab  # noqa: E402


def egg():
    # Two looks: its own picture (upright, in a holder) and the one on its first child (lying,
    # everywhere else). No shadow child: the first child is the loose look.
    w, h = size("EggUpright")
    lw, lh = size("Egg")
    return {"name": "Egg", "layer": 9, "size": [w, h], "components": [
        image("EggUpright", raycastTarget=False, enabled=False),
        {"type": "Body2D", "gravityScale": 0, "freezeRotation": True},
        {"type": "BoxCollider2D", "size": pick_size(lw, lh), "isTrigger": True},
        {"type": "GroundDetect"}],
        "children": [{"name": "EggLoose", "size": [lw, lh], "components": [image("Egg", raycastTarget=False)]}]}


def chick():
    o = item("Chick", "Chick", [0, 0])
    o["components"].append({"type": "Animation", "clips": ["AnimalBreathe"], "clip": "AnimalBreathe"})
    return o


def wool():
    # Made on the sheep's back; it drops to the floor like anything let go.
    return item("Wool", "Wool", [0, 0], extra={"isGrounded": False})


def write_clip(file_name, clip):
    path = os.path.join(ROOT, "assets", "clips", file_name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(clip, indent=1) + "\n")


def idle_clips():
    # Animals at rest: the body breathes (a slow squash and stretch from the feet) and the eyes
    # close for a moment now and then. Each animal has a child "Body" with "EyesClosed" inside.
    def breathe(path, length, amount):
        half = length / 2
        return {"path": path, "property": "scale", "keys": [
            {"time": 0, "value": [1, 1]}, {"time": half, "value": [1 + amount / 2, 1 + amount]},
            {"time": length, "value": [1, 1]}]}
    def blink(path, at):
        return {"path": path, "property": "imageEnabled", "keys": [
            {"time": 0, "value": False}, {"time": at, "value": True}, {"time": at + 0.16, "value": False}]}
    write_clip("BarnAnimalIdle", {"length": 4.0, "wrap": "loop",
                                  "tracks": [breathe("Body", 4.0, 0.025), blink("Body/EyesClosed", 3.2)]})
    # A hen breathes with her nest (the clip plays on the nest), so that her own pulse shows when tapped.
    write_clip("BarnHenIdle", {"length": 3.0, "wrap": "loop",
                               "tracks": [breathe("", 1.5, 0.03) | {"keys": [
                                   {"time": 0, "value": [1, 1]}, {"time": 0.75, "value": [1.015, 1.03]},
                                   {"time": 1.5, "value": [1, 1]}, {"time": 2.25, "value": [1.015, 1.03]},
                                   {"time": 3.0, "value": [1, 1]}]}]})
    write_clip("AnimalBreathe", {"length": 2.0, "wrap": "loop", "tracks": [breathe("", 2.0, 0.04)]})


def write_all():
    idle_clips()
    write_prefab("BarnEgg", egg())
    write_prefab("BarnChick", chick())
    w = wool()
    for c in w["components"]:
        if c["type"] == "Body2D":
            c["gravityScale"] = 1
    write_prefab("BarnWool", w)


if __name__ == "__main__":
    write_all()
    print("ok")
