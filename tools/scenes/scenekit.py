"""Building blocks shared by every place's scene script: sizes read from the sprites, pictures,
free items with their shadow, spots, the scrolling room and writing the file.

    import sys, os; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from scenekit import *

Canvas units throughout (1920 x 1080 reference screen, y up, origin at the screen's centre).
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SPR = os.path.join(ROOT, "assets", "sprites")

# The smallest pick area a toddler's finger finds, in reference pixels, whatever the item's scale.
MIN_PICK = 120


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
         components=(), children=(), shadow=True):
    """A free item: picture, kinematic-at-rest body, trigger collider, item body and shadow.
    `extra` updates the GroundDetect settings; `components` are appended after it. With
    `shadow=False` the item has no shadow child, so `children` come first (items whose first child
    means something else, such as a bucket's milk)."""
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
    shadows = [{"name": "Shadow", "tag": "Shadow", "position": [0, centre_y - h / 2 + 4], "size": [shadow_w, 34],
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
