"""The two travel buttons every play scene carries: home (the main menu, build index 0) at the top
left and the bus stop (build index 2) at the top right, both away from the bottom edge where the
child plays. Each goes through the loading screen.

Call from a scene script once the scene dict is complete:

    from shell_buttons import add_shell_buttons
    add_shell_buttons(scene)            # scene = {"objects": [...]} with a root named "Canvas"
"""

MENU_INDEX = 0
BUS_STOP_INDEX = 2
BUTTON_SIZE = [160, 160]  # HomeButton.svg and BusStopButton.svg
# Canvas units from the screen's centre (1920 x 1080), side by side at the top right (the top left
# holds the house's character icon): home in the corner, the bus stop beside it.
HOME_POSITION = [840, 420]
BUS_STOP_POSITION = [650, 420]


def travel_button(name, sprite, position, build_index, canvas_name="Canvas"):
    return {
        "name": name,
        "position": list(position),
        "size": list(BUTTON_SIZE),
        "components": [
            {"type": "Image", "sprite": sprite},
            {"type": "Button", "onClick": [{"target": canvas_name + "/" + name,
                                            "operation": "LoadingScreenActivate",
                                            "argument": build_index}]},
            {"type": "LoadScene"},
        ],
    }


def add_shell_buttons(scene, canvas_name="Canvas", home=True, bus_stop=True, after="Scroll View",
                      home_position=HOME_POSITION, bus_stop_position=BUS_STOP_POSITION):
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
        wanted.append(("HomeButton", "HomeButton", home_position, MENU_INDEX))
    if bus_stop:
        wanted.append(("BusStopButton", "BusStopButton", bus_stop_position, BUS_STOP_INDEX))
    at = next((i + 1 for i, c in enumerate(children) if c.get("name") == after), len(children))
    for name, sprite, position, index in wanted:
        if name in taken:
            raise ValueError('the canvas already has a child named "%s"' % name)
        children.insert(at, travel_button(name, sprite, position, index, canvas_name))
        at += 1
    return scene
