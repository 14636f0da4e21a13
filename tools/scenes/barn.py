# Writes assets/scenes/barn.json (and the barn's templates and clips): three rooms side by side in
# one scrolling barn.
#   the stable:   the cow under her shower, the milk press with its bottle spot, bucket and bottles,
#                 the bin and the mouse hole;
#   the coop:     the sheep, three hens on their nests and the egg crate;
#   the workshop: the egg hatcher, the conveyor belt behind its shutter gate, the packing machine.
#   python3 tools/scenes/barn.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from barn_prefabs import write_all as write_prefabs  # noqa: E402
from scenekit import CONTENT, answering, camera, canvas, deco, image, item, play_scene, scroll_view, size, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = CONTENT
BARN = "BarnManager"  # the controller's object (the drag-and-drop controller sits beside it)
WIDTH = 5760          # three rooms of one screen each
STABLE, COOP, WORKSHOP = -1920, 0, 1920
FLOOR = -240          # where the straw starts (the wall's foot)
BAND = (-470, -290)   # the ground band loose items rest in


# What a child needs to start playing lies within the stable's first 1440 units (the width of a 4:3
# screen), wholly in sight at every shape. Between there and the coop's x -320 the screen's right
# edge falls somewhere from 4:3 to 21:9, so nothing the child taps stands there: only bare wall.


def left_aligned(view):
    """The barn opens at its left wall, the stable's shower wheel wholly in sight, on every screen
    shape: the content's left edge is anchored to the screen's (a 4:3 screen, narrower than a
    room, would otherwise open on the room's middle and cut the wheel)."""
    content = view["children"][0]
    content.setdefault("components", []).append(
        {"type": "ScreenAnchor", "anchor": [0, 0.5], "anchoredPosition": [WIDTH / 2, 0], "useSafeArea": False})
    return view


def at(room, x, y):
    return [room + x, y]


def trigger_spot(name, pos, w, h, components=(), children=(), offset=(0, 0)):
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "offset": list(offset), "isTrigger": True}] + list(components),
        "children": list(children)}


def control(name, sprite, pos, operation, wobble=True, components=()):
    """A control inside the scrolling barn: a picture the child taps (a collider with a MyButton,
    so it scrolls with the room) that pulses and runs one of the barn controller's operations, or
    `operation` on its own components when `components` are given."""
    w, h = size(sprite)
    target = f"{C}/{name}" if components else BARN
    comps = [image(sprite, raycastTarget=False), {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
             {"type": "MyButton", "targetObject": target, "methodName": operation}] + list(components)
    if wobble:
        comps.append({"type": "ButtonEffect"})
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": comps}


def particles(name, pos, **kw):
    ps = {"type": "ParticleSystem", "playOnAwake": False}
    ps.update(kw)
    return {"name": name, "position": pos, "components": [ps]}


def tappable(name, sprite, pos, sound=None, **kw):
    """Scenery that answers a tap (see scenekit.answering)."""
    return answering(deco(name, sprite, pos), f"{C}/{name}", sound, **kw)


def animal(name, pos, sprite, sound, collider, body_children, collider_offset=(0, 0), idle="BarnAnimalIdle"):
    w, h = size(sprite)
    return {"name": name, "tag": "PickingSpot", "position": pos, "components": [
        {"type": "BoxCollider2D", "size": list(collider), "offset": list(collider_offset), "isTrigger": True},
        {"type": "MyButton", "targetObject": f"{C}/{name}", "methodName": "Speak"},
        {"type": "AnimalVoice", "soundName": sound},
        {"type": "Animation", "clips": [idle], "clip": idle}],
        "children": [{"name": "Body", "size": [w, h], "pivot": [0.5, 0.0], "position": [0, -h / 2],
                      "components": [image(sprite, raycastTarget=False)], "children": body_children}]}


def body_part(name, sprite, centre, body_sprite, enabled=True, **kw):
    """A picture on an animal's body, placed by its centre in the body picture's own coordinates
    (from its top left, y down, as in the SVG)."""
    bw, bh = size(body_sprite)
    comp = image(sprite, raycastTarget=False, **kw)
    if not enabled:
        comp["enabled"] = False
    return {"name": name, "position": [centre[0] - bw / 2, bh - centre[1]], "size": size(sprite), "components": [comp]}


# ---------------------------------------------------------------- the stable
stable = []
stable.append(deco("Bin", "Bin", at(STABLE, -860, -330)))
bin_o = stable[-1]
bin_o.update({"tag": "PickingSpot", "children": [{"name": "Opening", "position": [0, 60]}]})
bin_o["components"] += [{"type": "BoxCollider2D", "size": [190, 230], "isTrigger": True}, {"type": "BinColliderHandler"}]
answering(bin_o, f"{C}/Bin", "Bin")
stable.append(deco("MouseHole", "MouseHole", at(STABLE, -680, FLOOR + 60)))
stable.append({"name": "Mouse", "position": at(STABLE, -680, FLOOR + 40), "size": size("Mouse"), "components": [
    image("Mouse"), {"type": "Button", "onClick": [{"target": BARN, "operation": "MouseBtnClicked"}]}]})
# The cow, with the mud the shower washes off; the milking spot under her udder reaches the floor,
# so a bucket set down there goes on filling.
# (The milking spot comes first: over it the cow answers a tap on her udder too.)
cow_pos = at(STABLE, -380, -150)
stable.append(trigger_spot("MilkPoint", at(STABLE, -395, -370), 260, 300, [{"type": "CowCollision"}]))
stable.append(animal("Cow", cow_pos, "Cow", "Cow", size("Cow"), [
    body_part("Mud", "CowMud", (250, 170), "Cow", color=[1, 1, 1, 1]),
    body_part("EyesClosed", "CowEyesClosed", (475, 92), "Cow", enabled=False)]))
# The shower over the cow and its wheel on the wall (tap it: on, tap again: off).
stable.append(answering(deco("Shower", "ShowerHead", at(STABLE, -310, 330)), None, target=BARN,
                        method="ShowerBtnClicked"))
stable.append(particles("ShowerWater", at(STABLE, -320, 215), rateOverTime=45, startLifetime=0.9, startSpeed=380,
                        speedRandomness=0.3, direction=-90, spreadAngle=34, shapeRadius=40, gravity=[0, -900],
                        startSize=30, endSize=22, startColor=[1, 1, 1, 0.95], endColor=[1, 1, 1, 0.2],
                        sprite="WaterDrop"))
stable.append(control("ShowerWheel", "ShowerWheel", at(STABLE, -820, 140), "ShowerBtnClicked", wobble=False))
# The milk press stands on the straw: pour at its funnel, the bottle stands on its plate under the
# spout. Its funnel stays low, so the bucket held over it keeps clear of the travel buttons above.
press = at(STABLE, 240, -150)
# A tap anywhere on the press works it as its button does. (The funnel's spot comes first, so the
# press answers there; the bottle's spot stays after it, the bottle standing in front.)
stable.append(trigger_spot("MilkPouringPoint", [press[0], press[1] + 280], 240, 200, [{"type": "CowCollision"}]))
stable.append(answering(deco("MilkPress", "MilkPress", press), None, target=BARN, method="PackMilkBottle"))
stable.append(answering(trigger_spot("BottlePoint", [press[0], press[1] - 150], 160, 200, [{"type": "CowCollision"}]),
                        None, target=BARN, method="PackMilkBottle"))
stable.append(particles("PressMilk", [press[0], press[1] - 55], rateOverTime=30, startLifetime=0.5, startSpeed=120,
                        direction=-90, spreadAngle=8, gravity=[0, -600], startSize=20, endSize=16,
                        startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0.6], sprite="MilkDrop"))
# Its button is on the cow's side, between her head and the press.
stable.append(control("PressButton", "PressButton", [press[0] - 260, -60], "PackMilkBottle"))
# Up in the rafters a swallow sits in her nest; tapped, she twitters and hops up out of it.
sw_w, sw_h = size("Swallow")
stable.append({"name": "Swallow", "tag": "PickingSpot", "position": at(STABLE, -560, 330), "components": [
    {"type": "BoxCollider2D", "size": [180, 150], "isTrigger": True},
    {"type": "MyButton", "targetObject": f"{C}/Swallow", "methodName": "Speak"},
    {"type": "AnimalVoice", "soundName": "Tweet", "hopHeight": 80}], "children": [
    {"name": "Body", "position": [0, 10], "size": [sw_w, sw_h], "components": [image("Swallow", raycastTarget=False)]},
    deco("Nest", "SwallowNest", [0, -30])]})


def bucket(pos):
    mw, mh = size("BucketMilk")
    return item("Bucket", "Bucket", pos, tag="Balti", shadow=False, children=[
        {"name": "Milk", "position": [0, 31], "size": [mw, mh],
         "components": [image("BucketMilk", raycastTarget=False, color=[1, 1, 1, 0])]},
        # Drops spill over the rim and fall, whichever way the bucket tips.
        particles("Stream", [47.2, 78], rateOverTime=50, startLifetime=0.6, startSpeed=90, speedRandomness=0.4,
                  direction=90, spreadAngle=60, gravity=[0, -1400], startSize=24, endSize=16,
                  startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0.7], sprite="MilkDrop", simulationSpace="world")])


def bottle(pos):
    w, h = size("MilkBottleFill")
    return item("EmptyBottleForMilk", "MilkBottleEmpty", pos, shadow=False, children=[
        {"name": "Milk", "size": [w, h], "components": [
            image("MilkBottleFill", raycastTarget=False, imageType="Filled", fillMethod="Vertical", fillOrigin=0,
                  fillAmount=0)]}])


# ---------------------------------------------------------------- the coop
coop = []
sheep_pos = at(COOP, -90, -160)
coop.append(trigger_spot("TrimmerCollider", at(COOP, -90, -290), 420, 360, [{"type": "CowCollision"}]))
coop.append(animal("Sheep", sheep_pos, "Sheep", "Sheep", size("Sheep"), [
    body_part("Wool", "SheepWool", (208, 160), "Sheep"),
    body_part("Tuft", "SheepTuft", (372, 62), "Sheep"),
    body_part("EyesClosed", "SheepEyesClosed", (379, 118), "Sheep", enabled=False)]))
coop.append(particles("Clippings", at(COOP, -90, -140), rateOverTime=24, startLifetime=0.8, startSpeed=160,
                      speedRandomness=0.5, direction=90, spreadAngle=140, gravity=[0, -500], startSize=34, endSize=20,
                      startColor=[1, 1, 1, 1], endColor=[1, 1, 1, 0], rotationSpeed=90, sprite="Wool",
                      simulationSpace="world"))
HENS = [240, 480, 720]
for i, x in enumerate(HENS):
    nest = {"name": f"Nest{i + 1}", "position": at(COOP, x, -330), "components": [
        {"type": "Animation", "clips": ["BarnHenIdle"], "clip": "BarnHenIdle"}], "children": [
        # A tap on her nest is a tap on her.
        answering(deco("NestBack", "Nest", [0, 0]), None, target=f"{C}/Nest{i + 1}/Hen", method="Clicked"),
        # At the nest's lip behind her tail, drawn under her: it peeks out while she sits on it.
        {"name": "EggPos", "position": [-70, 0]},
        {"name": "Hen", "tag": "PickingSpot", "position": [0, 100], "size": size("HenStand"), "pivot": [0.5, 0.5],
         "components": [image("HenSit", raycastTarget=False),
                        # From her head down to just above her egg's middle, so the egg is still picked there.
                        {"type": "BoxCollider2D", "size": [200, 170], "offset": [0, 20], "isTrigger": True},
                        {"type": "MyButton", "targetObject": f"{C}/Nest{i + 1}/Hen", "methodName": "Clicked"},
                        {"type": "HenEggsController", "sit": "HenSit", "stand": "HenStand",
                         "myEggPos": f"{C}/Nest{i + 1}/EggPos", "eggPrefab": "BarnEgg",
                         # One after another: nobody waits long for the first egg.
                         "timeForNewEgg": 12 + 5 * i}]}]}
    coop.append(nest)
# Up under the roof beam, over the sheep, the hay loft: tap it and the hay rustles.
coop.append(tappable("HayLoft", "HayLoft", at(COOP, -40, 320), "Rustle"))
# The egg crate stands on a shelf on the wall above the nests.
crate = at(COOP, 480, 60)
coop.append(tappable("CrateShelf", "WallShelf", [crate[0], crate[1] - 90], "Knock"))
coop.append(tappable("EggCrate", "EggCrate", crate, "Knock"))

for i, dx in enumerate([-130, 0, 130]):
    coop.append(trigger_spot(f"EggHolder{i + 1}", [crate[0] + dx, crate[1] + 60], 130, 150,
                             [{"type": "EggCollisionHandling"},
                              {"type": "MyButton", "targetObject": f"{C}/EggCrate", "methodName": "Speak"}]))

# ---------------------------------------------------------------- the workshop
shop = []
hatcher = at(WORKSHOP, -720, -140)
# The tools hang on their hooks above the hatcher and clink when tapped.
shop.append(tappable("ToolsOnHooks", "ToolsOnHooks", at(WORKSHOP, -650, 320), "Knock"))
# The tray stands on the hatcher's roof: eggs put there go in when the button is pressed.
shop.append(answering(deco("Hatcher", "Hatcher", hatcher), None, target=BARN, method="StartEggFetching"))
shop.append(deco("EggTray", "EggTray", [hatcher[0] - 30, hatcher[1] + 193]))
shop.append(answering(trigger_spot("EggBtn", [hatcher[0] - 30, hatcher[1] + 250], 170, 160, [{"type": "CowCollision"}]),
                      None, target=BARN, method="StartEggFetching"))
shop.append({"name": "Hatching", "active": False, "position": [hatcher[0], hatcher[1] + 5], "size": size("WarmGlow"),
             "components": [image("WarmGlow", raycastTarget=False)],
             "children": [particles("Sparkles", [0, 0], playOnAwake=True, rateOverTime=10, startLifetime=1.0,
                                    startSpeed=60, spreadAngle=360, shapeRadius=120, startSize=26, endSize=6,
                                    sprite="Star")]})
# The egg travels from -160 to 160 of its local x: scaled so that it stays inside the window.
shop.append({"name": "Mask", "position": [hatcher[0], hatcher[1] + 5], "scale": [0.75, 0.75, 1]})
shop.append(control("HatchButton", "HatchButton", [hatcher[0] + 165, hatcher[1] + 250], "StartEggFetching"))
shop.append({"name": "ChickPos", "position": [hatcher[0] + 60, -420]})
shop.append(particles("Hatched", [hatcher[0] + 60, -380], playOnAwake=True, looping=False, duration=0.3,
                      rateOverTime=0, burstCount=14, startLifetime=0.9, startSpeed=260, speedRandomness=0.5,
                      spreadAngle=360, gravity=[0, -300], startSize=40, endSize=10, rotationSpeed=180, sprite="Star"))
shop[-1]["active"] = False
# The belt runs from behind the shutter gate into the packing machine; what rides past its end
# goes into the machine.
belt = at(WORKSHOP, 80, 30)
# A tap on the belt switches it, as its button does.
shop.append(answering(deco("BeltFrame", "BeltFrame", [belt[0], belt[1] - 20]), None, target=BARN,
                      method="ConveyerController"))
stripes = []
for k in range(15):
    stripes.append({"name": f"Stripe{k + 1}", "position": [-560 + 80 * k, 4], "size": size("BeltStripe"),
                    "components": [image("BeltStripe", raycastTarget=False),
                                   {"type": "BeltMoving", "maxPos": 600, "resetPos": -600, "movingSpeed": 120,
                                    "manager": BARN}]})
shop.append({"name": "ConvarBelt", "tag": "PickingSpot", "position": belt, "components": [
    # Off until the gate is fully open.
    {"type": "BoxCollider2D", "size": [1200, 170], "offset": [0, 50], "isTrigger": True, "enabled": False},
    {"type": "MyButton", "targetObject": BARN, "methodName": "ConveyerController"}],
    "children": stripes})
# The gate is drawn at half size (its travel too): shut, its foot covers the belt; open, it is
# wholly inside its housing, which stays below the screen's top edge.
gate_x = belt[0] - 200
gw, gh = size("ShutterGate")
GATE_SCALE = 0.5
gate_y = belt[1] - 20 - 51 + GATE_SCALE * (11 + gh / 2)  # shut, its foot 51 below the belt frame
shop.append({"name": "ShutterGateFrame", "position": [gate_x, gate_y], "scale": [GATE_SCALE, GATE_SCALE, 1],
             "children": [answering({"name": "ShutterGate", "position": [0, -11], "size": [gw, gh],
                                     "components": [image("ShutterGate", raycastTarget=False)]},
                                    f"{C}/ShutterGateFrame/ShutterGate", target=f"{C}/ShutterGateFrame/ShutterGate",
                                    method="Pressed")]})
# Tap the shutter and it rolls up; tap its housing and it comes down.
shop[-1]["children"][0]["components"].append({"type": "ShutterGateSwitch", "opens": True})
shop.append(answering(deco("GateHousing", "GateHousing", [gate_x, gate_y + GATE_SCALE * 428 + 5]), None,
                      target=f"{C}/GateHousing", method="Pressed"))
shop[-1]["components"].append({"type": "ShutterGateSwitch", "opens": False})
machine = at(WORKSHOP, 680, 50)
shop.append(answering({"name": "PackingMachine", "position": machine, "size": size("PackingMachine"),
             "components": [image("PackingMachine", raycastTarget=False)], "children": [
    trigger_spot("PackingSpot", [0, -380], 220, 190, [{"type": "ShelfColliderController"},
                                                      {"type": "MyButton", "targetObject": f"{C}/PackingMachine",
                                                       "methodName": "Speak"}],
                 [deco("Box", "PackingBox", [0, -10])]),
    # From the machine's left shoulder, and short-lived, so that it never drifts into the bus button.
    particles("Steam", [-150, 190], rateOverTime=8, startLifetime=0.9, startSpeed=60, direction=90, spreadAngle=20,
              startSize=36, endSize=70, startColor=[1, 1, 1, 0.8], endColor=[1, 1, 1, 0], sprite="Smoke"),
    particles("Stars", [0, 40], rateOverTime=12, startLifetime=0.7, startSpeed=160, spreadAngle=360, startSize=30,
              endSize=6, rotationSpeed=200, sprite="Star")]}, f"{C}/PackingMachine", "InMachine"))
# The pig and the pony live in the workshop; each answers a tap with its voice and a hop.
shop.append(animal("Pig", at(WORKSHOP, -330, -360), "Pig", "Piggy", size("Pig"), [], idle="AnimalBreathe"))
shop.append(animal("Pony", at(WORKSHOP, 220, -300), "Pony", "Pony", size("Pony"), [], idle="AnimalBreathe"))
# The controls in a row under the belt: the gate up and down, the belt's switch.
shop.append(control("GateUpButton", "GateUpButton", at(WORKSHOP, -300, -125), "Pressed",
                    components=[{"type": "ShutterGateSwitch", "opens": True}]))
shop.append(control("GateDownButton", "GateDownButton", at(WORKSHOP, -160, -125), "Pressed",
                    components=[{"type": "ShutterGateSwitch", "opens": False}]))
shop.append(control("BeltButton", "BeltButton", at(WORKSHOP, -20, -125), "ConveyerController"))

# ---------------------------------------------------------------- the free items
free = [bucket(at(STABLE, -20, -420)), bottle(at(STABLE, 120, -440)), bottle(at(STABLE, 400, -420)),
        item("Trimmer", "Trimmer", at(COOP, -190, -430), shadow_lift=18),
        item("Apple", "Apple", at(STABLE, -250, -440)), item("Carrot", "Carrot", at(COOP, 90, -440), shadow_lift=26),
        item("Ball", "Ball", at(WORKSHOP, 430, -440)), item("TeddyBear", "TeddyBear", at(WORKSHOP, 560, -390))]
items = {"name": "Items", "size": [WIDTH, 1080], "children": free}

# The workshop's wall has no window: its shutter gate would hide one.
backgrounds = [deco(f"Wall{i + 1}", sprite, [room, 0])
               for i, (room, sprite) in enumerate([(STABLE, "BarnWallLeft"), (COOP, "BarnWallRight"),
                                                   (WORKSHOP, "BarnWallPlain")])]
room = backgrounds + stable + coop + shop + [items,
    {"name": "LowerLeft", "position": [-WIDTH / 2 + 40, BAND[0]]},
    {"name": "UpperRight", "position": [WIDTH / 2 - 40, BAND[1]]}]

barn = {"type": "BarnIndoor",
        "shutterGate": f"{C}/ShutterGateFrame/ShutterGate", "convairCollider": f"{C}/ConvarBelt",
        "conveyerWorking": False, "mouse": f"{C}/Mouse", "milkFromMachine": f"{C}/PressMilk",
        "bottlePosition": f"{C}/BottlePoint", "showerParticles": f"{C}/ShowerWater",
        "showerWheel": f"{C}/ShowerWheel", "dist": f"{C}/Cow/Body/Mud", "trimmerParticles": f"{C}/Clippings",
        "sheepHair": f"{C}/Sheep/Body/Wool", "sheepHair2": f"{C}/Sheep/Body/Tuft", "sheepHairPrefabs": "BarnWool",
        "eggBtnPos": f"{C}/EggBtn", "chickBtnPos": f"{C}/ChickPos", "maskForEggs": f"{C}/Mask",
        "eggPartice1": f"{C}/Hatching", "eggPartice2": f"{C}/Hatched", "chickPrefab": "BarnChick",
        "packingMachine": f"{C}/PackingMachine/PackingSpot"}

scene = play_scene("barn", BARN, [barn], [stretched(left_aligned(scroll_view(WIDTH, room)), "Width")],
                   background="#b07a4f")
add_shell_buttons(scene)

if __name__ == "__main__":
    write_prefabs()
    write_scene("barn", scene)
    print("ok", len(free), "free items")
