"""The city's two circuits, each a single-player race against three AI drivers laid on the
street grid (so no barriers are needed), and the race screen they share:

- "Desert circuit" (race_desert): round blocks 0-3 .. 1-4 in the north-west, 2 laps.
- "Waterfront circuit" (race_waterfront): round blocks 3-0 .. 4-0 by the harbour, 1 lap.

Both run clockwise: north up the west street from a start grid of four slots behind the finish
line, then east, south and west. Each has an AI route (WaypointsContainer) along the street
centres, checkpoints at the three far crossings and the finish line (RaceWaypoint triggers with
a floating arrow and a chequered banner), a start circle beside the grid with its map icon.
The level selection of the main menu starts either one directly (scene hand-off "race"); it
also lists their online versions (online_races.py)."""
from menus import button, localized
from ui import canvas, label, rect
import online_races

CANVAS = "Race Canvas"
ROOT = "Races"
RED = "#FF5030"
PLAYER_LAYERS = ["Player", "Car"]

CIRCUITS = [
    # id, name key, English name, blocks (x0, z0, x1, z1), laps, reward
    ("race_desert", "race_desert_title", "Desert circuit", (0, 3, 1, 4), 1, 500),
    ("race_waterfront", "race_waterfront_title", "Waterfront circuit", (3, 0, 4, 0), 0, 500),
]


def _plain(name, text, size, at, colour=None):
    fields = {"text": text, "fontSize": size, "alignment": "MiddleCenter", "raycastTarget": False}
    if colour:
        fields["color"] = colour
    return {"name": name, "layer": "UI", "components": [rect(*at), {"type": "Text", "fields": fields}]}


def _group(name, anchor, position, size, children, colour="#101820D0", active=False):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
                           {"type": "GUIGroup", "fields": {"fadeDuration": 0.15}}],
            "children": children}


def _call(op):
    return [{"target": CANVAS, "component": "RaceUI", "operation": op}]


def race_canvas():
    enter = f"{CANVAS}/Enter Dialog"
    hud = f"{CANVAS}/Race Panel"
    dialog = _group("Enter Dialog", [0.5, 0], [0, 250], [720, 300], [
        _plain("Title", "Race", 44, ([0.5, 1], [0, -50], [680, 70])),
        _plain("Reward", "", 36, ([0.5, 0.5], [0, 20], [600, 50])),
        _group("Start", [0.5, 0], [0, 45], [300, 90], [
            button("Start Button", [0.5, 0.5], [0, 0], [280, 80], "Race!", "race_start", _call("OnStartMission"),
                   colour="#2E7D32E0")], colour="#00000000"),
        _group("Locked", [0.5, 0], [0, 45], [520, 90], [
            localized("Available again in", "mission_locked", 28, "Label", ([0.5, 0.5], [-70, 0], [340, 60])),
            _plain("Lock Timer", "0:00", 36, ([0.5, 0.5], [170, 0], [160, 60]))], colour="#00000000")])
    # Below the car screen's top row of buttons (which reaches 200 down the reference canvas) and
    # its damage bar (240), clear of the money display on the left: nothing of the race covers
    # a button.
    panel = _group("Race Panel", [0.5, 1], [0, -330], [820, 170], [
        localized("Lap", "race_lap", 26, "Lap Label", ([0, 1], [90, -25], [160, 36])),
        _plain("Lap", "1 / 1", 40, ([0, 1], [90, -70], [160, 56])),
        _plain("Time", "0:00", 56, ([0.5, 1], [-30, -55], [200, 80])),
        _plain("Millis", ".000", 36, ([0.5, 1], [95, -63], [110, 60])),
        localized("Best", "race_best_lap", 26, "Best Label", ([0.5, 0], [-60, 30], [120, 40])),
        _plain("Best", "-:-", 30, ([0.5, 0], [40, 30], [100, 40])),
        _plain("Best Millis", "", 26, ([0.5, 0], [115, 28], [90, 40])),
        localized("Place", "race_place", 26, "Place Label", ([1, 1], [-90, -25], [160, 36])),
        _plain("Place", "-", 40, ([1, 1], [-90, -70], [160, 56])),
        button("Give Up Button", [1, 0], [-95, 32], [170, 50], "Give up", "mission_give_up",
               _call("OnExitMission"), colour="#8E2C2CE0")], colour="#10182090")
    countdown = _plain("Countdown", "", 160, ([0.5, 0.5], [0, 20], [600, 220]), colour="#FFD040")
    leave = _call("ExitRace")
    finished = _group("Finished Popup", [0.5, 0.5], [0, 120], [640, 300], [
        localized("Race finished!", "race_finished", 44, "Title", ([0.5, 1], [0, -55], [600, 70])),
        _plain("Final Reward", "", 48, ([0.5, 0.5], [0, 10], [400, 70])),
        button("Leave Button", [0.5, 0], [0, 50], [280, 70], "Leave race", "race_leave", leave)], colour="#1B5E20E0")
    failed = _group("Failed Popup", [0.5, 0.5], [0, 120], [640, 240], [
        localized("Race lost", "race_lost", 44, "Title", ([0.5, 1], [0, -60], [600, 70])),
        button("Leave Button", [0.5, 0], [0, 50], [280, 70], "Leave race", "race_leave", leave)], colour="#7F1D1DE0")
    fields = {
        "enterDialog": enter, "enterUI": f"{enter}/Start", "enterTimerUI": f"{enter}/Locked",
        "lockTimerText": f"{enter}/Locked/Lock Timer", "mainUI": hud, "finishUI": f"{CANVAS}/Finished Popup",
        "failUI": f"{CANVAS}/Failed Popup", "timer": f"{hud}/Time", "timerMillsText": f"{hud}/Millis",
        "bestLapText": f"{hud}/Best", "bestLapMillsText": f"{hud}/Best Millis", "lapText": f"{hud}/Lap",
        "placeText": f"{hud}/Place", "countdownText": f"{CANVAS}/Countdown", "reward": f"{enter}/Reward",
        "finalReward": f"{CANVAS}/Finished Popup/Final Reward",
    }
    return canvas(CANVAS, 15, [{"type": "RaceUI", "fields": fields}],
                  [dialog, panel, countdown, finished, failed])


def _box(name, position, size, colour, rotation=None):
    t = {"position": [round(v, 3) for v in position], "scale": size}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "layer": "Default", "transform": t,
            "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"color": colour}}]}


def checkpoint(name, at, heading, street, base):
    """A trigger across the street; `heading` the way the race passes it (yaw, degrees)."""
    across = [street, 4.0, 6.0] if heading in (0, 180) else [6.0, 4.0, street]
    banner = []
    for k in range(7):  # a chequered banner across the street, shown on the final approach
        off = (k - 3) * street / 7
        pos = [off, 5.2, 0] if heading in (0, 180) else [0, 5.2, off]
        size = [street / 7, 1.0, 0.2] if heading in (0, 180) else [0.2, 1.0, street / 7]
        banner.append(_box(f"Square {k + 1}", pos, size, "#F0F0F0" if k % 2 == 0 else "#202020"))
    return {"name": name, "layer": "Trigger", "transform": {"position": [round(at[0], 3), 0.0, round(at[1], 3)]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 2.0, 0],
                                                              "size": across}},
                           {"type": "RaceWaypoint", "fields": {"arrow": f"{base}/{name}/Arrow", "finish": f"{base}/{name}/Flag"}}],
            "children": [
                {"name": "Arrow", "children": [
                    _box("Head", [0, 4.5, 0], [2.2, 0.3, 2.2], RED, [0, heading + 45, 0]),
                    _box("Post", [0, 2.2, 0], [0.2, 4.4, 0.2], "#FFFFFF")]},
                {"name": "Flag", "active": False, "children": banner}]}


def circuit(grid, race_id, title_key, title, blocks, laps, reward, path):
    x0, z0, x1, z1 = blocks
    west, east = grid.street_centre(x0), grid.street_centre(x1 + 1)
    south, north = grid.street_centre(z0), grid.street_centre(z1 + 1)
    street = 14.0
    finish_z = south + 34.0
    # The AI route along the street centres, clockwise, from just past the line round to just
    # before it (passing that last point counts the lap).
    pts = [(west, finish_z + 30)]
    pts += [(west, north)]
    pts += [((west + east) / 2, north), (east, north)]
    pts += [(east, (north + south) / 2), (east, south)]
    pts += [((west + east) / 2, south), (west, south)]
    pts += [(west, finish_z - 4)]
    route = {"name": "Route", "components": [{"type": "WaypointsContainer", "fields": {
        "waypoints": [f"{path}/Route/Point {k + 1}" for k in range(len(pts))], "passDistance": 8.0}}],
        "children": [{"name": f"Point {k + 1}", "transform": {"position": [round(x, 3), 0.0, round(z, 3)]}}
                     for k, (x, z) in enumerate(pts)]}
    slots = {"name": "Start Grid", "components": [{"type": "SpawnPoints"}],
             "children": [{"name": f"Slot {k + 1}", "transform": {
                 "position": [round(west + (-2.6 if k % 2 == 0 else 2.6), 3), 0.7, round(finish_z - 9 - 8 * (k // 2), 3)],
                 "rotation": [0, 0, 0]}} for k in range(4)]}
    checkpoints = {"name": "Checkpoints", "children": [
        checkpoint("Checkpoint 1", (west, north), 90, street, f"{path}/Checkpoints"),
        checkpoint("Checkpoint 2", (east, north), 180, street, f"{path}/Checkpoints"),
        checkpoint("Checkpoint 3", (east, south), 270, street, f"{path}/Checkpoints"),
        checkpoint("Finish Line", (west, finish_z), 0, street, f"{path}/Checkpoints")]}
    start = {"name": "Start Trigger", "layer": "Trigger",
             "transform": {"position": [round(west, 3), 0.0, round(finish_z - 14, 3)]},
             "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 1.5, 0],
                                                               "size": [12, 3, 18]}},
                            {"type": "MissionTrigger", "fields": {"type": "START", "mask": PLAYER_LAYERS}},
                            {"type": "PlaceMapProjectable",
                             "fields": {"color": {"keys": [{"time": 0, "color": RED}]}, "scale": 0.8}}]}
    fields = {"missionID": race_id, "type": "MAIN", "lockMinutesAfterComplete": 30, "laps": laps, "reward": reward,
              "ui": CANVAS, "title": title_key, "titleText": f"{CANVAS}/Enter Dialog/Title",
              "obstacle": ["Car", "Building"]}
    return {"name": title, "components": [{"type": "SinglePlayerRace", "fields": fields}],
            "children": [route, slots, checkpoints, start]}


def city_races(grid):
    offline = {"name": ROOT, "children": [circuit(grid, *c, path=f"{ROOT}/{c[2]}") for c in CIRCUITS]}
    return [race_canvas(), offline] + online_races.city_objects(offline, "Online Races")


def level_selection(city_scene, path):
    """The main menu's race list: a toggle per circuit and Start (LevelSelection)."""
    def toggle(k, race_id, key, title, is_online=False):
        name = f"{title} Toggle"
        return {"name": name, "layer": "UI",
                "components": [rect([0.5, 0.5], [0, 165 - 95 * k], [520, 82]),
                               {"type": "Image", "fields": {"color": "#1F4A3CE0" if is_online else "#2A3A4CE0"}},
                               {"type": "Toggle", "fields": {"graphic": f"{path}/{name}/Check"}},
                               {"type": "LevelSelectionToggle", "fields": {"level": city_scene, "online": is_online,
                                                                           "race": race_id}}],
                "children": [{"name": "Check", "layer": "UI",
                              "components": [rect([0, 0.5], [45, 0], [40, 40]),
                                             {"type": "Image", "fields": {"color": "#FFD040"}}]},
                             localized(title, key, 32, "Label", ([0.5, 0.5], [30, 0], [420, 70]))]}

    children = [localized("Races", "race_level_title", 48, "Title", ([0.5, 1], [0, -60], [700, 80]))]
    children += [toggle(k, c[0], c[1], c[2]) for k, c in enumerate(CIRCUITS)]
    children += [toggle(len(CIRCUITS) + k, c[0], c[1], c[2], True)
                 for k, c in enumerate(online_races.ONLINE_CIRCUITS)]
    children.append(button("Start Button", [0.5, 0], [0, 90], [320, 90], "Start", "race_level_start",
                           [{"target": path, "component": "LevelSelection", "operation": "LoadSelectedLevel"}]))
    return {"name": path.split("/")[-1], "active": False, "layer": "UI",
            "components": [rect([0.5, 0.5], [0, 0], [760, 760]), {"type": "Image", "fields": {"color": "#101820F0"}},
                           {"type": "LevelSelection", "fields": {"startButton": f"{path}/Start Button"}}],
            "children": children}


def menu_objects(city_scene):
    """The main menu's "Races" button and the level selection it opens."""
    canvas_name = "Races Canvas"
    panel_path = f"{canvas_name}/Level Selection"
    panel = level_selection(city_scene, panel_path)
    panel["children"].append(button("Close Button", [1, 1], [-60, -50], [80, 70], "X", "hud_close",
                                    [{"target": panel_path, "component": "GameObject", "operation": "SetActive",
                                      "arg": False}], back=True))
    # The dim backdrop under the list: the menu behind it can be seen but not pressed.
    panel["components"][2]["fields"].update({"blocker": f"{canvas_name}/Backdrop", "hideWhileOpen": [
        f"{canvas_name}/Races Button", "Online Menu Canvas/Online Button"]})
    backdrop = {"name": "Backdrop", "active": False, "layer": "UI",
                "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "sizeDelta": [0, 0]}},
                               {"type": "Image", "fields": {"color": "#000000B0"}}]}
    open_button = button("Races Button", [0, 0], [170, 370], [280, 90], "Races", "menu_races",
                         [{"target": panel_path, "component": "GameObject", "operation": "SetActive", "arg": True}])
    return [canvas(canvas_name, 12, [], [open_button, backdrop, panel])]
