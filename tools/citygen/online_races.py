"""The online versions of the city's circuits: the same streets, checkpoints and AI route as
the single-player races, raced by a full room of three players (MultiplayerRace). Each has its
scene view (numbers 21 and 22), a start grid of three slots just past its finish line (clear of
the single-player start circle), and its own screen: the online status, countdown and nickname
dialog, the race panel with lap, time, best lap, place and the leaderboard rows, and the result
with the reward. The main menu's level selection lists them as online entries."""
from menus import button, localized
from ui import canvas, rect
import online

GRID_SLOTS = 3
ROWS = 4
GREEN = "#2E7D32E0"

# id, name key, English name, offline circuit name, laps, reward, scene view. The id is the
# circuit's own (its room's map, its best lap and its leaderboard): the online race of a circuit
# reports to the same leaderboard as the circuit.
ONLINE_CIRCUITS = [
    ("race_desert", "race_desert_online_title", "Desert circuit online", "Desert circuit", 2, 500, 21),
    ("race_waterfront", "race_waterfront_online_title", "Waterfront circuit online", "Waterfront circuit",
     1, 500, 22),
]


def _text(name, value, size, at, colour=None):
    fields = {"text": value, "fontSize": size, "alignment": "MiddleCenter", "raycastTarget": False}
    if colour:
        fields["color"] = colour
    return {"name": name, "layer": "UI", "components": [rect(*at), {"type": "Text", "fields": fields}]}


def _panel(name, at, colour, children, active=False):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(*at), {"type": "Image", "fields": {"color": colour}},
                           {"type": "CanvasGroup"}, {"type": "GUIGroup", "fields": {"fadeDuration": 0.15}}],
            "children": children}


def _row(path, i):
    me = f"{path}/Row {i + 1}"
    return {"name": f"Row {i + 1}", "active": False, "layer": "UI",
            "components": [rect([0, 1], [200, -40 - 62 * i], [380, 56]),
                           {"type": "Image", "fields": {"color": "#0B1118C0"}},
                           {"type": "CanvasGroup"}, {"type": "GUIGroup"},
                           {"type": "PlayerUI", "fields": {
                               "avatar": f"{me}/Avatar", "name": f"{me}/Name", "disconnected": f"{me}/Disconnected",
                               "number": f"{me}/Number", "distance": f"{me}/Distance"}}],
            "children": [_text("Number", "1", 28, ([0, 0.5], [24, 0], [40, 50])),
                         {"name": "Avatar", "layer": "UI", "components": [
                             rect([0, 0.5], [70, 0], [44, 44]), {"type": "Image", "fields": {"color": "#FFFFFF"}}]},
                         {**_text("Name", "", 24, ([0, 0.5], [180, 0], [160, 50])),
                          "components": [rect([0, 0.5], [180, 0], [160, 50]),
                                         {"type": "Text", "fields": {"text": "", "fontSize": 24,
                                                                     "alignment": "MiddleLeft",
                                                                     "raycastTarget": False}}]},
                         _text("Distance", "", 22, ([1, 0.5], [-50, 0], [100, 50])),
                         {"name": "Disconnected", "active": False, "layer": "UI", "components": [
                             rect([1, 0.5], [-14, 0], [20, 20]), {"type": "Image", "fields": {"color": "#D02020"}}]}]}


def race_canvas(name, mission_path, race_ui_path):
    """One online circuit's screen: the online mission screen plus the race screen."""
    path = name
    hud = f"{path}/Race Panel"
    board = f"{hud}/Leaderboard"
    leave = [{"target": path, "component": "RaceUI", "operation": "ExitRace"}]
    panel = _panel("Race Panel", ([0.5, 1], [0, -120], [900, 170]), "#10182090", [
        localized("Lap", "race_lap", 26, "Lap Label", ([0, 1], [90, -30], [160, 40])),
        _text("Lap", "1 / 1", 40, ([0, 1], [90, -80], [160, 60])),
        _text("Time", "0:00", 56, ([0.5, 1], [-30, -70], [200, 80])),
        _text("Millis", ".000", 36, ([0.5, 1], [95, -78], [110, 60])),
        localized("Best", "race_best_lap", 26, "Best Label", ([0.5, 0], [-60, 28], [120, 40])),
        _text("Best", "-:-", 30, ([0.5, 0], [40, 28], [100, 40])),
        _text("Best Millis", "", 26, ([0.5, 0], [115, 26], [90, 40])),
        localized("Place", "race_place", 26, "Place Label", ([1, 1], [-90, -30], [160, 40])),
        _text("Place", "-", 40, ([1, 1], [-90, -80], [160, 60])),
        {"name": "Leaderboard", "layer": "UI", "components": [rect([0, 1], [-260, -60], [400, 260])],
         "children": [localized("Leaderboard", "race_leaderboard", 24, "Title", ([0.5, 1], [0, 20], [380, 36]))]
         + [_row(board, i) for i in range(ROWS)]},
    ])
    won = _panel("Race Won", ([0.5, 0.5], [0, 60], [640, 300]), "#1B5E20E0", [
        localized("Race finished!", "race_finished", 44, "Title", ([0.5, 1], [0, -55], [600, 70])),
        _text("Final Reward", "", 48, ([0.5, 0.5], [0, 10], [400, 70])),
        button("Leave Button", [0.5, 0], [0, 50], [280, 70], "Leave race", "race_leave", leave)])
    lost = _panel("Race Lost", ([0.5, 0.5], [0, 60], [640, 240]), "#7F1D1DE0", [
        localized("Race lost", "race_lost", 44, "Title", ([0.5, 1], [0, -60], [600, 70])),
        button("Leave Button", [0.5, 0], [0, 50], [280, 70], "Leave race", "race_leave", leave)])
    race_fields = {"mainUI": hud, "finishUI": f"{path}/Race Won", "failUI": f"{path}/Race Lost",
                   "timer": f"{hud}/Time", "timerMillsText": f"{hud}/Millis", "bestLapText": f"{hud}/Best",
                   "bestLapMillsText": f"{hud}/Best Millis", "lapText": f"{hud}/Lap", "placeText": f"{hud}/Place",
                   "finalReward": f"{path}/Race Won/Final Reward"}
    screen = online.ui_fields(path, mission_path)
    screen.pop("gameUI")  # the race panel is the race screen's own
    # The race screen first: the mission's `ui` (a mission screen on this canvas) is the first
    # one the canvas holds.
    out = canvas(path, 42, [{"type": "RaceUI", "fields": race_fields},
                            {"type": "OnlineMissionUI", "fields": screen}],
                 online.common_screen(path, "OnlineMissionUI") + [panel, won, lost])
    out["children"][0]["children"][1]["components"].append(
        {"type": "NetworkPlayersText", "fields": {"text": f"{path}/HUD/Players"}})
    return out


def online_circuit(offline, race_id, title, laps, reward, view, canvas_name, path):
    """A copy of the offline circuit's route and checkpoints under a MultiplayerRace."""
    route, grid, checkpoints = (next(c for c in offline["children"] if c["name"] == n)
                                for n in ("Route", "Start Grid", "Checkpoints"))
    offline_path = f"Races/{offline['name']}"

    def rebase(value):
        if isinstance(value, str):
            return value.replace(offline_path, path)
        if isinstance(value, list):
            return [rebase(v) for v in value]
        if isinstance(value, dict):
            return {k: rebase(v) for k, v in value.items()}
        return value

    first = grid["children"][0]["transform"]["position"]
    west, line_z = first[0] + 2.6, first[2] + 9
    spawn = {"name": "Spawn", "children": [
        {"name": f"Slot {k + 1}", "transform": {
            "position": [round(west + (-2.6 if k % 2 == 0 else 2.6), 3), 0.7, round(line_z + 8 + 8 * (k // 2), 3)],
            "rotation": [0, 0, 0]}} for k in range(GRID_SLOTS)]}
    fields = {"missionID": race_id, "laps": laps, "reward": reward, "ui": canvas_name,
              "obstacle": ["Car", "Building"], "checkpointClip": "coin", "maxWailingTime": 180}
    return {"name": title,
            "components": [{"type": "NetworkView", "fields": {"sceneViewId": view}},
                           {"type": "AudioSource", "fields": {"clip": "coin", "loop": False, "playOnAwake": False}},
                           {"type": "MultiplayerRace", "fields": fields}],
            "children": [rebase(route), spawn, rebase(checkpoints)]}


def city_objects(offline_root, root):
    """The online circuits under `root`, copied from the offline ones under `offline_root`."""
    out, circuits = [], []
    for race_id, _key, title, offline_name, laps, reward, view in ONLINE_CIRCUITS:
        offline = next(c for c in offline_root["children"] if c["name"] == offline_name)
        canvas_name = f"{title} Canvas"
        path = f"{root}/{title}"
        circuits.append(online_circuit(offline, race_id, title, laps, reward, view, canvas_name, path))
        out.append(race_canvas(canvas_name, path, path))
    return [{"name": root, "children": circuits}] + out
