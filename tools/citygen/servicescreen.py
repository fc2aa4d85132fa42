"""The service screens both stations share (the garage in the main menu, the car service in the
city): a tab per category down the left, one panel per category with its option buttons (price,
free and ad marks), the clearance and glass-tint sliders, the number plate field, and the
categories themselves (children of the station, each with its camera anchor)."""
from ui import label, rect

# name, screen field, refresh method (None: sliders or a text field), option buttons, language key
ALL = {
    "Colors": ("chasisColor", "UpdateColorsUI", 8, "service_paint"),
    "Wheels": ("wheels", "UpdateWheelsUI", 4, "service_wheels"),
    "Wheels Color": ("wheelsColor", "UpdateWheelsColorUI", 4, "service_wheel_color"),
    "Glass Tint": ("glassTint", None, 0, "service_glass"),
    "Clearance": ("clirrens", None, 0, "service_clearance"),
    "Doors": ("doors", "UpdateDoorsUI", 2, "service_doors"),
    "Number": ("number", None, 0, "service_plate"),
    "Engine": ("engine", "UpdateEngineUI", 4, "service_engine"),
    "Suspension": ("suspension", "UpdateSuspensionUI", 3, "service_suspension"),
    "Brakes": ("brakes", "UpdateBrakesUI", 3, "service_brakes"),
}
TAB_STEP = 82


def on(target, component, operation, arg=None):
    b = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        b["arg"] = arg
    return b


def loc(obj, key):
    """Makes the object's label (itself, or a button's first child) follow the player's language."""
    target = obj if any(c["type"] == "Text" for c in obj["components"]) else obj["children"][0]
    target["components"].append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
    return obj


# Dark buttons under the light labels, the same on every screen, so each label reads clearly.
BUTTON = "#2A3A4CE8"


def button(name, anchor, position, size, caption, clicks, colour=BUTTON, active=True, extra=(), font=30):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
                           {"type": "Button", "fields": {"onClick": clicks}}] + list(extra),
            "children": [label(caption, font)]}


def option_button(path, k):
    """An option: the screen sets its colour, icon, marks and click; price, free and ad marks."""
    me = f"{path}/Option {k}"
    mark = lambda name, caption, colour: {"name": name, "active": False, "layer": "UI",
                                          "components": [rect([0.5, 0], [0, 22], [150, 34]),
                                                         {"type": "Image", "fields": {"color": colour}}],
                                          "children": [label(caption, 22)]}
    return {"name": f"Option {k}", "layer": "UI",
            # Eight abreast from right of the category tabs to short of the right edge.
            "components": [rect([0.5, 0], [-490 + k * 190, 230], [176, 120]),
                           {"type": "Image", "fields": {"color": "#FFFFFF"}},
                           {"type": "Button"},
                           {"type": "ServiceButton", "fields": {
                               "image": f"{me}/Icon", "money": {"ui": f"{me}/Money", "text": f"{me}/Money/Label"},
                               "free": {"ui": f"{me}/Free"}, "ad": {"ui": f"{me}/Ad"}}}],
            "children": [{"name": "Icon", "layer": "UI", "components": [rect([0.5, 1], [0, -40], [70, 50]),
                                                                        {"type": "Image"}]},
                         label(str(k + 1), 26, "Number"),
                         mark("Money", "", "#D0A020E0"), loc(mark("Free", "Free", "#30A050E0"), "service_free"),
                         loc(mark("Ad", "Watch ad", "#3060C0E0"), "service_unlock_video")]}


def slider(name, position, caption, key, screen, component, operation):
    return {"name": name, "layer": "UI",
            "components": [rect([0.5, 0], position, [620, 44]), {"type": "Image", "fields": {"color": "#FFFFFF60"}},
                           {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.5,
                                                         "onValueChanged": [on(screen, component, operation)]}}],
            "children": [loc({"name": "Caption", "layer": "UI",
                              "components": [rect([0, 0.5], [-130, 0], [220, 44]),
                                             {"type": "Text", "fields": {"text": caption, "fontSize": 26,
                                                                         "alignment": "MiddleCenter",
                                                                         "raycastTarget": False}}]}, key)]}


def number_field(screen, component):
    return {"name": "Plate", "layer": "UI",
            "components": [rect([0.5, 0], [0, 260], [520, 90]), {"type": "Image", "fields": {"color": "#F4F4E8"}},
                           {"type": "InputField", "fields": {"characterLimit": 10, "onValueChanged": [
                               on(screen, component, "SetCarNumber")]}}],
            "children": [{"name": "Text", "layer": "UI", "components": [{"type": "Text", "fields": {
                "text": "", "fontSize": 44, "alignment": "MiddleCenter", "raycastTarget": False,
                "color": "#202020"}}]}]}


def apply_button(path, name, caption, clicks, key, position=(-230, 100)):
    me = f"{path}/{name}"
    return loc({"name": name, "layer": "UI",
                "components": [rect([1, 0], list(position), [360, 100]),
                               {"type": "Image", "fields": {"color": "#2E8A48E8"}},
                               {"type": "Button", "fields": {"onClick": clicks}},
                               {"type": "ServiceApplyButton", "fields": {
                                   "price": f"{me}/Price", "text": f"{me}/Price/Label", "ad": f"{me}/Ad"}}],
                "children": [label(caption, 30),
                             {"name": "Price", "active": False, "layer": "UI",
                              "components": [rect([0.5, 1], [0, 30], [200, 50]),
                                             {"type": "Image", "fields": {"color": "#D0A020"}}],
                              "children": [label("", 26)]},
                             loc({"name": "Ad", "active": False, "layer": "UI",
                                  "components": [rect([0.5, 1], [0, 30], [200, 50]),
                                                 {"type": "Image", "fields": {"color": "#3060C0"}}],
                                  "children": [label("Watch ad", 26)]}, "service_unlock_video")]}, key)


def panel(screen_path, component, canvas_path, name, apply=None):
    """A category's panel: option buttons, sliders or the plate field, and (in the city) its own
    apply button, so the repair panel can carry a repair button instead."""
    field, refresh, count, _ = ALL[name]
    me = f"{screen_path}/{name} Panel"
    children = [option_button(me, k) for k in range(count)]
    if name == "Clearance":
        children += [slider("Front", [0, 330], "Front", "service_front", canvas_path, component, "SetFrontClirrens"),
                     slider("Rear", [0, 250], "Rear", "service_rear", canvas_path, component, "SetRearClirrens")]
    elif name == "Glass Tint":
        children.append(slider("Tint", [0, 280], "Tint", "service_glass", canvas_path, component, "SetGlassTint"))
    elif name == "Number":
        children.append(number_field(canvas_path, component))
    if apply:
        children.append(apply(me))
    bound = [on(canvas_path, component, refresh)] if refresh else []
    return {"name": f"{name} Panel", "active": False, "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                           {"type": "GUIGroup", "fields": {"fade": False}},
                           {"type": "CarServiceCategoryUI", "fields": {
                               "button": f"{screen_path}/{name} Tab", "ui": me, "main": me,
                               "onUpdateCategory": bound}}],
            "children": children}


def tab(screen_path, station, name, i, key):
    return loc(button(f"{name} Tab", [0, 1], [200, -170 - i * TAB_STEP], [300, 70], name,
                      [on(f"{station}/{name}", "CarServiceCategory", "SetCategoryVisible")], font=26), key)


def categories(station, screen_path, names, default, anchor, extra=()):
    """The categories among the station's children; `anchor` gives each camera anchor's pose."""
    out = []
    for name in list(extra) + list(names):
        pos, rot = anchor(name)
        out.append({"name": name, "components": [{"type": "CarServiceCategory", "fields": {
            "ui": f"{screen_path}/{name} Panel", "isDefault": name == default,
            "cameraPos": f"{station}/{name}/Anchor"}}],
            "children": [{"name": "Anchor", "transform": {"position": pos, "rotation": rot}}]})
    return out


def screen_fields(station, screen_path, names):
    fields = {"service": station,
              "defaultButtonColor": "#3A4A5C", "selectedButtonColor": "#2E8A48", "currentButttonColor": "#E04040"}
    for name in names:
        fields[ALL[name][0]] = f"{station}/{name}"
    return fields
