# Writes assets/scenes/busstop.json, the place the child picks where to go.
#   python3 tools/scenes/busstop.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import anchored, stretched, write_scene  # noqa: E402

HOUSE_INDEX = 6
FARM_YARD_INDEX = 3
HONEY_SHED_INDEX = 5
BARN_INDEX = 4
SHOP_INDEX = 7
MENU_INDEX = 0


def travel(name, sprite, pos, size, index):
    return {"name": name, "position": pos, "size": size, "components": [
        {"type": "Image", "sprite": sprite},
        {"type": "Button", "onClick": [{"target": "Canvas/" + name, "operation": "LoadingScreenActivate",
                                        "argument": index}]},
        {"type": "LoadScene"}]}


scene = {"name": "busstop", "objects": [
    {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "AudioManager", "prefab": "SoundService"},
    {"name": "Canvas", "size": [1920, 1080], "components": [{"type": "Canvas"}], "children": [
        stretched({"name": "Background", "position": [0, 0], "size": [1920, 1080],
                   "components": [{"type": "Image", "sprite": "BusStopBg", "raycastTarget": False}]}),
        travel("PlaceHouse", "PlaceHouse", [-380, 110], [420.0, 420.0], HOUSE_INDEX),
        # The farm yard between the house and the barn.
        travel("PlaceFarmYard", "PlaceFarmYard", [0, 110], [300.0, 300.0], FARM_YARD_INDEX),
        # The honey shed and the shop, side by side along the pavement.
        travel("PlaceBarn", "PlaceBarn", [380, 110], [420.0, 420.0], BARN_INDEX),
        travel("PlaceHoneyShed", "PlaceHoneyShed", [-170, -350], [300.0, 300.0], HONEY_SHED_INDEX),
        travel("PlaceShop", "PlaceShop", [170, -350], [300.0, 300.0], SHOP_INDEX),
        anchored(travel("HomeButton", "HomeButton", [-840, 420], [160.0, 160.0], MENU_INDEX), "top-left")]}]}

if __name__ == "__main__":
    print("wrote", write_scene("busstop", scene))
