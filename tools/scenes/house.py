# Writes assets/scenes/house.json; sizes come from the sprites themselves.
#   python3 tools/scenes/house.py
#
# Four rooms side by side in one scrolling strip (canvas units, y up, x from the strip's centre):
# the bedroom [-3840, -1920], the living room [-1920, 0] (shown first), the kitchen [0, 1920] and
# the bathroom behind its door [1920, 3840]. Furniture stands on FLOOR; the free items rest in the
# ground band between the floor's back line and just above the screen's bottom edge.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import CONTENT, ROOT, anchored, answering, camera, canvas, deco, image, item, play_scene, scroll_view, size, spot, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = CONTENT
FLOOR = -460
STRIP = 7680
HOME = "Canvas/Scroll View/Content"  # paths below the strip
MANAGER = "HouseManager"
living = []
items = []


def sized(name, sprite, pos, k=1.0, **kw):
    """A picture drawn at k times its own size (its rectangle, not its scale, so taps can pulse it)."""
    w, h = size(sprite)
    o = deco(name, sprite, pos, **kw)
    o["size"] = [round(w * k, 1), round(h * k, 1)]
    return o


def standing(name, sprite, x, k=1.0, **kw):
    """A picture standing on the floor."""
    return sized(name, sprite, [x, FLOOR + size(sprite)[1] * k / 2], k, **kw)


def tappable(obj, target, method, param=-1, box=None, pad=0):
    """Makes `obj` a control: a tap on it sends `method` (with `param`) to `target`, and it pulses.
    Tagged so the pointer never drags it; its collider is at least 120 x 120."""
    w, h = box or obj["size"]
    obj["tag"] = "PickingSpot"
    obj.setdefault("components", []).extend([
        {"type": "BoxCollider2D", "size": [max(120, w + pad), max(120, h + pad)], "isTrigger": True},
        {"type": "MyButton", "targetObject": target, "methodName": method, "parameterInt": param}])
    return obj


def living_room_first(view):
    """The house opens with the living room's right wall on the screen's right edge, on every
    shape: a 4:3 screen, narrower than the room, shows it from the TV to the fireplace (centred,
    its edges cut the clock, the lamp and the fireplace), a wider one more of the bedroom and never
    the kitchen's fridge door under the travel buttons."""
    content = view["children"][0]
    content.setdefault("components", []).append(
        {"type": "ScreenAnchor", "anchor": [1, 0.5], "anchoredPosition": [0, 0], "useSafeArea": False})
    return view


def fx(name, pos, sprite, **kw):
    """A particle effect that starts stopped."""
    p = {"type": "ParticleSystem", "playOnAwake": False, "sprite": sprite}
    p.update(kw)
    return {"name": name, "position": pos, "components": [p]}


def aquarium(x, bottom):
    """A fish tank standing with its foot at `bottom`: fish swim to and fro in it, each tap on a
    fish sends it zipping about for a while, bubbles rise, and a tap on the glass puffs a cloud of
    them. The biggest fish swims in front, so where fish cross a tap finds it."""
    w, h = size("Aquarium")
    path = f"{HOME}/Aquarium"
    bubbles = dict(sprite="Bubble", startSpeed=45, direction=90, spreadAngle=8, startLifetime=1.9, startSize=16,
                   endSize=24, startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0.2])
    fish = []
    for i, (sprite, y, k, speed, start) in enumerate([("FishOrange", 28, 0.8, 70, -40), ("FishBlue", -14, 0.7, 50, 60),
                                                       ("FishPink", 6, 0.55, 90, 10)]):
        fw, fh = size(sprite)
        bound = (w / 2 - 24) - fw * k / 2
        body = tappable(sized("Body", sprite, [0, 0], k), f"{path}/Fish{i}", "AquraimClicked")
        # The tapped fish also swishes and gives a little hop as it darts off.
        body["components"].append({"type": "MyButton", "targetObject": f"{path}/Fish{i}", "methodName": "Speak"})
        fish.append({"name": f"Fish{i}", "position": [start, y], "components": [
            {"type": "MoveLeftRight", "Left_X_Pos": -bound, "Right_X_Pos": bound, "tempScale": 1, "MovingSpeed": speed,
             "isStart": True},
            {"type": "AnimalVoice", "soundName": "FishZip", "hopHeight": 14}],
            "children": [body]})
    glass = sized("Glass", "AquariumGlass", [0, 0])
    # A tap on the glass bloops as the bubbles puff (its voice has no body to hop: the tank pulses).
    tank = tappable({"name": "Aquarium", "position": [x, bottom + h / 2], "size": [w, h],
                     "components": [image("Aquarium", raycastTarget=False), {"type": "AnimalVoice", "soundName": "Bubbles"}],
                     "children": [
                         fx("Bubbles", [-80, -40], playOnAwake=True, rateOverTime=2.5, **bubbles),
                         fx("MoreBubbles", [100, -40], playOnAwake=True, rateOverTime=1.5, **bubbles),
                         fx("BubbleBurst", [0, -40], looping=False, duration=0.3, rateOverTime=0, burstCount=14,
                            shapeRadius=90, **dict(bubbles, startSpeed=50, startLifetime=1.8))] + fish[::-1] + [glass]},
                    f"{path}/BubbleBurst", "Play", box=[w - 40, h - 40])
    tank["components"].append({"type": "MyButton", "targetObject": path, "methodName": "Speak"})
    return tank


# ---------------------------------------------------------------- rooms
living.append(deco("Bedroom", "HouseBedroomBg", [-2880, 0]))
living.append(deco("LivingRoom", "HouseLivingRoomBg", [-960, 0]))
living.append(deco("Kitchen", "HouseKitchenBg", [960, 0]))
living.append(deco("Bathroom", "HouseBathroomBg", [2880, 0]))

# ---- Bedroom: wardrobe with the clothes, toy box with toys, the dummy and two beds.
living.append(standing("Wardrobe", "Wardrobe", -3590))
living.append(standing("ToyBox", "ToyBox", -3600))
WARDROBE_SHELF = FLOOR + 720 - 140   # top of the upper shelf
WARDROBE_TOP = FLOOR + 720 - 20
TOYBOX_RIM = FLOOR + 250 - 30

# ---- Living room.
clock = sized("Clock", "Clock", [-1700, 250])
clock["children"] = [
    # The hands turn about their own canvas centre, which goes on the clock's centre (110, 110).
    {"name": "HourHand", "position": [0, 0], "size": size("ClockHandHour"), "pivot": [0.5, 1 - 65 / 130],
     "rotation": 300, "components": [image("ClockHandHour", raycastTarget=False)]},
    {"name": "MinuteHand", "position": [0, 0], "size": size("ClockHandMinute"), "pivot": [0.5, 1 - 85 / 170],
     "components": [image("ClockHandMinute", raycastTarget=False)]}]
tappable(clock, MANAGER, "ClockBtnClicked")
living.append(clock)

# A cat hides behind the window's right curtain, only its face peeking out: a tap and it pops up
# with a mew. The strip of curtain drawn over it lines up with the curtain's outer edge.
CURTAIN_EDGE = -660
cat = {"name": "CurtainCat", "position": [CURTAIN_EDGE + 20, 200], "size": [160, 160], "components": [
    {"type": "AnimalVoice", "soundName": "Meow", "hopHeight": 22}],
    "children": [sized("Body", "CurtainCat", [0, 0]), sized("Curtain", "CurtainEdge", [-42, 0])]}
tappable(cat, f"{HOME}/CurtainCat", "Speak")
living.append(cat)

glow = sized("LampGlow", "LampGlow", [-1760, -30])
glow["components"][0]["enabled"] = False
living.append(glow)
lamp = standing("Lamp", "LampOff", -1760)
lamp["components"].append({"type": "SwitchSpriteOnClick", "off": "LampOff", "on": "LampOn", "lightEffect": [f"{HOME}/LampGlow"]})
tappable(lamp, f"{HOME}/Lamp", "Clicked", box=[200, 500])
living.append(lamp)
living.append(standing("Sofa", "Sofa", -1520))

# A plank named "Shelf" above the sofa: items landing on it stay where they land.
w, h = size("ShelfBoard")
living.append({"name": "Shelf", "tag": "PickingSpot", "position": [-1520, 40], "size": [w, h],
               "components": [image("ShelfBoard", raycastTarget=False), {"type": "BoxCollider2D", "size": [w, 24], "offset": [0, 10]}],
               "children": [{"name": "DropPoint", "position": [0, 110]}]})
SHELF_TOP = 40 + 22
FLOOR_ITEM = -330  # free items on the floor

# Television on its cabinet; the screen's children are its pictures (the lit set and a cartoon).
K = 0.85
living.append(standing("TvCabinet", "TvCabinet", -960, K))
tw, th = size("TvOff")
cab_top = FLOOR + 170 * K - 16 * K
tv = sized("Television", "TvOff", [-960, cab_top + (th - 6) * K / 2], K)
show = sized("Cartoon", "TvPicture1", [-37 * K, 0], K)
show["components"][0]["enabled"] = False
# A duck swims to and fro across the cartoon: motion only, so nothing the house keeps changes.
duck_w, duck_h = size("DuckYellow")
swimmer = sized("SwimmingDuck", "DuckYellow", [-37 * K - 70, -30], 0.45)
swimmer["components"][0]["enabled"] = False
swimmer["components"].append({"type": "VimbleMoveHelper", "islocal": True, "EndPoint": [-37 * K + 70, -30, 0], "time": 2.5,
                              "EaseType": "easeInOutSine", "loopType": "pingPong"})
tv["children"] = [{"name": "Screen", "children": [
    {"name": "Lit", "size": [tw * K, th * K], "components": [image("TvOn", raycastTarget=False, enabled=False)]}, show, swimmer]}]
tappable(tv, MANAGER, "LcdBtnClicked")
living.append(tv)

piano = standing("Piano", "Piano", -520, K)
piano["children"] = [fx("Notes", [0, (215 - 24) * K], "MusicNote", rateOverTime=3, startLifetime=2.2, startSpeed=120,
                        spreadAngle=70, startSize=70, endSize=40, endColor=[1, 1, 1, 0], gravity=[0, 10])]
tappable(piano, MANAGER, "PianaoBtnClicked")
living.append(piano)
living.append(aquarium(-578, FLOOR + 430 * K - 24))

fire_place = standing("Fireplace", "Fireplace", -240, K)
fire_place["children"] = [{"name": "Fire", "position": [0, (250 - 340) * K], "children": [
    fx("Flames", [0, -40], "Fire1", rateOverTime=7, startLifetime=0.9, startSpeed=60, spreadAngle=30, shapeRadius=40,
       startSize=120, endSize=40, startColor=[1, 1, 1, 1], endColor=[1, 0.8, 0.5, 0]),
    fx("Flicker", [0, -30], "Fire2", rateOverTime=6, startLifetime=0.7, startSpeed=70, spreadAngle=20, shapeRadius=30,
       startSize=100, endSize=30, endColor=[1, 1, 1, 0]),
    fx("Sparks", [0, 20], "Spark", rateOverTime=5, startLifetime=1.2, startSpeed=110, spreadAngle=60, startSize=18,
       endSize=6, endColor=[1, 1, 1, 0])]}]
# The hearth in front of the fire's opening, as deep as the floor band: while the fire burns,
# whatever rests there hops out beside the fireplace, into the room (the kitchen wall is on its right).
fire_place["children"].append({"name": "Hearth", "position": [0, -310 - FLOOR - size("Fireplace")[1] * K / 2], "size": [300, 160],
                               "components": [{"type": "HearthGuard", "fire": f"{HOME}/Fireplace/Fire/Flames"}]})
tappable(fire_place, MANAGER, "ActivateFire", box=[476 * 0.6, 425 * 0.7])
living.append(fire_place)

# The wall shelf above the fireplace with three shelf spots; a vase already stands on the middle one.
w, h = size("WallShelf")
shelf_spots = []
for i, x in enumerate([-150, 0, 150]):
    kids = [item("Vase", "Vase", [0, 0])] if i == 1 else []
    shelf_spots.append(spot("ShelfColliderController", f"ShelfSpot{i+1}", [x, 100], 130, 100, kids))
# Low enough that the travel buttons in the screen's top corner never cover what stands on it.
living.append({"name": "WallShelf", "position": [-330, 30], "size": [w, h],
               "components": [image("WallShelf", raycastTarget=False)], "children": shelf_spots})

# ---- Kitchen: the fridge whose door opens and shuts, table and chairs, sink with its tap, the
# stove with two burners and the exhaust fan above it.
fw, fh = size("Fridge")
FRIDGE = [380, FLOOR + fh / 2]
fridge_kids = []
shelf_y = [150, -110]
fridge_items = [("MilkBottle", "MilkBottle"), ("JuiceBottle", "JuiceBottle"), ("Cheese", "Cheese"), ("Grapes", "Grapes"),
                ("IceCream", "IceCream"), ("Cake", "Cake")]
for row, y in enumerate(shelf_y):
    fridge_kids.append(deco(f"FridgeShelf{row+1}", "FridgeShelf", [0, y]))
k = 0
for row, y in enumerate(shelf_y + [-350]):
    for col, x in enumerate([-80, 80]):
        kids = []
        if k < len(fridge_items):
            n, s = fridge_items[k]
            kids = [item(n, s, [0, 0], fridge=True)]
        # Narrower than the space between them, so a wide item put on one spot never rests on the
        # edge of the free one beside it.
        fridge_kids.append(spot("FridgeColliderController", f"FridgeSpot{row+1}{'LR'[col]}", [x, y + 19 + 110], 120, 110, kids))
        k += 1
living.append({"name": "Fridge", "position": FRIDGE, "size": [fw, fh],
               "components": [image("Fridge", raycastTarget=False)], "children": fridge_kids})
dw, dh = size("FridgeDoorOpen")
# The open door's hinge edge goes against the fridge's left edge; the closed one covers the cabinet.
living.append(tappable(deco("FridgeDoorOpen", "FridgeDoorOpen", [FRIDGE[0] - fw / 2 - dw / 2 + 20, FRIDGE[1]]),
                       MANAGER, "DoorClicked", 0))
living.append(tappable(deco("FridgeDoorClosed", "FridgeDoorClosed", FRIDGE, active=False), MANAGER, "DoorClicked", 0))

# The table: tagged so the pointer never picks it; its collider's top is the table top.
tw, th = size("Table")
TABLE = [900, FLOOR + th / 2]
TABLE_TOP = TABLE[1] + th / 2 - 22
BAND_TOP = -250
living.append({"name": "Table", "tag": "Table", "position": TABLE, "size": [tw, th],
               "components": [image("Table", raycastTarget=False),
                              # From the table top down to the floor band's back line: what lands on it
                              # stands on the top; what is dropped in front of it stays touching it.
                              {"type": "BoxCollider2D", "size": [tw - 40, round(TABLE_TOP - BAND_TOP)],
                               "offset": [0, round((TABLE_TOP + BAND_TOP) / 2 - TABLE[1], 1)]}],
               "children": [{"name": "DropPoint", "position": [0, th / 2 + 110]},
                            {"name": "InsideTop", "position": [0, round(TABLE_TOP - 15 - TABLE[1], 1)]},
                            {"name": "DropLeft", "position": [-200, th / 2 + 110]},
                            {"name": "DropRight", "position": [200, th / 2 + 110]}]})

sw_, sh_ = size("Sink")
SINK = [1390, FLOOR + sh_ / 2]
COUNTER = SINK[1] + sh_ / 2 - 62
sink = deco("Sink", "Sink", SINK)
# The counter top holds what is put on it.
sink["children"] = [{"name": "CounterShelf", "tag": "PickingSpot", "position": [0, sh_ / 2 - 62 - 12], "components": [
    {"type": "BoxCollider2D", "size": [sw_ - 20, 24]}]}]
living.append(sink)
tap = sized("KitchenTap", "TapOff", [SINK[0] - 200 + 236, SINK[1] + 180 - (-114 + 92) ])
tap["children"] = [fx("Water", [-42, -6], "WaterDrop", rateOverTime=60, startLifetime=0.17, startSpeed=420, direction=-90,
                      spreadAngle=4, startSize=34, endSize=22, gravity=[0, -600], simulationSpace="world")]
tappable(tap, MANAGER, "TapButtonClicked")
living.append(tap)

stw, sth = size("Stove")
STOVE = [1700, FLOOR + sth / 2]
stove_kids = []
for i, bx in enumerate([120, 320]):
    x = bx - stw / 2
    stove_kids.append({"name": f"Flame{i}", "position": [x, sth / 2 - 52 + 28], "size": size("StoveFlame"),
                       "components": [image("StoveFlame", raycastTarget=False, color=[1, 1, 1, 0])]})
for i, bx in enumerate([120, 320]):
    x = bx - stw / 2
    # The pan's bowl (x 88 of 260) over the burner, its bottom (y 110 of 130) on the hob.
    stove_kids.append({"name": f"PanPoint{i}", "layer": 2, "position": [x + 42, sth / 2 - 44 + 45], "components": [
        {"type": "CookingHandler"}, {"type": "BoxCollider2D", "size": [220, 180], "offset": [-42, 10], "isTrigger": True}],
        "children": []})
for i, bx in enumerate([120, 320]):
    x = bx - stw / 2
    knob = sized(f"Knob{i}", "StoveKnob", [x, sth / 2 - 128])
    stove_kids.append(tappable(knob, MANAGER, "StoveClicked", i))
    stove_kids.append(fx(f"Smoke{i}", [x, sth / 2 - 52 + 40], "Smoke", rateOverTime=4, startLifetime=2.0, startSpeed=70,
                         spreadAngle=25, startSize=60, endSize=130, startColor=[1, 1, 1, 0.7], endColor=[1, 1, 1, 0]))
living.append({"name": "Stove", "position": STOVE, "size": [stw, sth], "components": [image("Stove", raycastTarget=False)],
               "children": stove_kids})
fan = sized("ExhaustFan", "Fan", [1790, 120])
fan["children"] = [{"name": "Blades", "size": size("FanBlades"), "components": [image("FanBlades", raycastTarget=False)]}]
tappable(fan, MANAGER, "ExuastFanClicked")
living.append(fan)

# ---- Bathroom, seen through the doorway in the hall wall: bath with its tap and a duck, the
# shower head; the door in front. The towel hangs on its hook beside the doorway.
DOOR_X0, DOOR_X1, DOOR_TOP, DOOR_BOTTOM = 1920 + 560, 1920 + 1360, 540 - 182, 540 - 822
bw, bh = size("Bath")
BATH = [DOOR_X1 - bw / 2 - 10, DOOR_BOTTOM + 10 + bh / 2]
RIM = BATH[1] + bh / 2 - 80
living.append(deco("Bath", "Bath", BATH))
shower = sized("Shower", "BathShower", [BATH[0] + 190, DOOR_TOP - 90])
shower["components"].append({"type": "ShowerHead", "water": f"{HOME}/Shower/Water"})
shower["children"] = [fx("Water", [-10, -64], "WaterDrop", rateOverTime=45, startLifetime=0.6, startSpeed=380, direction=-90,
                         spreadAngle=22, startSize=30, endSize=20, gravity=[0, -500], simulationSpace="world")]
tappable(shower, f"{HOME}/Shower", "ShowerClicked")
living.append(shower)
# The bath tap points into the bath: its picture is mirrored, so the control itself keeps scale 1.
bath_tap = {"name": "BathTap", "position": [BATH[0] - bw / 2 + 60 + 24, RIM + 176 - 92], "size": size("TapOff"), "components": [],
            "children": [{"name": "Picture", "scale": [-1, 1, 1], "size": size("TapOff"), "components": [image("TapOff", raycastTarget=False)]},
                         fx("Water", [42, -6], "WaterDrop", rateOverTime=60, startLifetime=0.2, startSpeed=380, direction=-90,
                            spreadAngle=4, startSize=34, endSize=22, gravity=[0, -600], simulationSpace="world")]}
tappable(bath_tap, MANAGER, "BathTapButtonClicked")
living.append(bath_tap)
duck = sized("Duck", "DuckYellow", [BATH[0] + 120, RIM + 60])
duck["components"].append({"type": "ChangeSpriteOnClick", "myImage": f"{HOME}/Duck", "mySprites": ["DuckYellow", "DuckPink", "DuckBlue"]})
tappable(duck, f"{HOME}/Duck", "BtnClicked")
living.append(duck)
# Foam bubbles rise gently from the bath all the time (behind the door, drawn before it).
living.append(fx("BathBubbles", [BATH[0] - 40, RIM + 20], "Bubble", playOnAwake=True, rateOverTime=3, startLifetime=2.2,
                 startSpeed=40, direction=90, spreadAngle=20, shapeRadius=180, startSize=26, endSize=40,
                 startColor=[1, 1, 1, 0.9], endColor=[1, 1, 1, 0]))
bdw, bdh = size("BathroomDoorClosed")
living.append(tappable(deco("BathroomDoorClosed", "BathroomDoorClosed", [(DOOR_X0 + DOOR_X1) / 2, (DOOR_TOP + DOOR_BOTTOM) / 2]),
                       MANAGER, "DoorClicked", 1))
ow, oh = size("BathroomDoorOpen")
living.append(tappable(deco("BathroomDoorOpen", "BathroomDoorOpen", [DOOR_X0 - 150 + ow / 2, (DOOR_TOP + DOOR_BOTTOM) / 2], active=False),
                       MANAGER, "DoorClicked", 1))
# Left of the doorway, the washstand: a tap on the sink splashes a little water from its spout, a
# tap on the mirror above it glints.
kw_, kh_ = size("BathroomSink")
WASH = [1920 + 230, FLOOR + kh_ / 2]
wash = sized("BathroomSink", "BathroomSink", WASH)
wash["components"].append({"type": "AnimalVoice", "soundName": "Splash"})
wash["children"] = [fx("Splash", [36 - kw_ / 2 + 140, kh_ / 2 - 18], "WaterDrop", looping=False, duration=0.8, rateOverTime=40,
                       startLifetime=0.25, startSpeed=260, direction=-90, spreadAngle=6, startSize=28, endSize=18,
                       gravity=[0, -600], simulationSpace="world")]
tappable(wash, f"{HOME}/BathroomSink/Splash", "Play", box=[kw_, 200])
wash["components"].append({"type": "MyButton", "targetObject": f"{HOME}/BathroomSink", "methodName": "Speak"})
living.append(wash)
mirror = sized("BathMirror", "BathMirror", [WASH[0], 150])
mirror["components"].append({"type": "AnimalVoice", "soundName": "SunChime"})
mirror["children"] = [fx("Glint", [0, 20], "Spark", looping=False, duration=0.3, rateOverTime=0, burstCount=12, shapeRadius=60,
                         startLifetime=0.9, startSpeed=90, spreadAngle=360, startSize=34, endSize=6,
                         startColor=[1, 1, 0.85, 1], endColor=[1, 1, 1, 0])]
tappable(mirror, f"{HOME}/BathMirror/Glint", "Play")
mirror["components"].append({"type": "MyButton", "targetObject": f"{HOME}/BathMirror", "methodName": "Speak"})
living.append(mirror)
HOOK = [DOOR_X1 + 200, 150]
living.append(deco("TowelHook", "TowelHook", HOOK))
w, h = size("ShelfBoard")
# Low enough under the towel hook that the towel and what lies on the shelf never cover each other.
BATH_SHELF = [DOOR_X1 + 200, -130]
living.append({"name": "BathShelf", "tag": "PickingSpot", "position": BATH_SHELF, "size": [w * 0.7, h],
               "components": [image("ShelfBoard", raycastTarget=False), {"type": "BoxCollider2D", "size": [w * 0.7, 24], "offset": [0, 10]}]})


# ---- Characters, their panel, seats, beds, dresses, wearables and food.
# A character's origin is its body's centre; y up, canvas units of the character's own parts.
CHAR_SCALE = 0.8  # standing in the rooms, on chairs and in the panel (the grid is scaled, not them)
PANEL_SCALE = 0.8125  # the grid: 0.8 × 0.8125 = 0.65, the size a panel place is drawn for
LIMB_PIVOTS = {"UpperArm": 0.7769, "LowerArm": 0.8357, "UpperLeg": 0.7417, "LowerLeg": 0.8214}

def part(name, sprite, pos, pivot_y=0.5, id_=None, enabled=True):
    w, h = size(sprite)
    comp = image(sprite, raycastTarget=False)
    if not enabled: comp["enabled"] = False
    o = {"name": name, "position": pos, "size": [w, h], "pivot": [0.5, pivot_y], "components": [comp]}
    if id_: o["id"] = id_
    return o

def holder(name, kind, pos, w, h, owner):
    # Layer 2: the point pick never takes a holder; its own kinematic body keeps its overlaps its own.
    return {"name": name, "layer": 2, "position": pos, "size": [w, h], "components": [
        {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
        {"type": "ItemPickController", "pickHolderType": kind, "myParentCharcter": "#" + owner}]}

def character(n, dress, pos, scale=CHAR_SCALE):
    gender = "male" if n.startswith("Boy") else "female"
    parts = []
    def dress_part(slot, name, sprite, pivot_y):
        pid = f"{n}{name}"
        parts.append({"id": slot, "dressPartsName": slot, "dressPartImage": "#" + pid})
        return part(name, sprite, [0, 0], pivot_y, pid)
    def leg(side):
        lower = dress_part(f"{side}LegL", f"LowerLeg{side}Dress", f"{dress}_lowerLeg{side}", LIMB_PIVOTS["LowerLeg"])
        upper = dress_part(f"{side}Leg", f"UpperLeg{side}Dress", f"{dress}_upperLeg{side}", LIMB_PIVOTS["UpperLeg"])
        return {"name": f"Leg{side}", "position": [-32 if side == "Left" else 32, -36], "children": [
            {"name": f"Knee{side}", "position": [0, -58], "children": [
                part(f"LowerLeg{side}", f"{n}LowerLeg", [0, 0], LIMB_PIVOTS["LowerLeg"]), lower]},
            part(f"UpperLeg{side}", f"{n}UpperLeg", [0, 0], LIMB_PIVOTS["UpperLeg"]), upper]}
    def arm(side):
        lower = dress_part(f"{side}HandL", f"LowerArm{side}Dress", f"{dress}_lowerArm{side}", LIMB_PIVOTS["LowerArm"])
        upper = dress_part(f"{side}Hand", f"UpperArm{side}Dress", f"{dress}_upperArm{side}", LIMB_PIVOTS["UpperArm"])
        return {"name": f"Arm{side}", "position": [-70 if side == "Left" else 70, 86], "children": [
            {"name": f"Elbow{side}", "position": [0, -72], "children": [
                part(f"LowerArm{side}", f"{n}LowerArm", [0, 0], LIMB_PIVOTS["LowerArm"]), lower,
                holder(f"Hand{side}", "hand", [0, -83], 90, 90, n)]},
            part(f"UpperArm{side}", f"{n}UpperArm", [0, 0], LIMB_PIVOTS["UpperArm"]), upper]}
    head = part("Head", f"{n}Head", [0, 205])
    head["children"] = [part("Eyes", f"{n}EyesClosed", [0, 0], id_=f"{n}Eyes", enabled=False),
                        holder("MaskHolder", "mask", [0, 12], 200, 110, n),
                        holder("GlassesHolder", "glasses", [0, -12], 180, 80, n),
                        holder("HatHolder", "hat", [0, 75], 220, 120, n),
                        holder(f"{n}_Mouth", "mouth", [0, -62], 120, 80, n)]
    children = [leg("Left"), leg("Right"), part("Body", f"{dress}_body", [0, 0], id_=f"{n}Body"),
                arm("Left"), arm("Right"), head]
    return {"name": n, "id": n, "layer": 9, "position": pos, "scale": [scale, scale, 1], "components": [
        {"type": "Body2D", "gravityScale": 0, "freezeRotation": True},
        {"type": "BoxCollider2D", "size": [200, 520], "offset": [0, 68], "isTrigger": True},
        {"type": "GroundDetect", "characterCheck": True, "isFridgeItem": True},
        {"type": "Animation", "clips": ["CharacterIdle", "CharacterSit"], "clip": "CharacterIdle"},
        {"type": "CharacterController", "character": gender, "eye": f"#{n}Eyes", "idleAnimName": "CharacterIdle",
         "idleToSitAnimName": "CharacterSit",
         "clothInfo": {"dressOnePiece": f"{dress}Unfolded", "folding": f"{dress}Folded", "body": f"#{n}Body",
                       "otherParts": parts}}],
        "children": children}

LIMBS = [("handLeftU", "upperArmLeft"), ("handLeftL", "lowerArmLeft"), ("handRightU", "upperArmRight"),
         ("handRightL", "lowerArmRight"), ("legLeftU", "upperLegLeft"), ("legLeftL", "lowerLegLeft"),
         ("legRightU", "upperLegRight"), ("legRightL", "lowerLegRight")]

def dress_item(name, dress, pos, on_dummy=False, scale=0.4):
    uw, uh = size(f"{dress}Unfolded")
    fw, fh = size(f"{dress}Folded")
    own = image(f"{dress}Unfolded", raycastTarget=False)
    fold = image(f"{dress}Folded", raycastTarget=False)
    if on_dummy: fold["enabled"] = False
    else: own["enabled"] = False
    ctrl = {"type": "DressController", "dressOfCharacter": "male" if "Boy" in dress else "female", "body": f"{dress}_body"}
    for field, limb in LIMBS: ctrl[field] = f"{dress}_{limb}"
    return {"name": name, "layer": 9, "position": pos, "scale": [scale, scale, 1], "size": [uw, uh], "components": [
        own, {"type": "Body2D", "gravityScale": 0, "freezeRotation": True},
        {"type": "BoxCollider2D", "size": [fw, fh], "isTrigger": True}, {"type": "GroundDetect"}, ctrl],
        "children": [{"name": "Folded", "size": [fw, fh], "components": [fold]}]}

def seat(name, pos, w=180, h=170):
    # The sitter's hip line goes on the spot: the body's centre is 36 above the hips.
    return {"name": name, "tag": "Chair", "position": pos, "size": [w, h], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True},
        {"type": "ChairColliderController", "_scaleMale": [CHAR_SCALE, CHAR_SCALE], "_scaleFemale": [CHAR_SCALE, CHAR_SCALE],
         "_position": [0, 36 * CHAR_SCALE]}]}


def character_panel():
    # The panel of the children not in play: four places of 275×380 at (40 + 295·i, 40) in the grid's
    # picture, floor mark at y 392; opened and closed by the character icon.
    gw, gh = size("PanelGrid")
    kids = []
    def place(i):
        x = 40 + 295 * i + 137.5
        y = 392 - 205 * CHAR_SCALE * PANEL_SCALE
        return [round((x - gw / 2) / PANEL_SCALE, 2), round((gh / 2 - y) / PANEL_SCALE, 2)]
    for i, (n, dress) in enumerate([("Boy1", "DressBoy1"), ("Girl1", "DressGirl1"), ("Boy2", "DressBoy2"), ("Girl2", "DressGirl2")]):
        kids.append(character(n, dress, place(i)))
    layout = {"type": "PanelGridLayout", "firstPlace": place(0), "step": [round(place(1)[0] - place(0)[0], 2), 0]}
    # Below the row of round buttons along the top: even on a 4:3 screen, where the panel is nearly
    # as wide as the screen, it never covers the travel buttons or the icon.
    grid = {"name": "CharacterPanel", "tag": "GridCollider", "position": [60, 20], "scale": [PANEL_SCALE, PANEL_SCALE, 1],
            "size": [round(gw / PANEL_SCALE, 2), round(gh / PANEL_SCALE, 2)],
            "components": [image("PanelGrid", raycastTarget=False), layout,
                           # The upper half only: a child dropped just below the panel stays in the room.
                           {"type": "BoxCollider2D", "size": [round(gw / PANEL_SCALE, 2), round(gh / 2 / PANEL_SCALE, 2)],
                            "offset": [0, round(gh / 4 / PANEL_SCALE, 2)], "isTrigger": True}],
            "children": kids}
    anchored(grid, "top")
    iw, ih = size("CharacterIcon")
    icon = {"name": "CharacterIcon", "position": [-850, 430], "size": [iw, ih], "components": [
        image("CharacterIcon"), {"type": "Button", "onClick": [{"target": "Canvas/CharacterIcon", "operation": "IconClicked"}]},
        {"type": "CharacterIcon", "grid": "Canvas/CharacterPanel"}]}
    anchored(icon, "top-left")
    return [grid, icon]


def bed(name, sprite, x, k, spot_pos):
    """A bed drawn at k times its size on an unscaled object, so a child lying in it keeps the
    world scale it stands at, however quickly it was dropped. `spot_pos` (bed canvas units from the
    bed's centre) is where the lying child's body centre goes."""
    w, h = size(sprite)
    W, H = w * k, h * k
    bed_spot = {"name": "BedSpot", "tag": "BedCollider", "position": [0, 0], "size": [W - 140 * k, 200 * k], "components": [
        {"type": "BoxCollider2D", "size": [round(W - 140 * k), round(200 * k)], "offset": [0, round(40 * k)], "isTrigger": True},
        {"type": "BedColliderController", "_position": [round(spot_pos[0] * k, 1), round(spot_pos[1] * k, 1)], "rotation": 90}]}
    # The blanket, drawn after a lying child, tucks it in.
    # Drawn a little higher than the bed's own canvas so it covers a lying child's side.
    blanket = deco("Blanket", f"{sprite}Blanket", [0, round(30 * k, 1)])
    blanket["size"] = [W, H]
    return {"name": name, "position": [x, FLOOR + H / 2], "size": [W, H],
            "components": [image(sprite, raycastTarget=False)], "children": [bed_spot, blanket]}


def add_furniture_with_spots():
    byname = {o["name"]: o for o in living}
    sofa = byname["Sofa"]
    sw, sh = size("Sofa")
    # Narrower than the cushions, so a child passing over one seat on the way to the other does not
    # sit down on it.
    # A child sits in the cushions: the cushions' front and the seat, drawn after the sitters, hide
    # the lap and the legs, so a girl in a long dress never seems to stand on the seat.
    sofa["children"] = [seat("SeatLeft", [221 - sw / 2, sh / 2 - 206], 150), seat("SeatRight", [459 - sw / 2, sh / 2 - 206], 150),
                        deco("Front", "SofaFront", [0, 0])]
    dw, dh = size("Dummy")
    dummy_spot = {"name": "DummySpot", "tag": "PickingSpot", "position": [0, 316], "size": [240, 20], "components": [
        {"type": "BoxCollider2D", "size": [220, 380], "offset": [0, -216], "isTrigger": True},
        {"type": "DummyClothsColiderController"}],
        "children": [dress_item("GirlDress3", "DressGirl3", [-0.7, -181.8], on_dummy=True)]}
    dummy = deco("Dummy", "Dummy", [-3080, FLOOR + dh / 2])
    dummy["children"] = [dummy_spot]
    i = living.index(byname["ToyBox"]) + 1
    living[i:i] = [dummy, bed("Bed", "Bed", -2650, 0.8, [76, -16]), bed("BedKid", "BedKid", -2140, 1.0, [44, -12])]
    # Two chairs at the kitchen table, pulled in under its ends: the left one clear of the fridge.
    cw, ch = size("Chair")
    seat_y = ch / 2 - 176  # the seat point (110, 176)
    chairs = []
    for name, sprite, x in [("ChairLeft", "Chair", TABLE[0] - 200), ("ChairRight", "ChairRight", TABLE[0] + 200)]:
        c = deco(name, sprite, [x, FLOOR + ch / 2])
        c["children"] = [seat("ChairSpot", [0, seat_y])]
        chairs.append(c)
    i = living.index(byname["Table"]) + 1
    living[i:i] = chairs
    # The pan starts on the left burner.
    pw, ph = size("Pan")
    pan = item("Pan", "Pan", [0, 0], extra={"canCookOnStove": True}, shadow=False,
               children=[{"name": "Food", "size": [pw, ph], "components": [image("PanFood", raycastTarget=False, color=[1, 1, 1, 0])]}])
    for o in byname["Stove"]["children"]:
        if o["name"] == "PanPoint0":
            o["children"] = [pan]


def on(surface_y, sprite, k=1.0, pivot_y=0.5):
    """The y at which an item of `sprite` drawn at k stands on a surface at `surface_y`."""
    return round(surface_y + size(sprite)[1] * k * pivot_y, 1)


def add_items():
    # Where things belong: toys on the toy box, clothes in the wardrobe, food in the kitchen, the
    # towel on its hook and the toothbrush by the bath.
    S = CHAR_SCALE
    items.extend([
        item("TeddyBear", "TeddyBear", [-3730, on(TOYBOX_RIM, "TeddyBear")]),
        item("Ball", "Ball", [-3590, on(TOYBOX_RIM, "Ball")]),
        item("Balloon", "Balloon", [-3470, on(TOYBOX_RIM, "Balloon", S, 0.0625)], extra={"itemType": "hand"}, scale=S, pivot_y=0.0625),
        item("HatStraw", "HatStraw", [-3590, on(WARDROBE_SHELF, "HatStraw", S)], extra={"itemType": "hat"}, scale=S),
        item("HatCap", "HatCap", [-3455, on(WARDROBE_TOP, "HatCap", S)], extra={"itemType": "hat"}, scale=S),
        dress_item("BoyDress1", "DressBoy1", [-3590, 0]),
        dress_item("GirlDress1", "DressGirl1", [-3590, -100]),
        dress_item("BoyDress3", "DressBoy3", [-3625, on(WARDROBE_TOP, "DressBoy3Folded", 0.4)]),
        item("Weight", "Weight", [-3130, FLOOR_ITEM - 25], tag="Weight"),
        item("MaskCat", "MaskCat", [-3300, FLOOR_ITEM], extra={"itemType": "mask"}, scale=S),
        item("Glasses", "Glasses", [-2980, FLOOR_ITEM - 35], extra={"itemType": "glasses"}, scale=S),
        item("SunGlasses", "SunGlasses", [-1545, on(SHELF_TOP, "SunGlasses", S)], extra={"itemType": "glasses"}, scale=S),
        item("Book", "Book", [-1400, on(SHELF_TOP, "Book")]),
        item("Umbrella", "Umbrella", [-1130, FLOOR_ITEM], extra={"itemType": "hand"}, scale=S, pivot_y=0.1412),
        # Kitchen: breakfast on the table, more on the counter.
        item("Plate", "Plate", [TABLE[0] - 190, on(TABLE_TOP, "Plate")]),
        item("Cup", "Cup", [TABLE[0] + 10, on(TABLE_TOP, "Cup")], tag="EatAbleItem"),
        item("Teapot", "Teapot", [SINK[0] - 130, on(COUNTER, "Teapot")]),
        # On the floor a hand apart, none in front of another, and none in front of the tap.
        item("Apple", "Apple", [650, FLOOR_ITEM - 10], tag="EatAbleItem"),
        item("Bread", "Bread", [TABLE[0] - 90, FLOOR_ITEM], tag="EatAbleItem"),
        item("GlassJuice", "GlassJuice", [TABLE[0] + 75, FLOOR_ITEM - 20], tag="EatAbleItem"),
        item("Glass", "Glass", [TABLE[0] + 195, FLOOR_ITEM - 35], tag="EatAbleItem"),
        item("Carrot", "Carrot", [1265, FLOOR_ITEM - 10], tag="EatAbleItem"),
        item("Banana", "Banana", [1470, FLOOR_ITEM - 40], tag="EatAbleItem"),
        item("Pot", "Pot", [1700, FLOOR_ITEM - 30]),
        # Bathroom.
        item("Towel", "Towel", [HOOK[0], HOOK[1] - 26 - (65 - 22)]),
        item("Toothbrush", "Toothbrush", [BATH_SHELF[0], on(BATH_SHELF[1] + 22, "Toothbrush")]),
    ])
    for spot_o in {o["name"]: o for o in living}["Fridge"]["children"]:
        for o in spot_o.get("children", []):
            o["tag"] = "EatAbleItem"
    # The draw order of free items is their child order, lowest in front: keep it sorted by height.
    items.sort(key=lambda o: -o["position"][1])
    living.append({"name": "Items", "size": [STRIP, 1080], "children": items})
    # The ground band, where the origins of resting things lie: low enough for the floor's back line,
    # high enough that a standing child's feet (167 below its origin) and the bottom of anything
    # brought back from below stay on the screen. A no-ground zone over the sofa's seat: a child
    # dropped there stands in front of the sofa.
    # Far enough inside the house's two ends that an item brought back from beyond one lies wholly
    # on the screen.
    living.append({"name": "LowerLeft", "position": [-STRIP / 2 + 110, -370]})
    living.append({"name": "UpperRight", "position": [STRIP / 2 - 110, -250]})
    living.append({"name": "SofaZone", "components": [{"type": "NotGround", "upperBound": f"{C}/SofaZone/Upper", "lowerBound": f"{C}/SofaZone/Lower"}],
                   "children": [{"name": "Lower", "position": [-1860, -330]}, {"name": "Upper", "position": [-1180, -250]}]})


def home_interior():
    st = f"{HOME}/Stove"
    return {"type": "HomeInterior", "exuastFan": f"{HOME}/ExhaustFan/Blades",
            "clockBigNiddle": f"{HOME}/Clock/MinuteHand", "clockSmallNiddle": f"{HOME}/Clock/HourHand",
            "lcd": f"{HOME}/Television/Screen", "fireParent": f"{HOME}/Fireplace/Fire", "pianaoBtn": f"{HOME}/Piano",
            "stoveFire": [f"{st}/Flame0", f"{st}/Flame1"], "stoveBtn": [f"{st}/Knob0", f"{st}/Knob1"],
            "panPoints": [f"{st}/PanPoint0", f"{st}/PanPoint1"], "stoveSmoke": [f"{st}/Smoke0", f"{st}/Smoke1"],
            "pianaoParticle": f"{HOME}/Piano/Notes", "tapWater": f"{HOME}/KitchenTap/Water", "bathTapWater": f"{HOME}/BathTap/Water"}


add_furniture_with_spots()
add_items()


def furniture_answers():
    """The furniture a child taps first answers with a pulse and a sound of its own: a rustle from
    the soft things, a knock from the wooden and metal ones. The stove answers only below its knobs.
    Furniture a screen's edge may cut, or that would lie over another control or take what is put
    on it, stays silent."""
    byname = {o["name"]: o for o in living}
    for name, sound in [("ToyBox", "Rustle"), ("Dummy", "Rustle"), ("Bed", "Rustle"), ("TvCabinet", "Knock"),
                        ("ChairRight", "Knock")]:
        answering(byname[name], f"{HOME}/{name}", sound)
    hook = byname["TowelHook"]
    answering(hook, f"{HOME}/TowelHook", "Rustle", collider=[max(120, hook["size"][0]), max(120, hook["size"][1])])
    # Where a bed, the dummy or a chair is mostly the spot a child or a dress is put on, a tap on
    # that spot calls out its furniture's sound too.
    for name, spot_name, sound in [("Dummy", "DummySpot", None), ("Bed", "BedSpot", None),
                                   ("ChairLeft", "ChairSpot", "Knock"), ("ChairRight", "ChairSpot", None)]:
        if sound:
            answering(byname[name], f"{HOME}/{name}", sound)
        for c in byname[name]["children"]:
            if c["name"] == spot_name:
                c["components"].append({"type": "MyButton", "targetObject": f"{HOME}/{name}", "methodName": "Speak"})
    stove = byname["Stove"]
    stove["components"].append({"type": "BoxCollider2D", "size": [stove["size"][0], stove["size"][1] / 2],
                                "offset": [0, -stove["size"][1] / 4], "isTrigger": True})
    answering(stove, f"{HOME}/Stove", "Knock")


furniture_answers()

scene = play_scene("house", MANAGER, [
    home_interior(),
    {"type": "DoorHandler", "doors": [
        {"Id": "FridgeDoor", "open": f"{HOME}/FridgeDoorOpen", "close": f"{HOME}/FridgeDoorClosed"},
        {"Id": "BathroomDoor", "open": f"{HOME}/BathroomDoorOpen", "close": f"{HOME}/BathroomDoorClosed"}]}],
    [stretched(living_room_first(scroll_view(STRIP, living, content_x=960)), "Width")] + character_panel(),
    not_in_ground=[f"{C}/SofaZone"])


def fridge_takes_everything(objects):
    """The fridge takes whatever a child puts in it: a free fridge shelf spot is solid, so anything
    it would not take would rest on it in mid-air."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "GroundDetect":
                c["isFridgeItem"] = True
        fridge_takes_everything(o.get("children", []))


fridge_takes_everything(scene["objects"])
add_shell_buttons(scene)
write_scene("house", scene)
print("ok", len(items), "free items")
