"""The city's menus on the 1920 × 1080 reference canvas: the settings window (switches, control
type, sensitivities, quality, language), the pause menu, the full-screen map with its minimap
corner, and the on-foot joystick. Every label carries its language key (`localize_labels` adds
the keys of the labels the screens build without one)."""
from ui import REFERENCE, canvas, label, rect

GC = "GameController"


def localized(text, key, size=32, name="Label", at=None):
    """A label whose text follows the player's language; `at` = (anchor, position, size)."""
    obj = label(text, size, name)
    obj["components"].append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
    if at:
        obj["components"].insert(0, rect(*at))
    return obj


# The English texts of the labels the screens build without a key, and their keys: every label
# a player sees reads in his language.
LABEL_KEYS = {
    "Enter": "hud_enter_car", "Exit": "hud_exit_car", "Cam": "hud_camera", "Lights": "hud_lights",
    "Horn": "hud_horn", "Siren": "hud_siren", "Door": "hud_door_open", "<": "hud_indicator_left",
    ">": "hud_indicator_right", "/!\\": "hud_hazard", "+": "hud_plus", "-": "hud_minus", "X": "hud_close",
    "km/h": "hud_speed_unit",
}


def add_speed_unit(car_canvas):
    """The unit beside the in-car speed."""
    for child in car_canvas["children"]:
        if child["name"] == "Speed":
            unit = label("km/h", 26, "Unit")
            unit["components"].insert(0, rect([1, 0.5], [-45, -12], [90, 40]))
            child["children"].append(unit)


def localize_labels(objects):
    """Adds the language key to every text the screens made without one (see LABEL_KEYS)."""
    for obj in objects:
        comps = obj.get("components", [])
        types = {c["type"] for c in comps}
        if "Text" in types and "TextLocalizableEntity" not in types:
            text = next(c for c in comps if c["type"] == "Text")["fields"].get("text", "")
            if text in LABEL_KEYS:
                comps.append({"type": "TextLocalizableEntity", "fields": {"ID": LABEL_KEYS[text]}})
        localize_labels(obj.get("children", []))


def panel(colour="#000000C0"):
    return {"name": "Back", "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                           {"type": "Image", "fields": {"color": colour}}]}


MENU_BUTTON = "#2A3A4CE0"  # dark under light labels, over the dimmed city
HUD_BUTTON = "#1E2A38B8"   # dark glass under light labels, readable over the street and the sky


def button(name, anchor, position, size, text, key, on_click, back=False, active=True, colour=MENU_BUTTON):
    comps = [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
             {"type": "Button", "fields": {"onClick": on_click}}]
    if back:
        comps.append({"type": "BackButton"})
    return {"name": name, "active": active, "layer": "UI", "components": comps,
            "children": [localized(text, key, 28) if key else label(text, 28)]}


def toggle(path, name, position, text, key, group=None, size=(360, 70), extra=()):
    fields = {"graphic": f"{path}/{name}/Check"}
    if group:
        fields["group"] = group
    return {"name": name, "layer": "UI",
            "components": [rect([0.5, 0.5], position, list(size)), {"type": "Image", "fields": {"color": MENU_BUTTON}},
                           {"type": "Toggle", "fields": fields}] + list(extra),
            "children": [{"name": "Check", "layer": "UI",
                          "components": [rect([0, 0.5], [35, 0], [50, 50]),
                                         {"type": "Image", "fields": {"color": "#FFC020E0"}}]},
                         localized(text, key, 26)]}


def switch(path, name, position, text, key, tag, default):
    return toggle(path, name, position, text, key,
                  extra=[{"type": "SettingsToggle", "fields": {"prefsTag": tag, "enabledByDefault": default,
                                                               "toggle": f"{path}/{name}"}}])


def choice_row(path, name, component, y, title_key, title, options):
    """A row of toggles in one group, one per choice, in order (toggle i is choice i)."""
    row = f"{path}/{name}"
    children = [localized(title, title_key, 26, "Title", ([0.5, 0.5], [-560, 0], [300, 70]))]
    for i, (text, key) in enumerate(options):
        children.append(toggle(row, f"Option {i}", [-260 + i * 380, 0], text, key, group=row))
    return {"name": name, "layer": "UI",
            "components": [rect([0.5, 0.5], [0, y], [1500, 80]), {"type": "ToggleGroup"}, {"type": component}],
            "children": children}


def slider(name, position):
    return {"name": name, "layer": "UI",
            "components": [rect([0.5, 0.5], position, [520, 40]), {"type": "Image", "fields": {"color": "#FFFFFF60"}},
                           {"type": "Slider", "fields": {"minValue": 1, "maxValue": 10, "value": 5.5}}]}


def settings_canvas():
    path = "Settings Canvas"
    win = f"{path}/Window"
    sens = f"{win}/Sensitivity"
    window = {"name": "Window", "active": False, "layer": "UI",
              "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
              "children": [
                  panel("#101820FF"),  # opaque: nothing of the pause screen shows through
                  localized("Settings", "settings_title", 56, "Title", ([0.5, 1], [0, -80], [800, 90])),
                  switch(win, "Damage", [-520, 320], "Damage", "settings_damage", "settings_damage", True),
                  switch(win, "Transmission", [0, 320], "Manual gearbox", "settings_transmission",
                         "settings_transmission", False),
                  switch(win, "Inverse", [520, 320], "Inverted control", "settings_inverse", "settings_inverse",
                         False),
                  choice_row(win, "Controls", "ControlsTypeSettings", 180, "settings_controls", "Controls",
                             [("Tilt", "settings_control_tilt"), ("Arrows", "settings_control_arrows"),
                              ("Wheel", "settings_control_wheel")]),
                  {"name": "Sensitivity", "layer": "UI",
                   "components": [rect([0.5, 0.5], [0, 20], [1500, 160]),
                                  {"type": "SentsivitySettings", "fields": {"fpsLook": f"{sens}/Look",
                                                                            "carControls": f"{sens}/Car"}}],
                   "children": [
                       localized("Look", "settings_look_sensitivity", 26, "Look Title",
                                 ([0.5, 0.5], [-560, 40], [300, 60])),
                       slider("Look", [-60, 40]),
                       localized("Steering", "settings_car_sensitivity", 26, "Car Title",
                                 ([0.5, 0.5], [-560, -40], [300, 60])),
                       slider("Car", [-60, -40])]},
                  choice_row(win, "Quality", "GraphicSettings", -150, "settings_graphics", "Graphics",
                             [("Low", "settings_quality_low"), ("Medium", "settings_quality_medium"),
                              ("High", "settings_quality_high")]),
                  {"name": "Language", "layer": "UI",
                   "components": [rect([0.5, 0.5], [0, -280], [520, 70]),
                                  {"type": "Image", "fields": {"color": MENU_BUTTON}},
                                  {"type": "Dropdown", "fields": {"captionText": f"{win}/Language/Caption"}},
                                  {"type": "LanguageDropDown", "fields": {"dropdown": f"{win}/Language"}}],
                   "children": [label("English", 28, "Caption")]},
                  switch(win, "Sound", [-520, -280], "Sound", "settings_sound", "settings_sound", True),
                  button("Close Button", [0.5, 0], [0, 90], [320, 90], "Close", "popup_close",
                         [{"target": path, "component": "GameSettings", "operation": "Hide"},
                          {"target": GC, "component": "GameController", "operation": "OnUpdateGameSettings"}],
                         back=True)]}
    return canvas(path, 35, [{"type": "SoundSwitch"}, {"type": "GameSettings", "fields": {
        "ui": win, "damage": f"{win}/Damage", "transmission": f"{win}/Transmission", "inverse": f"{win}/Inverse",
        "onClose": [{"target": "Player", "component": "FPSInputController", "operation": "OnSettingsClosed"}]}}],
        [window])


def settings_button():
    """The settings button of the on-foot and in-car screens."""
    return button("Settings Button", [0, 1], [440, -120], [120, 120], "Settings", "menu_settings",
                  [{"target": "Settings Canvas", "component": "GameSettings", "operation": "Show"}], colour=HUD_BUTTON)


def pause_canvas(restart_scene):
    path = "Pause Canvas"
    screen_path = f"{path}/Pause Screen"

    def bind(op):
        return {"target": path, "component": "GamePause", "operation": op}

    screen = {"name": "Pause Screen", "active": False, "layer": "UI",
              "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
              "children": [
                  panel("#000000B0"),
                  localized("Paused", "pause_title", 56, "Title", ([0.5, 1], [0, -110], [800, 90])),
                  button("Resume Button", [0.5, 0.5], [0, 210], [420, 110], "Resume", "pause_resume",
                         [bind("Resume")], back=True),
                  # Restart reloads this scene through the loader (which unfreezes time first).
                  button("Restart Button", [0.5, 0.5], [0, 75], [420, 110], "Restart", "race_restart",
                         [{"target": path, "component": "SceneLoader", "operation": "LoadSceneBehaviour",
                           "arg": restart_scene}]),
                  # The settings window draws above the pause screen; closing it returns here.
                  button("Settings Button", [0.5, 0.5], [0, -60], [420, 110], "Settings", "menu_settings",
                         [{"target": "Settings Canvas", "component": "GameSettings", "operation": "Show"}]),
                  button("Quit Button", [0.5, 0.5], [0, -195], [420, 110], "Quit", "pause_quit",
                         [{"target": path, "component": "ApplicationQuit", "operation": "Quit"}]),
                  # Back to the garage and the main menu (build index 0), to change car or tuning.
                  button("Main Menu Button", [0.5, 0.5], [0, -330], [420, 110], "Main menu", "pause_main_menu",
                         [{"target": path, "component": "SceneLoader", "operation": "LoadSceneBehaviour",
                           "arg": 0}]),
                  controls_hint(screen_path)]}
    pause = button("Pause Button", [0, 1], [280, -120], [120, 120], "II", "hud_pause", [bind("Pause")], back=True,
                   colour=HUD_BUTTON)
    return canvas(path, 30, [{"type": "GamePause", "fields": {"pauseUI": screen_path}},
                             {"type": "SceneLoader"}, {"type": "ApplicationQuit"}], [pause, screen, share_toast(path)])


def share_toast(parent):
    """Where a share was saved, for a few seconds between the pause screen's title and buttons."""
    path = f"{parent}/Share Toast"
    return {"name": "Share Toast", "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                                "anchoredPosition": [0, -212], "sizeDelta": [1500, 76]}},
                           {"type": "Image", "fields": {"color": "#101820F0", "raycastTarget": False}},
                           {"type": "ShareToast", "fields": {"text": f"{path}/Text"}}],
            "children": [{"name": "Text", "layer": "UI", "components": [{"type": "Text", "fields": {
                "text": "", "fontSize": 32, "alignment": "MiddleCenter", "raycastTarget": False}}]}]}


def controls_hint(parent):
    """A line of the keys, longer than its frame, that scrolls itself back and forth."""
    view = f"{parent}/Controls Hint"
    return {"name": "Controls Hint", "layer": "UI",
            "components": [rect([0.5, 0], [0, 110], [1100, 70]), {"type": "Image", "fields": {"color": "#FFFFFF30"}},
                           {"type": "RectMask2D"},
                           {"type": "ScrollRect", "fields": {"content": f"{view}/Content", "vertical": False}},
                           {"type": "AutoScrollRect", "fields": {"mode": "HORIZONTAL", "speed": 0.08}}],
            "children": [hint_line()]}


def hint_line():
    # One line, left-aligned: too long for the line, the label shrinks instead of wrapping.
    line = localized("W A S D drive", "pause_controls_hint", 30, "Content", ([0, 0.5], [0, 0], [2600, 40], [0, 0.5]))
    next(c for c in line["components"] if c["type"] == "Text")["fields"]["alignment"] = "MiddleLeft"
    return line


def map_view(path, name, map_type, size, anchor, position, active, extra_children=()):
    """A map image with calibration corners, an icon container and the player's marker; the
    corners match the world corners of 'Map Corners'."""
    view = f"{path}/{name}"
    image = f"{view}/Mask/Image"
    half = size / 2

    def corner(n, x, y):
        return {"name": n, "layer": "UI", "components": [rect([0.5, 0.5], [x, y], [2, 2])]}

    fields = {"type": map_type, "mapSprite": "city_map",
              "bottomLeft": {"pos3dTransform": "Map Corners/Bottom Left", "pos2dTransform": f"{image}/Bottom Left"},
              "topRight": {"pos3dTransform": "Map Corners/Top Right", "pos2dTransform": f"{image}/Top Right"},
              "maskRect": f"{view}/Mask", "minimapRect": image, "positionRect": f"{view}/Mask/Player Icon",
              "container": f"{image}/Icons", "maxZoomFactor": 3}
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, [size, size]), {"type": "InteractiveMap", "fields": fields}],
            "children": [
                # The frame clips the map image however far it is zoomed or panned.
                {"name": "Mask", "layer": "UI", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "Image", "fields": {"color": "#203020E0"}}, {"type": "RectMask2D"}],
                 "children": [
                     {"name": "Image", "layer": "UI",
                      "components": [rect([0.5, 0.5], [0, 0], [size, size]),
                                     {"type": "Image", "fields": {"sprite": "city_map", "color": "#FFFFFF"}}],
                      "children": [corner("Bottom Left", -half, -half), corner("Top Right", half, half),
                                   {"name": "Icons", "layer": "UI", "components": [rect([0.5, 0.5], [0, 0], [0, 0])]}]},
                     {"name": "Player Icon", "layer": "UI",
                      "components": [rect([0.5, 0.5], [0, 0], [48, 48]),
                                     {"type": "Image", "fields": {"sprite": "map_player", "color": "#30A0FF",
                                                                  "raycastTarget": False}}]}]}]
            + list(extra_children)}


def map_canvas():
    path = "Map Canvas"
    screen = f"{path}/Map Screen"
    full = {"name": "Map Screen", "active": False, "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                           {"type": "GUIGroup"}],
            "children": [panel("#000000F0"),
                         localized("Map", "map_title", 48, "Title", ([0.5, 1], [0, -60], [600, 80])),
                         map_view(screen, "Map", "STATIC", 900, [0.5, 0.5], [0, -20], True),
                         button("Zoom In", [1, 0.5], [-160, 90], [120, 120], "+", "hud_plus",
                                [{"target": f"{screen}/Map", "component": "InteractiveMap", "operation": "ZoomIn"}]),
                         button("Zoom Out", [1, 0.5], [-160, -90], [120, 120], "-", "hud_minus",
                                [{"target": f"{screen}/Map", "component": "InteractiveMap", "operation": "ZoomOut"}]),
                         # Beside the title, clear of the corner where the in-car screen's exit sits.
                         button("Close Button", [0.5, 1], [420, -70], [120, 120], "X", "hud_close",
                                [{"target": screen, "component": "GUIGroup", "operation": "Hide"}], back=True)]}
    open_button = button("Map Button", [0, 1], [600, -120], [120, 120], "Map", "map_title",
                         [{"target": screen, "component": "GUIGroup", "operation": "Show"}], colour=HUD_BUTTON)
    minimap = map_view(path, "Minimap", "DYNAMIC", 260, [1, 0], [-160, 160], True)
    # A click on the minimap (its framed picture) opens the full map.
    mask = next(c for c in minimap["children"] if c["name"] == "Mask")
    mask["components"].append({"type": "Button", "fields": {
        "onClick": [{"target": screen, "component": "GUIGroup", "operation": "Show"}]}})
    # M opens and closes the full map.
    return canvas(path, 15, [{"type": "GUIGroupKey", "fields": {"key": "M", "group": screen}}],
                  [minimap, open_button, full])


def map_corners(extent):
    h = round(extent / 2, 3)
    return {"name": "Map Corners", "children": [
        {"name": "Bottom Left", "transform": {"position": [-h, 0, -h]}},
        {"name": "Top Right", "transform": {"position": [h, 0, h]}}]}


def joystick(parent):
    pad = f"{parent}/Joystick"
    return {"name": "Joystick", "layer": "UI",
            "components": [rect([0, 0], [220, 220], [300, 300]), {"type": "Image", "fields": {"color": "#FFFFFF40"}},
                           {"type": "VirtualJoistick", "fields": {"joistick": pad, "thumb": f"{pad}/Thumb",
                                                                  "useKeyboardInputInEditor": True}}],
            "children": [{"name": "Thumb", "layer": "UI",
                          "components": [rect([0.5, 0.5], [0, 0], [120, 120]),
                                         {"type": "Image", "fields": {"color": "#FFFFFFA0", "raycastTarget": False}}]}]}


def localization_manager():
    return {"name": "Localization", "components": [{"type": "TextLocalizationManager", "fields": {"fileName": "Data"}}]}
