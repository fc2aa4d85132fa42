"""Trailers, weapons, breakable glass and alarms in the first city.

- Block 0-4 (west edge, north of the centre) is a trailer yard: its buildings give way to a
  fenced yard with a trailer parked by the street, its coupling toward the street.
- Block 4-4 holds the jewellery store: a shop with a glass front facing the street to its south,
  the glass breakable, an alarm lamp and siren over the door, and a bat lying on the pavement
  in front of it.
- Every car template carries a hitch behind its rear bumper (`car_hitch`, used by cargen.py).
- The walking player carries the bat's hand-held model (hidden until taken up) and the on-foot
  screen gets the fire button (its own canvas, shown only while a weapon is held).
"""

PAVEMENT_H = 0.15
BLOCK = 60.0
STREET = 14.0

YARD = (0, 4)    # block (column, row)
STORE = (4, 4)

WEAPON_MASK = ["Default", "Building", "Car", "Traffic", "Pedestrian", "Police", "Breakable", "Ragdoll"]


def _cube(name, centre, size, colour, layer="Default", collider=True, shader="Standard", extra=None,
          rotation=None, primitive="Cube"):
    comps = [{"type": "MeshFilter", "fields": {"primitive": primitive}},
             {"type": "MeshRenderer", "fields": {"shader": shader, "color": colour}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    comps += extra or []
    t = {"position": [round(c, 3) for c in centre], "scale": [round(s, 3) for s in size]}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "layer": layer, "transform": t, "components": comps}


def _mesh(name, centre, size, colour, layer="Default", primitive="Cube"):
    return _cube(name, centre, size, colour, layer, collider=False, primitive=primitive)


def _collider(name, centre, size, layer):
    return {"name": name, "layer": layer, "transform": {"position": [round(c, 3) for c in centre]},
            "components": [{"type": "BoxCollider", "fields": {"size": [round(s, 3) for s in size]}}]}


# --- cars ------------------------------------------------------------------------------------

def car_hitch(root, h):
    """(component, children) a car gets from here: the TrailerConnection on the car's root (so
    the trailer's button finds it from the car's colliders) with its anchor behind the rear
    bumper, low, where a trailer's coupling snaps to; and the front passenger seat a passenger
    sits at (GirlSitPlace)."""
    hx, hy, hz = h["bodyHalfExtents"]
    anchor = {"name": "Hitch", "transform": {"position": [0, round(-hy + 0.12, 3), round(-hz - 0.35, 3)]},
              "children": [_mesh("Ball", [0, 0, 0], [0.12, 0.12, 0.12], "#202020", primitive="Sphere")]}
    seat = {"name": "Passenger Seat", "transform": {"position": [round(hx * 0.45, 3), round(-hy * 0.6, 3),
                                                                 round(hz * 0.05, 3)]},
            "components": [{"type": "GirlSitPlace"}]}
    return {"type": "TrailerConnection", "fields": {"anchor": f"{root}/Hitch"}}, [anchor, seat]


# --- the trailer yard ------------------------------------------------------------------------

def trailer(parent, name, position, yaw):
    """A two-wheeled box trailer. Its origin is the coupling at the front of the drawbar, the
    body behind it; parked, it stands on a prop leg and its wheel blocks."""
    path = f"{parent}/{name}"
    wheels = []
    for side, x in (("L", -1.0), ("R", 1.0)):
        wheels.append({"name": f"Wheel {side}", "transform": {"position": [x, 0.3, -2.6]},
                       "components": [{"type": "WheelCollider", "fields": {
                           "radius": 0.33, "suspensionDistance": 0.3, "spring": 18000, "damper": 2000,
                           "targetPosition": 0.5, "mass": 15,
                           "sidewaysFriction": {"extremumValue": 1.4, "stiffness": 1}}}],
                       "children": [_mesh("Tyre", [0, -0.15, 0], [0.66, 0.22, 0.66], "#1C1C1C",
                                          primitive="Cylinder")]})
        wheels[-1]["children"][0]["transform"]["rotation"] = [0, 0, 90]
    children = [
        _collider("Chassis", [0, 0.62, -2.6], [1.8, 0.5, 3.0], "Trailer"),
        _collider("Prop", [0, -0.13, -0.45], [0.15, 0.4, 0.15], "Trailer"),
        _collider("Block L", [-1.0, 0.04, -2.6], [0.3, 0.58, 0.7], "Trailer"),
        _collider("Block R", [1.0, 0.04, -2.6], [0.3, 0.58, 0.7], "Trailer"),
        _mesh("Bed", [0, 0.62, -2.6], [1.8, 0.5, 3.0], "#B04A2A", "Trailer"),
        _mesh("Rim", [0, 0.95, -2.6], [1.9, 0.16, 3.1], "#7A3018", "Trailer"),
        _mesh("Drawbar", [0, 0.05, -0.6], [0.12, 0.1, 1.2], "#303030", "Trailer"),
        _mesh("Coupling", [0, 0.05, 0], [0.16, 0.14, 0.16], "#202020", "Trailer"),
        {"name": "COM", "transform": {"position": [0, 0.4, -2.5]}},
        *wheels,
        {"name": "Hitch Thumb", "layer": "Interactive", "transform": {"position": [0, 0.7, -0.5]},
         "components": [{"type": "SphereCollider", "fields": {"radius": 0.6}},
                        {"type": "TrailerInteractiveThumb", "fields": {
                            "carLayer": ["Car"], "distance": 10, "buttonSprite": "trailer_hitch",
                            "popupTitleTextId": "trailer_popup_title",
                            "noCarsNearMessageTextId": "trailer_no_cars_near"}}]},
    ]
    return {"name": name, "layer": "Trailer", "tag": "Trailer",
            "transform": {"position": [round(c, 3) for c in position], "rotation": [0, yaw, 0]},
            "components": [
                {"type": "Rigidbody", "fields": {"mass": 300, "angularDrag": 0.5}},
                {"type": "ConfigurableJoint", "fields": {"lowAngularXLimit": -25, "highAngularXLimit": 25,
                                                         "angularYLimit": 70}},
                {"type": "Trailer", "fields": {"COM": f"{path}/COM", "connectedAudio": "door_close",
                                               "disconnectedAudio": "door_open"}},
            ],
            "children": children}


def trailer_yard(grid):
    x0, z0 = grid.block_min(YARD[0]), grid.block_min(YARD[1])
    y = PAVEMENT_H
    cx = x0 + BLOCK / 2
    out = []
    # A low fence round three sides; the street side (south) is open.
    for name, c, s in (("Fence N", [cx, y + 0.6, z0 + BLOCK - 5], [BLOCK - 10, 1.2, 0.15]),
                       ("Fence W", [x0 + 5, y + 0.6, z0 + BLOCK / 2 + 2.5], [0.15, 1.2, BLOCK - 15]),
                       ("Fence E", [x0 + BLOCK - 5, y + 0.6, z0 + BLOCK / 2 + 2.5], [0.15, 1.2, BLOCK - 15])):
        out.append(_cube(f"Trailer Yard {name}", c, s, "#6E6A60", "Building"))
    out.append(_cube("Trailer Yard Office", [x0 + 12, y + 1.6, z0 + BLOCK - 12], [8, 3.2, 6], "#C8B478",
                     "Building", shader="City/Building"))
    # Parked by the street, the coupling toward it: a car backs up to it from the street.
    out.append(trailer("Trailer Yard", "Yard Trailer", [cx, y + 0.34, z0 + 6.0], 180))
    out.append(trailer_delivery(grid, f"Trailer Yard", [x0 + 12, y + 0.34, z0 + 6.0]))
    out.append(atm_theft(grid, "Trailer Yard", [x0 + 48, y + 0.34, z0 + 6.0]))
    out.append(wheel_theft(grid))
    return {"name": "Trailer Yard", "children": out}


TRAILER_DROP = (3, 5)   # crossings (street indices) the trailer jobs end at
ATM_DROP = (0, 3)
ATM_BLOCK = (1, 4)      # the cash machine stands on this block's street side


def _crossing(grid, c):
    return [round(grid.street_centre(c[0]), 3), 0.0, round(grid.street_centre(c[1]), 3)]


def _hud(mission_fields, title, objective):
    import missions
    mission_fields.update({"ui": missions.CANVAS, "title": title, "objective": objective,
                           "titleText": f"{missions.CANVAS}/Enter Dialog/Title",
                           "objectiveText": f"{missions.CANVAS}/Mission Panel/Objective"})
    return mission_fields


def trailer_delivery(grid, parent, at):
    """The trailer job: hitch the yard's delivery trailer and tow it across the town."""
    import missions
    name = "Trailer Delivery"
    path = f"{parent}/{name}"
    x, y, z = at
    fields = _hud({"missionID": "trailer_delivery", "type": "MAIN", "lockMinutesAfterComplete": 30,
                   "missionTime": 300, "reward": 1000, "trailer": f"{path}/Delivery Trailer",
                   "endTrigger": f"{path}/Finish Trigger", "trailerTargetTextId": "target_trailer",
                   "destinationTargetTextId": "target_destination"},
                  "mission_trailer_title", "mission_trailer_objective")
    return {"name": name, "components": [{"type": "TrailerTransportation", "fields": fields}],
            "children": [trailer(path, "Delivery Trailer", at, 180),
                         missions.trigger("Start Trigger", "START", [x + 3.5, PAVEMENT_H, z - 2.5], [3, 2, 3],
                                          missions.GOLD, missions.PLAYER_LAYERS),
                         missions.trigger("Finish Trigger", "FINISH", _crossing(grid, TRAILER_DROP), [14, 3, 14],
                                          missions.TEAL, ["Car"])]}


def cash_machine(path, name, at, yaw):
    """A cash machine on the pavement, its screen toward the street; its world button loads it."""
    me = f"{path}/{name}"
    return {"name": name, "transform": {"position": [round(c, 3) for c in at], "rotation": [0, yaw, 0]},
            "components": [{"type": "InteractiveObject", "fields": {"time": 0.3}}],
            "children": [_cube("Body", [0, 0.9, 0], [0.8, 1.8, 0.6], "#5A6470", "Default"),
                         _cube("Screen", [0, 1.3, 0.31], [0.5, 0.35, 0.02], "#30C0F0", "Default", collider=False),
                         _cube("Slot", [0, 0.95, 0.31], [0.4, 0.06, 0.02], "#101010", "Default", collider=False),
                         {"name": "Thumb", "layer": "Interactive", "transform": {"position": [0, 1.2, 0.6]},
                          "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}},
                                         {"type": "TakeThumb",
                                          "fields": {"attachedObject": me, "buttonSprite": "atm_load",
                                                     "labelKey": "thumb_load"}}]}]}


def atm_theft(grid, parent, at):
    """The cash machine theft: hitch the yard's flatbed, load the machine of the next block onto
    it (the clock starts) and tow it away."""
    import missions
    name = "ATM Theft"
    path = f"{parent}/{name}"
    x, y, z = at
    ax0, az0 = grid.block_min(ATM_BLOCK[0]), grid.block_min(ATM_BLOCK[1])
    bed = trailer(path, "ATM Trailer", at, 180)
    bed["children"].append({"name": "ATM Slot", "transform": {"position": [0, 0.87, -2.6]}})
    fields = _hud({"missionID": "atm_theft", "type": "MAIN", "lockMinutesAfterComplete": 30,
                   "missionTime": 300, "startTimerAtStart": False, "reward": 4000,
                   "trailer": f"{path}/ATM Trailer", "atm": f"{path}/Street Cash Machine",
                   "stealedAtmContainer": f"{path}/ATM Trailer/ATM Slot", "endTrigger": f"{path}/Finish Trigger",
                   "atmTargetTextId": "target_atm", "trailerTargetTextId": "target_trailer",
                   "destinationTargetTextId": "target_destination"},
                  "mission_atm_theft_title", "mission_atm_objective")
    return {"name": name, "components": [{"type": "StealingATM", "fields": fields}],
            "children": [bed,
                         cash_machine(path, "Street Cash Machine", [ax0 + 22, PAVEMENT_H, az0 + 2.2], 180),
                         missions.trigger("Start Trigger", "START", [x + 3.5, PAVEMENT_H, z - 2.5], [3, 2, 3],
                                          missions.GOLD, missions.PLAYER_LAYERS),
                         missions.trigger("Finish Trigger", "FINISH", _crossing(grid, ATM_DROP), [14, 3, 14],
                                          missions.TEAL, ["Car"])]}


# --- the jewellery store ---------------------------------------------------------------------

def _fragments(path_name, width, height, cols, rows, colour):
    """A grid of glass pieces filling width x height, centred on their parent."""
    pieces = []
    pw, ph = width / cols, height / rows
    for i in range(cols):
        for j in range(rows):
            px = -width / 2 + (i + 0.5) * pw
            py = -height / 2 + (j + 0.5) * ph
            pieces.append(_cube(f"Piece {i + 1}-{j + 1}", [px, py, 0], [pw * 0.96, ph * 0.96, 0.04], colour,
                                "Breakable", extra=[{"type": "BrokenFragment"}]))
    return {"name": "Fragments", "children": pieces}


def store_window(path, centre, width, height):
    """The breakable glass front, down to the pavement: the whole pane (struck by a swing) and
    its fragments beside it, a grid of pieces that fall when it breaks. Broken, it lets the
    player in."""
    cx, cy, cz = centre
    return {"name": "Store Window", "layer": "Breakable",
            "transform": {"position": [round(cx, 3), round(cy, 3), round(cz, 3)]},
            "components": [{"type": "Brokable", "fields": {
                "fragmentsContainer": f"{path}/Store Window/Fragments", "whole": f"{path}/Store Window/Glass",
                "clip": "crash", "audio": f"{path}/Store Window/Break Audio"}}],
            "children": [
                _cube("Glass", [0, 0, 0], [width, height, 0.05], "#9CCCE8B0", "Breakable"),
                _fragments("Fragments", width, height, 4, 2, "#A8D8F0C0"),
                {"name": "Break Audio", "components": [{"type": "AudioSource", "fields": {
                    "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 3, "maxDistance": 60}}]},
            ]}


def jewel(path, name, position, colour):
    """A jewel to load: its model first, then its world button (hidden until its case breaks)."""
    me = f"{path}/{name}"
    return {"name": name, "transform": {"position": [round(c, 3) for c in position]},
            "components": [{"type": "TransportableObject", "fields": {"time": 0.2}}],
            "children": [
                _cube("Model", [0, 0.08, 0], [0.18, 0.16, 0.18], colour, collider=False, primitive="Sphere"),
                {"name": "Thumb", "layer": "Interactive", "transform": {"position": [0, 0.45, 0]},
                 "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}},
                                {"type": "TakeThumb", "fields": {"attachedObject": me, "buttonSprite": "jewel"}}]}]}


def display_case(path, index, centre, jewels):
    """A glass-topped case on a base, the jewels inside it; the glass is a breakable group
    protecting them."""
    cx, cy, cz = centre
    case = f"Display Case {index}"
    group = f"Jewels {index}"
    group_path = f"{path}/{group}"
    names = [f"Jewel {index}-{k + 1}" for k in range(len(jewels))]
    glass = {"name": case, "layer": "Breakable", "transform": {"position": [cx, cy + 1.2, cz]},
             "components": [{"type": "BrokableGlassGroup", "fields": {
                 "fragmentsContainer": f"{path}/{case}/Fragments", "whole": f"{path}/{case}/Glass",
                 "clip": "crash", "audio": f"{path}/{case}/Break Audio", "group": group_path}}],
             "children": [_cube("Glass", [0, 0, 0], [2.0, 0.8, 1.0], "#C8E8F8A0", "Breakable"),
                          _fragments("Fragments", 2.0, 0.8, 3, 2, "#C8E8F8C0"),
                          {"name": "Break Audio", "components": [{"type": "AudioSource", "fields": {
                              "playOnAwake": False, "spatialBlend": 1.0, "minDistance": 3, "maxDistance": 40}}]}]}
    base = _cube(f"Case Base {index}", [cx, cy + 0.4, cz], [2.0, 0.8, 1.0], "#E8E0C8", "Default")
    members = {"name": group, "components": [{"type": "TransportableObjectsGroup", "fields": {
        "objects": [f"{group_path}/{n}" for n in names]}}],
               "children": [jewel(group_path, n, [cx + dx, cy + 0.8, cz], colour)
                            for n, (dx, colour) in zip(names, jewels)]}
    return [base, glass, members]


ROBBERY_DROP = (5, 1)  # the crossing (street indices) where the loot is dropped


def jewelry_store(grid):
    import missions
    x0, z0 = grid.block_min(STORE[0]), grid.block_min(STORE[1])
    y = PAVEMENT_H
    path = "Jewelry Store"
    front_z = z0 + 12.0       # the shop's street face (the street runs along the block's south side)
    cx = x0 + BLOCK / 2
    depth, width, height = 12.0, 24.0, 7.0
    drop = [round(grid.street_centre(ROBBERY_DROP[0]), 3), 0.0, round(grid.street_centre(ROBBERY_DROP[1]), 3)]
    gold, ruby, emerald = "#FFD040", "#E02050", "#20C070"
    out = [
        # Walls round the shop floor, the front wall framing the window.
        _cube("Back Wall", [cx, y + height / 2, front_z + depth], [width, height, 0.4], "#4A3E58", "Building",
              shader="City/Building"),
        _cube("Side Wall W", [cx - width / 2, y + height / 2, front_z + depth / 2], [0.4, height, depth],
              "#4A3E58", "Building", shader="City/Building"),
        _cube("Side Wall E", [cx + width / 2, y + height / 2, front_z + depth / 2], [0.4, height, depth],
              "#4A3E58", "Building", shader="City/Building"),
        _cube("Roof", [cx, y + height + 0.2, front_z + depth / 2], [width + 0.4, 0.4, depth + 0.4], "#3A3046",
              "Building"),
        _cube("Front Wall Top", [cx, y + 3.6 + (height - 3.6) / 2, front_z], [width, height - 3.6, 0.4], "#5A4C6A",
              "Building", shader="City/Building"),
        _cube("Front Wall W", [cx - 8, y + 1.8, front_z], [8, 3.6, 0.4], "#5A4C6A", "Building"),
        _cube("Front Wall E", [cx + 8, y + 1.8, front_z], [8, 3.6, 0.4], "#5A4C6A", "Building"),
        _cube("Sign", [cx, y + 5.0, front_z - 0.3], [10, 1.2, 0.15], "#D8B040", "Default", collider=False),
        store_window(path, [cx, y + 1.8, front_z - 0.05], 8.0, 3.6),
        *display_case(path, 1, [cx - 2.5, y, front_z + 3.0], [(-0.6, gold), (0.0, ruby), (0.6, emerald)]),
        *display_case(path, 2, [cx + 2.5, y, front_z + 3.0], [(-0.4, gold), (0.4, ruby)]),
        {"name": "Alarm", "transform": {"position": [round(cx + 5.5, 3), round(y + 4.4, 3), round(front_z - 0.35, 3)]},
         "components": [{"type": "AlarmSystem", "fields": {"maxTime": 0.2}}],
         "children": [
             {"name": "Siren", "components": [{"type": "AudioSource", "fields": {
                 "clip": "siren", "loop": True, "playOnAwake": True, "spatialBlend": 1.0, "minDistance": 5,
                 "maxDistance": 120, "volume": 0.8}}]},
             _cube("Lamp", [0, 0, 0], [0.5, 0.5, 0.3], "#801010", "Default", collider=False,
                   extra=[{"type": "AlarmRenderer", "fields": {
                       "emissionGradient": {"keys": [{"time": 0, "color": "#000000"},
                                                     {"time": 1, "color": "#FF2020"}]}}}]),
         ]},
        weapon_spot(path, "Bat Spot", [cx - 6, y, front_z - 4.0]),
        # The loot bag shows in the trunk once the first jewel is in.
        {"name": "Loot Bag", "active": False,
         "children": [_cube("Sack", [0, 0.15, 0], [0.45, 0.35, 0.4], "#4A4030", collider=False,
                            primitive="Sphere")]},
        missions.trigger("Start Trigger", "START", [round(cx - 3, 3), y, round(z0 + 4.0, 3)], [3, 2, 3],
                         missions.GOLD, missions.PLAYER_LAYERS),
        missions.trigger("Finish Trigger", "FINISH", drop, [14, 3, 14], missions.TEAL, ["Car"]),
    ]
    fields = {"missionID": "jewelry_robbery", "type": "MAIN", "lockMinutesAfterComplete": 30,
              "missionTime": 240, "startTimerAtStart": False, "ui": missions.CANVAS,
              "rewardPerObject": 500, "endTrigger": f"{path}/Finish Trigger", "applyTargetsAtStart": False,
              "titleTextId": "mission_jewelry_title", "messageTrunkClosedId": "mission_trunk_closed",
              "messageTrunkFullId": "mission_trunk_full", "objectTargetTextId": "target_jewels",
              "destinationTargetTextId": "target_destination", "objective": "mission_jewelry_objective",
              "titleText": f"{missions.CANVAS}/Enter Dialog/Title",
              "objectiveText": f"{missions.CANVAS}/Mission Panel/Objective",
              "jewelryStore": path, "mainGlass": f"{path}/Store Window", "helpMessageTextId": "mission_jewelry_help",
              "smashTargetTextId": "target_smash", "caseTargetTextId": "target_smash_case", "bagTransform": f"{path}/Loot Bag"}
    return {"name": path, "transform": {"position": [0, 0, 0]},
            "components": [{"type": "JewelryStoreRobbery", "fields": fields}],
            "children": out}


# --- the cash machine and the homeless man (Block 4-4, beside the store) ------------------

def bankomat(grid):
    """A street cash machine east of the store: walk into its circle and use it."""
    import missions
    x0, z0 = grid.block_min(STORE[0]), grid.block_min(STORE[1])
    name = "Cash Machine"
    fields = {"missionID": "bankomat", "type": "INSTANT", "lockMinutesAfterComplete": 30, "baseReward": 100,
              "rewardSpread": 10, "ui": missions.CANVAS, "title": "mission_bankomat_title",
              "titleText": f"{missions.CANVAS}/Enter Dialog/Title"}
    machine = cash_machine(name, "Machine", [x0 + 50, PAVEMENT_H, z0 + 3.5], 180)
    machine["children"] = [c for c in machine["children"] if c["name"] != "Thumb"]
    machine["components"] = []
    return {"name": name, "components": [{"type": "Bankomat", "fields": fields}],
            "children": [machine,
                         missions.trigger("Start Trigger", "START", [x0 + 50, PAVEMENT_H, z0 + 1.8], [2, 2, 1.6],
                                          missions.GOLD, ["Player"])]}


CHARITY_CANVAS = "Charity Canvas"


def charity_hud():
    """The homeless man's HUD: the mission HUD whose start button takes the donation first."""
    import json
    import missions
    text = json.dumps(missions.hud()).replace(f'"{missions.CANVAS}', f'"{CHARITY_CANVAS}')
    text = text.replace(f"{missions.CANVAS}/", f"{CHARITY_CANVAS}/").replace('"MissionUI"', '"HomelessGuyUI"')
    hud = json.loads(text)
    hud["children"] = [c for c in hud["children"] if not c["name"].endswith("Tutorial")]
    return hud


def homeless_guy(grid):
    """A homeless man sitting on the store block's west pavement with his hat before him."""
    import missions
    x0, z0 = grid.block_min(STORE[0]), grid.block_min(STORE[1])
    name = "Homeless Guy"
    x, z = x0 + 2.0, z0 + 30.0
    fields = {"missionID": "homeless_guy", "type": "INSTANT", "lockMinutesAfterComplete": 30, "reward": 500,
              "charity": 100, "hat": f"{name}/Hat", "hatTargetTextId": "target_hat", "ui": CHARITY_CANVAS,
              "title": "mission_charity_title", "titleText": f"{CHARITY_CANVAS}/Enter Dialog/Title"}
    man = {"name": "Man", "layer": "Pedestrian", "transform": {"position": [x, PAVEMENT_H, z], "rotation": [0, 270, 0]},
           "components": [{"type": "HumanAnimator"}, {"type": "BoxCollider", "fields": {"center": [0, 0.55, 0],
                                                                                         "size": [0.6, 1.1, 0.6]}},
                          {"type": "Homeless", "fields": {"model": f"{name}/Man/Model"}}],
           "children": [{"name": "Model", "children": [
               _cube("Body", [0, 0.45, 0], [0.5, 0.7, 0.35], "#5A5040", collider=False),
               _cube("Head", [0, 0.95, 0], [0.28, 0.3, 0.28], "#D0A080", collider=False, primitive="Sphere"),
               _cube("Legs", [0, 0.1, 0.3], [0.45, 0.2, 0.6], "#3A3A48", collider=False)]}]}
    hat = {"name": "Hat", "transform": {"position": [x - 0.9, PAVEMENT_H, z]},
           "children": [_cube("Brim", [0, 0.04, 0], [0.4, 0.08, 0.4], "#2A2A2A", collider=False,
                              primitive="Cylinder"),
                        _cube("Coins", [0, 0.09, 0], [0.2, 0.03, 0.2], "#E0C040", collider=False,
                              primitive="Cylinder"),
                        {"name": "Take Hat Thumb", "layer": "Interactive", "transform": {"position": [0, 0.5, 0]},
                         "components": [{"type": "SphereCollider", "fields": {"radius": 0.4}},
                                        {"type": "TakeThumb", "fields": {
                                            "buttonSprite": "hat_take",
                                            "onClick": [{"target": name, "component": "HomelessGuyMission",
                                                         "operation": "OnHatInteracted"}]}}]}]}
    return {"name": name, "components": [{"type": "HomelessGuyMission", "fields": fields}],
            "children": [man, hat,
                         missions.trigger("Start Trigger", "START", [x - 1.2, PAVEMENT_H, z + 2.0], [2, 2, 2],
                                          missions.GOLD, ["Player"])]}


# --- the wheel theft (in the trailer yard) -------------------------------------------------

WHEELS_DROP = (1, 3)


def wheel_theft(grid):
    """A car on the yard with its wheels to take: the first wheel sets off its alarm."""
    import missions
    x0, z0 = grid.block_min(YARD[0]), grid.block_min(YARD[1])
    name = "Wheel Theft"
    path = f"Trailer Yard/{name}"
    cx, cz = x0 + 30, z0 + 30
    car = f"{path}/Parked Car"
    wheels = []
    for k, (dx, dz) in enumerate(((-0.85, 1.3), (0.85, 1.3), (-0.85, -1.3), (0.85, -1.3))):
        me = f"{car}/Wheel {k + 1}"
        wheels.append({"name": f"Wheel {k + 1}", "transform": {"position": [dx, 0.32, dz]},
                       "components": [{"type": "TransportableObject", "fields": {"time": 0.2}}],
                       "children": [_cube("Model", [0, 0, 0], [0.64, 0.11, 0.64], "#1C1C1C", collider=False,
                                          primitive="Cylinder", rotation=[0, 0, 90]),
                                    {"name": "Thumb", "layer": "Interactive",
                                     "transform": {"position": [-0.5 if dx < 0 else 0.5, 0.3, 0]},
                                     "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}},
                                                    {"type": "TakeThumb",
                                                     "fields": {"attachedObject": me, "buttonSprite": "wheel"}}]}]})
    parked = {"name": "Parked Car", "transform": {"position": [cx, PAVEMENT_H, cz]},
              "children": [_cube("Body", [0, 0.75, 0], [1.7, 0.7, 4.0], "#3060A0", "Building"),
                           _cube("Cabin", [0, 1.35, -0.2], [1.5, 0.5, 2.0], "#284C80", "Building"),
                           _cube("Bricks", [0, 0.2, 0], [1.2, 0.4, 3.0], "#8A4A3A", "Building"),
                           {"name": "Alarm", "transform": {"position": [0, 1.65, -0.2]},
                            "components": [{"type": "AlarmSystem", "fields": {"maxTime": 0.2}}],
                            "children": [{"name": "Siren", "components": [{"type": "AudioSource", "fields": {
                                "clip": "siren", "loop": True, "playOnAwake": True, "spatialBlend": 1.0,
                                "minDistance": 5, "maxDistance": 100, "volume": 0.7}}]},
                                _cube("Lamp", [0, 0, 0], [0.2, 0.1, 0.2], "#A08010", collider=False,
                                      extra=[{"type": "AlarmRenderer", "fields": {"emissionGradient": {"keys": [
                                          {"time": 0, "color": "#000000"}, {"time": 1, "color": "#FFB020"}]}}}])]},
                           *wheels]}
    fields = _hud({"missionID": "wheel_theft", "type": "MAIN", "lockMinutesAfterComplete": 30, "missionTime": 240,
                   "startTimerAtStart": False, "rewardPerObject": 300, "endTrigger": f"{path}/Finish Trigger",
                   "applyTargetsAtStart": True, "titleTextId": "mission_wheel_theft_title",
                   "messageTrunkClosedId": "mission_trunk_closed", "messageTrunkFullId": "mission_trunk_full",
                   "objectTargetTextId": "target_wheel", "destinationTargetTextId": "target_destination",
                   "car": car},
                  "mission_wheel_theft_title", "mission_wheels_objective")
    fields["titleTextId"] = fields.pop("title")
    return {"name": name, "components": [{"type": "StealingWheelsMission", "fields": fields}],
            "children": [parked,
                         missions.trigger("Start Trigger", "START", [cx + 3.0, PAVEMENT_H, cz - 3.5], [3, 2, 3],
                                          missions.GOLD, missions.PLAYER_LAYERS),
                         missions.trigger("Finish Trigger", "FINISH", _crossing(grid, WHEELS_DROP), [14, 3, 14],
                                          missions.TEAL, ["Car"])]}


# --- the taxi ride ---------------------------------------------------------------------------

PASSENGERS = {"people/passenger_red": "#C83040", "people/passenger_teal": "#20A0A0"}


def passenger_templates():
    """The passengers a ride draws from (templates/people/*.json)."""
    out = {}
    for name, colour in PASSENGERS.items():
        root = name.split("/")[-1].replace("_", " ").title()
        out[name] = {"name": root, "layer": "Pedestrian",
                     "components": [{"type": "HumanAnimator"},
                                    {"type": "CapsuleCollider", "fields": {"center": [0, 0.85, 0], "radius": 0.3,
                                                                           "height": 1.7}},
                                    {"type": "MissionHuman", "fields": {"walkable": True, "walkSpeed": 1.6}}],
                     "children": [_cube("Body", [0, 0.95, 0], [0.45, 0.8, 0.3], colour, collider=False),
                                  _cube("Legs", [0, 0.3, 0], [0.35, 0.6, 0.25], "#303040", collider=False),
                                  _cube("Head", [0, 1.55, 0], [0.26, 0.3, 0.26], "#E0B090", collider=False,
                                        primitive="Sphere")]}
    return out


def write_templates(data_dir, write_json):
    import os
    for name, template in passenger_templates().items():
        write_json(os.path.join(data_dir, "templates", name + ".json"), template)


# Spots (block, side) a passenger waits at or is left at: the first two are the first ride's.
TAXI_SPOTS = [((3, 1), "W"), ((0, 5), "E"), ((5, 3), "S"), ((4, 0), "N")]


def _taxi_spot(grid, block, side):
    """(where she stands on the pavement, where the circle goes on the street beside her)."""
    x0, z0 = grid.block_min(block[0]), grid.block_min(block[1])
    lane = STREET / 2 - 3.0
    if side == "W":
        return [x0 + 1.5, PAVEMENT_H, z0 + 30], [grid.street_centre(block[0]) + lane, 0.0, z0 + 30]
    if side == "E":
        return [x0 + BLOCK - 1.5, PAVEMENT_H, z0 + 30], [grid.street_centre(block[0] + 1) - lane, 0.0, z0 + 30]
    if side == "S":
        return [x0 + 30, PAVEMENT_H, z0 + 1.5], [x0 + 30, 0.0, grid.street_centre(block[1]) + lane]
    return [x0 + 30, PAVEMENT_H, z0 + BLOCK - 1.5], [x0 + 30, 0.0, grid.street_centre(block[1] + 1) - lane]


def taxi_ride(grid):
    import missions
    name = "Taxi Ride"
    spots = [_taxi_spot(grid, b, side) for b, side in TAXI_SPOTS]
    r3 = lambda v: [round(c, 3) for c in v]
    positions = []
    for k, (girl_at, trigger_at) in enumerate(spots):
        positions.append({"name": f"Spot {k + 1}", "components": [{"type": "GirlPosition", "fields": {
            "girl": f"{name}/Spot {k + 1}/Stand", "trigger": f"{name}/Spot {k + 1}/Circle"}}],
                          "children": [{"name": "Stand", "transform": {"position": r3(girl_at)}},
                                       {"name": "Circle", "transform": {"position": r3(trigger_at)}}]})
    fields = _hud({"missionID": "taxi_ride", "type": "SIDE", "lockMinutesAfterComplete": 20, "costPerKM": 100,
                   "girlTemplates": list(PASSENGERS), "girlStart": f"{name}/Girl Start", "girlEnd": f"{name}/Girl End",
                   "startTrigger": f"{name}/Start Trigger", "endTrigger": f"{name}/Finish Trigger",
                   "carLayer": ["Car"], "destinationTargetTextId": "target_destination"},
                  "mission_passenger_title", "mission_taxi_objective")
    return {"name": name, "components": [{"type": "GirlMission", "fields": fields}],
            "children": [{"name": "Girl Start", "transform": {"position": r3(spots[0][0]), "rotation": [0, 270, 0]}},
                         {"name": "Girl End", "transform": {"position": r3(spots[1][0])}},
                         missions.trigger("Start Trigger", "START", r3(spots[0][1]), [6, 3, 8], missions.GOLD,
                                          ["Car"]),
                         missions.trigger("Finish Trigger", "FINISH", r3(spots[1][1]), [6, 3, 8], missions.TEAL,
                                          ["Car"]),
                         *positions]}


# --- the kidnapping (Block 2-4's street side) ------------------------------------------------

VICTIM_BLOCK = (2, 4)
AIRPORT_DROP = (0, 6)   # the far corners of the town
DEALER_DROP = (6, 0)


def _person(path, name, at, yaw, colour, extra_children=(), hittable_marker=True):
    """A mission person: a MissionHuman a swing strikes, with its on-screen marker."""
    # The figure under one Model, which the animator lays down when the person dies.
    children = [{"name": "Model", "children": [
        _cube("Body", [0, 0.95, 0], [0.5, 0.8, 0.32], colour, collider=False),
        _cube("Legs", [0, 0.3, 0], [0.38, 0.6, 0.26], "#2A2A30", collider=False),
        _cube("Head", [0, 1.55, 0], [0.26, 0.3, 0.26], "#D8A880", collider=False, primitive="Sphere")]}]
    if hittable_marker:
        children.append({"name": "Marker", "transform": {"position": [0, 2.1, 0]},
                         "components": [{"type": "CameraTarget"}]})
    return {"name": name, "layer": "Pedestrian",
            "transform": {"position": [round(c, 3) for c in at], "rotation": [0, yaw, 0]},
            "components": [{"type": "HumanAnimator", "fields": {"model": f"{path}/{name}/Model"}},
                           {"type": "CapsuleCollider", "fields": {"center": [0, 0.85, 0], "radius": 0.3,
                                                                  "height": 1.7}},
                           {"type": "MissionHuman", "fields": {"walkable": True, "walkSpeed": 2.2,
                                                               "die": ["crash"]}}],
            "children": children + list(extra_children)}


def kidnapping(grid):
    import missions
    name = "Kidnapping"
    x0, z0 = grid.block_min(VICTIM_BLOCK[0]), grid.block_min(VICTIM_BLOCK[1])
    cx, z = x0 + 30, z0 + 3.0
    thumb = {"name": "Load Thumb", "layer": "Interactive", "active": False, "transform": {"position": [0, 0.6, 0]},
             "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                            {"type": "TakeThumb", "fields": {
                                "buttonSprite": "body_load", "labelKey": "thumb_load",
                                "onClick": [{"target": name, "component": "VictimMission",
                                             "operation": "OnVictimCaptured"}]}}]}
    victim = _person(name, "Victim", [cx, PAVEMENT_H, z], 180, "#E8C040", [thumb])
    bandits = [_person(name, f"Bandit {k + 1}", [cx + dx, PAVEMENT_H, z + dz], yaw, "#202020")
               for k, (dx, dz, yaw) in enumerate(((1.3, 0.4, 250), (-1.3, 0.5, 110), (0.2, 1.5, 170)))]
    body = {"name": "Body", "active": False,
            "children": [_cube("Wrapped", [0, 0.15, 0], [0.5, 0.3, 1.6], "#5A5048", collider=False)]}
    fields = {"missionID": "kidnapping", "type": "MAIN", "lockMinutesAfterComplete": 30, "ui": missions.CANVAS,
              "victim": f"{name}/Victim", "bandits": [f"{name}/Bandit {k + 1}" for k in range(3)],
              "deadVictim": f"{name}/Body", "hucksterEndTrigger": f"{name}/Dealer Trigger",
              "airportEndTrigger": f"{name}/Airport Trigger", "titleTextId": "mission_victim_title",
              "messageTrunkClosedId": "mission_trunk_closed", "messageTrunkFullId": "mission_trunk_full",
              "objectTargetTextId": "target_body", "destinationTargetTextId": "target_destination",
              "mafiaReward": 500, "victimReward": 1000, "title": "mission_victim_title",
              "titleText": f"{missions.CANVAS}/Enter Dialog/Title",
              "objective": "mission_victim_objective", "victimObjective": "mission_victim_objective_airport",
              "mafiaObjective": "mission_victim_objective_dealer",
              "objectiveText": f"{missions.CANVAS}/Mission Panel/Objective"}
    return {"name": name, "components": [{"type": "VictimMission", "fields": fields}],
            "children": [victim, *bandits, body,
                         weapon_spot(name, "Bat Spot 2", [cx - 6, PAVEMENT_H, z0 + 2.0]),
                         missions.trigger("Start Trigger", "START", [cx - 3.5, PAVEMENT_H, z0 + 1.5], [3, 2, 3],
                                          missions.GOLD, missions.PLAYER_LAYERS),
                         missions.trigger("Airport Trigger", "FINISH", _crossing(grid, AIRPORT_DROP), [14, 3, 14],
                                          missions.TEAL, ["Car"]),
                         missions.trigger("Dealer Trigger", "FINISH", _crossing(grid, DEALER_DROP), [14, 3, 14],
                                          missions.TEAL, ["Car"])]}


# --- the weapon ------------------------------------------------------------------------------

def weapon_spot(parent, name, position):
    """A bat lying on the pavement, with the world button that takes it up (or puts it back)."""
    x, y, z = position
    return {"name": name, "transform": {"position": [round(x, 3), round(y, 3), round(z, 3)]},
            "children": [
                _cube("Bat", [0, 0.05, 0], [0.08, 0.45, 0.08], "#8A5A2A", collider=False,
                      primitive="Cylinder", rotation=[90, 30, 0]),
                {"name": "Take Thumb", "layer": "Interactive", "transform": {"position": [0, 0.6, 0]},
                 "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                                {"type": "WeaponThumb", "fields": {"weapon": f"{parent}/{name}/Bat",
                                                                   "weaponHolder": "Player",
                                                                   "buttonSprite": "weapon_take"}}]}]}


def carry_weapon(walker):
    """The walking player's holder and the bat's hand-held model below his eyes, hidden until
    taken up; its forward is where he looks, so a swing strikes what is in front of him."""
    walker["components"].append({"type": "WeaponHolder", "fields": {"ui": "Weapon Canvas"}})
    eyes = next(c for c in walker["children"] if c["name"] == "FPSmain")
    bat = {"name": "Bat", "transform": {"position": [0.25, -0.25, 0.35]},
           "components": [{"type": "WeaponMeele", "fields": {
               "id": "bat", "fireIcon": "weapon_bat", "range": 1.6, "damage": 10, "timeToHit": 0.5,
               "fireTime": 1.0, "fireSound": "click", "hitSound": "crash", "fireSoundVolume": 0.5,
               "mask": WEAPON_MASK, "animator": "Player/FPSmain/Bat/Model"}}],
           "children": [{"name": "Model", "transform": {"rotation": [-30, 0, 0]},
                         "children": [_mesh("Stick", [0, 0.3, 0], [0.06, 0.35, 0.06], "#8A5A2A",
                                            primitive="Cylinder")]}]}
    eyes.setdefault("children", []).append(bat)


def weapon_canvas():
    """The fire button, bottom right of the on-foot screen, above its look surface: left of the
    minimap (which reaches 290 up from the corner and 290 in) and below the enter button."""
    path = "Weapon Canvas"
    fire = {"name": "Fire Button", "layer": "UI",
            "components": [{"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                                                                "anchoredPosition": [-420, 170],
                                                                "sizeDelta": [180, 180]}},
                           {"type": "Image", "fields": {"color": "#1E2A38B8", "sprite": "weapon_bat"}},
                           {"type": "Button", "fields": {"onClick": [
                               {"target": path, "component": "WeaponUI", "operation": "OnFirePressed"}]}}],
            "children": [{"name": "Label", "layer": "UI",
                          "components": [{"type": "Text", "fields": {"text": "Swing", "fontSize": 34,
                                                                      "alignment": "MiddleCenter",
                                                                      "raycastTarget": False}},
                                         {"type": "TextLocalizableEntity", "fields": {"ID": "weapon_swing"}}]}]}
    return {"name": path, "layer": "UI",
            "components": [{"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize",
                                                         "screenMatchMode": "Expand",
                                                         "referenceResolution": [1920, 1080],
                                                         "sortingOrder": 11}},
                           {"type": "CanvasGroup"},
                           {"type": "GUIGroup", "fields": {"fade": False}},
                           {"type": "WeaponUI", "fields": {"ui": path, "fireImage": f"{path}/Fire Button",
                                                           "weapon": "Player"}}],
            "children": [fire]}


# --- the city --------------------------------------------------------------------------------

def clear_sites(blocks):
    """Takes the buildings off the yard's and the store's blocks (made first, so the seed's
    other blocks stay as they were), and the yard's street side clear of trees and benches so a
    car can back up to the trailer."""
    yard, store = f"Block {YARD[0]}-{YARD[1]}", f"Block {STORE[0]}-{STORE[1]}"
    in_the_way = (" Tree S ", " Bench", " Bin")
    for block in blocks["children"]:
        if block["name"] in (yard, store):
            block["children"] = [c for c in block["children"] if " Building " not in c["name"]]
        if block["name"] == yard:
            block["children"] = [c for c in block["children"] if not any(w in c["name"] for w in in_the_way)]
    return blocks


def objects(grid, walker):
    carry_weapon(walker)
    return [trailer_yard(grid), jewelry_store(grid), bankomat(grid), homeless_guy(grid), charity_hud(), taxi_ride(grid),
            kidnapping(grid),
            weapon_canvas()]
