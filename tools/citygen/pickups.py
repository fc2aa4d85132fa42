"""What the city holds beside its streets: world pickups (placed money, and spawners that keep
money, fuel cans and the police light at points of the streets), the harbour basin in the
south-east corner block (Block 5-0, open to the street on its north side, with the water a car
can drive into and the drowning volumes), the first-start tutorial, the map's help hint and the
drowning screens. Also writes the pickup templates under data/templates/pickups/.

`add_to_city(objects, grid)` changes the scene's object list in place; everything it places is
away from the player's start on the square.
"""
import os

from common import write_json
from menus import localized
from ui import EVENTS, canvas, rect

BLOCK = 60.0
PAVEMENT_H = 0.15
HARBOUR_BLOCK = (5, 0)  # the south-east corner block
QUAY = 4.0              # quay width on the closed sides
FLOOR_Y = -2.8          # basin floor (above the safety net at -3)
WATER_Y = -0.4          # the drawn surface
SURFACE_BAND = (-0.6, -0.2)  # the surface volume: a head touching it breathes
PICKUP_MASK = ["Player", "Car"]

TEMPLATES = {
    "pickups/money": ("MoneyPickup", {"money": 250}, "Cylinder", [1.2, 0.12, 1.2], "#F2C230", [90, 0, 0]),
    "pickups/fuel": ("FuelPickup", {"fuel": 0.5}, "Cube", [0.7, 0.9, 0.4], "#D23A2A", None),
    "pickups/police_light": ("PoliceLightPickup", {}, "Sphere", [0.8, 0.8, 0.8], "#3A6AF0", None),
}


def box(name, centre, size, colour, layer, collider=True, drawn=True, shader="Standard", nav=None):
    comps = []
    if drawn:
        comps = [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                 {"type": "MeshRenderer", "fields": {"shader": shader, "color": colour}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    if nav:
        comps.append({"type": "NavMeshSource", "fields": {"shape": "Box", "area": nav}})
    return {"name": name, "layer": layer,
            "transform": {"position": [round(c, 3) for c in centre], "scale": [round(s, 3) for s in size]},
            "components": comps}


def span(a, b):
    """Centre and size of the interval a..b."""
    return (a + b) / 2, b - a


def area_box(name, x, y, z, colour, layer, **kw):
    """A box over the intervals x, y, z (each (min, max))."""
    (cx, sx), (cy, sy), (cz, sz) = span(*x), span(*y), span(*z)
    return box(name, [cx, cy, cz], [sx, sy, sz], colour, layer, **kw)


def harbour(grid):
    """Block 5-0 as a harbour basin: quays on the west, east and south, open to the street on the
    north, the basin floor, its walls, the water surface and the drowning volumes."""
    i, j = HARBOUR_BLOCK
    x0, z0 = grid.block_min(i), grid.block_min(j)
    x1, z1 = x0 + BLOCK, z0 + BLOCK
    hx = (x0 + QUAY, x1 - QUAY)
    hz = (z0 + QUAY, z1)  # the north side is the street's edge
    pave = "#9A9894"
    concrete = "#7E7A72"
    children = [
        area_box("Quay W", (x0, hx[0]), (0, PAVEMENT_H), (z0, z1), pave, "Ground", shader="City/Pavement",
                 nav="Walkable"),
        area_box("Quay E", (hx[1], x1), (0, PAVEMENT_H), (z0, z1), pave, "Ground", shader="City/Pavement",
                 nav="Walkable"),
        area_box("Quay S", hx, (0, PAVEMENT_H), (z0, hz[0]), pave, "Ground", shader="City/Pavement",
                 nav="Walkable"),
        area_box("Basin Floor", hx, (FLOOR_Y - 0.4, FLOOR_Y), hz, "#3A4A48", "Ground"),
        area_box("Basin Wall W", (hx[0] - 0.5, hx[0]), (FLOOR_Y, 0), hz, concrete, "Building"),
        area_box("Basin Wall E", (hx[1], hx[1] + 0.5), (FLOOR_Y, 0), hz, concrete, "Building"),
        area_box("Basin Wall S", hx, (FLOOR_Y, 0), (hz[0] - 0.5, hz[0]), concrete, "Building"),
        area_box("Basin Wall N", hx, (FLOOR_Y, -0.02), (hz[1], hz[1] + 0.5), concrete, "Building"),
    ]
    # Bollards along the closed quays (not on the open street side).
    for k in range(5):
        a = hz[0] + 6 + k * (hz[1] - hz[0] - 12) / 4
        for side, x in (("W", hx[0] - 0.8), ("E", hx[1] + 0.8)):
            children.append(box(f"Bollard {side}{k + 1}", [x, PAVEMENT_H + 0.4, a], [0.35, 0.8, 0.35], "#2E2E30",
                                "Default"))
    water = {
        "name": "Harbour Water",
        "components": [{"type": "DrowningController", "fields": {
            "playerLayer": ["Player"], "carLayer": ["Car"], "drownedUI": "Drowning Canvas/Drowned Screen"}}],
        "children": [
            area_box("Water Surface", hx, (WATER_Y - 0.01, WATER_Y), hz, "#2E6E96B8", "Water", collider=False),
            trigger_box("Under Water", hx, (FLOOR_Y, SURFACE_BAND[0]), hz, "UnderWater"),
            trigger_box("Surface", hx, SURFACE_BAND, hz, "Surface"),
        ]}
    return {"name": "Harbour", "children": children + [water]}


def trigger_box(name, x, y, z, kind):
    obj = area_box(name, x, y, z, None, "Water", drawn=False)
    obj["components"] = [{"type": "BoxCollider", "fields": {"isTrigger": True}},
                         {"type": "DrowningTrigger", "fields": {"type": kind}}]
    return obj


def dig_ground(objects, grid):
    """Cuts the basin out of the ground tile under Block 5-0 (four tiles round the hole)."""
    i, j = HARBOUR_BLOCK
    x0, z0 = grid.block_min(i), grid.block_min(j)
    hx = (x0 + QUAY, x0 + BLOCK - QUAY)
    hz = (z0 + QUAY, z0 + BLOCK)
    ground = next(o for o in objects if o.get("name") == "Ground")
    for tile in list(ground["children"]):
        (cx, _, cz), (sx, sy, sz) = tile["transform"]["position"], tile["transform"]["scale"]
        tx, tz = (cx - sx / 2, cx + sx / 2), (cz - sz / 2, cz + sz / 2)
        if not (tx[0] < hx[0] and hx[1] < tx[1] and tz[0] < hz[0] and hz[1] < tz[1]):
            continue
        ground["children"].remove(tile)
        name, y = tile["name"], (-sy, 0.0)
        pieces = [("W", (tx[0], hx[0]), tz), ("E", (hx[1], tx[1]), tz),
                  ("S", hx, (tz[0], hz[0])), ("N", hx, (hz[1], tz[1]))]
        for side, px, pz in pieces:
            ground["children"].append(area_box(f"{name} {side}", px, y, pz, None, "Ground", drawn=False,
                                               nav="Drivable"))
        return
    raise RuntimeError("no ground tile holds the harbour")


def clear_block(objects):
    """Block 5-0 loses its buildings, furniture and pavement: the harbour takes its place."""
    blocks = next(o for o in objects if o.get("name") == "Blocks")
    name = f"Block {HARBOUR_BLOCK[0]}-{HARBOUR_BLOCK[1]}"
    block = next(b for b in blocks["children"] if b["name"] == name)
    block["children"] = []
    return block


def player_body(objects):
    """The walking player's trigger body: pickups and water notice him through it (the
    character motor itself is no collider)."""
    walker = next(o for o in objects if o.get("name") == "Player")
    walker.setdefault("children", []).append({
        "name": "Body", "layer": "Player",
        "components": [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                       {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.35, "height": 1.8,
                                                               "center": [0, 0.9, 0]}}]})


def placed_money(grid):
    """Money lying in the city, collected once per save: one on the square, away from the way to
    the car, and two farther out."""
    sq = grid.block_min(2)
    spots = [("Cash Pickup 1", "city_cash_1", [sq + 12.0, 1.0, sq + 42.0]),
             ("Cash Pickup 2", "city_cash_2", [grid.street_centre(4), 1.0, grid.block_centre(4)]),
             ("Cash Pickup 3", "city_cash_3", [grid.block_centre(1), 1.0, grid.street_centre(5)])]
    out = []
    for name, key, pos in spots:
        item = pickup_object(name, "pickups/money")
        item["transform"] = {"position": [round(c, 3) for c in pos]}
        for comp in item["components"]:
            if comp["type"] == "MoneyPickup":
                comp["fields"].update({"isStatic": True, "id": key, "money": 500})
        out.append(item)
    return {"name": "Placed Pickups", "children": out}


def spawner(name, templates, count, minutes, points):
    return {"name": name,
            "components": [{"type": "WorldPickup", "fields": {"itemTemplates": templates, "count": count,
                                                                "updateTimeMinutes": minutes}}],
            "children": [{"name": "Points", "components": [{"type": "Points"}],
                          "children": [{"name": f"Point {k + 1}",
                                        "transform": {"position": [round(c, 3) for c in p]}}
                                       for k, p in enumerate(points)]}]}


def street_points(grid, cells):
    """Points on street centre lines: (street, block, along_z)."""
    out = []
    for street, block, along_z in cells:
        s, b = grid.street_centre(street), grid.block_centre(block)
        out.append([s, 1.0, b] if along_z else [b, 1.0, s])
    return out


def spawners(grid):
    # Out on the ring streets and the east of the city, not on the way from the start to the car.
    street = street_points(grid, [(0, 1, True), (0, 4, True), (6, 2, True), (6, 4, True),
                                  (0, 3, False), (6, 1, False), (5, 4, True), (4, 5, False)])
    police = street_points(grid, [(1, 5, False), (5, 1, True), (3, 0, True)])
    return [spawner("Street Pickups", ["pickups/money", "pickups/fuel"], 4, 5, street),
            spawner("Police Light Pickups", ["pickups/police_light"], 1, 10, police)]


def pickup_object(name, template):
    kind, fields, primitive, size, colour, rotation = TEMPLATES[template]
    look = {"name": "Look", "transform": {"scale": size},
            "components": [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                           {"type": "MeshRenderer", "fields": {"color": colour}}]}
    if rotation:
        look["transform"]["rotation"] = rotation
    return {"name": name, "layer": "Pickup",
            "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.5}},
                           {"type": kind, "fields": dict(fields, mask=PICKUP_MASK)}],
            "children": [look]}


def templates():
    """The pickup templates, by name."""
    return {name: pickup_object(name.split("/")[1].replace("_", " ").title(), name) for name in TEMPLATES}


def write_templates(data_dir):
    for name, template in templates().items():
        write_json(os.path.join(data_dir, "templates", name + ".json"), template)


# --- the tutorial, the hint and the drowning screens ------------------------------------------

TUTORIAL = "Tutorial Canvas"
TUTORIAL_SCREENS = [
    ("tutorial_welcome", "Welcome to the city! Walk to your car, open its door and get in."),
    ("tutorial_pickups", "Coins, fuel cans and the blue police light lie in the streets. Drive through them."),
    ("tutorial_harbour", "Mind the harbour in the south-east: its water is deep."),
]


def card(name, key, text):
    """One tutorial screen: a card in the top right corner, clear of the controls."""
    return {"name": name, "active": False, "layer": "UI",
            "components": [rect([1, 1], [-220, -120], [400, 160]),
                           {"type": "Image", "fields": {"color": "#1E2A38E0", "raycastTarget": False}}],
            "children": [localized(text, key, 24, "Text", ([0.5, 0.5], [0, 22], [380, 110]))]}


def next_button(path):
    """The card's next button; this one is only the original the overlay copies."""
    return {"name": "Next Button", "active": False, "layer": "UI",
            "components": [rect([1, 1], [-90, -175], [130, 40]),
                           {"type": "Image", "fields": {"color": "#FFC020E8"}},
                           {"type": "Button"}, {"type": "TutorialButton"}],
            "children": [localized("Next", "tutorial_next", 24)]}


def tutorial_canvas():
    stages = []
    screens = []
    for k, (key, text) in enumerate(TUTORIAL_SCREENS):
        name = f"Screen {k + 1}"
        screens.append(card(name, key, text))
        stages.append({"nextStageButton": f"{TUTORIAL}/Next Button", "stageUI": f"{TUTORIAL}/{name}"})
    overlay = {"name": "Overlay", "active": False, "layer": "UI",
               "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "sizeDelta": [0, 0]}},
                              {"type": "CanvasGroup"}, {"type": "GUIGroup", "fields": {"fade": False}}]}
    tutorial = {"name": "First Start Tutorial",
                "components": [{"type": "TutorialController", "fields": {
                    "prefsTag": "first_start_tutorial", "runOnStart": True,
                    "canvas": TUTORIAL, "stages": stages}}]}
    # Screens first, then the overlay (with its copied button) drawn above them.
    return canvas(TUTORIAL, 40, [{"type": "TutorialCanvas", "fields": {"overlay": f"{TUTORIAL}/Overlay"}}],
                  screens + [next_button(TUTORIAL), overlay, tutorial])


def map_hint(objects):
    """A hint on the full map, until the player closes it once."""
    maps = next(o for o in objects if o.get("name") == "Map Canvas")
    screen = next(c for c in maps["children"] if c["name"] == "Map Screen")
    path = "Map Canvas/Map Screen/Map Hint"
    screen["children"].append({
        "name": "Map Hint", "layer": "UI",
        "components": [rect([0, 1], [260, -300], [440, 200]),
                       {"type": "Image", "fields": {"color": "#1E2A38E0"}},
                       {"type": "CanvasGroup"}, {"type": "GUIGroup", "fields": {"fade": False}},
                       {"type": "HelpIndicator", "fields": {"id": "map_hint"}}],
        "children": [localized("Coins, fuel and the police light show up along the streets.", "hint_map", 24,
                               "Text", ([0.5, 0.5], [0, 20], [410, 130])),
                     {"name": "Close Hint", "layer": "UI",
                      "components": [rect([0.5, 0], [0, 36], [160, 46]),
                                     {"type": "Image", "fields": {"color": "#FFC020E8"}},
                                     {"type": "Button", "fields": {"onClick": [
                                         {"target": path, "component": "HelpIndicator", "operation": "MarkViewed"}]}}],
                      "children": [localized("Got it", "hint_got_it", 24)]}]})


def drowning_canvas():
    path = "Drowning Canvas"
    air = {"name": "Air", "active": False, "layer": "UI",
           "components": [rect([0.5, 1], [0, -230], [360, 90]), {"type": "Image", "fields": {"color": "#10243AD0"}},
                          {"type": "CanvasGroup"}, {"type": "GUIGroup", "fields": {"fade": False}}],
           "children": [{"name": "Fill", "layer": "UI",
                         "components": [rect([0.5, 0], [0, 8], [340, 10]),
                                        {"type": "Image", "fields": {"color": "#60B0F0", "type": "Filled"}}]},
                        localized("Air", "drowning_air", 26, "Title", ([0.5, 0.5], [-110, 8], [120, 50])),
                        {"name": "Seconds", "layer": "UI",
                         "components": [rect([0.5, 0.5], [60, 8], [160, 50]),
                                        {"type": "Text", "fields": {"text": "5.0", "fontSize": 34,
                                                                    "alignment": "MiddleCenter",
                                                                    "raycastTarget": False}}]}]}
    drowned = {"name": "Drowned Screen", "active": False, "layer": "UI",
               "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "sizeDelta": [0, 0]}},
                              {"type": "Image", "fields": {"color": "#0A1A30C8"}},
                              {"type": "CanvasGroup"}, {"type": "GUIGroup", "fields": {"fade": True}}],
               "children": [localized("You drowned", "drowning_drowned", 64, "Title", ([0.5, 0.5], [0, 120], [900, 100])),
                            {"name": "Restart Button", "layer": "UI",
                             "components": [rect([0.5, 0.5], [0, -40], [420, 110]),
                                            {"type": "Image", "fields": {"color": "#2A3A4CE0"}},
                                            {"type": "Button", "fields": {"onClick": [
                                                {"target": EVENTS, "component": "GlobalEventsBehaviour",
                                                 "operation": "OnRestartPressed"}]}}],
                             "children": [localized("Restart", "race_restart", 28)]}]}
    return canvas(path, 35, [{"type": "DrowningUI", "fields": {
        "ui": f"{path}/Air", "drowningImage": f"{path}/Air/Fill", "timerText": f"{path}/Air/Seconds"}}],
                  [air, drowned])


def add_to_city(objects, grid):
    """Puts the harbour, the pickups, the tutorial, the hint and the drowning screens into the
    city's object list."""
    block = clear_block(objects)
    block["children"] = [harbour(grid)]
    dig_ground(objects, grid)
    player_body(objects)
    map_hint(objects)
    objects += [placed_money(grid), *spawners(grid), drowning_canvas(), tutorial_canvas()]
