# Writes assets/scenes/farmyard.json, the farm yard's templates (assets/prefabs) and its clips
# (assets/clips); sizes come from the sprites themselves.
#   python3 tools/scenes/farmyard.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import CONTENT, ROOT, camera, canvas, deco, image, item, play_scene, scroll_view, size, spot, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = CONTENT
YARD = "FarmManager"  # the yard's controller and the drag-and-drop controller
WIDTH = 4800          # two and a half screens
BAND = (-490, -320)   # the ground band loose items rest in (the grass in front of the field)
SEEDS = ["PlantCarrot", "PlantSunflower", "PlantTomato"]  # grown plant per seed index


def write_json(folder, name, data):
    path = os.path.join(ROOT, "assets", folder, name + ".json")
    with open(path, "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")
    return path


def opening_view(view):
    """The yard opens with the point a quarter of the way across its first screen a quarter of
    the way across every screen: a 4:3 screen then ends between the lamp switch and the parts
    board (centred, its edge cut the plough), a wider one between the sprayer and the tractor."""
    content = view["children"][0]
    content.setdefault("components", []).append(
        {"type": "ScreenAnchor", "anchor": [0.25, 0.5], "anchoredPosition": [WIDTH / 2 - 0.25 * 1920, 0],
         "useSafeArea": False})
    return view


# ---- Templates: the two halves of a cut log, the first jumps to the right, the second to the left.
# Named so that a half put back on the chopping spot is never taken for a log again (a log splits
# once).
LOG_HALVES = ["FirewoodRight", "FirewoodLeft"]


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


def well_clip():
    # The bucket goes down into the well on its rope and comes up again.
    return {"length": 2.4, "wrap": "once", "tracks": [
        {"path": "Rope", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1.0, "value": [1, 1.9]},
                                                      {"time": 1.4, "value": [1, 1.9]}, {"time": 2.4, "value": [1, 1]}]},
        {"path": "Bucket", "property": "position", "keys": [{"time": 0, "value": [0, 40]}, {"time": 1.0, "value": [0, -50]},
                                                           {"time": 1.4, "value": [0, -50]}, {"time": 2.4, "value": [0, 40]}]},
        {"path": "Bucket", "property": "rotation", "keys": [{"time": 1.4, "value": 0}, {"time": 1.7, "value": 8},
                                                           {"time": 2.0, "value": -8}, {"time": 2.4, "value": 0}]}]}


def crow_clip():
    # Arms flap; the crow takes off, circles up and lands back on the hat.
    return {"length": 2.0, "wrap": "loop", "tracks": [
        {"path": "Arms", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": 14},
                                                         {"time": 0.75, "value": -14}, {"time": 1.25, "value": 14},
                                                         {"time": 1.75, "value": -14}, {"time": 2.0, "value": 0}]},
        {"path": "Crow", "property": "position", "keys": [{"time": 0, "value": [60, 200]}, {"time": 0.6, "value": [180, 330]},
                                                         {"time": 1.2, "value": [-120, 380]}, {"time": 2.0, "value": [60, 200]}]},
        {"path": "Crow", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.6, "value": 20},
                                                         {"time": 1.2, "value": -15}, {"time": 2.0, "value": 0}]}]}


def write_templates_and_clips():
    write_json("prefabs", "FirewoodLeft", {"object": log_half("FirewoodLeft")})
    write_json("prefabs", "FirewoodRight", {"object": log_half("FirewoodRight")})
    write_json("clips", "HammerWork", hammer_clip())
    write_json("clips", "WellBucket", well_clip())
    write_json("clips", "CrowScarer", crow_clip())


# ---------------------------------------------------------------- building blocks
def ps(name, pos, **kw):
    comp = {"type": "ParticleSystem", "playOnAwake": False}
    comp.update(kw)
    return {"name": name, "position": pos, "components": [comp]}


def tappable(name, sprite, pos, target, method, argument=-1, collider=None, children=(), components=(), wobble=False):
    """A picture in the yard that the child taps: it pulses and sends `method` to `target`."""
    w, h = size(sprite)
    cw, ch = collider or (max(w, 120), max(h, 120))
    mb = {"type": "MyButton", "targetObject": target, "methodName": method}
    if argument != -1:
        mb["parameterInt"] = argument
    comps = [image(sprite, raycastTarget=False), {"type": "BoxCollider2D", "size": [cw, ch], "isTrigger": True}, mb]
    comps += list(components)
    if wobble:
        comps.append({"type": "ButtonEffect"})
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": comps,
            "children": list(children)}


def trigger_spot(name, pos, w, h, components=(), children=(), offset=(0, 0)):
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "offset": list(offset), "isTrigger": True}] + list(components),
        "children": list(children)}


def falling(sprite, gravity=-900, **kw):
    base = dict(sprite=sprite, rateOverTime=30, startLifetime=0.9, startSpeed=160, direction=200, spreadAngle=30,
                gravity=[0, gravity], startSize=20, endSize=18, startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0.4])
    base.update(kw)
    return base


# ---------------------------------------------------------------- the yard, left to right
yard = [deco("Background", "FarmYardBg", [0, 0])]


def answers(name, sprite, pos, sound, hop, children_after=(), area=None, scale=None):
    """A picture that answers a tap with its sound and a hop of its body (the child "Body");
    pictures in `children_after` draw over the body (a hill it peeks out of)."""
    w, h = size(sprite)
    area = area or [max(w, 120), max(h, 120)]
    o = {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": [
        {"type": "BoxCollider2D", "size": area, "isTrigger": True},
        {"type": "MyButton", "targetObject": f"{C}/{name}", "methodName": "Speak"},
        {"type": "AnimalVoice", "soundName": sound, "hopHeight": hop}],
        "children": [{"name": "Body", "size": [w, h], "components": [image(sprite, raycastTarget=False)]}]
        + list(children_after)}
    if scale:
        o["scale"] = [scale, scale, 1]
    return o


def answering(obj, sound=None, target=None, method=None, area=None, offset=(0, 0)):
    """Makes a picture of the yard answer a tap: it pulses and either sends `method` to `target` or
    calls out `sound`. Adds a tap area (never picked) where it has none."""
    path = f"{C}/{obj['name']}" if target is None else target
    comps = obj.setdefault("components", [])
    if not any(c["type"] == "BoxCollider2D" for c in comps):
        w, h = obj["size"]
        comps.append({"type": "BoxCollider2D", "size": list(area or [max(w, 120), max(h, 120)]),
                      "offset": list(offset), "isTrigger": True})
        obj["tag"] = "PickingSpot"
    if sound:
        comps += [{"type": "MyButton", "targetObject": path, "methodName": "Speak"},
                  {"type": "AnimalVoice", "soundName": sound}]
    else:
        comps.append({"type": "MyButton", "targetObject": path, "methodName": method})
    return obj


# The sun over the far end of the yard, left of where the travel buttons come when the yard is
# scrolled to its end: a tap and it gives a little hop and a chime.
yard.append(answers("Sun", "Sun", [1750, 400], "SunChime", 24, scale=0.8))
items = []  # the free items, resting on the grass in front

# The crate of vegetables: four numbered slots; the crate's front slats draw over its load.
# Far enough in that every opening view shows it whole, the carrot included, even where the view
# moves right to show a part of the parts board whole.
CRATE = [-1940, -370]
slot_x = [-195, -65, 65, 195]
crops = [("Crop0", "Carrot"), ("Crop1", "Tomato"), ("Crop2", "Potato"), ("Crop3", "Pumpkin")]
yard.append({"name": "CrateSlots", "position": CRATE, "children": [
    {"name": f"Slot{k}", "position": [x, 40]} for k, x in enumerate(slot_x)]})
cw, ch = size("Crate")
crate = trigger_spot("Crate", CRATE, 560, 300, [{"type": "BoxCollisionHandler", "itemPosReference": f"{C}/CrateSlots"}],
                     [item(n, s, [slot_x[k], 40], scale=0.8) for k, (n, s) in enumerate(crops)], offset=(0, 60))
crate["size"] = [cw, ch]
crate["components"].insert(0, image("Crate", raycastTarget=False))
# A tap on the crate knocks on its wood; its front slats are part of it.
yard.append(answering(crate, "Knock"))
yard.append(deco("CrateFront", "CrateFront", [CRATE[0], CRATE[1] - 40]))

# The well: a tap lowers the bucket on its rope and brings it up again.
WELL = [-1700, -70]
rw, rh = size("WellRope")
well = tappable("Well", "Well", WELL, YARD, "WellBtnClicked", collider=(300, 400), children=[
    {"name": "Rope", "position": [0, 102], "size": [rw, 60], "pivot": [0.5, 1.0], "components": [image("WellRope", raycastTarget=False)]},
    deco("Bucket", "WellBucket", [0, 40])], components=[{"type": "Animation", "clips": ["WellBucket"], "clip": "WellBucket",
                                                          "playAutomatically": False}])
yard.append(well)

# The tap on its post; the can's spot on the stone slab under the spout; the can's hook on the post.
TAP = [-1330, -40]
# The post, like the tap's head, turns the water on and off.
yard.append(answering(deco("TapPost", "YardTap", TAP), target=YARD, method="TapClicked"))
SPOUT = [TAP[0] - 70, TAP[1] + 118]
yard.append(tappable("TapHead", "TapHead", [TAP[0] + 10, TAP[1] + 165], YARD, "TapClicked", wobble=True))
# The drops live just long enough to fall onto the stone slab, whose picture (drawn over the water)
# hides where they end; with the can in its spot they fall behind the can.
yard.append(ps("TapWater", [SPOUT[0], SPOUT[1] - 30], sprite="WaterDrop", rateOverTime=40, startLifetime=0.68, startSpeed=80,
               direction=270, spreadAngle=8, gravity=[0, -1400], startSize=26, endSize=20, startColor=[1, 1, 1, 0.95],
               endColor=[1, 1, 1, 0.6]))
yard.append(answering(deco("StoneSlab", "StoneSlab", [SPOUT[0], -345]), "Splash"))
POT = [SPOUT[0] + 30, -250]  # where the can stands to be filled: its spout end points left, the opening under the tap
# A tap under the spout, like one on the tap, turns the water on and off.
yard.append(answering(trigger_spot("WaterPotSpot", POT, 260, 260), target=YARD, method="TapClicked"))
can_w, can_h = size("WateringCan")
lw, lh = size("WaterLevel")
can = item("WateringCan", "WateringCan", [0, -70], components=[
    {"type": "WaterCanController", "waterLevelIndicator": f"{C}/CanHook/WateringCan/Level",
     "myWaterParticles": f"{C}/CanHook/WateringCan/Spout", "mainScript": YARD}],
    children=[{"name": "Level", "position": [21, -33], "size": [lw, lh],
               "components": [image("WaterLevel", raycastTarget=False, imageType="Filled", fillMethod="Vertical",
                                    fillOrigin=0, fillAmount=0.3)]},
              ps("Spout", [-112, 64], **falling("WaterDrop", direction=150, startSpeed=200, gravity=-1300, rateOverTime=36,
                                                startLifetime=0.4, startSize=22, endSize=18, simulationSpace="world"))])
yard.append(trigger_spot("CanHook", [TAP[0] + 150, 170], 200, 200, [{"type": "BackToMyPosition", "myObject": f"{C}/CanHook/WateringCan"}],
                         [answering(deco("HookPicture", "Hook", [0, 20]), "Clicked", target=f"{C}/CanHook/HookPicture"), can]))

# The yard lamp and its switch.
# Drawn a little smaller, standing on the same spot, so that its head stays below the travel
# buttons on the screens whose top right corner it comes under (4:3).
LAMP = [-980, 0]
LAMP_SCALE = 0.9
gw, gh = size("LampGlowBig")
lamp = deco("Lamp", "YardLamp", [LAMP[0], LAMP[1] - size("YardLamp")[1] * (1 - LAMP_SCALE) / 2])
lamp["scale"] = [LAMP_SCALE, LAMP_SCALE, 1]
lamp["children"] = [{"name": "Glow", "position": [0, 225], "size": [gw, gh], "components": [
    {"type": "Image", "sprite": "LampGlowBig", "raycastTarget": False, "enabled": False}]}]
# The lamp, like its switch, lights up and goes out.
yard.append(answering(lamp, target=YARD, method="LightSwitchClicked"))
sw, sh = size("LampSwitchOff")
yard.append(tappable("LampSwitch", "LampSwitch", [LAMP[0], -120], YARD, "LightSwitchClicked", children=[
    {"name": "SwitchOff", "size": [sw, sh], "components": [image("LampSwitchOff", raycastTarget=False)]}]))

# The board of tractor parts: plough, trailer, sprayer. Past the right edge of the 16:9 opening view
# (so it never opens cut there) and whole in the 21:9 one.
BOARD = [-150, 50]
board = deco("PartsBoard", "PartsBoard", BOARD)
board["children"] = [tappable(f"Part{n}", f"Part{n}", [x, 95], YARD, "TracterPartsClicked", argument=i)
                     for i, (n, x) in enumerate([("Plough", -170), ("Trailer", 0), ("Sprayer", 170)])]
yard.append(board)

# Four plant beds along the field; each bed's plant grows from its soil line.
BEDS = [-700, -300, 100, 500]
BED_Y = -225
beds = []
for i, x in enumerate(BEDS):
    bw, bh = size("PlantBed")
    sw_, sh_ = size("BedSoil")
    beds.append({"name": f"PlantBed{i + 1}", "tag": "PickingSpot", "position": [x, BED_Y], "size": [bw, bh], "components": [
        image("PlantBed", raycastTarget=False),
        {"type": "BoxCollider2D", "size": [bw, 300], "offset": [0, 70], "isTrigger": True},
        {"type": "PlantManager", "myFlower": f"{C}/PlantBed{i + 1}/Plant", "miti": f"{C}/PlantBed{i + 1}/Soil"}],
        "children": [{"name": "Soil", "position": [0, 36], "size": [sw_, sh_],
                      "components": [image("BedSoil", raycastTarget=False, color=[1, 1, 1, 0])]},
                     {"name": "Plant", "position": [0, 30], "size": [200, 240], "pivot": [0.5, 0.0], "scale": [0, 0, 0],
                      "components": [image(SEEDS[i % len(SEEDS)], raycastTarget=False)]}]})
yard.extend(beds)

# The crow scarer just past the beds, clear of the tractor's way: a tap starts its dance and
# another stops it.
CROW = [880, -110]
aw, ah = size("ScarecrowArms")
crw, crh = size("Crow")
yard.append(tappable("CrowScarer", "ScarecrowBody", CROW, YARD, "CrowScearerClicked", collider=(240, 420), children=[
    {"name": "Arms", "position": [0, 0], "size": [aw, ah], "components": [image("ScarecrowArms", raycastTarget=False)]},
    {"name": "Crow", "position": [60, 200], "size": [crw, crh], "components": [image("Crow", raycastTarget=False)]}],
    components=[{"type": "Animation", "clips": ["CrowScarer"], "clip": "CrowScarer", "playAutomatically": False}]))

# A surprise on the hill behind the fence, between the house and the well: tap the molehill and a
# mole pops up, squeaks and ducks back in. Only the top of its head shows over the hill until then.
hw, hh = size("MoleHill")
# The hill is drawn half as tall again; the mole stays behind it, its feet above the hill's foot
# and, at the top of its hop, its bottom below the hill's middle dip.
mole = answers("Mole", "Mole", [-1950, 60], "Mole", 70, area=[240, 190], scale=0.65, children_after=[
    {"name": "Hill", "position": [0, -20], "size": [hw, hh], "scale": [1, 1.5, 1],
     "components": [image("MoleHill", raycastTarget=False)]}])
mole["children"][0]["position"] = [0, -40]
yard.append(mole)

# The tractor drives along the field over the beds; its plough smooths them. Tap it to start and
# stop, tap its horn to honk; the board chooses its part. It is parked past the scarecrow, clear of
# the beds and well past the right edge of the yard's widest opening view (the 21:9 one). Once
# started it drives to and fro between bounds where, stopped anywhere and facing either way, neither
# it nor a fitted part covers the lamp's switch or the scarecrow: its part, 300 behind it, still
# passes over every bed. Its horn sits low enough to pass under the parts board's buttons.
TRACTOR = [1260, -150]
TRACTOR_BOUNDS = (-380, 180)
tw, th = size("Tractor")
bwh = size("WheelBig")
swh = size("WheelSmall")
def part(name, pos, active, extra=(), children=()):
    w, h = size(name)
    return {"name": name, "active": active, "position": pos, "size": [w, h],
            "components": [image(name, raycastTarget=False)] + list(extra), "children": list(children)}
plough_collider = [{"type": "BoxCollider2D", "size": [200, 160], "isTrigger": True}]
tractor = {"name": "Tractor", "position": TRACTOR, "components": [
    {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
    {"type": "AudioSource", "clip": "TractorHorn", "playOnAwake": False, "volume": 0.7},
    {"type": "MoveLeftRight", "Left_X_Pos": TRACTOR_BOUNDS[0], "Right_X_Pos": TRACTOR_BOUNDS[1], "tempScale": 1,
     "MovingSpeed": 300,
     "tyre1": f"{C}/Tractor/WheelBack", "tyre2": f"{C}/Tractor/WheelFront", "Smoke": f"{C}/Tractor/Smoke",
     "carHorn": f"{C}/Tractor"}],
    "children": [
        {"name": "Plough", "tag": "SandDestroyer", "layer": 2, "active": True, "position": [300, -110],
         "size": list(size("Plough")), "components": [image("Plough", raycastTarget=False)] + plough_collider},
        part("Trailer", [350, -70], False),
        # The sprayer mists the field while it is fitted.
        part("Sprayer", [330, -70], False, children=[
            ps("Spray", [5, -88], playOnAwake=True, sprite="WaterDrop", rateOverTime=40, startLifetime=0.3, startSpeed=90,
               direction=270, spreadAngle=30, shapeRadius=100, gravity=[0, -500], startSize=16, endSize=10,
               startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0.2])]),
        {"name": "Body", "tag": "PickingSpot", "size": [tw, th], "components": [
            image("Tractor", raycastTarget=False), {"type": "BoxCollider2D", "size": [400, 260], "isTrigger": True},
            {"type": "MyButton", "targetObject": f"{C}/Tractor", "methodName": "StartCar"}]},
        {"name": "WheelBack", "position": [110, -70], "size": bwh, "components": [image("WheelBig", raycastTarget=False)]},
        {"name": "WheelFront", "position": [-120, -100], "size": swh, "components": [image("WheelSmall", raycastTarget=False)]},
        ps("Smoke", [-81, 80], sprite="Smoke", rateOverTime=5, startLifetime=1.6, startSpeed=70, direction=100, spreadAngle=20,
           startSize=34, endSize=90, startColor=[1, 1, 1, 0.8], endColor=[1, 1, 1, 0], simulationSpace="world"),
        tappable("Horn", "Horn", [90, 155], f"{C}/Tractor", "PlayCarHorn"),
    ]}
yard.append(tractor)

# The seed machine and three seed bags of different plants, ready on the grass.
SEED_POS = {"SeedBagCarrot": 1380, "SeedBagSunflower": 1560, "SeedBagTomato": -1120}
for n, x in SEED_POS.items():
    seed = {"SeedBagCarrot": 0, "SeedBagSunflower": 1, "SeedBagTomato": 2}[n]
    seeds = ps("Seeds", [-55, 78], **falling("Seed", direction=160, startLifetime=0.45, simulationSpace="world"))
    seeds["active"] = False
    items.append(item(n, n, [x, -410], components=[{"type": "SeedManager", "mySeedIndex": seed,
                                                    "mySeedParticles": f"{C}/Items/{n}/Seeds"}], children=[seeds]))
machine_seeds = ps("MachineSeeds", [0, -110], **falling("Seed", direction=270, spreadAngle=60, startSpeed=120, looping=False,
                                                       duration=0.6, rateOverTime=50, simulationSpace="world"))
items.append(item("SeedMachine", "SeedMachine", [1180, -400], components=[
    {"type": "SeedMachine", "mySeedIndex": -1, "mySeedParticles": f"{C}/Items/SeedMachine/MachineSeeds"}],
    children=[machine_seeds]))

# The woodpile: a log on the chopping block, two more beside it; the hammer hangs on its peg.
BLOCK = [1900, -230]
bkw, bkh = size("ChoppingBlock")
yard.append(deco("ChoppingBlock", "ChoppingBlock", BLOCK))
LOG_LIFT = size("Log")[1] / 2
hammer = item("Hammer", "Hammer", [0, -100], extra={"canCutLog": True}, components=[
    {"type": "Animation", "clips": ["HammerWork"], "clip": "HammerWork", "playAutomatically": False}])
# The log lies on the block's top face (44 below the picture's top edge).
yard.append(spot("ShelfColliderController", "ChoppingSpot", [BLOCK[0], BLOCK[1] + bkh / 2 - 44 + LOG_LIFT - 6], 220, LOG_LIFT,
                 [item("Log", "Log", [0, 0])]))
board2 = deco("ToolBoard", "ToolBoard", [2150, 10])
yard.append(board2)
yard.append(trigger_spot("HammerPeg", [2090, 80], 200, 220, [{"type": "BackToMyPosition", "myObject": f"{C}/HammerPeg/Hammer"}],
                         [deco("PegPicture", "Peg", [0, 40]), hammer]))
items += [item("LogB", "Log", [1700, -440]), item("LogC", "Log", [2080, -460])]

# The bin: anything dropped in jumps in and comes back home a little later.
binx = deco("Bin", "Bin", [2300, -330])
binx.update({"tag": "PickingSpot", "children": [{"name": "Opening", "position": [0, 60]}]})
binx["components"] += [{"type": "BoxCollider2D", "size": [190, 230], "isTrigger": True}, {"type": "BinColliderHandler"}]
yard.append(binx)

# More to carry about: vegetables, tools, a bucket and a basket.
free = [("Bucket", "Bucket", -1540, -420), ("Basket", "Basket", -780, -430), ("Cabbage", "Cabbage", -420, -450),
        ("Corn", "Corn", 240, -400), ("Apple", "Apple", 720, -450), ("Rake", "Rake", 2190, -390),
        ("Spade", "Spade", 1020, -395), ("Tomato", "Tomato", -60, -455)]
items += [item(n, s, [x, y]) for n, s, x, y in free]
yard.append({"name": "Items", "size": [WIDTH, 1080], "children": items})
yard.append({"name": "LowerLeft", "position": [-WIDTH / 2 + 40, BAND[0]]})
yard.append({"name": "UpperRight", "position": [WIDTH / 2 - 40, BAND[1]]})

scene = play_scene("farmyard", YARD, [
    {"type": "FarmingView", "wellAnimation": f"{C}/Well", "logPrefabs": LOG_HALVES,
     "waterCan": f"{C}/CanHook/WateringCan", "waterCanSpot": f"{C}/WaterPotSpot", "tapWater": f"{C}/TapWater",
     "lightGlow": f"{C}/Lamp/Glow", "switchImage": f"{C}/LampSwitch/SwitchOff", "crowScearer": f"{C}/CrowScarer",
     "grownflowers": SEEDS, "tracterParts": [f"{C}/Tractor/Plough", f"{C}/Tractor/Trailer", f"{C}/Tractor/Sprayer"],
     "tapWaterStatus": False}], [
    stretched(opening_view(scroll_view(WIDTH, yard, content_x=(WIDTH - 1920) / 2)), "Width")])
add_shell_buttons(scene)

if __name__ == "__main__":
    write_templates_and_clips()
    print("wrote", write_scene("farmyard", scene), len(items), "free items")
