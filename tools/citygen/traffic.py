"""The city's traffic: the road graph (right-hand lanes with points along every street and the
turning choices at each junction), the traffic controller that fills it around the camera, an
AI-driven car on a loop with brake zones before its corners, a blimp going round above the
roofs (moving scenery), and the traffic variants of the
catalogue cars (data/templates/traffic/*.json: the same body, wheels, handling and lamps
(headlights, brake lights, indicators), without the player's parts: doors that open, interior,
radio, fuel, tuning, reverse lights).

The last point of every stretch is a junction's stop line ("junction": true): traffic holds there
while another car has the right of way.

Deterministic: a pure function of the street grid. Run through citygen.py (after cargen.py,
since the variants are read from the catalogue car templates).
"""
import copy
import json
import os

LANE = 1.9           # lane centre from the street's centre line (parked cars stand at 4.8)
POINT_Y = 0.7        # a car's resting height, as the parked cars
ENTRY = 9.0          # first point of a stretch, from the junction's centre
TRAFFIC_CARS = ["hatchback", "saloon", "sports"]
AI_CAR = "saloon"
AI_BLOCK = (5, 2)    # the block the AI car drives round (far from the player's start and the circuits)
POINT_LAYER = "Trigger"
OBSTACLES = ["Car", "Traffic", "Player", "Pedestrian", "Police", "NetCar", "Trailer", "Default"]

# What the traffic variants leave out of a catalogue car.
DROP_COMPONENTS = {"EnterExitCar", "Gasoline", "Odometer", "CarBehaviour", "CarMapProjectable",
                   "TuningController", "CarDamageLook", "VehicleSound", "CarPart",
                   "InteractiveCarPart", "InteractiveSound", "TrunkController", "TrunkItem",
                   "CarPartThumb", "InteractiveMusicThumb"}
DROP_CHILDREN = {"Reverse Light L", "Reverse Light R", "Dashboard", "Dial Left", "Dial Right", "Centre Screen", "Dash Top",
                 "Steering Wheel", "Seat Driver", "Seat Back Driver", "Seat Passenger",
                 "Seat Back Passenger", "Driver Eye", "Radio", "Get Out", "Fuel Cap",
                 "Open Thumb", "Close Thumb", "Slot 1", "Slot 2",
                 # fewer objects to draw: no plate or pillars
                 "Plate Rear", "Pillar L", "Pillar R"}


def _r(v):
    return round(v, 3)


def _strip(obj):
    if "components" in obj:
        obj["components"] = [c for c in obj["components"] if c["type"] not in DROP_COMPONENTS]
    kids = [k for k in obj.get("children", []) if k.get("name") not in DROP_CHILDREN]
    for k in kids:
        _strip(k)
    if kids:
        obj["children"] = kids
    else:
        obj.pop("children", None)


def traffic_settings():
    return {"maxCarSpeed": 8.0, "updateDestinationDistance": 4.0, "rayWidth": 14.0,
            "maxSteerAngle": 35.0, "collisionMask": OBSTACLES, "roadMask": ["Ground"]}


def variant(car_template, driver):
    """A traffic copy of a catalogue car template, driven by `driver` (a component)."""
    t = copy.deepcopy(car_template)
    _strip(t)
    t["layer"] = "Traffic"
    t.pop("tag", None)
    t["components"].append(driver)
    return t


def write_templates(data_dir, write_json):
    for name, template in traffic_templates(data_dir).items():
        write_json(os.path.join(data_dir, "templates", name + ".json"), template)


def traffic_templates(data_dir):
    out = {}
    cars = {}
    for car in sorted(set(TRAFFIC_CARS + [AI_CAR])):
        with open(os.path.join(data_dir, "templates", "cars", car + ".json"), encoding="utf-8") as f:
            cars[car] = json.load(f)
    for car in TRAFFIC_CARS:
        out[f"traffic/{car}"] = variant(cars[car], {"type": "TrafficCar", "fields": traffic_settings()})
    out[f"traffic/ai_{AI_CAR}"] = variant(cars[AI_CAR], {"type": "AICarController", "fields": {
        "obstacleLayers": OBSTACLES, "limitSpeed": True,
        "maximumSpeed": 45.0}})
    return out


class Lanes:
    """Points of the road graph. Streets along Z sit at x = street_centre(i), along X at
    z = street_centre(j); junction (i, j) is where they cross. Right-hand traffic: heading +Z
    the lane is at +LANE in x, heading -Z at -LANE; heading +X at -LANE in z, heading -X at +LANE."""

    def __init__(self, grid):
        self.grid = grid
        self.n = grid.n
        self.points = {}   # name -> [x, z]
        self.next = {}     # name -> [names]

    def c(self, i):
        return self.grid.street_centre(i)

    # A stretch: street `s` (index of the street line), between junctions k and k + 1, heading
    # `d` = +1 (towards k + 1) or -1; axis "Z" (street along Z) or "X".
    def stretch(self, axis, s, k, d):
        a, b = self.c(k), self.c(k + 1)
        if d < 0:
            a, b = b, a
        mid = (a + b) / 2
        along = [a + d * ENTRY, mid, b - d * ENTRY]
        names = []
        for m, v in enumerate(along):
            if axis == "Z":
                x, z = self.c(s) + d * LANE, v
            else:
                x, z = v, self.c(s) - d * LANE
            name = f"Road {axis}{s}-{k}{'+' if d > 0 else '-'} {m}"
            self.points[name] = [_r(x), _r(z)]
            names.append(name)
        for u, w in zip(names, names[1:]):
            self.next[u] = [w]
        return names

    def build(self):
        n = self.n
        first, last = {}, {}
        for axis in ("Z", "X"):
            for s in range(n + 1):
                for k in range(n):
                    for d in (1, -1):
                        names = self.stretch(axis, s, k, d)
                        first[(axis, s, k, d)] = names[0]
                        last[(axis, s, k, d)] = names[-1]
        # Turning choices at the far end of each stretch: straight on, right, left; a U-turn only
        # where nothing else is left (a corner of the city).
        for (axis, s, k, d), end in last.items():
            j = k + 1 if d > 0 else k           # the junction ahead, along the stretch
            other = "X" if axis == "Z" else "Z"
            choices = []
            straight = (axis, s, k + d, d)
            if straight in first:
                choices.append(first[straight])
            # Heading +Z right is +X; heading +X right is -Z (turning right from a Z street
            # heads +X when d > 0; from an X street heads -Z when d > 0).
            right_d = d if axis == "Z" else -d
            left_d = -right_d
            for turn_d in (right_d, left_d):
                k2 = s if turn_d > 0 else s - 1
                key = (other, j, k2, turn_d)
                if key in first:
                    choices.append(first[key])
            if not choices:
                choices.append(first[(axis, s, k, -d)])
            self.next[end] = choices
        return self


def road_graph(grid):
    lanes = Lanes(grid).build()
    out = []
    for name in sorted(lanes.points):
        x, z = lanes.points[name]
        fields = {"nextPoints": [f"Traffic/Road Graph/{m}" for m in lanes.next[name]]}
        if name.endswith(" 2"):  # the end of a stretch: the stop line before the junction
            fields["junction"] = True
        out.append({"name": name, "layer": POINT_LAYER, "transform": {"position": [x, POINT_Y, z]},
                    "components": [{"type": "TrafficRoadPoint", "fields": fields}]})
    return {"name": "Road Graph", "children": out}


def ai_loop(grid):
    """The AI car's route round AI_BLOCK (right turns only, in the block-side lanes) with a
    brake zone before each corner, and the car at its start."""
    bx, bz = AI_BLOCK
    x0, x1 = grid.street_centre(bx) + LANE, grid.street_centre(bx + 1) - LANE
    z0, z1 = grid.street_centre(bz) + LANE, grid.street_centre(bz + 1) - LANE
    corners = [(x0, z1), (x1, z1), (x1, z0), (x0, z0)]
    points, zones = [], []
    start = (x0, (z0 + z1) / 2)
    route = []
    loop = corners + [corners[0]]
    for p, q in zip(loop, loop[1:]):
        for t in (0.0, 0.5):
            route.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    for m, (x, z) in enumerate(route):
        points.append({"name": f"Waypoint {m}", "transform": {"position": [_r(x), POINT_Y, _r(z)]}})
    for m, (x, z) in enumerate(corners):
        # 20 m before each corner, across the lane the car comes down.
        px, pz = loop[m - 1] if m else corners[-1]
        dx, dz = x - px, z - pz
        length = max(1e-6, (dx * dx + dz * dz) ** 0.5)
        cx, cz = x - dx / length * 14.0, z - dz / length * 14.0
        size = [5.0, 3.0, 14.0] if abs(dz) > abs(dx) else [14.0, 3.0, 5.0]
        zones.append({"name": f"Brake Zone {m}", "layer": POINT_LAYER,
                      "transform": {"position": [_r(cx), 1.5, _r(cz)]},
                      "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": size}},
                                     {"type": "AIBrakeZone", "fields": {"targetSpeed": 20.0}}]})
    route_obj = {"name": "AI Route",
                 "components": [{"type": "WaypointsContainer", "fields": {
                     "passDistance": 6.0,
                     "waypoints": [f"Traffic/AI Route/Waypoint {m}" for m in range(len(route))]}}],
                 "children": points}
    car = {"template": f"traffic/ai_{AI_CAR}", "name": "AI Car",
           "transform": {"position": [_r(start[0]), POINT_Y, _r(start[1] - 20.0)], "rotation": [0, 0, 0]}}
    return [route_obj, {"name": "Brake Zones", "children": zones}, car]


def blimp():
    """Moving scenery: an advertising blimp going round the city high above the roofs."""
    r, y = 150.0, 70.0
    points = [{"name": f"Point {m}", "transform": {"position": [_r(x), y, _r(z)]}}
              for m, (x, z) in enumerate([(-r, -r), (r, -r), (r, r), (-r, r)])]
    route = {"name": "Blimp Route", "components": [{"type": "Waypoints"}], "children": points}
    body = {"name": "Blimp", "layer": "TransparentFX",
            "transform": {"position": [-r, y, -r], "scale": [8, 8, 26]},
            "components": [{"type": "MeshFilter", "fields": {"primitive": "Capsule"}},
                           {"type": "MeshRenderer", "fields": {"shader": "Standard", "color": "#D9D4C8"}},
                           {"type": "Rigidbody", "fields": {"mass": 100, "drag": 1.0, "angularDrag": 5.0,
                                                            "useGravity": False}},
                           {"type": "BoxCollider"},
                           {"type": "WaypointsMoveObject", "fields": {
                               "waypoints": "Traffic/Blimp Route", "speed": 12.0, "angularSpeed": 0.5}}]}
    return [route, body]


def traffic(grid):
    """Everything of the traffic under one root "Traffic"."""
    controller = {"name": "Traffic Controller", "components": [{"type": "TrafficController", "fields": {
        "container": "Traffic/Traffic Cars", "maxEntitysAroundCamera": 20, "radius": 50.0,
        "mask": [POINT_LAYER], "entityTemplates": [f"traffic/{c}" for c in TRAFFIC_CARS]}}]}
    return {"name": "Traffic", "children": [road_graph(grid), {"name": "Traffic Cars"}, controller,
                                            *ai_loop(grid), *blimp()]}
