# Writes assets/scenes/busstop.json and the buses' clips: the crossroads of the game. The child picks
# a colour on the carousel, calls the bus of that colour, watches it drive in and, tapping its door,
# rides to a place. A pinwheel spins in the wind when tapped; two cars drive to and fro and honk.
#   python3 tools/scenes/busstop.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ROOT, anchored, build_index, places, size, write_scene  # noqa: E402

MENU_INDEX = build_index("menu")

CONTROLLER = "BusStop"
# Where a called bus stops: in front of the shelter, on the far lane.
BUS_STOP_AT = [300, -245]
BUS_START_X = 1800   # off screen on the right even at 21:9
BUS_GONE_X = -1800
WHEELS = [[-230, -115], [230, -115]]


def picture(name, sprite, pos, raycast=False, scale=None, children=(), components=()):
    o = {"name": name, "position": pos, "size": size(sprite),
         "components": [{"type": "Image", "sprite": sprite, "raycastTarget": raycast}] + list(components),
         "children": list(children)}
    if scale:
        o["scale"] = scale
    return o


def button(name, sprite, pos, target, operation, argument=None, scale=None, children=(), wobble=True):
    binding = {"target": target, "operation": operation}
    if argument is not None:
        binding["argument"] = argument
    comps = [{"type": "Button", "onClick": [binding]}]
    if wobble:
        comps.append({"type": "ButtonEffect"})
    return picture(name, sprite, pos, raycast=True, scale=scale, children=children, components=comps)


def collider_tap(name, pos, area, target, method):
    """An area that answers a tap (things that drive about are tapped, not pressed as buttons):
    never picked up, it pulses and sends `method` to `target`."""
    return {"name": name, "tag": "PickingSpot", "position": pos, "size": area, "components": [
        {"type": "BoxCollider2D", "size": area, "isTrigger": True},
        {"type": "MyButton", "targetObject": target, "methodName": method}]}


def scenery(name, pos, sound, hop=30, area=None, offset=(0, 0), scale=None):
    """A picture of the street that answers a tap with its sound and a hop (its body, the child
    "Body", jumps). Tapped on its collider, never picked up; `area` is at least 120 square and kept
    below the banner."""
    sprite = "BusStop" + name
    w, h = size(sprite)
    area = area or [max(w, 120), max(h, 120)]
    path = "Canvas/Street/" + name
    o = {"name": name, "tag": "PickingSpot", "position": pos, "size": [w, h], "components": [
        {"type": "BoxCollider2D", "size": area, "offset": list(offset), "isTrigger": True},
        {"type": "MyButton", "targetObject": path, "methodName": "Speak"},
        {"type": "AnimalVoice", "soundName": sound, "hopHeight": hop}],
        "children": [picture("Body", sprite, [0, 0])]}
    if scale:
        o["scale"] = [scale, scale, 1]
    return o


BIRD_AT = [600, 198]  # on the shelter's roof


def bird():
    """A surprise on the shelter's roof: tapped, the bird twitters and flies off over the roofs in a
    loop, coming back to its place on the roof (its clip carries its tap area along)."""
    w, h = size("BusStopBird")
    return {"name": "Bird", "tag": "PickingSpot", "position": BIRD_AT, "size": [w, h], "components": [
        {"type": "Image", "sprite": "BusStopBird", "raycastTarget": False},
        {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [140, 130], "isTrigger": True},
        {"type": "Animation", "clips": ["BirdFlyOff"], "clip": "BirdFlyOff", "playAutomatically": False},
        {"type": "MyButton", "targetObject": "Canvas/Street/Bird", "methodName": "Play"},
        {"type": "AnimalVoice", "soundName": "Tweet"}]}


def bird_clip():
    # A hop, up and away to the right over the shelter and out of sight, then back down onto the roof.
    x, y = BIRD_AT
    pos = [(0, [x, y]), (0.15, [x, y + 30]), (0.3, [x, y]), (0.9, [x + 400, y + 130]), (1.6, [x + 1000, y + 260]),
           (2.4, [x + 450, y + 60]), (2.9, [x + 80, y + 40]), (3.2, [x, y])]
    rot = [(0, 0), (0.3, 0), (0.9, 12), (1.6, -8), (2.2, 10), (2.8, -6), (3.2, 0)]
    return {"length": 3.2, "wrap": "once", "tracks": [
        {"path": "", "property": "position", "keys": [{"time": t, "value": v} for t, v in pos]},
        {"path": "", "property": "rotation", "keys": [{"time": t, "value": v} for t, v in rot]}],
        "events": [{"time": 0.05, "operation": "Speak"}]}


def street():
    # Drawn over the background's sky and hills and under its pavement: the sun in the corner (its
    # tap area, scaled with it, below the banner), two clouds (one
    # low between the board and the roofs), the houses (knock knock) and the trees (a rustle). The
    # houses and trees stand on the pavement's edge, where the background's grass hides their feet.
    return {"name": "Street", "position": [0, 0], "size": [1920, 1080], "children": [
        scenery("Sun", [700, 390], "SunChime", hop=20, area=[213, 160], scale=0.75),
        scenery("Cloud1", [-560, 230], "CloudPuff", hop=24),
        scenery("Cloud2", [0, 125], "CloudPuff", hop=24),
        scenery("House1", [-790, -37], "Knock", hop=18),
        scenery("House2", [-380, -50], "Knock", hop=18),
        scenery("House3", [30, -43.5], "Knock", hop=18),
        scenery("Tree3", [-200, -56], "Leaves", hop=22),
        scenery("Tree2", [-1130, -67], "Leaves", hop=22),
        scenery("Tree5", [1130, -56], "Leaves", hop=22),
        scenery("Tree4", [220, -89.5], "Leaves", hop=22),
        scenery("Tree1", [-940, -81], "Leaves", hop=22),
        bird()]}


def bus(colour):
    name = colour + "Bus"
    wheels = [picture(f"Wheel{i + 1}", "BusWheel", pos) for i, pos in enumerate(WHEELS)]
    return {"name": name, "active": False, "position": [BUS_START_X, BUS_STOP_AT[1]], "size": size("Bus" + colour),
            "components": [
                {"type": "Image", "sprite": "Bus" + colour},
                # Moved by its clip: a kinematic body carries its tap area along.
                {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
                {"type": "Animation", "clips": ["BusArrive", "BusLeave"], "clip": "BusArrive",
                 "playAutomatically": True},
                {"type": "RotateBusTyres", "tyres": [f"Canvas/Buses/{name}/{w['name']}" for w in wheels]}],
            "children": wheels + [collider_tap("Door", [0, 0], [700, 300], CONTROLLER, "DoorClicked")]}


def car(name, sprite, x, y, heading_left, speed):
    # The car pictures face left, as the moving object does at a positive x scale.
    path = f"Canvas/Cars/{name}"
    wheel_y = -62
    sign = 1 if heading_left else -1
    return {"name": name, "position": [x, y], "scale": [sign, 1, 1], "size": [420, 180], "components": [
        {"type": "Body2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "AudioSource", "clip": "CarHorn", "playOnAwake": False, "volume": 0.6},
        {"type": "MoveLeftRight", "Left_X_Pos": -1500, "Right_X_Pos": 1500, "tempScale": sign, "MovingSpeed": speed,
         "left": heading_left, "right": not heading_left, "isStart": True,
         "tyre1": f"{path}/Wheel1", "tyre2": f"{path}/Wheel2", "Smoke": f"{path}/Smoke", "carHorn": path}],
        "children": [
            {"name": "Smoke", "position": [205, -40], "components": [{
                "type": "ParticleSystem", "playOnAwake": False, "sprite": "Smoke", "rateOverTime": 4,
                "startLifetime": 1.2, "startSpeed": 60, "direction": 10, "spreadAngle": 20, "startSize": 40,
                "endSize": 90, "startColor": [1, 1, 1, 0.7], "endColor": [1, 1, 1, 0], "gravity": [0, 20]}]},
            {"name": "Body", "tag": "PickingSpot", "size": size(sprite), "components": [
                {"type": "Image", "sprite": sprite, "raycastTarget": False},
                {"type": "BoxCollider2D", "size": [400, 170], "isTrigger": True},
                {"type": "MyButton", "targetObject": path, "methodName": "PlayCarHorn"}]},
            {"name": "Wheel1", "position": [-120, wheel_y], "scale": [0.75, 0.75, 1], "size": size("BusWheel"),
             "components": [{"type": "Image", "sprite": "BusWheel", "raycastTarget": False}]},
            {"name": "Wheel2", "position": [125, wheel_y], "scale": [0.75, 0.75, 1], "size": size("BusWheel"),
             "components": [{"type": "Image", "sprite": "BusWheel", "raycastTarget": False}]}]}


def place_button(name, pos, index):
    return button(name, name, pos, CONTROLLER, "RideTo", index, scale=[0.62, 0.62, 1])


def place_buttons():
    # One for each place of the table with a picture, in the board's reading order (top row first,
    # left to right).
    rows = [(i, r) for i, r in enumerate(places()) if "picture" in r]
    rows.sort(key=lambda ir: (-ir[1]["board"][1], ir[1]["board"][0]))
    return [place_button(r["picture"], r["board"], i) for i, r in rows]


def places_panel():
    # Over the standing bus: the five places to ride to, and a way to stay. The dim covers the whole
    # screen (taking the taps meant for what is under it); the board and its cards shrink evenly to
    # fit screens narrower than 16:9. The close button sits on the board's corner, clear of the cards.
    dim = anchored({"name": "Dim", "position": [0, 0], "size": [1920, 1080],
                    "components": [{"type": "Image", "color": [0.16, 0.11, 0.07, 0.45]}]},
                   "centre", safe=False, stretch="Both")
    board = anchored({"name": "Board", "position": [0, 0], "size": [1920, 1080], "children": [
        picture("Frame", "PanelBg", [0, 10], scale=[1.2, 1.0, 1]),
        *place_buttons(),
        button("CloseBtn", "CloseButton", [600, 350], CONTROLLER, "ClosePlaces", wobble=False)]},
        "centre", safe=False, stretch="Fit")
    return {"name": "Places", "position": [0, 0], "size": [1920, 1080], "children": [dim, board]}


def clip(length, keys, events):
    return {"length": length, "wrap": "once",
            "tracks": [{"path": "", "property": "position",
                        "keys": [{"time": t, "value": [x, BUS_STOP_AT[1]]} for t, x in keys]}],
            "events": events}


def arrive_clip():
    # Fast along the road, slowing to a stop at the shelter.
    keys = [(0, BUS_START_X), (1.4, 780), (2.2, 440), (2.8, 325), (3.2, BUS_STOP_AT[0])]
    return clip(3.2, keys, [{"time": 0, "operation": "RotateTyre", "argument": 1},
                            {"time": 3.2, "operation": "RotateTyre", "argument": 0}])


def leave_clip():
    # Quick off: gone within a second, the next place's loading screen coming meanwhile.
    keys = [(0, BUS_STOP_AT[0]), (0.35, 140), (1.0, BUS_GONE_X)]
    return clip(1.0, keys, [{"time": 0, "operation": "RotateTyre", "argument": 1},
                            {"time": 1.0, "operation": "AnimationCompleted"}])


# Tapping a shape brings it to the middle; the middle one wobbles.
shapes = [picture(c, "Shape" + c, [x, 0], raycast=True, scale=[k, k, 0], components=[
    {"type": "Button", "onClick": [{"target": CONTROLLER, "operation": "ShapeClicked", "argument": c}]},
    {"type": "ButtonEffect"}]) for c, x, k in [("Purple", -200, 0.7), ("Yellow", 0, 1.0), ("Red", 200, 0.7)]]

scene = {"name": "busstop", "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "AudioManager", "prefab": "SoundService"},
    {"name": CONTROLLER, "components": [
        {"type": "SelectionScene", "windFan": "Canvas/Pinwheel/Blades", "shapesParent": "Canvas/Carousel/Shapes",
         "busSign": "Canvas/BusSign",
         "buses": ["Canvas/Buses/PurpleBus", "Canvas/Buses/YellowBus", "Canvas/Buses/RedBus"]},
        {"type": "BusRide", "placesPanel": "Canvas/Places"}]},
    {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
        # Drawn at its own size, wide enough for 21:9; narrower screens see its middle.
        {"name": "Background", "position": [0, 0], "size": size("BusStopBg"),
         "components": [{"type": "Image", "sprite": "BusStopBg", "raycastTarget": False}]},
        street(),
        # The pinwheel by the houses: tap it and it spins up, tap again and it coasts to a stop.
        {"name": "Pinwheel", "position": [-560, -120], "size": [40, 420], "children": [
            button("Pole", "PinwheelPole", [0, 0], CONTROLLER, "FanBtnClicked", wobble=False),
            button("Blades", "Pinwheel", [0, 200], CONTROLLER, "FanBtnClicked", wobble=False)]},
        # The colours: previous, three shapes (the middle one is the bus to call), next, call.
        {"name": "Carousel", "position": [-80, 300], "scale": [0.8, 0.8, 1], "size": [980, 300], "children": [
            picture("Board", "CarouselBoard", [0, 0]),
            {"name": "Shapes", "position": [0, 0], "size": [600, 240], "children": shapes},
            button("PreviousBtn", "ArrowNext", [-390, 0], CONTROLLER, "NextPreviousBtnClicked", False,
                   scale=[-1, 1, 1]),
            button("NextBtn", "ArrowNext", [390, 0], CONTROLLER, "NextPreviousBtnClicked", True)]},
        button("CallBusBtn", "CallBusButton", [440, 300], CONTROLLER, "CallBus", scale=[0.9, 0.9, 1]),
        # The traffic light on the pavement goes green, amber, red and round again, frame by frame
        # (green and red stay twice as long); the buses drive in front of it.
        {"name": "TrafficLight", "position": [-330, -50], "size": size("TrafficLightRed"), "components": [
            {"type": "Image", "sprite": "TrafficLightGreen", "raycastTarget": False},
            {"type": "CustumSpriteAnimation", "loop": True, "playAnimation": True, "spriteSwitchSpeed": 1.2,
             "spriteAnimation": ["TrafficLightGreen", "TrafficLightGreen", "TrafficLightAmber", "TrafficLightRed",
                                 "TrafficLightRed"]}]},
        # The bus on the stop's sign is the colour chosen on the board.
        # A tap on the sign: it pulses with the carousel's click.
        {"name": "BusSign", "position": [330, 76], "size": [120, 100], "scale": [0.9, 0.9, 1], "tag": "PickingSpot",
         "components": [{"type": "BoxCollider2D", "size": [190, 190], "isTrigger": True},
                        {"type": "MyButton", "targetObject": "Canvas/BusSign", "methodName": "Speak"},
                        {"type": "AnimalVoice", "soundName": "BusCallBtn"}], "children": [
            picture(c, "SignBus" + c, [0, 0]) for c in ("Purple", "Yellow", "Red")]},
        {"name": "Buses", "position": [0, 0], "size": [1920, 1080],
         "children": [bus("Purple"), bus("Yellow"), bus("Red")]},
        {"name": "Cars", "position": [0, 0], "size": [1920, 1080], "children": [
            car("BlueCar", "CarBlue", -300, -410, True, 260),
            car("GreenCar", "CarGreen", 1100, -440, False, 330)]},
        # The way to the menu, under the places panel when that is open.
        anchored(button("HomeButton", "MenuButton", [-840, 420], "Canvas/HomeButton", "LoadingScreenActivate",
                        MENU_INDEX, wobble=False), "top-left"),
        places_panel()]}]}
# The home button goes through the loading screen like every travel button.
scene["objects"][3]["children"][-2]["components"].append({"type": "LoadScene"})


def write_clip(name, data):
    with open(os.path.join(ROOT, "assets", "clips", name + ".json"), "w") as f:
        f.write(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    write_clip("BusArrive", arrive_clip())
    write_clip("BusLeave", leave_clip())
    write_clip("BirdFlyOff", bird_clip())
    print("wrote", write_scene("busstop", scene))
