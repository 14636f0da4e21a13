# Writes assets/scenes/honeyshed.json: the hive with its honey level and tap, the flowers its bees
# visit, the jar holder under the tap, a shelf of jars and the weighing machine.
#   python3 tools/scenes/honeyshed.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import answering, anchored, camera, canvas, deco, image, item, play_scene, size, spot, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = "Canvas"
SHED = "HoneyShed"  # the controller's object
# Everything the child plays with lies within x -720..720, the width of a 4:3 screen; items come
# to rest within x -655..655.
HIVE = [-400, 20]
DOOR = [HIVE[0], HIVE[1] - 50]  # where the bees live; flowers are placed from here too
TAP = [-190, 0]
SPOUT = [TAP[0] + 37, TAP[1] - 57]
HOLDER = [SPOUT[0], -222]
SCALE = [150, -250]
PLATE_Y = -100
FLOWERS = [[330, -20], [450, 30], [560, -40], [640, 40]]


def local(p, origin):
    return [p[0] - origin[0], p[1] - origin[1]]


def tapper(name, sprite, pos, method, collider=None):
    """A picture the child taps: it pulses and sends `method` to the shed's controller."""
    w, h = size(sprite)
    cw, ch = collider or (w, h)
    return {"name": name, "position": pos, "size": [w, h], "components": [
        image(sprite, raycastTarget=False),
        {"type": "BoxCollider2D", "size": [cw, ch], "isTrigger": True},
        {"type": "MyButton", "targetObject": SHED, "methodName": method}]}


def jar(pos, honey=0.0):
    """A honey jar: its first child is the honey in it (filled from the bottom); no shadow child,
    since the honey must come first."""
    j = item("Jar", "HoneyJar", pos)
    w, h = size("HoneyJarFill")
    j["children"] = [{"name": "Honey", "size": [w, h], "components": [
        image("HoneyJarFill", raycastTarget=False, imageType="Filled", fillMethod="Vertical", fillOrigin=0,
              fillAmount=honey)]}]
    return j


def burst():
    return {"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": False, "looping": False,
                                             "duration": 0.2, "rateOverTime": 0, "burstCount": 16,
                                             "startLifetime": 0.8, "startSpeed": 260, "speedRandomness": 0.5,
                                             "spreadAngle": 360, "gravity": [0, -300], "startSize": 34,
                                             "endSize": 8, "startColor": [1, 0.9, 0.4, 1],
                                             "endColor": [1, 0.6, 0.8, 0], "rotationSpeed": 180,
                                             "sprite": "Spark"}]}


# ---- The hive: the shed's picture, its level bar and its tap.
bw, bh = size("HoneyBarBack")
fw, fh = size("HoneyBarFill")
bar = answering({"name": "HoneyBar", "position": [-640, 60], "size": [bw, bh], "components": [image("HoneyBarBack", raycastTarget=False)],
       "children": [{"name": "Fill", "position": [0, -36], "size": [fw, fh], "components": [
           image("HoneyBarFill", raycastTarget=False, imageType="Filled", fillMethod="Vertical", fillOrigin=0,
                 fillAmount=0.3)]}]}, f"{C}/HoneyBar", "Bee")
hive = tapper("Hive", "Beehive", HIVE, "ShedClicked", collider=(320, 460))
tap = tapper("Tap", "HoneyTap", TAP, "ShedTapClicked")
honey_stream = {"name": "HoneyStream", "position": SPOUT, "components": [
    {"type": "ParticleSystem", "playOnAwake": False, "rateOverTime": 22, "startLifetime": 0.45, "startSpeed": 40,
     "direction": -90, "spreadAngle": 6, "shapeRadius": 6, "gravity": [0, -600], "startSize": 26, "endSize": 20,
     "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0.8], "sprite": "HoneyDrop"}]}
stand = answering(deco("JarStand", "JarStand", [HOLDER[0], -330]), f"{C}/JarStand", "Knock")
holder = spot("ShelfColliderController", "JarHolder", HOLDER, 200, 85, [jar([0, 0])])

# ---- The garden: one flower per bee, and the bees, all placed from the hive's door.
garden = {"name": "Garden", "position": DOOR, "children": [
    {"name": f"Flower{i}", "position": local(p, DOOR), "size": size("BeeFlower"),
     "components": [image("BeeFlower", raycastTarget=False)], "children": [burst()]}
    for i, p in enumerate(FLOWERS)]}
# Each flower springs on its stalk when tapped.
for i, f in enumerate(garden["children"]):
    answering(f, f"{C}/Garden/Flower{i}", "Boing")
bees = {"name": "Bees", "position": DOOR, "children": [
    {"name": f"Bee{i}", "active": False, "size": size("Bee"), "components": [image("Bee", raycastTarget=False)]}
    for i in range(len(FLOWERS))]}

# ---- The shed the jar shelf hangs in, and the sun (kept in the top left corner, whole at every shape).
# Its right edge stays left of the travel buttons on a 4:3 screen.
shed = answering(deco("Shed", "BeeShed", [40, 190]), f"{C}/Shed", "Knock")
sun = answering(anchored({"name": "Sun", "position": [-860, 350], "size": [160, 160],
                          "components": [image("Sun", raycastTarget=False)]}, "top-left"), f"{C}/Sun", "SunChime")
# A swallow sits on the shed's roof; tapped, she twitters and hops.
sw_w, sw_h = size("Swallow")
swallow = {"name": "Swallow", "tag": "PickingSpot", "position": [-60, 373], "components": [
    {"type": "BoxCollider2D", "size": [160, 130], "isTrigger": True},
    {"type": "MyButton", "targetObject": f"{C}/Swallow", "methodName": "Speak"},
    {"type": "AnimalVoice", "soundName": "Tweet", "hopHeight": 60}], "children": [
    {"name": "Body", "size": [sw_w, sw_h], "components": [image("Swallow", raycastTarget=False)]}]}

# The honey extractor stands by the hive: tapped, its crank whirrs.
extractor = answering(deco("Extractor", "HoneyExtractor", [-370, -330]), f"{C}/Extractor", "Extractor")

# ---- The jar shelf and the weighing machine.
sw, sh = size("WallShelf")
shelf = answering({"name": "JarShelf", "position": [90, 100], "size": [sw, sh], "components": [image("WallShelf", raycastTarget=False)],
         "children": [spot("ShelfColliderController", f"ShelfSpot{i + 1}", [x, 100], 130, 100,
                           [jar([0, 0], 0.6)] if i == 0 else [item("Honeycomb", "Honeycomb", [0, -15])] if i == 1
                           else [item("BeekeeperHat", "BeekeeperHat", [0, -10])])
                      for i, x in enumerate([-150, 0, 150])]}, f"{C}/JarShelf", "Knock")
pw, ph = size("WeighPlate")
# A tap on the scale or its plate weighs, as its button does.
scale = answering(deco("Scale", "WeighScale", SCALE), None, target=f"{C}/WeighingMachine", method="Weighting")
# The machine's object is its plate: it has no children of its own (each child weighs 25).
plate = {"name": "WeighingMachine", "tag": "PickingSpot", "position": [SCALE[0], PLATE_Y], "size": [pw, ph],
         "components": [image("WeighPlate", raycastTarget=False),
                        {"type": "BoxCollider2D", "size": [300, 220], "offset": [0, 110], "isTrigger": True},
                        {"type": "WeightMachine", "weightText": f"{C}/Readout"},
                        {"type": "MyButton", "targetObject": f"{C}/WeighingMachine", "methodName": "Weighting"}]}
readout = {"name": "Readout", "position": [SCALE[0], SCALE[1] - 40], "size": [200, 90], "components": [
    {"type": "Text", "text": "0", "fontSize": 64, "color": [1, 0.84, 0.31, 1]}]}
weigh_button = anchored({"name": "WeighButton", "position": [SCALE[0] + 230, -330], "size": size("WeighButton"),
                         "components": [image("WeighButton"),
                                        {"type": "Button", "onClick": [{"target": f"{C}/WeighingMachine",
                                                                        "operation": "Weighting"}]},
                                        {"type": "ButtonEffect"}]}, "bottom")

# ---- The pond at the garden's foot and its crab, scuttling to and fro on the near shore; a tap
# starts its scuttling song and another stops it.
POND = [495, -120]
CRAB = [530, -170]
pond = answering(deco("Pond", "Pond", POND), f"{C}/Pond", "Splash")
cw, ch = size("Crab")
crab = {"name": "Crab", "position": CRAB, "components": [
    {"type": "AudioSource", "clip": "Crab", "loop": True, "playOnAwake": False, "volume": 0.8},
    {"type": "MoveLeftRight", "Left_X_Pos": 430, "Right_X_Pos": 620, "tempScale": 1, "MovingSpeed": 110,
     "isStart": True, "carHorn": f"{C}/Crab"}],
    "children": [{"name": "Body", "tag": "PickingSpot", "size": [cw, ch], "components": [
        image("Crab", raycastTarget=False), {"type": "BoxCollider2D", "size": [cw, ch], "isTrigger": True},
        {"type": "MyButton", "targetObject": f"{C}/Crab", "methodName": "PlayCrabSound"}]}]}

free = [jar([-560, -400]), item("Apple", "Apple", [530, -440]), item("Grapes", "Grapes", [645, -390])]
items = {"name": "Items", "size": [1920, 1080], "children": free}

scene = play_scene("honeyshed", SHED, [
    {"type": "HoneyShedController", "honeyFillbar": f"{C}/HoneyBar/Fill",
     "bees": [f"{C}/Bees/Bee{i}" for i in range(len(FLOWERS))],
     "referacnePos": [f"{C}/Garden/Flower{i}" for i in range(len(FLOWERS))],
     "honeyParticles": f"{C}/HoneyStream", "honeyJar": f"{C}/JarHolder",
     "flowerSprite": "BeeFlower", "fruiteSprite": "BeeFruit"}], [
    stretched(deco("Background", "HoneyShedBg", [0, 0])),
    sun, shed, swallow, garden, pond, crab, bar, hive, tap, stand, extractor, honey_stream, holder, shelf, scale, plate, readout, weigh_button,
    items, bees,
    {"name": "LowerLeft", "position": [-655, -500]}, {"name": "UpperRight", "position": [655, -300]}],
    items_at=C, scroll=False)
add_shell_buttons(scene, after="Background")
write_scene("honeyshed", scene)
print("ok", len(free), "free items")
