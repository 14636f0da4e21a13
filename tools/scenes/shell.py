# Writes the app shell's scenes: assets/scenes/splash.json, menu.json and loading.json.
#   python3 tools/scenes/shell.py
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import ROOT, anchored, stretched, write_scene  # noqa: E402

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
    return stretched(picture("Background", sprite, [0, 0], [1920, 1080], raycast))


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


def splash():
    return {"name": "splash", "objects": [shell_camera()] + services() + [
        {"name": "Splash", "components": [{"type": "SplashScreen"}]},
        shell_canvas([background("SplashBg")])]}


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
            "vibrateOn": "VibrateOn", "vibrateOff": "VibrateOff", "fan": "Canvas/Propeller",
            "parentsGate": "Canvas/ParentsGate"}]},
        shell_canvas([
            background("MenuBg"),
            picture("Propeller", "Propeller", [-345, 150], [320.0, 320.0], scale=[0.45, 0.45, 1]),
            button("PlayBtn", "PlayButton", [-50, 0], [360.0, 360.0], "Menu", "PlayBtnClicked"),
            anchored(button("SettingBtn", "SettingsButton", [820, 400], [180.0, 180.0], "Menu", "SettingBtnClicked"),
                     "top-right"),
            anchored(button("RateBtn", "RateButton", [620, 400], [180.0, 180.0], "Menu", "RateBtnClicked"), "top-right"),
            anchored(button("PolicyBtn", "PrivacyButton", [420, 400], [180.0, 180.0], "Menu", "PolicyBtnClicked"),
                     "top-right"),
            panel("SettingPanel", settings_box),
            panel("ExitPanel", exit_box),
            panel("PrivacyPanel", privacy_box, {"components": [{"type": "PrivacyPolicy"}]}),
            gate])]}


def loading():
    return {"name": "loading", "objects": [shell_camera(), {"name": "LoadingManager", "components": [{
        "type": "LoadingScene", "fillBar": "Canvas/Bar/Fill", "loading": "Canvas/Loading",
        "loadingAd": "Canvas/LoadingAd", "fan": "Canvas/Propeller"}]},
        shell_canvas([
            background("LoadingBg", raycast=True),
            {"name": "LoadingAd", "active": False,
             "children": [picture("Barn", "LoadingBarn", [0, 140], [500.0, 400.0])]},
            {"name": "Loading", "active": False,
             "children": [picture("Cloud", "LoadingCloud", [0, 150], [400.0, 260.0])]},
            picture("Propeller", "Propeller", [-600, -130], [320.0, 320.0], scale=[0.5, 0.5, 1]),
            {"name": "Bar", "position": [0, -130], "size": [1000.0, 90.0],
             "components": [{"type": "Image", "sprite": "LoadingBarBack", "raycastTarget": False}], "children": [
                {"name": "Fill", "position": [0, 0], "size": [1000.0, 90.0], "components": [
                    {"type": "Image", "sprite": "LoadingBarFill", "raycastTarget": False, "imageType": "Filled",
                     "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0}]}]}])]}


if __name__ == "__main__":
    for make in (splash, menu, loading):
        scene = make()
        print("wrote", write_scene(scene["name"], scene))
    path = os.path.join(ROOT, "assets", "prefabs", "AdService.json")
    with open(path, "w") as f:
        f.write(json.dumps(ad_service(), indent=1) + "\n")
    print("wrote", path)
