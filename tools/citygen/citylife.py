"""The city's life: the day-night sun and the street lamps that light at night, pedestrian points
and crossings (off-mesh links over the painted zebras) with the pedestrians' population, two police
speed posts with their zones, officers, police cars and the police screen, the ambient sound
zones (square, harbour, traffic) and the playlist player. Also the templates these use:
data/templates/citylife/{Pedestrian,Policeman,PoliceCar}.json.

Placement (metres, the 6 × 6 grid of citygen.py): police post "North" on the north-south street
x = 0 beside Block 3-4 (z 81 … 141), post "South" on the east-west street z = -148 beside
Block 3-1 (x 7 … 67); crossings on the zebras at the block corners (none over the street beside
the player's start); a fountain 14 m east of the square's monument; nothing existing moves.
"""
BLOCK = 60.0
STREET = 14.0
PAVEMENT_H = 0.15
SQUARE = (2, 2)
HARBOUR = (5, 0)
POINT_INSET = 2.0      # pedestrian points this far inside the kerb
CROSSING_AT = 2.0      # on the zebra the street paint draws 0.4 … 3.6 m from each corner
LAMP_GLOW = "#FFD98A"  # the lamps' light and their heads at night


def _grid(n):
    extent = n * BLOCK + (n + 1) * STREET

    def block_min(i):
        return -extent / 2 + STREET + i * (BLOCK + STREET)

    def street_centre(i):
        return -extent / 2 + STREET / 2 + i * (BLOCK + STREET)
    return extent, block_min, street_centre


def _r(v):
    return [round(c, 3) for c in v]


def _box(name, pos, size, colour, layer="Default", shader="Standard", primitive="Cube", rotation=None):
    t = {"position": _r(pos), "scale": _r(size)}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "layer": layer, "transform": t,
            "components": [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                           {"type": "MeshRenderer", "fields": {"shader": shader, "color": colour}}]}


def _gradient(*keys):
    return {"keys": [{"time": t, "color": c} for t, c in keys]}


# --- day and night ------------------------------------------------------------------------------

def day_night(sun):
    """Turns the scene's sun into the day-night cycle. The light keeps the direction it had (the
    same direction written as the morning side of the turn, so a new game starts with most of a
    day ahead); a day is 10 minutes, a night 4."""
    sun["transform"]["rotation"] = [155, 220, 0]
    light = sun["components"][0]["fields"]
    light["intensity"] = 1.1
    sun["components"].append({"type": "Sun", "fields": {
        "nightDayColor": _gradient((0.0, "#3A4A78"), (0.22, "#C8705A"), (0.4, "#FFF8EE"), (1.0, "#FFF8EE")),
        "maxIntensity": 2.1, "minIntensity": 0.0,
        "maxAmbient": 0.32, "minAmbient": 0.5, "minAmbientPoint": -0.2,
        "nightDayFogColor": _gradient((0.0, "#141A2A"), (0.3, "#8A7C8C"), (1.0, "#B8C8DA")),
        "skyboxTint": _gradient((0.0, "#070B1A"), (0.2, "#2A2E52"), (0.35, "#C07860"), (0.6, "#5F8FD2"),
                                (1.0, "#5F8FD2")),
        "emissionGradient": _gradient((0.0, LAMP_GLOW), (0.3, "#7A6840"), (0.45, "#000000"), (1.0, "#000000")),
        "dayDuration": 600, "nightDuration": 240, "lightTreshold": 0.3,
        "onLightsStateChanged": [{"target": "Blocks", "component": "StreetLightsController",
                                  "operation": "SetLightsOn"}]}})
    return sun


def street_lights(blocks):
    """Every street lamp head gets a lamp light and a flare, on at night, and glows then."""
    blocks.setdefault("components", []).append(
        {"type": "StreetLightsController", "fields": {"maxDistance": 100}})
    for block in blocks["children"]:
        for obj in block["children"]:
            if not obj["name"].endswith(" Head") or " Lamp " not in obj["name"]:
                continue
            obj["components"].append({"type": "EmitRenderer"})
            obj.setdefault("children", []).append({
                "name": "Flare", "active": False,
                # Under a flattened head: undo its scale so the light sits a little below it.
                "transform": {"position": [0, -1.0, 0]},
                "components": [{"type": "LensFlare", "fields": {"color": LAMP_GLOW}},
                               {"type": "Light", "fields": {"type": "Point", "color": LAMP_GLOW,
                                                            "intensity": 2.2, "range": 16}},
                               {"type": "StreetLightFlare", "fields": {"maxDistance": 200}}]})
    return blocks


# --- pedestrians ----------------------------------------------------------------------------------

def _point(name, x, z):
    return {"name": name, "layer": "PedestrianPoint",
            "transform": {"position": _r([x, PAVEMENT_H + 0.1, z])}, "components": [{"type": "CivilianPoint"}]}


def _crossing(name, a, b):
    """A crossing on a painted zebra, from kerb point a to kerb point b (x, z), walked as an
    off-mesh link."""
    (ax, az), (bx, bz) = a, b
    return {"name": name, "transform": {"position": _r([(ax + bx) / 2, PAVEMENT_H, (az + bz) / 2])},
            "components": [{"type": "OffMeshLink", "fields": {
                "start": _r([(ax - bx) / 2, 0, (az - bz) / 2]), "end": _r([(bx - ax) / 2, 0, (bz - az) / 2]),
                "radius": 1.0, "area": "Walkable"}}]}


def pedestrians(n):
    extent, block_min, street_centre = _grid(n)
    points, crossings = [], []
    for i in range(n):
        for j in range(n):
            if (i, j) == HARBOUR:
                continue
            x0, z0 = block_min(i), block_min(j)
            lo, hi = POINT_INSET, BLOCK - POINT_INSET
            for k, (px, pz) in enumerate([(lo, lo), (BLOCK / 2, lo), (hi, lo), (hi, BLOCK / 2), (hi, hi),
                                          (BLOCK / 2, hi), (lo, hi), (lo, BLOCK / 2)]):
                points.append(_point(f"Point {i}-{j} {k + 1}", x0 + px, z0 + pz))
            # To the block south (below in z) and the block west, near this block's corner.
            if j > 0 and (i, j - 1) != HARBOUR:
                x = x0 + CROSSING_AT
                crossings.append(_crossing(f"Zebra {i}-{j} S", (x, z0 + 0.4), (x, z0 - STREET - 0.4)))
            # None over the street beside the player's start, where every new game drives off.
            if i > 0 and (i - 1, j) != HARBOUR and i != SQUARE[0]:
                z = z0 + CROSSING_AT
                crossings.append(_crossing(f"Zebra {i}-{j} W", (x0 + 0.4, z), (x0 - STREET - 0.4, z)))
    spawner = {"name": "Pedestrians", "components": [{"type": "CivilianController", "fields": {
        "container": "City Life/Pedestrians", "maxEntitysAroundCamera": 20,
        "entityTemplates": ["citylife/Pedestrian"], "radius": 50, "mask": ["PedestrianPoint"]}}]}
    return [{"name": "Pedestrian Points", "children": points},
            {"name": "Crossings", "children": crossings}, spawner]


def pedestrian_template():
    skin = {"keys": [{"time": 0, "color": "#F1C7A5"}, {"time": 0.5, "color": "#C68B5E"},
                     {"time": 1, "color": "#6B4630"}]}
    shirts = {"keys": [{"time": 0, "color": "#C0392B"}, {"time": 0.2, "color": "#2E86C1"},
                       {"time": 0.4, "color": "#F1C40F"}, {"time": 0.6, "color": "#27AE60"},
                       {"time": 0.8, "color": "#ECF0F1"}, {"time": 1, "color": "#8E44AD"}]}
    trousers = {"keys": [{"time": 0, "color": "#1C2833"}, {"time": 0.5, "color": "#5D6D7E"},
                         {"time": 1, "color": "#7E5109"}]}

    def part(name, pos, size, primitive, gradient, patterns=None):
        p = _box(name, pos, size, "#808080", layer="Pedestrian", primitive=primitive)
        p["components"].append({"type": "RandomColorRenderer", "fields": {"randomGradient": gradient}})
        if patterns:
            p["components"].append({"type": "RandomTextureRenderer", "fields": {"textures": patterns}})
        return p
    model = {"name": "Model", "layer": "Pedestrian", "children": [
        part("Legs", [0, 0.45, 0], [0.34, 0.45, 0.24], "Cube", trousers),
        part("Body", [0, 1.15, 0], [0.44, 0.55, 0.26], "Cube", shirts, ["shirt_plain", "shirt_striped",
                                                                         "shirt_checked"]),
        part("Head", [0, 1.6, 0], [0.24, 0.26, 0.24], "Sphere", skin)]}
    return {"name": "Pedestrian", "layer": "Pedestrian", "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 1.4, "acceleration": 4, "angularSpeed": 240,
                                            "radius": 0.3, "height": 1.8, "areaMask": 1}},
        # A trigger: a car running into a pedestrian knocks him down, it does not hit a wall.
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0],
                                               "isTrigger": True}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 70}},
        {"type": "Civilian", "fields": {"pointMask": ["PedestrianPoint"], "dieSounds": ["civilian_cry"]}}],
        "children": [model]}


# --- police -------------------------------------------------------------------------------------

POSTS = [  # name, post centre, the street's direction (True: along z), officer and car spots
    ("North", (0.0, 111.0), True, (8.8, 108.0), (11.2, 118.0)),
    ("South", (37.0, -148.0), False, (33.0, -139.3), (44.0, -137.6)),
]


def police_posts():
    out = []
    for name, (x, z), along_z, (ox, oz), (cx, cz) in POSTS:
        outer = [STREET, 3, 70] if along_z else [70, 3, STREET]
        check = [STREET, 3, 8] if along_z else [8, 3, STREET]
        yaw = 0 if along_z else 90
        path = f"Police Posts/Police Post {name}"
        out.append({"name": f"Police Post {name}", "layer": "Trigger",
                    "transform": {"position": _r([x, 1.5, z])},
                    "components": [
                        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": outer}},
                        {"type": "PolicePost", "fields": {
                            "limitSpeed": 90, "speedLimitTicket": 100, "hitPolicemanTicket": 500,
                            "mask": ["Car"], "cars": ["citylife/PoliceCar"],
                            "carSpawn": f"{path}/Car Spawn", "policemans": ["citylife/Policeman"],
                            "policemanSpawn": f"{path}/Officer Spawn"}}],
                    "children": [
                        {"name": "Check Zone", "layer": "Trigger",
                         "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": check}},
                                        {"type": "PolicePostTrigger"}]},
                        {"name": "Officer Spawn",
                         "transform": {"position": _r([ox - x, PAVEMENT_H - 1.5, oz - z]),
                                       "rotation": [0, 270 if along_z else 180, 0]}},
                        {"name": "Car Spawn",
                         "transform": {"position": _r([cx - x, PAVEMENT_H - 1.5, cz - z]),
                                       "rotation": [0, yaw, 0]}},
                        # The limit on a sign by the officer.
                        _box("Sign Pole", [ox - x + 0.8, PAVEMENT_H + 1.0 - 1.5, oz - z], [0.08, 1.0, 0.08],
                             "#5A5F66", primitive="Cylinder"),
                        _box("Sign", [ox - x + 0.8, PAVEMENT_H + 2.2 - 1.5, oz - z], [0.7, 0.7, 0.06],
                             "#F4F4F0", primitive="Cylinder", rotation=[90, yaw, 0])]})
    return {"name": "Police Posts", "children": out}


def policeman_template():
    return {"name": "Policeman", "layer": "Police", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "Policeman"}],
        "children": [
            _box("Legs", [0, 0.45, 0], [0.34, 0.45, 0.24], "#1B2A4A", layer="Police"),
            _box("Body", [0, 1.15, 0], [0.46, 0.55, 0.28], "#22386B", layer="Police"),
            _box("Vest", [0, 1.2, 0.0], [0.48, 0.3, 0.3], "#D7F23A", layer="Police"),
            _box("Head", [0, 1.6, 0], [0.24, 0.26, 0.24], "#E3B48C", layer="Police", primitive="Sphere"),
            _box("Cap", [0, 1.76, 0], [0.28, 0.06, 0.3], "#101C33", layer="Police", primitive="Cylinder"),
            {"name": "Arm", "layer": "Police", "transform": {"position": [0.3, 1.4, 0]},
             "children": [_box("Sleeve", [0, -0.28, 0], [0.12, 0.3, 0.12], "#22386B", layer="Police")]}]}


def police_car_template():
    """A parked patrol car by the post (scenery with the siren horn; it is never driven)."""
    return {"name": "Police Car", "layer": "Police", "components": [
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.4, 4.4], "center": [0, 0.7, 0]}}],
        "children": [
            _box("Body", [0, 0.55, 0], [1.8, 0.7, 4.4], "#F2F2F2", layer="Police"),
            _box("Door Band", [0, 0.6, 0], [1.82, 0.25, 2.2], "#16306B", layer="Police"),
            _box("Cabin", [0, 1.15, -0.2], [1.6, 0.55, 2.2], "#2A3440", layer="Police"),
            _box("Bar Red", [-0.35, 1.5, -0.2], [0.6, 0.12, 0.25], "#E02020", layer="Police"),
            _box("Bar Blue", [0.35, 1.5, -0.2], [0.6, 0.12, 0.25], "#2040E0", layer="Police"),
            {"name": "Siren Horn", "components": [
                {"type": "AudioSource", "fields": {"clip": "siren", "playOnAwake": False, "loop": True,
                                                   "spatialBlend": 1, "minDistance": 5, "maxDistance": 120,
                                                   "volume": 0.8}},
                {"type": "Horn"}]}]}


def police_canvas():
    import ui

    def text(name, value, key, size, anchor, pos, dims, colour="#FFFFFF"):
        comps = [ui.rect(anchor, pos, dims),
                 {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": "MiddleCenter",
                                             "raycastTarget": False, "color": colour}}]
        if key:
            comps.append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
        return {"name": name, "layer": "UI", "components": comps}
    top = [0.5, 1.0]
    panel = {"name": "Speed Panel", "layer": "UI",
             # Below the car screen's top row of buttons and its damage bar, where the race panel
             # sits (the posts stand down during a race, so the two never meet).
             "components": [ui.rect(top, [0, -330], [520, 170]),
                            {"type": "Image", "fields": {"color": "#101820C8"}},
                            {"type": "GUIGroup", "fields": {"fade": False}}],
             "children": [
                 {"name": "Speed Indicator", "layer": "UI",
                  "components": [ui.rect([0, 0.5], [85, 0], [130, 130]),
                                 {"type": "Image", "fields": {"color": "#3CB44B"}}],
                  "children": [text("Limit", "90", None, 56, [0.5, 0.5], [0, 0], [130, 130], "#101010")]},
                 text("Title", "Speed check", "police_speed_check", 34, [0.5, 0.5], [70, 45], [330, 50]),
                 text("Fine Label", "Fine", "police_fine", 30, [0.5, 0.5], [20, -5], [200, 44]),
                 text("Fine", "100", None, 30, [0.5, 0.5], [150, -5], [120, 44]),
                 {"name": "Warning", "layer": "UI", "active": False,
                  "components": [ui.rect([0.5, 0.5], [70, -55], [330, 44]),
                                 {"type": "Text", "fields": {"text": "Slow down!", "fontSize": 32,
                                                             "alignment": "MiddleCenter", "raycastTarget": False,
                                                             "color": "#FF5040"}},
                                 {"type": "TextLocalizableEntity", "fields": {"ID": "police_slow_down"}}]}]}
    canvas_path = "Police Canvas"
    on = lambda op: [{"target": canvas_path, "component": "PoliceUI", "operation": op}]  # noqa: E731
    dialog = {"name": "Stop Dialog", "layer": "UI",
              "components": [ui.rect([0.5, 0.5], [0, 0], [860, 480]),
                             {"type": "Image", "fields": {"color": "#101820E6"}},
                             {"type": "GUIGroup", "fields": {"fade": False}}],
              "children": [
                  text("Title", "Police", "police_stop_title", 56, [0.5, 1.0], [0, -60], [800, 80], "#FF5040"),
                  text("Reason", "", None, 36, [0.5, 0.5], [0, 70], [800, 60]),
                  text("Fine Label", "Fine", "police_fine", 36, [0.5, 0.5], [-80, -10], [260, 60]),
                  text("Price", "100", None, 44, [0.5, 0.5], [110, -10], [200, 60], "#FFD23C"),
                  ui.button("Pay Button", [0.5, 0.0], [-190, 90], [320, 100], "Pay the fine", on("OnPayButtonPressed"),
                            key="police_pay_fine"),
                  ui.button("Surrender Button", [0.5, 0.0], [190, 90], [320, 100], "Surrender",
                            on("OnSurrenderButtonPressed"), key="police_surrender")]}
    speed_colours = _gradient((0.0, "#3CB44B"), (0.85, "#3CB44B"), (1.0, "#F0C020"), (1.1, "#E03020"))
    for k in speed_colours["keys"]:
        k["time"] = min(1.0, k["time"] / 1.1)
    return ui.canvas(canvas_path, 30, components=[{"type": "PoliceUI", "fields": {
        "ui": f"{canvas_path}/Speed Panel", "image": f"{canvas_path}/Speed Panel/Speed Indicator",
        "speedText": f"{canvas_path}/Speed Panel/Speed Indicator/Limit",
        "speedLimitText": f"{canvas_path}/Speed Panel/Warning", "speedColorGradient": speed_colours,
        "stopUI": f"{canvas_path}/Stop Dialog", "reasonText": f"{canvas_path}/Stop Dialog/Reason",
        "priceText": f"{canvas_path}/Stop Dialog/Price",
        "speedLimitReasonTextId": "police_reason_speed_limit",
        "hitPolicemanReasonTextId": "police_reason_hit_policeman"}}],
        children=[panel, dialog])


# --- ambient sound ------------------------------------------------------------------------------

def _zone(name, x, z, clip, lo, hi, volume):
    return {"name": name, "transform": {"position": _r([x, 1.5, z])}, "components": [
        {"type": "AudioSource", "fields": {"clip": clip, "loop": True, "playOnAwake": True, "volume": 0,
                                           "minDistance": lo, "maxDistance": hi}},
        {"type": "StaticAudioZone", "fields": {"volume": volume, "insideCarVolume": 0}}]}


def ambience(n):
    extent, block_min, street_centre = _grid(n)
    sq = [block_min(SQUARE[0]) + BLOCK / 2, block_min(SQUARE[1]) + BLOCK / 2]
    hb = [block_min(HARBOUR[0]) + BLOCK / 2, block_min(HARBOUR[1]) + BLOCK / 2]
    return {"name": "Ambient Zones", "children": [
        _zone("Square Ambience", sq[0], sq[1], "ambience_square", 15, 45, 0.06),
        _zone("Harbour Ambience", hb[0], hb[1], "ambience_harbour", 20, 70, 0.12),
        _zone("Traffic Ambience Centre", street_centre(3), street_centre(3), "ambience_traffic", 10, 60, 0.06),
        _zone("Traffic Ambience East", street_centre(5), street_centre(4), "ambience_traffic", 10, 60, 0.06)]}


def music():
    """The playlist player: a root object, so it lives on across scene switches."""
    return {"name": "Ambient Music", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "volume": 0.06, "spatialBlend": 0}},
        {"type": "StaticSoundManager", "fields": {
            "musicLoop": ["city_theme_1", "city_theme_2", "city_theme_3"], "playOnStart": True,
            # In a car the car is heard, and its own radio.
            "insideCarVolume": 0}}]}


# --- what citygen.py takes ----------------------------------------------------------------------

def walkable_pavements(ground, streets):
    """Pavements walkable, streets drivable: the ground tiles under the whole city keep their
    colliders but leave the navigation mesh to the drawn streets and crossings, so a pavement's
    area is not merged into the road under it and pedestrians keep to the pavements."""
    for tile in ground["children"]:
        tile["components"] = [c for c in tile["components"] if c["type"] != "NavMeshSource"]
    for obj in streets["children"]:
        obj["components"].append({"type": "NavMeshSource", "fields": {"shape": "Box", "area": "Drivable"}})


def solid_buildings(blocks):
    """Buildings (and the square's monument) are solid for the navigation mesh: paths go round
    them on the pavement, never through a block."""
    for block in blocks["children"]:
        for obj in block["children"]:
            if " Building " in obj["name"] or obj["name"] == "Square Monument":
                obj["components"].append({"type": "NavMeshSource", "fields": {"shape": "Box",
                                                                             "area": "NotWalkable"}})


def fountain(n):
    """A fountain on the square, east of the monument: a stone basin and its drifting water."""
    extent, block_min, street_centre = _grid(n)
    cx, cz = block_min(SQUARE[0]) + BLOCK / 2 + 14, block_min(SQUARE[1]) + BLOCK / 2
    basin = _box("Fountain Basin", [cx, PAVEMENT_H + 0.25, cz], [6, 0.25, 6], "#BDB6A6",
                 layer="Building", shader="City/Pavement", primitive="Cylinder")
    basin["components"] += [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}},
                            {"type": "NavMeshSource", "fields": {"shape": "Box", "area": "NotWalkable"}}]
    water = _box("Fountain Water", [cx, PAVEMENT_H + 0.52, cz], [5.4, 0.02, 5.4], "#3F7FB8A0",
                 primitive="Cylinder")
    # Drawn after the opaque city, whatever else shares its material.
    water["components"] += [{"type": "WaterScript", "fields": {"speed": 0.05}},
                            {"type": "MaterialRenderQueue", "fields": {"renderQueue": 3000}}]
    jet = _box("Fountain Jet", [cx, PAVEMENT_H + 1.2, cz], [0.35, 0.7, 0.35], "#CFE6F5C0", primitive="Cylinder")
    return {"name": "Square Fountain", "children": [basin, water, jet]}


def decorate(objects):
    """Gives the generated city its life: the sun turns, every lamp lights at night, pavements
    are for walking."""
    by_name = {o["name"]: o for o in objects}
    day_night(by_name["Sun"])
    street_lights(by_name["Blocks"])
    solid_buildings(by_name["Blocks"])
    walkable_pavements(by_name["Ground"], by_name["Streets"])

def city_life(n):
    """The new root objects of the city."""
    return [{"name": "City Life", "children": pedestrians(n) + [fountain(n)]}, police_posts(),
            police_canvas(), ambience(n), music()]


def templates():
    return {"citylife/Pedestrian": pedestrian_template(), "citylife/Policeman": policeman_template(),
            "citylife/PoliceCar": police_car_template()}


def write_templates(data_dir):
    import os
    from common import write_json
    for name, t in templates().items():
        write_json(os.path.join(data_dir, "templates", name + ".json"), t)

