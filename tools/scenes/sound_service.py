# Writes assets/prefabs/SoundService.json, the sound service every scene carries: one entry for each
# sound recipe in assets/sounds/, except those a scene plays from its own source. The entries keep
# the order below, which the game binds (sounds are asked for by their position too); a recipe not
# listed yet comes after them, in name order, so adding a sound is adding its recipe.
#   python3 tools/scenes/sound_service.py            (--check: only say whether the file is up to date)
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ROOT, write_prefab  # noqa: E402

ORDER = [
    "Music", "BackingMachine", "BakingMachinButton", "BathroomDoorClose", "BathroomDoorOpen", "Bee",
    "Belt", "Bin", "BusArrival", "BusCallBtn", "Cart", "ChickenReaction", "Clicked", "DrinkFlow",
    "Clock", "Cow", "Drink", "DrinkPouring", "Duck", "Eating", "EggToChick", "ExahustFan", "Fail",
    "FireBurining", "FridgeClose", "FridgeOpen", "HammerHit", "Happy", "InMachine", "ItemDrop",
    "LayingEgg", "MouseAppears", "MouseDisappear", "Piano", "Piggy", "PlayBtn", "Pony",
    "PropellerWings", "Seed", "Sheep", "Shower", "ShutterGate", "Switch", "TV", "Tractor",
    "Trimmer", "Water", "Well", "MilkPress", "Weighing", "Knock", "Rustle", "Splash", "Boing",
    "SunChime", "Tweet", "Crow", "Mole", "Leaves", "CloudPuff", "Extractor",
    "StoveKnob", "Bubbles", "FishZip", "DoorBell", "Meow",
]
# Played by the scene from the object's own audio source, not through the service.
OWN_SOURCE = {"Crab", "CarHorn", "TractorHorn"}
VOLUME = {"Music": 0.45, "Clicked": 0.7, "ItemDrop": 0.7, "Switch": 0.7}  # others 0.8
PLAY_ON_AWAKE = {"Music"}


def recipes():
    folder = os.path.join(ROOT, "assets", "sounds")
    out = {}
    for name in sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json")):
        with open(os.path.join(folder, name + ".json"), encoding="utf-8") as f:
            out[name] = json.load(f)
    return out


def sound_service():
    found = recipes()
    missing = [n for n in ORDER if n not in found]
    if missing:
        raise SystemExit("no recipe in assets/sounds for %s" % ", ".join(missing))
    names = ORDER + [n for n in found if n not in ORDER and n not in OWN_SOURCE]
    sounds = [{"name": n, "clip": n, "volum": VOLUME.get(n, 0.8), "loop": bool(found[n].get("loop", False)),
               "playOnAwake": n in PLAY_ON_AWAKE} for n in names]
    return {"name": "AudioManager", "components": [{"type": "AudioManager", "sounds": sounds}]}


if __name__ == "__main__":
    if "--check" in sys.argv[1:]:
        path = os.path.join(ROOT, "assets", "prefabs", "SoundService.json")
        with open(path, encoding="utf-8") as f:
            kept = f.read()
        if kept != json.dumps({"object": sound_service()}, indent=1) + "\n":
            sys.exit("assets/prefabs/SoundService.json is not what the recipes make: run "
                     "python3 tools/scenes/sound_service.py")
        print("the sound service lists every recipe")
    else:
        print("wrote", write_prefab("SoundService", sound_service()))
