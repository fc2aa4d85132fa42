"""What the city sells: the car service on Block 1-2 (west of the square, its door on street 2,
across from the player's start) and the gas station on Block 3-3 (its forecourt open to street
3), both on the maps, the service and pump screens, and the money shop any failed payment
opens. The blocks' generated buildings make way for them (clear_lots); the layout is fixed, so
the city stays the same for every seed."""
import mainmenu
import servicescreen as ss
from ui import canvas, label, rect

PAVEMENT_H = 0.15
SKY = "#5F8FD2"
SERVICE = "Car Service"
SERVICE_SCREEN = "Service Canvas"
GAS = "Gas Station"
GAS_SCREEN = "Gas Canvas"
DIALOG = f"{GAS_SCREEN}/Payment"
APPLY_AT = (-230, 420)  # the service's apply and repair buttons, clear of the minimap

# The service building: x from -111 to -87 (its door in the east wall, facing street 2), z from
# -49 to -25; the door opening is 7 m wide round z = -37 (the player's start is at the same z).
HALL = dict(x0=-111.0, x1=-87.0, z0=-49.0, z1=-25.0, height=6.0, wall=0.5, door=7.0, door_h=4.5)
LIFT = [-99.0, -37.0]
# The gas station's forecourt: pumps round (22, 37) under a canopy, the kiosk behind them.
PUMPS = [22.0, 37.0]

# Generated things on these ground rectangles (x0, z0, x1, z1) make way: the service hall and
# its driveway, the gas station's forecourt and kiosk.
LOTS = {"Block 1-2": (-141.0, -67.0, -81.0, -7.0), "Block 3-3": (7.0, 7.0, 67.0, 67.0)}
KEEP_CLEAR = {"Block 1-2": (-112.0, -52.0, -80.0, -22.0), "Block 3-3": (7.0, 22.0, 60.0, 52.0)}


def box(name, centre, size, colour, layer="Building", collider=True, shader="Standard", shadows=True,
        primitive="Cube", extra=()):
    comps = [{"type": "MeshFilter", "fields": {"primitive": primitive}},
             {"type": "MeshRenderer", "fields": {"shader": shader, "color": colour, **({} if shadows else
                                                                                        {"castShadows": False})}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    return {"name": name, "layer": layer,
            "transform": {"position": [round(c, 3) for c in centre], "scale": [round(s, 3) for s in size]},
            "components": comps + list(extra)}


def area(name, centre, size, components):
    """A trigger volume (layer Trigger) carrying the components that react to it."""
    return {"name": name, "layer": "Trigger",
            "transform": {"position": [round(c, 3) for c in centre], "scale": [round(s, 3) for s in size]},
            "components": [{"type": "BoxCollider", "fields": {"isTrigger": True}}] + components}


def on(target, component, operation, arg=None):
    return ss.on(target, component, operation, arg)


def map_icon(icon, position, colour):
    return {"name": "Map Icon", "transform": {"position": position},
            "components": [{"type": "PlaceMapProjectable", "fields": {
                "icon": icon, "scale": 1.4, "holdInMap": True, "mainMap": "Map Canvas/Map Screen/Map",
                "additionalMaps": ["Map Canvas/Minimap"],
                "color": {"keys": [{"time": 1, "color": colour}]}}}]}


def clear_lots(blocks):
    """Drops the generated buildings of the two lots and the street furniture in the way of the
    driveway and the forecourt; everything else (pavement, other blocks) stays as generated."""
    for block in blocks["children"]:
        name = block["name"]
        if name not in LOTS:
            continue
        x0, z0, x1, z1 = KEEP_CLEAR[name]

        def in_the_way(obj):
            if obj["name"] == "Pavement":
                return False
            if obj["name"].startswith(f"{name} Building"):
                return True
            x, _, z = obj["transform"]["position"]
            return x0 <= x <= x1 and z0 <= z <= z1

        block["children"] = [c for c in block["children"] if not in_the_way(c)]
    return blocks


# --- the car service ---------------------------------------------------------------------------

CITY_CATEGORIES = ["Colors", "Wheels", "Wheels Color", "Glass Tint", "Clearance", "Doors", "Number",
                   "Engine", "Suspension", "Brakes"]


def hall():
    h = HALL
    y = PAVEMENT_H + h["height"] / 2
    cz = (h["z0"] + h["z1"]) / 2
    cx = (h["x0"] + h["x1"]) / 2
    w = h["wall"]
    span = h["z1"] - h["z0"]
    door_z0, door_z1 = cz - h["door"] / 2, cz + h["door"] / 2
    east = h["x1"] - w / 2
    wall = "#B8C0C8"
    lintel_h = h["height"] - h["door_h"]
    return [
        box("Hall West Wall", [h["x0"] + w / 2, y, cz], [w, h["height"], span], wall, shader="City/Building"),
        box("Hall North Wall", [cx, y, h["z1"] - w / 2], [h["x1"] - h["x0"], h["height"], w], wall,
            shader="City/Building"),
        box("Hall South Wall", [cx, y, h["z0"] + w / 2], [h["x1"] - h["x0"], h["height"], w], wall,
            shader="City/Building"),
        box("Hall East Wall S", [east, y, (h["z0"] + door_z0) / 2], [w, h["height"], door_z0 - h["z0"]], wall,
            shader="City/Building"),
        box("Hall East Wall N", [east, y, (door_z1 + h["z1"]) / 2], [w, h["height"], h["z1"] - door_z1], wall,
            shader="City/Building"),
        box("Hall Lintel", [east, PAVEMENT_H + h["door_h"] + lintel_h / 2, cz], [w, lintel_h, h["door"]], wall),
        # The roof casts no shadow: the service lights the car from straight above.
        box("Hall Roof", [cx, PAVEMENT_H + h["height"] + 0.15, cz], [h["x1"] - h["x0"], 0.3, span], "#5A6068",
            shadows=False),
        box("Hall Sign", [h["x1"] + 0.1, PAVEMENT_H + h["door_h"] + 0.75, cz], [0.2, 1.0, 6.0], "#2060C0",
            collider=False),
        box("Hall Floor", [cx, PAVEMENT_H + 0.01, cz], [h["x1"] - h["x0"] - 1, 0.02, span - 1], "#6A6E72",
            layer="Ground", collider=False),
        box("Lift", [LIFT[0], PAVEMENT_H + 0.05, LIFT[1]], [5.0, 0.1, 2.6], "#E0B020", layer="Ground",
            collider=False),
        box("Lift Post N", [LIFT[0], PAVEMENT_H + 1.5, LIFT[1] + 2.4], [0.3, 3.0, 0.3], "#C04020", collider=False),
        box("Lift Post S", [LIFT[0], PAVEMENT_H + 1.5, LIFT[1] - 2.4], [0.3, 3.0, 0.3], "#C04020", collider=False),
    ]


def service_door():
    """The hall's door slides into the north part of the east wall to open."""
    h = HALL
    cz = (h["z0"] + h["z1"]) / 2
    x = h["x1"] - h["wall"] / 2
    closed = [x, PAVEMENT_H + h["door_h"] / 2, cz]
    opened = [x, closed[1], cz + h["door"] + 0.5]
    door = box("Service Door", closed, [0.3, h["door_h"], h["door"]], "#D8DCE0", extra=[
        {"type": "InteractiveTransform", "fields": {"moveOnInteract": True, "targetLocalPosition": opened,
                                                    "time": 1.2}}])
    return door


def camera_anchor(name):
    """Where the service camera looks from in each category (the car stands on the lift facing
    the door, +X)."""
    x, z = LIFT
    poses = {
        "Repair": ([x + 5.5, 2.2, z - 4.5], [12, -50, 0]),
        "Wheels": ([x + 3.0, 0.9, z - 4.2], [4, -30, 0]),
        "Wheels Color": ([x + 3.0, 0.9, z - 4.2], [4, -30, 0]),
        "Engine": ([x + 6.0, 2.0, z], [14, -90, 0]),
        "Glass Tint": ([x - 1.0, 2.2, z - 5.0], [10, 10, 0]),
        "Number": ([x + 5.5, 1.2, z], [6, -90, 0]),
        "Clearance": ([x, 0.8, z - 6.0], [2, 0, 0]),
    }
    return poses.get(name, ([x + 5.0, 2.6, z - 5.0], [13, -45, 0]))


def service_station():
    h = HALL
    cz = (h["z0"] + h["z1"]) / 2
    screen = f"{SERVICE_SCREEN}/Service Screen"
    cam_pos, cam_rot = camera_anchor("Colors")
    children = hall() + [service_door()] + ss.categories(SERVICE, screen, CITY_CATEGORIES, "Colors",
                                                            camera_anchor, extra=["Repair"])
    children += [
        {"name": "Car Place", "transform": {"position": [LIFT[0], PAVEMENT_H + 0.7, LIFT[1]], "rotation": [0, 90, 0]}},
        {"name": "Service Camera", "active": False, "tag": "MainCamera",
         "transform": {"position": cam_pos, "rotation": cam_rot},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 400,
                                                      "backgroundColor": SKY}}]},
        # The forecourt and the hall: the door opens while the car is here and closes after it.
        area("Service Forecourt", [(h["x0"] + 6 + -80.5) / 2, 1.5, cz], [-80.5 - (h["x0"] + 6), 3.0, h["door"]],
             [{"type": "CurrentCarArea", "fields": {"onCarInside": [on(SERVICE, "CarService", "SetDoorOpened")]}}]),
        # The bay at the lift: driving in starts the service.
        area("Service Bay", [LIFT[0] + 1.0, 1.2, LIFT[1]], [6.0, 2.0, 3.0],
             [{"type": "CurrentCarArea", "fields": {"onCarEntered": [on(SERVICE, "CarService", "EnterService")]}}]),
        map_icon("map_service", [LIFT[0], 0, LIFT[1]], "#3080F0"),
    ]
    return {"name": SERVICE, "components": [{"type": "CarService", "fields": {
        "door": f"{SERVICE}/Service Door", "carPlace": f"{SERVICE}/Car Place", "repairCategory": f"{SERVICE}/Repair",
        "camTransform": f"{SERVICE}/Service Camera", "ui": screen, "screen": SERVICE_SCREEN,
        "money": "Player Money"}}], "children": children}


def panel_group(name, children, active=True, colour=None):
    comps = [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]
    if colour:
        comps.append({"type": "Image", "fields": {"color": colour}})
    comps.append({"type": "GUIGroup", "fields": {"fade": False}})
    return {"name": name, "active": active, "layer": "UI", "components": comps, "children": children}


def service_canvas():
    path = SERVICE_SCREEN
    screen = f"{path}/Service Screen"
    ui = "CarServiceUI"
    # Above the minimap's corner.
    apply = lambda panel: ss.apply_button(panel, "Apply Button", "Apply", [on(path, ui, "OnApplyPressed")],
                                          "service_apply", position=APPLY_AT)
    children = [ss.loc(label("Car service", 48, "Title"), "service_title")]
    children[0]["components"].insert(0, rect([0.5, 1], [0, -60], [800, 80]))
    repair_panel = f"{screen}/Repair Panel"
    children += [
        ss.tab(screen, SERVICE, "Repair", 0, "service_repair"),
        {"name": "Repair Panel", "active": False, "layer": "UI",
         "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                        {"type": "GUIGroup", "fields": {"fade": False}},
                        {"type": "CarServiceCategoryUI", "fields": {
                            "button": f"{screen}/Repair Tab", "ui": repair_panel, "main": repair_panel}}],
         "children": [ss.loc(label("Your car is damaged. Repair it before tuning.", 34, "Text"), "service_damaged"),
                      ss.apply_button(repair_panel, "Repair Button", "Repair",
                                      [on(path, ui, "OnCarRepairPressed")], "service_repair", position=APPLY_AT)]},
    ]
    children[-1]["children"][0]["components"].insert(0, rect([0.5, 0.5], [0, 0], [1100, 80]))
    for i, name in enumerate(CITY_CATEGORIES):
        children.append(ss.tab(screen, SERVICE, name, i + 1, ss.ALL[name][3]))
        children.append(ss.panel(screen, ui, path, name, apply=apply))
    children.append(ss.loc(ss.button("Exit Button", [1, 1], [-150, -90], [240, 80], "Leave",
                                     [on(path, ui, "OnExitPressed")]), "service_leave"))
    fields = ss.screen_fields(SERVICE, screen, CITY_CATEGORIES)
    fields.update({"baseUI": "Car Canvas", "repair": f"{SERVICE}/Repair"})
    # Above the in-car screen (10) and the interaction canvas, under the money shop and pause.
    screen_panel = panel_group("Service Screen", children, active=False)
    # The HUD's corner buttons and the minimap would lie on the options: away while it is up.
    screen_panel["components"].append({"type": "ScreenCover", "fields": {"hides": list(HUD_CORNERS)}})
    return canvas(path, 20, [{"type": ui, "fields": fields}], [screen_panel])


HUD_CORNERS = ("Map Canvas/Minimap", "Map Canvas/Map Button", "Pause Canvas/Pause Button")


# --- the gas station ---------------------------------------------------------------------------

def gas_station():
    x, z = PUMPS
    y = PAVEMENT_H
    pump = lambda name, centre: area(name, centre, [9.0, 2.0, 4.0], [
        {"type": "GasStation", "fields": {"onRefuellingStateChanged": [
            on(DIALOG, "GasStationPaymentDialog", "SetVisible")]}}])
    children = [
        box("Forecourt", [21.0, y + 0.01, z], [28.0, 0.02, 24.0], "#4A4C50", layer="Ground", collider=False),
        box("Canopy", [x, y + 5.2, z], [16.0, 0.4, 16.0], "#F0F0F0"),
        box("Canopy Band", [x, y + 4.85, z], [16.2, 0.3, 16.2], "#D03020", collider=False),
        box("Pump Island", [x, y + 0.15, z], [6.0, 0.3, 1.2], "#A0A0A0"),
        box("Pump 1 Body", [x - 2.0, y + 0.3 + 0.75, z], [0.8, 1.5, 0.6], "#D03020"),
        box("Pump 2 Body", [x + 2.0, y + 0.3 + 0.75, z], [0.8, 1.5, 0.6], "#D03020"),
        box("Kiosk", [52.0, y + 2.5, z], [14.0, 5.0, 16.0], "#C8C0B0", shader="City/Building"),
        box("Kiosk Sign", [44.9, y + 4.0, z], [0.2, 1.0, 8.0], "#D03020", collider=False),
        box("Price Sign", [10.0, y + 3.0, 24.0], [0.3, 2.0, 1.6], "#D03020", collider=False),
        box("Price Sign Pole", [10.0, y + 1.0, 24.0], [0.2, 2.0, 0.2], "#606060"),
        pump("Pump 1", [x, 1.0, z - 3.5]),
        pump("Pump 2", [x, 1.0, z + 3.5]),
        map_icon("map_gas", [x, 0, z], "#F0A020"),
    ]
    for i, (px, pz) in enumerate(((x - 7, z - 7), (x + 7, z - 7), (x - 7, z + 7), (x + 7, z + 7))):
        children.append(box(f"Canopy Pillar {i + 1}", [px, y + 2.5, pz], [0.4, 5.0, 0.4], "#C0C0C0"))
    return {"name": GAS, "children": children}


def gas_canvas():
    """While the car stands at a pump: it fills by itself; a watched video fills it at once."""
    path = GAS_SCREEN
    dialog = {"name": "Payment", "active": False, "layer": "UI",
              "components": [rect([0.5, 1], [0, -330], [760, 190]),
                             {"type": "Image", "fields": {"color": "#1E2A38D8"}},
                             {"type": "GasStationPaymentDialog", "fields": {
                                 "fade": False, "priceText": f"{DIALOG}/Text",
                                 "onClick": [on("Car Canvas/Fuel", "GasolineUI", "OnRefuelButtonClick")]}}],
              "children": [
                  ss.loc(label("Refuelling...", 34, "Text"), "gas_refuelling"),
                  ss.loc(ss.button("Video Button", [0.5, 0], [0, 45], [460, 70], "Fill up now: watch a video",
                                   [on(DIALOG, "GasStationPaymentDialog", "OnButtonClick")], colour="#FFD040E0",
                                   font=26), "gas_watch_video")]}
    dialog["children"][0]["components"].insert(0, rect([0.5, 1], [0, -45], [720, 60]))
    return canvas(path, 13, [], [dialog])


# --- the money shop ----------------------------------------------------------------------------

def money_shop():
    return [{"name": "Shop", "components": [{"type": "ShopBehaviour", "fields": {
        "gui": "Shop Canvas/Shop Panel", "wallet": "Player Money"}}]}, mainmenu.shop_canvas()]


def objects():
    """Everything this module adds to the city."""
    return [service_station(), gas_station(), service_canvas(), gas_canvas(), *money_shop()]
