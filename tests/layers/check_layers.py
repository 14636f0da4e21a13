#!/usr/bin/env python3
"""The includes of src/ point one way, from the program down to the engine: prints every include
that reaches up or sideways (file:line, what it includes, what its folder may include) and fails.

    check_layers.py SOURCE_DIR

A folder may include itself and the folders listed for it. Each place under src/locations is a
folder of its own: places never include one another.
"""
import re
import sys
from pathlib import Path

BELOW_PLACES = ["engine", "audio", "widgets", "items", "characters", "shell"]
MAY_INCLUDE = {
    "engine": [],
    "platform": ["engine"],
    "audio": ["engine"],
    "widgets": ["engine", "audio"],
    "ads": ["engine", "audio"],
    "items": ["engine", "audio", "widgets"],
    "characters": ["engine", "audio", "widgets", "items"],
    "shell": ["engine", "audio", "widgets", "ads"],
    "locations": BELOW_PLACES,  # each place: these, and itself
    "game": ["engine", "audio", "widgets", "ads", "items", "characters", "shell", "locations"],
    "app": ["engine", "platform", "audio", "widgets", "ads", "items", "characters", "shell",
            "locations", "game"],
}
# Only the platform layer and the program see the window system.
SYSTEM_ONLY = {"SDL": ["platform", "app"]}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def module_of(relative):
    """'locations/farm/X.h' -> 'locations/farm'; 'items/X.h' -> 'items'."""
    parts = relative.split("/")
    if parts[0] == "locations" and len(parts) > 2:
        return "locations/" + parts[1]
    return parts[0]


def allowed(source, target):
    if source == target:
        return True
    top = source.split("/")[0]
    target_top = target.split("/")[0]
    if top == "locations":
        return target_top in BELOW_PLACES
    return target_top in MAY_INCLUDE.get(top, [])


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else ".") / "src"
    if not src.is_dir():
        print(f"no src folder under {src.parent}")
        return 2
    faults = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(src).as_posix()
        source = module_of(relative)
        if source.split("/")[0] not in MAY_INCLUDE:
            faults.append(f"{relative}: folder {source} has no place in the layers")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            if kind == "<":
                for prefix, who in SYSTEM_ONLY.items():
                    if name.startswith(prefix) and source.split("/")[0] not in who:
                        faults.append(f"src/{relative}:{number}: <{name}> (only {', '.join(who)})")
                continue
            if not (src / name).is_file():
                continue  # a header beside the file, or a library's
            target = module_of(name)
            if not allowed(source, target):
                may = MAY_INCLUDE[source.split("/")[0]]
                faults.append(f'src/{relative}:{number}: "{name}" ({source} may include '
                              f'{", ".join(may) or "only itself"})')
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} includes point the wrong way")
        return 1
    print(f"{len(files)} files: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
