# Writes the app shell's scenes: assets/scenes/splash.json, menu.json and loading.json.
#   python3 tools/scenes/shell.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ROOT, anchored, size, stretched, write_scene  # noqa: E402

DIM = [0.16, 0.11, 0.07, 0.55]
# What the game does with data, said exactly (the privacy panel).
PRIVACY_TEXT = ("Clover Farm asks for no personal data and keeps only its own settings, on this device. "
                "Every ad request asks for non-personalised ads for children (child-directed, rated G), "
                "and the ad partners are told the player is a child. "
                "Links out of the game open only after a grown-up's press and hold.")


def picture(name, sprite, pos, size, raycast=False, **kw):
    o = {"name": name, "position": pos, "size": size,
         "components": [{"type": "Image", "sprite": sprite, "raycastTarget": raycast}]}
    o.update(kw)
    return o


def button(name, sprite, pos, size, target, operation, argument=None):
    click = {"target": target, "operation": operation}
    if argument is not None:
        click["argument"] = argument
    return {"name": name, "position": pos, "size": size,
            "components": [{"type": "Image", "sprite": sprite}, {"type": "Button", "onClick": [click]}]}


def shell_camera():
    return {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]}


def shell_canvas(children):
    return {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": children}


def services():
    return [{"name": "AudioManager", "prefab": "SoundService"}, {"name": "AdService", "prefab": "AdService"}]


def background(sprite, raycast=False):
    """A picture behind everything, at least as high as the screen and covering its width."""
    return stretched(picture("Background", sprite, [0, 0], size(sprite), raycast))


def dim(color=DIM):
    return stretched({"name": "Dim", "position": [0, 0], "size": [1920, 1080],
                      "components": [{"type": "Image", "color": color}]}, "Both")


def panel(name, box, extra=None):
    o = {"name": name, "active": False, "size": [1920, 1080], "children": [dim(), box]}
    if extra:
        o.update(extra)
    return o


def parents_gate(refs, ids=False):
    """The parents' gate panel: hold the hand, slide to the ring and keep holding. `refs` name its
    parts for the scene data (paths, or "#id" inside a template, with `ids`)."""
    def named(o, key):
        if ids:
            o["id"] = refs[key][1:]
        return o
    return named(stretched({"name": "ParentsGate", "position": [0, 0], "size": [1920, 1080], "active": False, "components": [
        {"type": "Image", "color": [0.16, 0.11, 0.07, 0.75]},
        {"type": "ParentsGate", "hand": refs["hand"], "ring": refs["ring"], "progress": refs["progress"],
         "holdSeconds": 3}], "children": [
        named(anchored(picture("Hand", "ParentGateHand", [-640, -60], [240.0, 240.0], raycast=True), "left"), "hand"),
        named(anchored({"name": "Ring", "position": [640, -60], "size": [260.0, 260.0],
                        "components": [{"type": "Image", "sprite": "ParentGateRing"}], "children": [
            named({"name": "Progress", "position": [0, 0], "size": [260.0, 260.0], "components": [
                {"type": "Image", "sprite": "ParentGateRing", "color": [0.55, 0.76, 0.29, 1], "raycastTarget": False,
                 "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0}]}, "progress")]}, "right"), "ring"),
        anchored(button("CloseBtn", "CloseButton", [820, 420], [150.0, 150.0], refs["self"], "Close"),
                 "top-right")]}, "Both"), "self")


def ad_service():
    """The advertising service's template: it survives every scene change and carries its own
    parents' gate on a canvas over every scene, so its store link never opens without one."""
    refs = {"hand": "#AdGateHand", "ring": "#AdGateRing", "progress": "#AdGateProgress", "self": "#AdGate"}
    return {"object": {"name": "AdService", "size": [1920, 1080], "components": [
        {"type": "Persistent"},
        {"type": "Canvas", "sortingOrder": 50},
        {"type": "MobAdsNetwork", "PackageName": "com.cloverfarm.pretendplay",
         "InterstitialIds": ["ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/8691691433"],
         "parentsGate": "#AdGate"},
        {"type": "AdsCallingDemo"}], "children": [parents_gate(refs, ids=True)]}}


def farm_group(sprite, children=()):
    """The farm in front of a background: one picture 2640 wide standing on the screen's bottom edge,
    whole from 4:3 (where it shrinks evenly to fit) to 21:9 (where its fields reach the sides).
    Children are placed from the group's origin, the middle of the bottom edge."""
    pictures = [picture("Picture", sprite, [0, 540], [2640, 1080])] if sprite else []
    group = {"name": "Farm", "position": [0, -540], "size": [1920, 1080], "pivot": [0.5, 0],
             "children": pictures + list(children)}
    return anchored(group, "bottom", offset=[0, 0], safe=False, stretch="Fit")


def splash():
    return {"name": "splash", "objects": [shell_camera()] + services() + [
        {"name": "Splash", "components": [{"type": "SplashScreen"}]},
        shell_canvas([background("SplashBg"), farm_group("SplashFarm")])]}


def play_button():
    """The one big target: in the middle of every screen, breathing in and out."""
    play = button("PlayBtn", "PlayButton", [20, -20], [360.0, 360.0], "Menu", "PlayBtnClicked")
    play["components"].append({"type": "VimbleScaleHelper", "EndPoint": [1.08, 1.08, 1], "loopType": "pingPong",
                               "time": 0.7, "EaseType": "easeInOutSine"})
    return anchored(play, "centre", offset=[20, -20], safe=False)


# The grown-ups' buttons: small (but never under 96), faded, in the corner far from the play button.
PARENT_SIZE = 100
PARENT_TINT = [0.9, 0.9, 0.9, 0.7]


def parent_buttons():
    out = []
    for i, (name, sprite, op) in enumerate([("SettingBtn", "SettingsButton", "SettingBtnClicked"),
                                            ("RateBtn", "RateButton", "RateBtnClicked"),
                                            ("PolicyBtn", "PrivacyButton", "PolicyBtnClicked")]):
        offset = [-(24 + PARENT_SIZE / 2) - i * (PARENT_SIZE + 16), -(24 + PARENT_SIZE / 2)]
        b = button(name, sprite, [0, 0], [PARENT_SIZE, PARENT_SIZE], "Menu", op)
        b["components"][0]["color"] = PARENT_TINT
        out.append(anchored(b, "top-right", offset=offset))
    return out


def animal(name, sprite, pos, sound, hop=40):
    """A picture that answers a tap: its call (a named sound) and a hop of its body. The tap area,
    an invisible image, is at least 160 square (a toddler's finger even where the farm shrinks)."""
    w, h = size(sprite)
    area = [max(w, 160), max(h, 160)]
    path = "Canvas/Farm/" + name
    return {"name": name, "position": pos, "size": area, "components": [
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "Button", "onClick": [{"target": path, "operation": "Speak"}]},
        {"type": "AnimalVoice", "soundName": sound, "hopHeight": hop}],
        "children": [picture("Body", sprite, [0, 0], [w, h])]}


def sun_button():
    # The tap area, over the sun's face, stays below the banner; the picture is drawn where it was.
    o = {"name": "Sun", "position": [-750, 300], "size": [220, 220], "components": [
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "Button", "onClick": [{"target": "Canvas/Sun", "operation": "Speak"}]},
        {"type": "AnimalVoice", "soundName": "SunChime", "hopHeight": 24}],
        "children": [picture("Body", "MenuSun", [0, 60], [320, 320])]}
    return o


def propeller():
    """The propeller on the silo's roof, turned by the menu: a tap gives a pulse and a click."""
    o = picture("Propeller", "Propeller", [-345, 690], [320.0, 320.0], scale=[0.45, 0.45, 1])
    o["components"] += [{"type": "BoxCollider2D", "size": [320, 320], "isTrigger": True},
                        {"type": "MyButton", "targetObject": "Canvas/Farm/Propeller", "methodName": "Speak"},
                        {"type": "AnimalVoice", "soundName": "Clicked"}]
    return o


def menu():
    settings_box = {"name": "Box", "position": [0, 0], "size": [1100.0, 760.0],
                    "components": [{"type": "Image", "sprite": "PanelBg"}], "children": [
        button("MusicBtn", "MusicOn", [-300, 20], [220.0, 220.0], "Menu", "SoundMusicBtnClicked", 1),
        button("SoundBtn", "SoundOn", [0, 20], [220.0, 220.0], "Menu", "SoundMusicBtnClicked", 2),
        button("VibrateBtn", "VibrateOn", [300, 20], [220.0, 220.0], "Menu", "SoundMusicBtnClicked", 3),
        # For a grown-up, behind the gate: every place forgets what was made there.
        button("AfreshBtn", "StartAfreshButton", [0, -250], [150.0, 150.0], "Menu", "StartAfreshBtnClicked"),
        button("CloseBtn", "CloseButton", [470, 300], [150.0, 150.0], "Menu", "ClosePanels")]}
    exit_box = {"name": "Box", "position": [0, 0], "size": [800.0, 500.0],
                "components": [{"type": "Image", "sprite": "PanelSmall"}], "children": [
        picture("ExitIcon", "ExitButton", [0, 110], [180.0, 180.0]),
        button("YesBtn", "YesButton", [-170, -90], [220.0, 220.0], "Menu", "ExitYesBtn"),
        button("NoBtn", "NoButton", [170, -90], [220.0, 220.0], "Menu", "ExitNoBtn")]}
    privacy_box = {"name": "Box", "position": [0, 0], "size": [1100.0, 760.0],
                   "components": [{"type": "Image", "sprite": "PanelBg"}], "children": [
        {"name": "Text", "position": [0, 0], "size": [900, 500], "components": [
            {"type": "Text", "text": PRIVACY_TEXT, "fontSize": 40}]},
        button("CloseBtn", "CloseButton", [470, 300], [150.0, 150.0], "Canvas/PrivacyPanel", "OnDisablePolicy")]}
    gate = parents_gate({"hand": "Canvas/ParentsGate/Hand", "ring": "Canvas/ParentsGate/Ring",
                         "progress": "Canvas/ParentsGate/Ring/Progress", "self": "Canvas/ParentsGate"})
    return {"name": "menu", "objects": [shell_camera()] + services() + [
        {"name": "Menu", "components": [{
            "type": "MainMenu", "exitPanel": "Canvas/ExitPanel", "settingPanel": "Canvas/SettingPanel",
            "privecyPanel": "Canvas/PrivacyPanel", "musicBtn": "Canvas/SettingPanel/Box/MusicBtn",
            "soundBtn": "Canvas/SettingPanel/Box/SoundBtn", "vibrateBtn": "Canvas/SettingPanel/Box/VibrateBtn",
            "on": "MusicOn", "off": "MusicOff", "soundOn": "SoundOn", "soundOff": "SoundOff",
            "vibrateOn": "VibrateOn", "vibrateOff": "VibrateOff", "fan": "Canvas/Farm/Propeller",
            "parentsGate": "Canvas/ParentsGate"}]},
        shell_canvas([
            background("MenuBg"),
            # The sun in the corner chimes and hops when tapped (its tap area below the banner).
            anchored(sun_button(), "top-left", safe=False),
            # The animals look over the fence (drawn over them) and answer a tap with their call and a
            # hop; the propeller turns on the silo's roof.
            farm_group("MenuFarm", [
                animal("Cow", "MenuCow", [460, 386], "Cow"),
                animal("Sheep", "MenuSheep", [700, 361.5], "Sheep"),
                animal("Pig", "MenuPig", [-540, 354], "Piggy"),
                picture("Fence", "MenuFarmFront", [0, 540], [2640, 1080]),
                animal("Chick", "MenuChick", [230, 355], "ChickenReaction"),
                propeller()]),
            play_button(),
        ] + parent_buttons() + [
            panel("SettingPanel", settings_box),
            panel("ExitPanel", exit_box),
            panel("PrivacyPanel", privacy_box, {"components": [{"type": "PrivacyPolicy"}]}),
            gate])]}


def hop(name, sprite, pos, height, seconds, delay=0.0, scale=1.0):
    """A small animal hopping on the spot (in its parent's units)."""
    w, h = size(sprite)
    o = picture(name, sprite, pos, [w, h], scale=[scale, scale, 1])
    o["components"].append({"type": "VimbleMoveHelper", "EndPoint": [pos[0], pos[1] + height, 0], "islocal": True,
                            "loopType": "pingPong", "time": seconds, "delay": delay, "EaseType": "easeOutQuad"})
    return o


def loading():
    # The windmill on the left hill, the barn (or, offline, a cloud) in the middle, a hen and chicks
    # busy in the grass and the bar lying in it below the barn. The whole picture shrinks evenly on
    # screens narrower than 16:9 (the canvas itself fits the screen) and shows more meadow on wider ones.
    w, h = size("WindmillTower")
    hen = picture("Hen", "HenStand", [680, -340], list(size("HenStand")), pivot=[0.5, 0.1])
    hen["components"].append({"type": "VimbleRotateHelper", "EndingRotation": [0, 0, -14], "loopType": "pingPong",
                              "time": 0.4, "EaseType": "easeInOutSine"})
    # The propeller plane crosses the sky while its sound plays: left to right within the 4 s.
    pw, ph = size("Plane")
    plane = picture("Plane", "Plane", [-1500, 300], [pw, ph], scale=[0.8, 0.8, 1])
    plane["components"].append({"type": "VimbleMoveHelper", "EndPoint": [1500, 380, 0], "islocal": True,
                                "time": 3.8, "EaseType": "linear"})
    bar = {"name": "Bar", "position": [0, -300], "size": [1000.0, 90.0],
           "components": [{"type": "Image", "sprite": "LoadingBarBack", "raycastTarget": False}], "children": [
        {"name": "Fill", "position": [0, 0], "size": [1000.0, 90.0], "components": [
            {"type": "Image", "sprite": "LoadingBarFill", "raycastTarget": False, "imageType": "Filled",
             "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0}]}]}
    canvas = shell_canvas([
        background("LoadingBg", raycast=True),
        plane,
        picture("Windmill", "WindmillTower", [-560, -50], [w, h]),
        picture("Propeller", "Propeller", [-560, 70], [320.0, 320.0], scale=[0.75, 0.75, 1]),
        {"name": "LoadingAd", "active": False,
         "children": [picture("Barn", "LoadingBarn", [0, 120], [500.0, 400.0])]},
        {"name": "Loading", "active": False,
         "children": [picture("Cloud", "LoadingCloud", [0, 150], [400.0, 260.0])]},
        hen,
        hop("ChickLeft", "Chick", [-780, -430], 36, 0.32),
        hop("ChickRight", "Chick", [-640, -420], 30, 0.28, delay=0.15),
        hop("ChickHen", "Chick", [800, -420], 34, 0.3, delay=0.08),
        bar])
    canvas["components"].append({"type": "ScreenAnchor", "anchor": [0.5, 0.5], "useSafeArea": False,
                                 "stretch": "Fit"})
    return {"name": "loading", "objects": [shell_camera(), {"name": "LoadingManager", "components": [{
        "type": "LoadingScene", "fillBar": "Canvas/Bar/Fill", "loading": "Canvas/Loading",
        "loadingAd": "Canvas/LoadingAd", "fan": "Canvas/Propeller"}]}, canvas]}


if __name__ == "__main__":
    for make in (splash, menu, loading):
        scene = make()
        print("wrote", write_scene(scene["name"], scene))
    path = os.path.join(ROOT, "assets", "prefabs", "AdService.json")
    with open(path, "w") as f:
        f.write(json.dumps(ad_service(), indent=1) + "\n")
    print("wrote", path)
