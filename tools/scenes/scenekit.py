"""Building blocks shared by every place's scene script: sizes read from the sprites, pictures,
free items with their shadow, spots, the scrolling room and writing the file.

    import sys, os; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from scenekit import *

Canvas units throughout (1920 x 1080 reference screen, y up, origin at the screen's centre).

Screens of every shape (4:3 to 21:9) show the full height of the reference screen and more or less
of its width, so anything on the canvas that must stay on screen is anchored to an edge, a corner or
the centre: place it as on the reference screen, then

    anchored(button, "top-right")          # keeps its reference place, measured from that corner
    anchored(panel, "top", offset=[0, -40]) # or an explicit offset from the anchor point
    stretched(background)                  # covers the whole screen, aspect kept ("Cover")
    stretched(scroll_view, "Width")        # as wide as the screen, its height kept

Anchored objects are direct children of the canvas (their position is in canvas units). Controls
keep clear of the always-on banner: the anchor points lie in the safe area below BANNER_HEIGHT, and
`anchored` nudges a control whose rectangle would reach into the banner or past an edge back
inside (see SAFE_TOP). The game moves the object when the screen changes; animate a child of it.
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPR = os.path.join(ROOT, "assets", "sprites")

# The smallest pick area a toddler's finger finds, in reference pixels, whatever the item's scale.
MIN_PICK = 120

REF_W, REF_H = 1920, 1080
# The always-on banner along the top edge, in reference pixels: the same share of every screen's
# height. Nothing a child can tap lies under it.
BANNER_HEIGHT = 90
# The top of the safe area on the reference screen (canvas units from the centre, y up).
SAFE_TOP = REF_H / 2 - BANNER_HEIGHT
# Named anchor points: fractions of the safe area, (0, 0) bottom left, (1, 1) top right.
ANCHORS = {"top-left": (0, 1), "top": (0.5, 1), "top-right": (1, 1), "left": (0, 0.5), "centre": (0.5, 0.5),
           "right": (1, 0.5), "bottom-left": (0, 0), "bottom": (0.5, 0), "bottom-right": (1, 0)}


def places():
    """The places table, assets/places.json: one row a scene in build order (a row's position is its
    build index); the places a child rides to from the bus stop carry the picture of their button
    there and its position on the board. The project's build list must list the same scenes in the
    same order."""
    with open(os.path.join(ROOT, "assets", "places.json"), encoding="utf-8") as f:
        rows = json.load(f)["places"]
    with open(os.path.join(ROOT, "assets", "project.json"), encoding="utf-8") as f:
        build_list = json.load(f)["buildList"]
    scenes = [r["scene"] for r in rows]
    if scenes != build_list:
        raise SystemExit("assets/places.json lists %s but assets/project.json's build list is %s"
                         % (scenes, build_list))
    return rows


def build_index(scene):
    """The build index of `scene`, from the places table."""
    for i, row in enumerate(places()):
        if row["scene"] == scene:
            return i
    raise SystemExit('no place "%s" in assets/places.json' % scene)


def size(name):
    """The native size of sprite `name` (its SVG root's width and height)."""
    with open(os.path.join(SPR, name + ".svg")) as f:
        s = f.read(3000)
    m = re.search(r'<svg[^>]*width="([0-9.]+)"[^>]*height="([0-9.]+)"', s)
    if not m:
        raise ValueError("sprite %s has no width and height on its root" % name)
    return [float(m.group(1)), float(m.group(2))]


def image(sprite, **kw):
    c = {"type": "Image", "sprite": sprite}
    c.update(kw)
    return c


def deco(name, sprite, pos, raycast=False, **kw):
    """A picture that is only drawn: never picked, never a button."""
    w, h = size(sprite)
    o = {"name": name, "position": pos, "size": [w, h], "components": [image(sprite, raycastTarget=raycast)]}
    o.update(kw)
    return o


def pick_size(w, h, collider_scale=0.85, scale=1.0):
    """The collider of a free item: a little inside its picture, never under MIN_PICK on screen."""
    least = MIN_PICK / scale
    return [round(max(w * collider_scale, least)), round(max(h * collider_scale, least))]


def item(name, sprite, pos, fridge=False, collider_scale=0.85, extra=None, tag=None, scale=None, pivot_y=0.5,
         components=(), children=(), shadow=True, shadow_lift=0):
    """A free item: picture, kinematic-at-rest body, trigger collider, item body and shadow.
    `extra` updates the GroundDetect settings; `components` are appended after it. With
    `shadow=False` the item has no shadow child, so `children` come first (items whose first child
    means something else, such as a bucket's milk). `shadow_lift` raises the shadow to the foot of a
    picture drawn above its own bottom edge (so the item does not seem to hover)."""
    w, h = size(sprite)
    shadow_w = max(100, w * 0.9)
    # With a pivot below the centre (hand items held by their grip) the picture's centre is above
    # the object's origin.
    centre_y = (0.5 - pivot_y) * h
    comps = [image(sprite, raycastTarget=False),
             {"type": "Body2D", "gravityScale": 0, "freezeRotation": True},
             {"type": "BoxCollider2D", "size": pick_size(w, h, collider_scale, scale or 1.0), "isTrigger": True,
              "offset": [0, round(centre_y, 1)]},
             {"type": "GroundDetect", "isFridgeItem": fridge}]
    if extra:
        comps[3].update(extra)
    comps.extend(components)
    shadows = [{"name": "Shadow", "tag": "Shadow", "position": [0, centre_y - h / 2 + 4 + shadow_lift], "size": [shadow_w, 34],
                "components": [image("Shadow", raycastTarget=False, color=[1, 1, 1, 0.55])]}] if shadow else []
    o = {"name": name, "layer": 9, "position": pos, "size": [w, h], "components": comps,
         "children": shadows + list(children)}
    if tag:
        o["tag"] = tag
    if scale:
        o["scale"] = [scale, scale, 1]
    if pivot_y != 0.5:
        o["pivot"] = [0.5, pivot_y]
    return o


def spot(kind, name, pos, width, lift, children=(), fields=None):
    """A shelf-like spot of component `kind`: a thin collider `lift` below the point items sit on.
    Tagged so the pointer never picks it up."""
    comp = {"type": kind}
    if fields:
        comp.update(fields)
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": [width, 20],
            "components": [comp, {"type": "BoxCollider2D", "size": [width, 18], "offset": [0, -lift]}],
            "children": list(children)}


def answering(obj, path, sound=None, target=None, method="Speak", collider=None, hop=0):
    """Makes picture `obj` (at scene path `path`) answer a tap: it pulses (its MyButton) and either
    calls out `sound` (an AnimalVoice, which also hops its child "Body" by `hop`) or sends
    `method` to `target`. A collider the size of its rectangle is added unless it has one; it is
    tagged so the pointer never picks it up. Returns obj."""
    comps = obj.setdefault("components", [])
    if not any(c["type"] == "BoxCollider2D" for c in comps):
        comps.append({"type": "BoxCollider2D", "size": list(collider or obj["size"]), "isTrigger": True})
    obj.setdefault("tag", "PickingSpot")
    if sound:
        comps.append({"type": "MyButton", "targetObject": path, "methodName": "Speak"})
        comps.append({"type": "AnimalVoice", "soundName": sound, "hopHeight": hop})
    else:
        comps.append({"type": "MyButton", "targetObject": target, "methodName": method})
    return obj


def camera(background="#9fd9f5"):
    return {"name": "Main Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": background}]}


def scroll_view(content_width, children, content_x=None):
    """The scrolling room: a horizontal ScrollRect whose Content is `content_width` wide and holds
    `children`. Object paths inside start with CONTENT."""
    if content_x is None:
        content_x = (content_width - 1920) / 2
    return {"name": "Scroll View", "size": [1920, 1080], "components": [
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "ScrollRect", "content": CONTENT, "horizontal": True, "vertical": False, "movementType": "Clamped"}],
        "children": [{"name": "Content", "position": [content_x, 0], "size": [content_width, 1080], "children": children}]}


CONTENT = "Canvas/Scroll View/Content"


def canvas(children):
    return {"name": "Canvas", "scale": 0.01, "size": [1920, 1080], "components": [{"type": "Canvas"}],
            "children": children}


def play_scene(name, manager, components, canvas_children, background="#9fd9f5", items_at=CONTENT,
               scroll=True, not_in_ground=()):
    """The skeleton every play scene shares: the camera, the sound service, the manager object
    `manager` with the drag-and-drop controller (the free items are `items_at`/Items; it scrolls
    the scroll view unless `scroll` is False) and the ground limits (`items_at`/UpperRight and
    LowerLeft, with the no-ground zones `not_in_ground`) followed by the place's own `components`,
    and the canvas holding `canvas_children`. Returns the scene; add the travel buttons to it."""
    drag = {"type": "DragAndDropBrimlo", "ItemParent": f"{items_at}/Items"}
    if scroll:
        drag["CurrentScroll"] = "Canvas/Scroll View"
    ground = {"type": "GroundLimits", "upperRight": f"{items_at}/UpperRight", "lowerLeft": f"{items_at}/LowerLeft"}
    if not_in_ground:
        ground["notInGround"] = list(not_in_ground)
    return {"name": name, "objects": [
        camera(background),
        {"name": "AudioManager", "prefab": "SoundService"},
        {"name": manager, "components": [drag, ground] + list(components)},
        canvas(list(canvas_children)),
    ]}


def write_prefab(file_name, obj):
    """Writes assets/prefabs/<file_name>.json, a template holding the one object `obj`."""
    path = os.path.join(ROOT, "assets", "prefabs", file_name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps({"object": obj}, indent=1) + "\n")
    return path


def write_scene(file_name, scene):
    """Writes assets/scenes/<file_name>.json."""
    path = os.path.join(ROOT, "assets", "scenes", file_name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(scene, indent=1) + "\n")
    return path


def anchor_point(where, safe=True):
    """Where anchor `where` lies on the reference screen (canvas units from the centre)."""
    ax, ay = ANCHORS[where]
    top = SAFE_TOP if safe else REF_H / 2
    return [-REF_W / 2 + ax * REF_W, -REF_H / 2 + ay * (top + REF_H / 2)]


def _extent(obj):
    """Half width and half height of the object's rectangle on screen and its pivot's offset."""
    w, h = obj.get("size", [100, 100])
    sx, sy = (obj.get("scale") or [1, 1, 1])[:2]
    px, py = obj.get("pivot", [0.5, 0.5])
    return abs(w * sx), abs(h * sy), px, py


def anchored(obj, where, offset=None, safe=True, stretch=None):
    """Anchors `obj`, a child of the canvas, to screen point `where` (a key of ANCHORS). Without
    `offset` it keeps its reference place, nudged so that its rectangle lies wholly inside the safe
    area (below the banner, inside the edges). `safe=False` measures from the whole screen (pictures
    that may lie under the banner). `stretch`: None, "Width", "Height", "Both" or "Cover".
    Returns obj."""
    ax, ay = anchor_point(where, safe)
    pos = list(obj.get("position", [0, 0]))
    if offset is None:
        w, h, px, py = _extent(obj)
        top = SAFE_TOP if safe else REF_H / 2
        if stretch is None and w <= REF_W and h <= top + REF_H / 2:
            x0, y0 = pos[0] - w * px, pos[1] - h * py
            x0 = min(max(x0, -REF_W / 2), REF_W / 2 - w)
            y0 = min(max(y0, -REF_H / 2), top - h)
            pos[0], pos[1] = x0 + w * px, y0 + h * py
            obj["position"] = pos[:2] + pos[2:]
        offset = [pos[0] - ax, pos[1] - ay]
    comp = {"type": "ScreenAnchor", "anchor": list(ANCHORS[where]), "anchoredPosition": [round(offset[0], 2), round(offset[1], 2)]}
    if not safe:
        comp["useSafeArea"] = False
    if stretch:
        comp["stretch"] = stretch
    obj.setdefault("components", []).append(comp)
    return obj


def stretched(obj, how="Cover"):
    """Keeps `obj` (a child of the canvas) centred on the screen and sized to it: "Cover" scales it
    evenly until it covers the screen (pictures; never smaller than drawn), "Width", "Height" or
    "Both" make its rectangle exactly the screen's along that axis (dimmers, scroll views).
    Returns obj."""
    return anchored(obj, "centre", offset=[obj.get("position", [0, 0])[0], obj.get("position", [0, 0])[1]],
                    safe=False, stretch=how)
