"""The two travel buttons every play scene carries: home (the main menu) in the top right corner
and the bus stop beside it, both away from the bottom edge where the
child plays and anchored to the screen's top right corner below the banner, so they stay on every
screen shape. Each goes through the loading screen.

Call from a scene script once the scene dict is complete:

    from shell_buttons import add_shell_buttons
    add_shell_buttons(scene)            # scene = {"objects": [...]} with a root named "Canvas"
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import anchor_point, anchored, build_index  # noqa: E402

MENU_INDEX = build_index("menu")
BUS_STOP_INDEX = build_index("busstop")
BUTTON_SIZE = [160, 160]  # MenuButton.svg and BusStopButton.svg
MARGIN = 24  # from the screen's edge and from the banner, canvas units
GAP = 30     # between the two buttons
# Canvas units from the top right corner of the safe area (below the banner), side by side (the top
# left holds the house's character icon): home in the corner, the bus stop beside it.
HOME_OFFSET = [-(MARGIN + BUTTON_SIZE[0] / 2), -(MARGIN + BUTTON_SIZE[1] / 2)]
BUS_STOP_OFFSET = [HOME_OFFSET[0] - BUTTON_SIZE[0] - GAP, HOME_OFFSET[1]]


def travel_button(name, sprite, offset, build_index, canvas_name="Canvas"):
    corner = anchor_point("top-right")
    return anchored({
        "name": name,
        "position": [corner[0] + offset[0], corner[1] + offset[1]],
        "size": list(BUTTON_SIZE),
        "components": [
            {"type": "Image", "sprite": sprite},
            {"type": "Button", "onClick": [{"target": canvas_name + "/" + name,
                                            "operation": "LoadingScreenActivate",
                                            "argument": build_index}]},
            {"type": "LoadScene"},
        ],
    }, "top-right", offset=offset)


def add_shell_buttons(scene, canvas_name="Canvas", home=True, bus_stop=True, after="Scroll View",
                      home_offset=HOME_OFFSET, bus_stop_offset=BUS_STOP_OFFSET):
    """Puts the buttons among the canvas root's children right after the child named `after` (the
    scroll view), so they draw over the scrolling scene and stay put while it scrolls, and panels
    that come later (the character panel) still open over them; without such a child they go last.
    Returns the scene. Raises ValueError when there is no such root or the buttons are there
    already."""
    canvas = next((o for o in scene.get("objects", []) if o.get("name") == canvas_name), None)
    if canvas is None:
        raise ValueError('no root object named "%s" in the scene' % canvas_name)
    children = canvas.setdefault("children", [])
    taken = {c.get("name") for c in children}
    wanted = []
    if home:
        # The way to the menu has its own picture, the game's clover: a house picture would be
        # taken for the house place.
        wanted.append(("HomeButton", "MenuButton", home_offset, MENU_INDEX))
    if bus_stop:
        wanted.append(("BusStopButton", "BusStopButton", bus_stop_offset, BUS_STOP_INDEX))
    at = next((i + 1 for i, c in enumerate(children) if c.get("name") == after), len(children))
    for name, sprite, offset, index in wanted:
        if name in taken:
            raise ValueError('the canvas already has a child named "%s"' % name)
        children.insert(at, travel_button(name, sprite, offset, index, canvas_name))
        at += 1
    return scene
