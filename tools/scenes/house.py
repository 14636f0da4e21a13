# Writes assets/scenes/house.json; sizes come from the sprites themselves.
#   python3 tools/scenes/house.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import CONTENT, ROOT, anchored, camera, canvas, deco, image, item, scroll_view, size, spot, stretched, write_scene  # noqa: E402
from shell_buttons import add_shell_buttons  # noqa: E402

C = CONTENT
living = []
living.append(deco("LivingRoom", "HouseLivingRoomBg", [-960, 0]))
living.append(deco("Kitchen", "HouseKitchenBg", [960, 0]))
# Living room furniture (background pictures; not picked).
living.append(deco("Clock", "Clock", [-1720, 230]))
living.append(deco("Lamp", "LampOn", [-1790, -180]))
living.append(deco("Sofa", "Sofa", [-1280, -265]))
living.append(deco("Fireplace", "Fireplace", [-420, -205]))
# A plank named "Shelf" above the sofa: items landing on it stay where they land.
w, h = size("ShelfBoard")
living.append({"name": "Shelf", "tag": "PickingSpot", "position": [-1480, 40], "size": [w, h],
               "components": [image("ShelfBoard", raycastTarget=False), {"type": "BoxCollider2D", "size": [w, 24], "offset": [0, 10]}],
               "children": [{"name": "DropPoint", "position": [0, 110]}]})
# The wall shelf with three shelf spots; a vase already stands on the middle one.
w, h = size("WallShelf")
shelf_spots = []
for i, x in enumerate([-150, 0, 150]):
    kids = [item("Vase", "Vase", [0, 0])] if i == 1 else []
    shelf_spots.append(spot("ShelfColliderController", f"ShelfSpot{i+1}", [x, 100], 130, 100, kids))
living.append({"name": "WallShelf", "position": [-420, 170], "size": [w, h],
               "components": [image("WallShelf", raycastTarget=False)], "children": shelf_spots})
# Kitchen: fridge with its door open and four fridge shelf spots.
fw, fh = size("Fridge")
fridge_kids = []
shelf_y = [150, -110]
fridge_items = [("MilkBottle", "MilkBottle"), ("JuiceBottle", "JuiceBottle"), ("Cheese", "Cheese"), ("Grapes", "Grapes")]
k = 0
for row, y in enumerate(shelf_y):
    sw, sh = size("FridgeShelf")
    fridge_kids.append(deco(f"FridgeShelf{row+1}", "FridgeShelf", [0, y]))
for row, y in enumerate(shelf_y + [-350]):
    for col, x in enumerate([-80, 80]):
        kids = []
        if k < len(fridge_items):
            n, s = fridge_items[k]
            kids = [item(n, s, [0, 0], fridge=True)]
        lift = 110 if row < 2 else 110
        fridge_kids.append(spot("FridgeColliderController", f"FridgeSpot{row+1}{'LR'[col]}", [x, y + 19 + lift], 150, lift, kids))
        k += 1
living.append({"name": "Fridge", "position": [330, -30], "size": [fw, fh],
               "components": [image("Fridge", raycastTarget=False)], "children": fridge_kids})
dw, dh = size("FridgeDoorOpen")
living.append(deco("FridgeDoor", "FridgeDoorOpen", [330 + fw / 2 + dw / 2 - 6, -30]))
# The table: tagged so the pointer never picks it; its top stops falling items.
tw, th = size("Table")
living.append({"name": "Table", "tag": "Table", "position": [1150, -300], "size": [tw, th],
               "components": [image("Table", raycastTarget=False), {"type": "BoxCollider2D", "size": [tw - 40, 24], "offset": [0, th / 2 - 14]}],
               "children": [{"name": "DropPoint", "position": [0, th / 2 + 110]},
                            {"name": "DropLeft", "position": [-200, th / 2 + 110]},
                            {"name": "DropRight", "position": [200, th / 2 + 110]}]})
living.append(deco("Stove", "Stove", [1680, -290]))
# The free items, resting along the floor; child order is draw order.
free = [("Apple", "Apple", -1700, -330), ("TeddyBear", "TeddyBear", -1530, -300), ("Ball", "Ball", -1080, -380),
        ("Book", "Book", -900, -320), ("Banana", "Banana", -760, -400), ("Cake", "Cake", -120, -340),
        ("Pot", "Pot", 40, -410), ("Carrot", "Carrot", 700, -350), ("Bread", "Bread", 880, -420),
        ("Cup", "Cup", 1010, -330), ("Plate", "Plate", 1250, -410), ("Teapot", "Teapot", 1420, -345),
        ("Pan", "Pan", 1620, -420), ("Glass", "Glass", 1800, -340), ("IceCream", "IceCream", -620, -300),
        ("Toothbrush", "Toothbrush", -260, -420)]
items = [item(n, s, [x, y]) for n, s, x, y in free]
# The towel hangs on its hook in the kitchen and goes back there whenever it is dropped.
items.append(item("Towel", "Towel", [900, 120]))
living.append({"name": "Items", "size": [3840, 1080], "children": items})
# The ground band and a no-ground zone over the sofa (characters do not rest there).
living.append({"name": "LowerLeft", "position": [-1890, -500]})
living.append({"name": "UpperRight", "position": [1890, -250]})
living.append({"name": "SofaZone", "components": [{"type": "NotGround", "upperBound": f"{C}/SofaZone/Upper", "lowerBound": f"{C}/SofaZone/Lower"}],
               "children": [{"name": "Lower", "position": [-1600, -450]}, {"name": "Upper", "position": [-960, -250]}]})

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
        {"type": "GroundDetect", "characterCheck": True},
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

def bed(name, sprite, pos, scale, spot_pos):
    w, h = size(sprite)
    bed_spot = {"name": "BedSpot", "tag": "BedCollider", "position": [0, 0], "size": [w - 140, 200], "components": [
        {"type": "BoxCollider2D", "size": [w - 140, 200], "offset": [0, 40], "isTrigger": True},
        {"type": "BedColliderController", "_position": spot_pos, "rotation": 90}]}
    # The blanket, drawn after a lying child, tucks it in.
    return {"name": name, "position": pos, "scale": [scale, scale, 1], "size": [w, h],
            "components": [image(sprite, raycastTarget=False)],
            "children": [bed_spot, deco("Blanket", f"{sprite}Blanket", [0, 0])]}

def add_characters():
    global living
    floor = -460  # where furniture stands (its bottom)
    byname = {o["name"]: o for o in living}
    # The living room makes room for the sofa with its two seats, the dummy and two beds.
    byname["Lamp"]["position"] = [-1800, -180]
    sw, sh = size("Sofa")
    sofa = byname["Sofa"]
    sofa["position"] = [-1560, floor + sh / 2]
    sofa["children"] = [seat("SeatLeft", [221 - sw / 2, sh / 2 - 194], 200), seat("SeatRight", [459 - sw / 2, sh / 2 - 194], 200)]
    living.remove(byname["Fireplace"])
    dw, dh = size("Dummy")
    dummy_spot = {"name": "DummySpot", "position": [0, 316], "size": [240, 20], "components": [
        {"type": "BoxCollider2D", "size": [220, 380], "offset": [0, -216], "isTrigger": True},
        {"type": "DummyClothsColiderController"}],
        "children": [dress_item("GirlDress3", "DressGirl3", [-0.7, -181.8], on_dummy=True)]}
    dummy = deco("Dummy", "Dummy", [-1060, floor + dh / 2])
    dummy["children"] = [dummy_spot]
    i = living.index(sofa) + 1
    living[i:i] = [dummy,
                   bed("Bed", "Bed", [-660, floor + 380 * 0.8 / 2], 0.8, [54, 20]),
                   bed("BedKid", "BedKid", [-180, floor + 340 / 2], 1.0, [40, 10])]
    byname["SofaZone"]["children"] = [{"name": "Lower", "position": [-1900, -450]}, {"name": "Upper", "position": [-1220, -250]}]
    # Two chairs at the kitchen table, in front of its ends.
    table = byname["Table"]
    table["position"] = [1080, -300]
    cw, ch = size("Chair")
    seat_y = ch / 2 - 176  # the seat point (110, 176)
    chairs = []
    for name, sprite, x in [("ChairLeft", "Chair", 790), ("ChairRight", "ChairRight", 1375)]:
        c = deco(name, sprite, [x, floor + ch / 2])
        c["children"] = [seat("ChairSpot", [0, seat_y])]
        chairs.append(c)
    i = living.index(table) + 1
    living[i:i] = chairs
    # Wearables, hand items, dresses, the weight and more food among the free items.
    items.extend([
        item("HatCap", "HatCap", [-1390, -440], extra={"itemType": "hat"}, scale=CHAR_SCALE),
        item("HatStraw", "HatStraw", [560, -450], extra={"itemType": "hat"}, scale=CHAR_SCALE),
        item("MaskCat", "MaskCat", [-880, -450], extra={"itemType": "mask"}, scale=CHAR_SCALE),
        item("Glasses", "Glasses", [1150, -460], extra={"itemType": "glasses"}, scale=CHAR_SCALE),
        item("SunGlasses", "SunGlasses", [-420, -450], extra={"itemType": "glasses"}, scale=CHAR_SCALE),
        item("Umbrella", "Umbrella", [-1250, -470], extra={"itemType": "hand"}, scale=CHAR_SCALE, pivot_y=0.1412),
        item("Balloon", "Balloon", [1560, -470], extra={"itemType": "hand"}, scale=CHAR_SCALE, pivot_y=0.0625),
        item("Weight", "Weight", [-1150, -420], tag="Weight"),
        item("GlassJuice", "GlassJuice", [1300, -470], tag="EatAbleItem"),
        dress_item("BoyDress3", "DressBoy3", [-560, -470]),
        dress_item("BoyDress1", "DressBoy1", [260, -470]),
        dress_item("GirlDress1", "DressGirl1", [1700, -470]),
    ])
    # Along the front of the floor under the beds, so that nothing hides a sleeping child.
    front = {"Book": [-860, -440], "Banana": [-720, -455], "IceCream": [-600, -420], "Toothbrush": [-200, -455],
             "Cake": [-60, -440], "MaskCat": [-985, -455], "Weight": [-1180, -450], "BoyDress3": [-470, -470],
             "SunGlasses": [-330, -455]}
    for o in items:
        if o["name"] in front: o["position"] = front[o["name"]]
    eatable = {"Apple", "Banana", "Cake", "IceCream", "Bread", "Carrot", "Cup", "Glass"}
    for o in items:
        if o["name"] in eatable: o["tag"] = "EatAbleItem"
    for spot_o in byname["Fridge"]["children"]:
        for o in spot_o.get("children", []):
            if o["name"] in ("MilkBottle", "JuiceBottle", "Cheese", "Grapes"): o["tag"] = "EatAbleItem"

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
    grid = {"name": "CharacterPanel", "tag": "GridCollider", "position": [60, 290], "scale": [PANEL_SCALE, PANEL_SCALE, 1],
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

add_characters()

scene = {"name": "house", "objects": [
    camera(),
    {"name": "AudioManager", "prefab": "SoundService"},
    {"name": "HouseManager", "components": [
        {"type": "DragAndDropBrimlo", "ItemParent": f"{C}/Items", "CurrentScroll": "Canvas/Scroll View"},
        {"type": "GroundLimits", "upperRight": f"{C}/UpperRight", "lowerLeft": f"{C}/LowerLeft", "notInGround": [f"{C}/SofaZone"]}]},
    canvas([stretched(scroll_view(3840, living), "Width")] + character_panel()),
]}
add_shell_buttons(scene)
write_scene("house", scene)
print("ok", len(items), "free items")
