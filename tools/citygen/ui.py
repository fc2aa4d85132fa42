"""The city's screens, laid out on the 1920 × 1080 (16:9) reference canvas: the on-foot screen
with its enter button, the in-car screen with exit, camera, indicators, hazard, lights, horn and
siren, the fuel display and the interaction canvas that holds the world buttons."""

REFERENCE = [1920, 1080]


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


def button(name, anchor, position, size, text, on_click, colour="#FFFFFFC0", active=True):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size),
                           {"type": "Image", "fields": {"color": colour}},
                           {"type": "Button", "fields": {"onClick": on_click}}],
            "children": [label(text)]}


def toggle(path, name, anchor, position, text, target, operation):
    return {"name": name, "layer": "UI",
            "components": [rect(anchor, position, [120, 120]),
                           {"type": "Image", "fields": {"color": "#FFFFFF90"}},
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
                  [enter])


def car_canvas():
    path = "Car Canvas"

    def bind(op):
        return [{"target": path, "component": "CarCanvas", "operation": op}]

    children = [
        {"name": "Touch Area", "layer": "UI",
         "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                        {"type": "Image", "fields": {"color": "#00000000"}}]},
        button("Exit Car Button", [1, 1], [-120, -120], [160, 160], "Exit", bind("OnExitCarButtonPressed")),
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
        fuel_display(path),
    ]
    fields = {"camera": "Car Camera", "touchImage": f"{path}/Touch Area",
              "carExitButton": f"{path}/Exit Car Button",
              "speedText": f"{path}/Speed/Value", "odometerText": f"{path}/Odometer/Value",
              "lightsToggle": f"{path}/Lights", "leftToggle": f"{path}/Left Indicator",
              "rightToggle": f"{path}/Right Indicator", "openedDoorIndicator": f"{path}/Door Open Indicator",
              "sirenButton": f"{path}/Siren Button", "sirenToggle": f"{path}/Siren Button/Siren"}
    return canvas(path, 10, [{"type": "CarCanvas", "fields": fields}], children, active=False)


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
    return canvas(path, 5, [{"type": "InteractiveCanvas",
                             "fields": {"defaultThumbTemplate": "ui/ThumbButton", "container": f"{path}/Container"}}],
                  # Buttons of things off screen (or behind the camera) are clipped away, not shown.
                  [{"name": "Container", "layer": "UI", "components": [{"type": "RectMask2D"}]}])


def screens():
    return [interaction_canvas(), fps_canvas(), car_canvas()]


def thumb_templates():
    """World-button templates the interaction canvas makes (each carries its marker)."""
    thumb_button = {"name": "Thumb Button", "layer": "UI",
                    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [110, 110]}}],
                    "children": [{"name": "Button", "layer": "UI", "components": [
                        {"type": "Image", "fields": {"color": "#FFFFFFB0"}}, {"type": "Button"},
                        {"type": "InteractiveThumbButton", "fields": {"image": "Thumb Button/Button"}}]}]}
    thumb_toggle = {"name": "Thumb Toggle", "layer": "UI",
                    "components": [{"type": "RectTransform", "fields": {"sizeDelta": [110, 110]}}],
                    "children": [{"name": "Toggle", "layer": "UI", "components": [
                        {"type": "Image", "fields": {"color": "#FFFFFFB0"}},
                        {"type": "Toggle", "fields": {"graphic": "Thumb Toggle/Toggle/Check"}},
                        {"type": "InteractiveThumbToggle", "fields": {"image": "Thumb Toggle/Toggle"}}],
                        "children": [{"name": "Check", "layer": "UI",
                                      "components": [{"type": "Image", "fields": {"color": "#FFC020C0"}}]}]}]}
    return {"ui/ThumbButton": thumb_button, "ui/ThumbToggle": thumb_toggle}
