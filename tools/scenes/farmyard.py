# Writes assets/scenes/farmyard.json, the farm yard's templates (assets/prefabs) and its clips
# (assets/clips); sizes come from the sprites themselves.
#   python3 tools/scenes/farmyard.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import CONTENT, ROOT, camera, canvas, deco, image, item, scroll_view, size, spot, write_scene  # noqa: E402,F401
from shell_buttons import add_shell_buttons  # noqa: E402,F401


def write_json(folder, name, data):
    path = os.path.join(ROOT, "assets", folder, name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")
    return path


# ---- Templates: the two halves of a cut log. Named so that a half put back on the chopping spot is
# never taken for a log again (a log splits once).
LOG_HALVES = ["FirewoodLeft", "FirewoodRight"]


def log_half(name):
    return item(name, name, [0, 0])


# ---- Clips.
def hammer_clip():
    # Three blows on the log, then the log splits.
    keys = []
    t = 0.0
    for _ in range(3):
        keys += [{"time": round(t, 2), "value": 0}, {"time": round(t + 0.2, 2), "value": 35},
                 {"time": round(t + 0.4, 2), "value": -12}]
        t += 0.4
    keys.append({"time": round(t + 0.1, 2), "value": 0})
    end = round(t + 0.1, 2)
    return {"length": end, "wrap": "once", "tracks": [{"path": "", "property": "rotation", "keys": keys}],
            "events": [{"time": end, "operation": "AnimationCompleted_CutLogInHalf"}]}


def write_templates_and_clips():
    write_json("prefabs", "FirewoodLeft", {"object": log_half("FirewoodLeft")})
    write_json("prefabs", "FirewoodRight", {"object": log_half("FirewoodRight")})
    write_json("clips", "HammerWork", hammer_clip())


if __name__ == "__main__":
    write_templates_and_clips()
    print("ok")
