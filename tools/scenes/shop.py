# Writes assets/scenes/shop.json, the shop's templates (the loaf and the tool, assets/prefabs) and
# the hammer's clip that makes a tool (assets/clips); sizes come from the sprites themselves.
#   python3 tools/scenes/shop.py
#
# Two screens side by side (drag the wall to scroll): the till counter, the bread machine and the
# cart's lift on the left; the juice bar, the workbench with bricks and a hammer, and the shelf of
# goods on the right.
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import CONTENT, ROOT, answering, camera, canvas, deco, image, item, play_scene, scroll_view, size, spot, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = CONTENT
MANAGER = "ShopManager"  # the controller's object
WIDTH = 3840
JUICES = ["Orange", "Apple", "Grape"]
JUICE_COLOURS = {"Orange": [1, 0.62, 0.26, 1], "Apple": [0.61, 0.8, 0.4, 1], "Grape": [0.61, 0.42, 0.85, 1]}


def left_aligned(view):
    """The shop opens at its left end, the till wholly in sight, on every screen shape: the
    content's left edge is anchored to the screen's."""
    content = view["children"][0]
    content.setdefault("components", []).append(
        {"type": "ScreenAnchor", "anchor": [0, 0.5], "anchoredPosition": [WIDTH / 2, 0], "useSafeArea": False})
    return view


def write_json(folder, name, data):
    path = os.path.join(ROOT, "assets", folder, name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")
    return path


def tapper(name, sprite, pos, method, argument=-1, extra=(), wh=None):
    """A picture the child taps: it pulses and sends `method` (with `argument` unless -1) to the
    shop's controller. `wh`: drawn at this size instead of the sprite's own."""
    w, h = wh or size(sprite)
    return {"name": name, "position": pos, "size": [w, h], "components": [
        image(sprite, raycastTarget=False),
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
        {"type": "MyButton", "targetObject": MANAGER, "methodName": method, "parameterInt": argument}] + list(extra)}


def table(name, sprite, pos, top_inset=14):
    """Furniture whose top stops falling items (tagged and named "Table"; never picked)."""
    w, h = size(sprite)
    return {"name": name, "position": pos, "size": [w, h], "components": [image(sprite, raycastTarget=False)],
            "children": [{"name": "Table", "tag": "Table", "position": [0, h / 2 - top_inset],
                          "components": [{"type": "BoxCollider2D", "size": [w - 30, 24]}]}]}


def particles(name, pos, **fields):
    ps = {"type": "ParticleSystem", "playOnAwake": False}
    ps.update(fields)
    return {"name": name, "position": pos, "components": [ps]}


def no_shadow(o, first):
    """An item whose first child is a picture of its own (the juice in a glass): no shadow child."""
    o["children"] = [first]
    return o


# ---- Templates and the hammer's clip.
def loaf():
    o = item("Loaf", "Bread", [30, 15], tag="EatAbleItem")
    for c in o["components"]:
        if c["type"] == "BoxCollider2D":
            c["enabled"] = False  # the bake switches it on once the gate is open
    return o


def hammer_clip():
    # Three blows on the brick, then the brick turns into a tool.
    keys, t = [], 0.0
    for _ in range(3):
        keys += [{"time": round(t, 2), "value": 0}, {"time": round(t + 0.2, 2), "value": 35},
                 {"time": round(t + 0.4, 2), "value": -12}]
        t += 0.4
    end = round(t + 0.1, 2)
    keys.append({"time": end, "value": 0})
    return {"length": end, "wrap": "once", "tracks": [{"path": "", "property": "rotation", "keys": keys}],
            "events": [{"time": end, "operation": "AnimationCompleted_MakeTool"}]}


write_json("prefabs", "Loaf", {"object": loaf()})
write_json("prefabs", "Tool", {"object": item("Tool", "ToolSpanner", [0, 0])})
write_json("clips", "HammerMakeTool", hammer_clip())

room = [deco("Wall", "ShopBg", [0, 0])]
free = []  # the free items, along the floor

# ---- Left screen (content x -1920..0): the till, the bread machine, the cart.
bin_w, bin_h = size("Bin")
room.append({"name": "Bin", "tag": "PickingSpot", "position": [1380, -360], "size": [bin_w, bin_h],
             "components": [image("Bin", raycastTarget=False),
                            {"type": "BoxCollider2D", "size": [170, 200], "isTrigger": True},
                            {"type": "BinColliderHandler"}],
             "children": [{"name": "Inside", "position": [0, 40]}]})
room.append(table("TillCounter", "ShopCounter", [-1600, -330]))
tw, th = size("Till")
# The till keeps the money it is given: a note dropped on it goes in for good.
room.append({"name": "Till", "tag": "PickingSpot", "position": [-1760, -65], "size": [tw, th],
             "components": [image("Till", raycastTarget=False),
                            {"type": "BoxCollider2D", "size": [240, 200], "isTrigger": True},
                            {"type": "BinColliderHandler"}],
             "children": [{"name": "Drawer", "position": [0, -60]}]})
free += [item(f"DollarNote_{i + 1}", "DollarNote", [-1530 + 150 * i, -125]) for i in range(2)]
# A string of fairy lights over the till: a tap switches all its bulbs on or off together.
LIGHTS = [-1630, 250]
fairy = {"name": "FairyLights", "tag": "PickingSpot", "position": LIGHTS, "size": [500, 116], "components": [
    image("FairyLights", raycastTarget=False),
    {"type": "BoxCollider2D", "size": [500, 130], "isTrigger": True},
    {"type": "EnableDisableSpriteOnClick", "workingImage": [f"{C}/FairyLights/Lit"]},
    {"type": "MyButton", "targetObject": f"{C}/FairyLights", "methodName": "ImageClicked"}],
    "children": [{"name": "Lit", "size": [500, 116], "components": [image("FairyLightsLit", raycastTarget=False, enabled=False)]}]}
room.append(fairy)

# The till, the machine, the lift's arrows and the cart side by side within what a 4:3 screen shows
# as the shop opens (content x -1920..-480).
MACHINE = [-1090, -130]
mw, mh = size("BreadMachine")
gw, gh = size("BreadGate")
bread_machine = {"name": "BreadMachine", "tag": "PickingSpot", "position": MACHINE, "size": [mw, mh], "components": [
    image("BreadMachine", raycastTarget=False),
    {"type": "BoxCollider2D", "size": [360, 300], "offset": [0, 60], "isTrigger": True},
    {"type": "BreadMaker", "smoke": f"{C}/BreadMachine/Smoke"}],
    "children": [
        {"name": "Hopper", "position": [-40, 200]},  # where a wheat bag hops in
        {"name": "BreadPosition", "position": [-30, -55]},
        {"name": "Gate", "position": [0, -20], "size": [gw, gh], "components": [
            image("BreadGate", raycastTarget=False, imageType="Filled", fillMethod="Vertical", fillOrigin=1,
                  fillAmount=0)]},
        particles("Smoke", [110, 230], rateOverTime=6, startLifetime=1.6, startSpeed=70, direction=80,
                  spreadAngle=30, startSize=60, endSize=150, startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0],
                  sprite="Smoke"),
        tapper("StartButton", "BakeButton", [-120, 112], "StartBtnClicked", wh=[112, 112])]}
room.append(bread_machine)
free += [item("Wheat Bag 1", "WheatBag", [-340, -420]), item("Wheat Bag 2", "WheatBag", [-1300, -440])]

RIDE = [-620, 0]
rw, rh = size("CartRail")
# The rails run from the floor up behind the loft, which stands low enough that the travel buttons in
# the screen's top corner never cover it; the loft and its loaves are drawn over the rails' tops.
RAIL_TOP = 240
rails = deco("Rails", "CartRail", [0, (RAIL_TOP - 420) / 2])
rails["size"] = [rw, RAIL_TOP + 420]
cart_ride = {"name": "CartRide", "position": RIDE, "children": [
    rails, deco("Loft", "Loft", [0, 230]),
    {"name": "UpperPoint", "position": [0, 70]},
    {"name": "LowerPoint", "position": [0, -290]},
    deco("Cart", "Cart", [0, -290])]}
room.append(cart_ride)
# The lift's two lamps on top of its rails blink in turn: the lift is working.
lamps = {"name": "LiftLamps", "position": [RIDE[0], 0], "components": [
    {"type": "BlinkingEffect", "first": f"{C}/LiftLamps/LampLeft/Lit", "second": f"{C}/LiftLamps/LampRight/Lit",
     "speed": 0.6}], "children": []}
for side, dx in [("Left", -88), ("Right", 88)]:
    lamp = deco(f"Lamp{side}", "LiftLamp", [dx, RAIL_TOP + 32])
    lit = deco("Lit", "LiftLampLit", [0, 0])
    lit["components"][0]["enabled"] = side == "Left"
    lamp["children"] = [lit]
    lamps["children"].append(lamp)
room.append(lamps)
# The arrows stand left of the rails, between them and the machine.
room.append(tapper("CartUp", "ArrowUp", [RIDE[0] - 210, 40], "CartMovementController", 1))
room.append(tapper("CartDown", "ArrowDown", [RIDE[0] - 210, -120], "CartMovementController", 0))

# ---- Right screen (content x 0..1920): workbench, juice bar, goods.
# The juice bar stands right of what a screen up to 21:9 shows as the shop opens, so no drum is cut
# by the edge; the workbench (no buttons of its own) takes the place nearer the middle.
JUICE_X = 990
room.append(table("JuiceCounter", "ShopCounter", [JUICE_X, -330]))
# Low enough that the travel buttons in the screen's top corner never cover a drum.
DRUM_Y = 110
drums = []
for i, juice in enumerate(JUICES):
    x = JUICE_X - 230 + 230 * i
    dw, dh = size(f"JuiceDrum{juice}")
    # The drum's own object is the pouring spot below its tap (a glass held there fills); its
    # barrel is the picture the child taps.
    drums.append({"name": f"JuiceDrum{juice}", "position": [x, DRUM_Y], "components": [
        {"type": "BoxCollider2D", "size": [150, 190], "offset": [0, -245], "isTrigger": True},
        {"type": "JuiceHandler", "myIndex": i}],
        "children": [tapper("Barrel", f"JuiceDrum{juice}", [0, 0], "JuiceDrumClicked", i),
                     particles("Stream", [0, -140], rateOverTime=30, startLifetime=0.4, startSpeed=60, direction=-90,
                               spreadAngle=5, shapeRadius=5, gravity=[0, -700], startSize=22, endSize=16,
                               startColor=JUICE_COLOURS[juice], endColor=JUICE_COLOURS[juice][:3] + [0.7],
                               sprite="JuiceDrop")]})
room += drums
lw, lh = size("JuiceLayerOrange")
glasses = []
for i in range(3):
    g = item(f"JuiceGlass{i + 1}", "JuiceGlass", [JUICE_X - 190 + 200 * i, -115],
             components=[{"type": "JuiceHandler", "glassJuiceLayers": [f"JuiceLayer{j}" for j in JUICES]}])
    glasses.append(no_shadow(g, {"name": "Juice", "size": [lw, lh], "components": [
        image("JuiceLayerOrange", enabled=False, raycastTarget=False, imageType="Filled", fillMethod="Vertical",
              fillOrigin=0, fillAmount=0)]}))
free += glasses

BENCH = [300, -330]
bw, bh = size("Workbench")
bench_spots = []
for i, dx in enumerate([-150, 150]):
    bench_spots.append(spot("ShelfColliderController", f"BrickSpot{i + 1}", [BENCH[0] + dx, BENCH[1] + bh / 2 + 30], 170, 55,
                            [item("Brick", "Brick", [0, 0])], fields={"magicParticle": f"{C}/Magic{i + 1}"}))
room.append(table("Workbench", "Workbench", BENCH))
room += bench_spots
room += [particles(f"Magic{i + 1}", [BENCH[0] + dx, BENCH[1] + bh / 2 + 60], looping=False, duration=0.3, rateOverTime=0,
                   burstCount=24, startLifetime=1.0, startSpeed=280, speedRandomness=0.6, spreadAngle=360,
                   gravity=[0, -200], startSize=40, endSize=6, startColor=[1, 0.95, 0.5, 1],
                   endColor=[0.6, 0.85, 1, 0], rotationSpeed=200, sprite="Spark")
         for i, dx in enumerate([-150, 150])]
free.append(item("Hammer", "Hammer", [BENCH[0] + 170, -430], extra={"canCutLog": True},
                 components=[{"type": "Animation", "clips": ["HammerMakeTool"], "clip": "HammerMakeTool",
                              "playAutomatically": False}]))

# The door bell over the way in, between the windows: a tap rings it and sets it bouncing.
bell_w, bell_h = size("ShopBell")
room.append({"name": "DoorBell", "position": [150, 250], "size": [bell_w, bell_h], "components": [
    {"type": "BoxCollider2D", "size": [bell_w, bell_h], "isTrigger": True},
    {"type": "MyButton", "targetObject": f"{C}/DoorBell", "methodName": "Speak"},
    {"type": "AnimalVoice", "soundName": "DoorBell", "hopHeight": 18}],
    "children": [{"name": "Body", "size": [bell_w, bell_h], "components": [image("ShopBell", raycastTarget=False)]}]})

# Low enough that the travel buttons in the screen's top corner never cover its top.
SHELF = [1690, -100]
sw, sh = size("ShopShelf")
goods = [[("MilkBottle", -125), ("JuiceBottle", 0), ("Grapes", 125)], [("Apple", -95), ("Cheese", 95)]]
shelf_spots = []
for row, y in enumerate([sh / 2 - 250, sh / 2 - 540]):  # the two boards' tops, from the shelf's centre
    for col, (name, dx) in enumerate(goods[row]):
        shelf_spots.append(spot("ShelfColliderController", f"Spot{row + 1}{col + 1}", [dx, y + 70], 120, 70,
                                [item(name, name, [0, 0], tag="EatAbleItem")]))
room.append({"name": "GoodsShelf", "position": SHELF, "size": [sw, sh], "components": [image("ShopShelf", raycastTarget=False)],
             "children": shelf_spots})

room.append({"name": "Items", "size": [WIDTH, 1080], "children": free})
room += [{"name": "LowerLeft", "position": [-1890, -500]}, {"name": "UpperRight", "position": [1890, -280]}]



def shop_answers():
    """What a child taps first answers with a pulse and a sound: the counters, the bench and the
    shelf knock, the till and the bread machine click, the bin clatters, the lift's rails and cart
    rattle. The loft and the lift's lamps, up under the travel buttons, and the workbench, which a
    screen's edge may cut, stay silent."""
    byname = {o["name"]: o for o in room}
    for name, sound in [("TillCounter", "Knock"), ("Till", "Clicked"), ("BreadMachine", "Clicked"), ("Bin", "Bin"),
                        ("JuiceCounter", "Knock"), ("GoodsShelf", "Knock")]:
        answering(byname[name], f"{C}/{name}", sound)
    for part in byname["CartRide"]["children"]:
        if part["name"] in ("Rails", "Cart"):
            answering(part, f"{C}/CartRide/{part['name']}", "Cart")


shop_answers()
scene = play_scene("shop", MANAGER, [
    {"type": "ShopScene", "breadMachine": f"{C}/BreadMachine", "breadMachineGate": f"{C}/BreadMachine/Gate",
     "breadPrefab": "Loaf", "breadPosition": f"{C}/BreadMachine/BreadPosition",
     "cartPoint": [f"{C}/CartRide/UpperPoint", f"{C}/CartRide/LowerPoint"], "cart": f"{C}/CartRide/Cart",
     "toolPrefabs": "Tool", "juiceParticles": [f"{C}/JuiceDrum{j}/Stream" for j in JUICES]}],
    [stretched(left_aligned(scroll_view(WIDTH, room)), "Width")])
add_shell_buttons(scene)
write_scene("shop", scene)
print("ok", len(free), "free items")
