"""The city's screens, laid out on the 1920 × 1080 (16:9) reference canvas: the on-foot screen
with its enter button and drag-to-look surface, the in-car screen with exit, driver's door,
camera, indicators, hazard, lights, horn and siren, the on-screen pedals, steering arrows and
gear shift (a VehicleDashboard), the gear and damage read-outs, the fuel display and the
interaction canvas that holds the world buttons. Also the scene's bus relay, clock and money."""

REFERENCE = [1920, 1080]
EVENTS = "Global Events"  # the GlobalEventsBehaviour scene controls raise bus events through


def canvas(name, sorting, components=(), children=(), active=True):
    return {"name": name, "active": active, "layer": "UI",
            # Expand: the whole reference canvas fits any window (4:3, 16:9, wider), so no panel
            # laid out on it is ever cut off.
            "components": [{"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize",
                                                         "screenMatchMode": "Expand",
                                                         "referenceResolution": REFERENCE,
                                                         "sortingOrder": sorting}}] + list(components),
            "children": list(children)}


def rect(anchor, position, size, pivot=None):
    fields = {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": position, "sizeDelta": size}
    if pivot:
        fields["pivot"] = pivot
    return {"type": "RectTransform", "fields": fields}


def label(text, size=32, name="Label"):
    return {"name": name, "layer": "UI",
            "components": [{"type": "Text", "fields": {"text": text, "fontSize": size,
                                                        "alignment": "MiddleCenter",
                                                        "raycastTarget": False}}]}


def localized_label(text, key, size=32):
    obj = label(text, size)
    obj["components"].append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
    return obj


# Screen controls are dark glass under light labels, readable over sky, facades and street alike.
HUD_GLASS = "#1E2A38B8"


def button(name, anchor, position, size, text, on_click, colour=HUD_GLASS, active=True, key=None):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size),
                           {"type": "Image", "fields": {"color": colour}},
                           {"type": "Button", "fields": {"onClick": on_click}}],
            "children": [localized_label(text, key) if key else label(text)]}


def hold_button(name, anchor, position, size, text, fields, key=None, colour="#1E2A38A0"):
    """A pedal or arrow: on while a finger or the mouse holds it."""
    return {"name": name, "layer": "UI",
            "components": [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
                           {"type": "HoldButton", "fields": fields}],
            "children": [localized_label(text, key, 30) if key else label(text, 40)]}


def drag_area(name, target, component):
    """A full-screen transparent surface under the controls; dragging it turns the view."""
    return {"name": name, "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                "sizeDelta": [0, 0]}},
                           {"type": "Image", "fields": {"color": "#00000000"}},
                           {"type": "DragArea", "fields": {"onDrag": [
                               {"target": target, "component": component, "operation": "OnDrag"}]}}]}


def interaction_visible():
    """Shows the interaction buttons (canvas-wide alpha) whenever this screen is up (on foot,
    the walking player's nearness fades them in and out instead)."""
    return {"type": "ObjectEvents", "fields": {"onEnabled": [
        {"target": EVENTS, "component": "GlobalEventsBehaviour", "operation": "SetInteractiveUIVisible",
         "arg": True}]}}


def toggle(path, name, anchor, position, text, target, operation):
    return {"name": name, "layer": "UI",
            "components": [rect(anchor, position, [120, 120]),
                           {"type": "Image", "fields": {"color": "#1E2A38A0"}},
                           {"type": "Toggle", "fields": {
                               "graphic": f"{path}/{name}/Check",
                               "onValueChanged": [{"target": target, "component": "CarCanvas",
                                                   "operation": operation}]}}],
            "children": [{"name": "Check", "layer": "UI",
                          "components": [{"type": "Image", "fields": {"color": "#FFC020E0"}}]},
                         label(text, 24)]}


def fps_canvas():
    path = "FPS Canvas"
    enter = button("Enter Car Button", [1, 0.5], [-160, 0], [200, 200], "Enter",
                   [{"target": path, "component": "FPSCanvas", "operation": "OnEnterCarButtonPressed"}],
                   active=False)
    return canvas(path, 10,
                  [{"type": "FPSCanvas", "fields": {"carEnterButton": f"{path}/Enter Car Button",
                                                    "fpsInput": "Player", "player": "Player"}}],
                  [drag_area("Look Area", path, "FPSCanvas"), enter, money_display(path)])


def bind_joystick(fps):
    """The on-foot stick moves the walking player (and follows the keys and gamepad)."""
    for child in fps["children"]:
        for comp in child.get("components", []):
            if comp["type"] == "VirtualJoistick":
                comp["fields"]["useKeyboardInputInEditor"] = True
                comp["fields"]["onPositionUpdate"] = [
                    {"target": fps["name"], "component": "FPSCanvas", "operation": "OnMove"}]


def car_canvas():
    path = "Car Canvas"

    def bind(op):
        return [{"target": path, "component": "CarCanvas", "operation": op}]

    children = [
        drag_area("Touch Area", path, "CarCanvas"),
        button("Exit Car Button", [1, 1], [-120, -120], [160, 160], "Exit", bind("OnExitCarButtonPressed")),
        button("Door Button", [1, 1], [-470, -120], [140, 140], "Door", bind("OnDoorButtonPressed"),
               key="hud_door"),
        button("Camera Button", [1, 1], [-300, -120], [140, 140], "Cam", bind("OnChangeCameraButtonPressed")),
        toggle(path, "Left Indicator", [0.5, 1], [-220, -90], "<", path, "OnLeftBlinkerEnabled"),
        toggle(path, "Hazard", [0.5, 1], [0, -90], "/!\\", path, "OnEmergencyEnabled"),
        toggle(path, "Right Indicator", [0.5, 1], [220, -90], ">", path, "OnRightBlinkerEnabled"),
        toggle(path, "Lights", [0, 1], [120, -120], "Lights", path, "OnLightsEnabled"),
        toggle(path, "Horn", [1, 0], [-420, 140], "Horn", path, "OnHornEnabled"),
        {"name": "Siren Button", "active": False, "layer": "UI",
         "components": [rect([1, 0], [-580, 140], [140, 140])],
         "children": [toggle(f"{path}/Siren Button", "Siren", [0.5, 0.5], [0, 0], "Siren", path,
                             "OnSirenEnabled")]},
        {"name": "Speed", "layer": "UI", "components": [rect([0.5, 0], [0, 120], [300, 90])],
         "children": [{"name": "Value", "layer": "UI", "components": [{"type": "Text", "fields": {
             "text": "0", "fontSize": 64, "alignment": "MiddleCenter", "raycastTarget": False}}]}]},
        {"name": "Odometer", "layer": "UI", "components": [rect([0.5, 0], [0, 50], [300, 50])],
         "children": [{"name": "Value", "layer": "UI", "components": [{"type": "Text", "fields": {
             "text": "0.0", "fontSize": 28, "alignment": "MiddleCenter", "raycastTarget": False}}]}]},
        {"name": "Door Open Indicator", "active": False, "layer": "UI",
         "components": [rect([1, 1], [-120, -260], [100, 60]), {"type": "Image", "fields": {"color": "#E04020D0"}}],
         "children": [label("Door", 22)]},
        {"name": "Gear", "layer": "UI", "components": [rect([0.5, 0], [230, 120], [110, 90])],
         "children": [{"name": "Value", "layer": "UI", "components": [{"type": "Text", "fields": {
             "text": "N", "fontSize": 56, "alignment": "MiddleCenter", "raycastTarget": False}}]}]},
        damage_display(path),
        driving_controls(path),
        fuel_display(path),
        money_display(path),
    ]
    fields = {"camera": "Car Camera", "touchImage": f"{path}/Touch Area",
              "carExitButton": f"{path}/Exit Car Button",
              "speedText": f"{path}/Speed/Value", "odometerText": f"{path}/Odometer/Value",
              "lightsToggle": f"{path}/Lights", "leftToggle": f"{path}/Left Indicator",
              "rightToggle": f"{path}/Right Indicator", "openedDoorIndicator": f"{path}/Door Open Indicator",
              "sirenButton": f"{path}/Siren Button", "sirenToggle": f"{path}/Siren Button/Siren",
              "doorButton": f"{path}/Door Button", "gearText": f"{path}/Gear/Value",
              "damageIndicator": f"{path}/Damage", "damageText": f"{path}/Damage/Value",
              "damageBar": f"{path}/Damage/Bar"}
    # The GUIGroup lets the car service's screen put the in-car screen away while it is shown.
    return canvas(path, 10, [{"type": "CarCanvas", "fields": fields}, interaction_visible(),
                             {"type": "GUIGroup", "fields": {"fade": False}}], children, active=False)


def damage_display(parent):
    """Shown while the car is damaged: a bar and how much engine power is left, below the
    countdown of air left under water."""
    path = f"{parent}/Damage"
    return {"name": "Damage", "active": False, "layer": "UI",
            "components": [rect([0.5, 1], [0, -330], [640, 64]), {"type": "Image", "fields": {
                "color": "#00000090", "raycastTarget": False}}],
            "children": [
                {"name": "Bar", "layer": "UI", "components": [
                    rect([0, 0], [320, 6], [640, 8]),
                    {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0, "color": "#E04020",
                                                 "raycastTarget": False}}]},
                {"name": "Value", "layer": "UI", "components": [{"type": "Text", "fields": {
                    "text": "", "fontSize": 28, "alignment": "MiddleCenter", "raycastTarget": False,
                    "color": "#FFB0A0"}}]}]}


def driving_controls(parent):
    """On-screen pedals, steering arrows and gear shift, bound to the dashboard that the car
    the player sits in is bound to."""
    path = f"{parent}/Driving Controls"

    def dash(op):
        return [{"target": path, "component": "VehicleDashboard", "operation": op}]

    return {"name": "Driving Controls", "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                "sizeDelta": [0, 0]}},
                           {"type": "VehicleDashboard"}],
            "children": [
                hold_button("Steer Left", [0, 0], [170, 330], [190, 190], "<", {"onHeldChanged": dash("SteerLeft")}),
                hold_button("Steer Right", [0, 0], [390, 330], [190, 190], ">", {"onHeldChanged": dash("SteerRight")}),
                hold_button("Brake Pedal", [1, 0], [-620, 380], [160, 220], "Brake",
                            {"onValueChanged": dash("BrakeInput")}, key="hud_brake"),
                hold_button("Throttle Pedal", [1, 0], [-420, 400], [160, 260], "Gas",
                            {"onValueChanged": dash("ThrottleInput")}, key="hud_throttle"),
                button("Gear Down", [0, 0], [170, 570], [150, 100], "-", dash("ShiftDown")),
                button("Gear Up", [0, 0], [390, 570], [150, 100], "+", dash("ShiftUp"))]}


def gameplay_objects():
    """The scene's bus relay for controls, the clock that records the first launch, and the
    player's money with its coin sound."""
    return [{"name": EVENTS, "components": [{"type": "GlobalEventsBehaviour"}]},
            {"name": "Game Timer", "components": [{"type": "GameTimer"}]},
            {"name": "Player Money", "components": [
                {"type": "AudioSource", "fields": {"playOnAwake": False, "clip": "coin"}},
                {"type": "PlayerMoney", "fields": {"defaultMoney": 500, "onMoneyUpdate": [
                    {"target": f"{canvas}/Money/Value", "component": "Text", "operation": "SetText"}
                    for canvas in MONEY_CANVASES]}}]}]


MONEY_CANVASES = ("FPS Canvas", "Car Canvas")


def money_display(parent):
    """The player's money in the top-left corner of the on-foot and in-car screens; the money
    component writes each new amount into it (and rings the coin)."""
    return {"name": "Money", "layer": "UI",
            "components": [rect([0, 1], [200, -240], [300, 70]),
                           {"type": "Image", "fields": {"color": HUD_GLASS, "raycastTarget": False}}],
            "children": [
                {"name": "Caption", "layer": "UI",
                 "components": [rect([0, 0.5], [55, 0], [100, 60]),
                                {"type": "Text", "fields": {"text": "Money", "fontSize": 22,
                                                            "alignment": "MiddleCenter", "raycastTarget": False,
                                                            "color": "#FFD040"}},
                                {"type": "TextLocalizableEntity", "fields": {"ID": "hud_money"}}]},
                {"name": "Value", "layer": "UI",
                 "components": [rect([1, 0.5], [-95, 0], [180, 60]),
                                {"type": "Text", "fields": {"text": "0", "fontSize": 36,
                                                            "alignment": "MiddleCenter", "raycastTarget": False}}]}]}


def bind_player(walker):
    """The world buttons fade in as the walking player comes near them and out as he leaves."""
    for comp in walker["components"]:
        if comp["type"] == "PlayerBehaviour":
            comp["fields"]["onInteractiveNear"] = [
                {"target": EVENTS, "component": "GlobalEventsBehaviour", "operation": "SetInteractiveUIVisible"}]


def restart_through_bus(pause):
    """The pause menu's restart raises the bus's restart, which the game controller performs."""
    def visit(obj):
        if obj.get("name") == "Restart Button":
            for comp in obj["components"]:
                if comp["type"] == "Button":
                    comp["fields"]["onClick"] = [{"target": EVENTS, "component": "GlobalEventsBehaviour",
                                                  "operation": "OnRestartPressed"}]
        for child in obj.get("children", []):
            visit(child)
    visit(pause)


def fuel_display(parent):
    path = f"{parent}/Fuel"
    return {"name": "Fuel", "layer": "UI",
            "components": [rect([0, 0], [160, 120], [220, 60]),
                           {"type": "GasolineUI", "fields": {"indicator": f"{path}/Gauge", "maxScale": 1.2}}],
            "children": [
                {"name": "Back", "layer": "UI", "components": [{"type": "Image", "fields": {"color": "#00000080"}}]},
                {"name": "Gauge", "layer": "UI",
                 "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 1, "color": "#40D040"}},
                                {"type": "GasolineImageFillGradient",
                                 "fields": {"image": f"{path}/Gauge", "ui": path,
                                            "emptyColor": "#E03020", "fullColor": "#40D040",
                                            "disabledColor": "#808080"}}]},
                button("Refuel Button", [1, 0.5], [70, 0], [60, 60], "+",
                       [{"target": path, "component": "GasolineUI", "operation": "OnRefuelButtonClick"}])]}


def interaction_canvas():
    path = "Interaction Canvas"
    # Above the screens (10) whose full-screen drag areas would take its clicks, under the map
    # (15) and the pause screen (30).
    return canvas(path, 12, [{"type": "InteractiveCanvas",
                             "fields": {"defaultThumbTemplate": "ui/ThumbButton", "container": f"{path}/Container"}}],
                  # Buttons of things off screen (or behind the camera) are clipped away, not shown.
                  [{"name": "Container", "layer": "UI", "components": [{"type": "RectMask2D"}]}])


def screens():
    return [interaction_canvas(), fps_canvas(), car_canvas()]


def thumb_templates():
    """World-button templates the interaction canvas makes (each carries its marker)."""
    thumb_button = {"name": "Thumb Button", "layer": "UI",
                    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [130, 130]}}],
                    "children": [{"name": "Button", "layer": "UI", "components": [
                        {"type": "Image", "fields": {"color": "#FFFFFFE0"}}, {"type": "Button"},
                        {"type": "InteractiveThumbButton", "fields": {"image": "Thumb Button/Button"}}],
                        # What a press does ("Open" / "Close"), set by the thumb.
                        "children": [{"name": "Label", "layer": "UI", "components": [{"type": "Text", "fields": {
                            "text": "", "fontSize": 22, "alignment": "MiddleCenter", "raycastTarget": False,
                            "color": "#202020"}}]}]}]}
    thumb_toggle = {"name": "Thumb Toggle", "layer": "UI",
                    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [110, 110]}}],
                    "children": [{"name": "Toggle", "layer": "UI", "components": [
                        {"type": "Image", "fields": {"color": "#FFFFFFE0"}},
                        {"type": "Toggle", "fields": {"graphic": "Thumb Toggle/Toggle/Check"}},
                        {"type": "InteractiveThumbToggle", "fields": {"image": "Thumb Toggle/Toggle"}}],
                        "children": [{"name": "Check", "layer": "UI",
                                      "components": [{"type": "Image", "fields": {"color": "#FFC020C0"}}]}]}]}
    return {"ui/ThumbButton": thumb_button, "ui/ThumbToggle": thumb_toggle}
