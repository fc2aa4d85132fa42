"""The city's missions: the mission manager, the mission HUD (start dialog with the reward and
the lock timer, the running panel with its objective, timer and give-up button, the finished and
failed popups, the first-time tutorial panels) and three missions on the open square beside the
player's start:

- "Cash Bonus" (cash_bonus): an INSTANT mission that pays 500 at once, then locks for 30 min.
  Start circle on the square's pavement 10 m ahead-right of the player's start.
- "Checkpoint Run" (checkpoint_run): a SIDE, timed mission: 300 s to drive to the checkpoint on
  the crossing 111 m up the street beside the car spawn and stop inside it, for 1000. Start
  circle on the square's pavement 8 m right of the player's start.
- "Cross-town Run" (cross_town_run): the same across the town, 240 s to the crossing three
  streets east of that one, for 1500. Start circle 20 m in from the square's south edge.

While a run is on the other run is hidden (both are SIDE missions); the cash bonus stays.

Each start circle has a marker on the ground, a beacon and an icon on the maps; the checkpoint
shows its marker, beacon and on-screen target while the run is on."""
from menus import button, localized, panel
from ui import canvas, rect

CANVAS = "Mission Canvas"
ROOT = "Missions"
PAVEMENT_TOP = 0.15
GOLD = "#FFC830"
TEAL = "#30D0C0"
PLAYER_LAYERS = ["Player", "Car"]
RUN_TUTORIAL = ("A timed mission: get into your car, drive to the marked checkpoint and stop inside it before "
                "the clock runs out.")


def _group(name, anchor, position, size, children, active=False, colour="#101820D0"):
    """A GUIGroup panel on dark glass."""
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
                           {"type": "GUIGroup", "fields": {"fadeDuration": 0.15}}],
            "children": children}


def _text(name, text, key, size, at):
    return localized(text, key, size, name, at) if key else _plain(name, text, size, at)


def _plain(name, text, size, at):
    return {"name": name, "layer": "UI",
            "components": [rect(*at), {"type": "Text", "fields": {"text": text, "fontSize": size,
                                                                   "alignment": "MiddleCenter",
                                                                   "raycastTarget": False}}]}


def _hud_call(operation):
    return [{"target": CANVAS, "component": "MissionUI", "operation": operation}]


def _hide(path):
    return [{"target": path, "component": "GUIGroup", "operation": "Hide"}]


def hud():
    """The mission HUD canvas; MissionUI on the canvas itself."""
    enter = f"{CANVAS}/Enter Dialog"
    running = f"{CANVAS}/Mission Panel"
    start_ui = _group("Start", [0.5, 0], [0, 45], [300, 90], [
        button("Start Button", [0.5, 0.5], [0, 0], [280, 80], "Start", "mission_start", _hud_call("OnStartMission"),
               colour="#2E7D32E0")], colour="#00000000")
    locked_ui = _group("Locked", [0.5, 0], [0, 45], [520, 90], [
        _text("Label", "Available again in", "mission_locked", 28, ([0.5, 0.5], [-70, 0], [340, 60])),
        _plain("Lock Timer", "0:00", 36, ([0.5, 0.5], [170, 0], [160, 60]))], colour="#00000000")
    dialog = _group("Enter Dialog", [0.5, 0], [0, 250], [720, 300], [
        _plain("Title", "Mission", 44, ([0.5, 1], [0, -50], [680, 70])),
        _plain("Reward", "", 36, ([0.5, 0.5], [0, 20], [600, 50])),
        start_ui, locked_ui])
    main = _group("Mission Panel", [0.5, 1], [0, -250], [760, 150], [
        _plain("Objective", "", 30, ([0.5, 1], [0, -40], [740, 60])),
        button("Give Up Button", [0.5, 0], [0, 40], [220, 60], "Give up", "mission_give_up",
               _hud_call("OnExitMission"), colour="#8E2C2CE0")], colour="#10182090")
    timer = _group("Timer Panel", [0.5, 1], [0, -370], [240, 80], [
        _plain("Time", "5:00", 48, ([0.5, 0.5], [0, 0], [220, 70]))], colour="#10182090")
    exit_dialog = _group("Exit Dialog", [0.5, 0], [0, 250], [600, 120], [
        _text("Label", "Stop here to finish", "mission_finish_here", 32, ([0.5, 0.5], [0, 0], [560, 60]))])
    finished = _group("Finished Popup", [0.5, 0.5], [0, 120], [640, 260], [
        _text("Title", "Mission complete!", "mission_complete", 44, ([0.5, 1], [0, -55], [600, 70])),
        _plain("Final Reward", "", 48, ([0.5, 0.5], [0, 0], [400, 70])),
        button("OK Button", [0.5, 0], [0, 50], [200, 70], "OK", "mission_ok", _hide(f"{CANVAS}/Finished Popup"))],
        colour="#1B5E20E0")
    failed = _group("Failed Popup", [0.5, 0.5], [0, 120], [640, 220], [
        _text("Title", "Mission failed", "mission_failed", 44, ([0.5, 1], [0, -60], [600, 70])),
        button("OK Button", [0.5, 0], [0, 50], [200, 70], "OK", "mission_ok", _hide(f"{CANVAS}/Failed Popup"))],
        colour="#7F1D1DE0")
    preloader = _group("Preloader", [0.5, 0.5], [0, 0], [500, 120], [
        _text("Label", "Connecting...", "mission_connecting", 36, ([0.5, 0.5], [0, 0], [460, 80]))])
    fields = {
        "enterDialog": enter, "exitDialog": f"{CANVAS}/Exit Dialog", "enterUI": f"{enter}/Start",
        "enterTimerUI": f"{enter}/Locked", "lockTimerText": f"{enter}/Locked/Lock Timer",
        "preloaderUI": f"{CANVAS}/Preloader", "mainUI": running, "finishUI": f"{CANVAS}/Finished Popup",
        "failUI": f"{CANVAS}/Failed Popup", "timerUI": f"{CANVAS}/Timer Panel", "timer": f"{CANVAS}/Timer Panel/Time",
        # Green with time to spare, amber, then red in the last fifth.
        "timerGradient": {"keys": [{"time": 0, "color": "#FF4040"}, {"time": 0.2, "color": "#FFB030"},
                                   {"time": 0.5, "color": "#FFFFFF"}]},
        "reward": f"{enter}/Reward", "finalReward": f"{CANVAS}/Finished Popup/Final Reward",
        # Long enough to read; a driver need not let go of the wheel to close it.
        "resultSeconds": 6,
    }
    return canvas(CANVAS, 14, [{"type": "MissionUI", "fields": fields}],
                  [dialog, main, timer, exit_dialog, finished, failed, preloader,
                   tutorial("Cash Tutorial", "mission_cash_bonus_tutorial",
                            "Walk into a gold circle to find a mission. This one pays a bonus at once; "
                            "then it rests for a while."),
                   tutorial("Run Tutorial", "mission_checkpoint_tutorial", RUN_TUTORIAL),
                   tutorial("Cross-town Tutorial", "mission_checkpoint_tutorial", RUN_TUTORIAL)])


def tutorial(name, key, text):
    """A first-time panel: the mission adds its start to the button; the button hides the panel."""
    path = f"{CANVAS}/{name}"
    return {"name": name, "active": False, "layer": "UI",
            "components": [rect([0.5, 0.5], [0, 190], [900, 460]), {"type": "Image", "fields": {"color": "#0D2438F0"}},
                           {"type": "GUIGroup", "fields": {"fadeDuration": 0.15}}],
            "children": [localized("Missions", "mission_tutorial_title", 48, "Title", ([0.5, 1], [0, -60], [800, 80])),
                         localized(text, key, 32, "Text", ([0.5, 0.5], [0, 20], [820, 200])),
                         button("Go Button", [0.5, 0], [0, 70], [300, 90], "Let's go", "mission_tutorial_go",
                                _hide(path), colour="#2E7D32E0")]}


def beacon(colour, radius):
    """A ring on the ground and a pole of light above it, seen from down the street."""
    return [{"name": "Ring", "layer": "Default", "transform": {"position": [0, 0.03, 0], "scale": [2 * radius, 0.02, 2 * radius]},
             "components": [{"type": "MeshFilter", "fields": {"primitive": "Cylinder"}},
                            {"type": "MeshRenderer", "fields": {"color": colour}}]},
            {"name": "Beacon", "layer": "Default", "transform": {"position": [0, 3.0, 0], "scale": [0.25, 3.0, 0.25]},
             "components": [{"type": "MeshFilter", "fields": {"primitive": "Cylinder"}},
                            {"type": "MeshRenderer", "fields": {"color": colour}}]}]


def trigger(name, kind, position, size, colour, mask, extra=()):
    half_h = size[1] / 2
    return {"name": name, "layer": "Trigger", "transform": {"position": position},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, half_h, 0], "size": size}},
                           {"type": "MissionTrigger", "fields": {"type": kind, "mask": mask}},
                           {"type": "PlaceMapProjectable",
                            "fields": {"color": {"keys": [{"time": 0, "color": colour}]}, "icon": "map_mission",
                                       "scale": 1.2, "mainMap": "Map Canvas/Map Screen/Map",
                                       "additionalMaps": ["Map Canvas/Minimap"]}}] + list(extra),
            "children": beacon(colour, min(size[0], size[2]) / 2)}


def square_spot(grid, square, dx, dz):
    """A point on the open square's pavement, dx / dz metres from its south-west corner."""
    return [round(grid.block_min(square[0]) + dx, 3), PAVEMENT_TOP, round(grid.block_min(square[1]) + dz, 3)]


def cash_bonus(grid, square):
    path = f"{ROOT}/Cash Bonus"
    fields = {"missionID": "cash_bonus", "type": "INSTANT", "lockMinutesAfterComplete": 30, "reward": 500,
              "ui": CANVAS, "firstTimeTutorial": f"{CANVAS}/Cash Tutorial",
              "title": "mission_cash_bonus_title", "objective": "mission_cash_bonus_objective",
              "titleText": f"{CANVAS}/Enter Dialog/Title", "objectiveText": f"{CANVAS}/Mission Panel/Objective"}
    return {"name": "Cash Bonus", "components": [{"type": "InstantRewardMission", "fields": fields}],
            "children": [trigger("Start Trigger", "START", square_spot(grid, square, 9, 34), [3, 2, 3], GOLD,
                                 PLAYER_LAYERS)]}


def checkpoint_run(grid, square, name, mission_id, start, crossing, seconds, reward, title, tutorial_panel):
    """A timed SIDE mission: from a start circle on the square to a checkpoint on a crossing
    (street indices), stopping inside it."""
    path = f"{ROOT}/{name}"
    at = [round(grid.street_centre(crossing[0]), 3), 0.0, round(grid.street_centre(crossing[1]), 3)]
    fields = {"missionID": mission_id, "type": "SIDE", "lockMinutesAfterComplete": 30, "missionTime": seconds,
              "reward": reward, "ui": CANVAS, "firstTimeTutorial": f"{CANVAS}/{tutorial_panel}",
              "title": title, "objective": "mission_checkpoint_objective",
              "titleText": f"{CANVAS}/Enter Dialog/Title", "objectiveText": f"{CANVAS}/Mission Panel/Objective",
              "target": f"{path}/Finish Trigger", "targetTitle": "mission_checkpoint_target"}
    return {"name": name, "components": [{"type": "TimedRewardMission", "fields": fields}],
            "children": [trigger("Start Trigger", "START", square_spot(grid, square, *start), [3, 2, 3], GOLD,
                                 PLAYER_LAYERS),
                         trigger("Finish Trigger", "FINISH", at, [14, 3, 10], TEAL, ["Car"])]}


def marker_manager():
    """On-screen target markers (the checkpoint's), drawn under the mission HUD."""
    return canvas("Target Markers", 13, [{"type": "CameraTargetManager",
                                          "fields": {"targetTemplate": "ui/TargetMarker"}}])


def city_missions(grid, square):
    """Everything above, for the city's object list. Start circles notice the walking player
    through his trigger body (pickups.player_body)."""
    # The manager gathers the missions when it is enabled: it comes after them.
    return [marker_manager(),
            hud(),
            {"name": ROOT, "children": [
                cash_bonus(grid, square),
                # Two blocks up the street the car is parked on.
                checkpoint_run(grid, square, "Checkpoint Run", "checkpoint_run", (11, 27),
                               (square[0], square[1] + 2), 300, 1000, "mission_checkpoint_title", "Run Tutorial"),
                # Across the town, to the far east side.
                checkpoint_run(grid, square, "Cross-town Run", "cross_town_run", (11, 20),
                               (square[0] + 3, square[1] + 2), 240, 1500, "mission_cross_town_title",
                               "Cross-town Tutorial")]},
            {"name": "Mission Manager", "components": [{"type": "MissionManager"}]}]
