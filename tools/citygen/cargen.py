#!/usr/bin/env python3
"""Writes the catalogue cars' templates (data/templates/cars/<id>.json) and the wheel models
their tuning offers (data/templates/wheels/<name>.json).

A car template's root is the centre of its body box (what the vehicle controller's handling
describes): Rigidbody + BoxCollider + VehicleController and the car's game components, four
WheelCollider children FL/FR/RL/RR, a primitive body, openable parts with their thumbs, lights.
Run from anywhere: python3 tools/citygen/cargen.py [--data DIR]
"""
import argparse
import os

from common import write_json
import gear
from carspecs import CARS, WHEEL_MODELS

DOOR_OPEN_DEG = 70.0
WHEEL_NAMES = ("FL", "FR", "RL", "RR")


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def mesh(primitive, color, painted=None, marker=None):
    """A primitive's mesh components; `painted` adds the material slot tuning paints."""
    comps = [{"type": "MeshFilter", "fields": {"primitive": primitive}},
             {"type": "MeshRenderer", "fields": {"shader": "Standard", "color": color}}]
    if painted:
        comps.append({"type": "PaintedRenderer",
                      "fields": {"materials": [{"name": painted, "shader": "Standard", "color": color}]}})
    if marker:
        comps.append({"type": marker})
    return comps


def box(name, position, size, color, painted=None, marker=None, rotation=None):
    t = {"position": position, "scale": size}
    if rotation:
        t["rotation"] = rotation
    return {"name": name, "transform": t, "components": mesh("Cube", color, painted, marker)}


def wheel_collider_fields(h, front):
    """The wheel collider as the controller's chassis sets it up: the spring's rest point is
    lowered by the wheel's share of the weight, so the car rests at its target point even
    before a controller drives it."""
    axle = h["front"] if front else h["rear"]
    front_load = clamp(0.5 + h["centerOfMass"][2] / h["wheelBase"], 0.1, 0.9)
    load = h["mass"] * 9.81 * (front_load if front else 1.0 - front_load) * 0.5
    travel = max(axle["suspensionDistance"], 0.01)
    sag = min(load / axle["spring"], 1.0) if axle["spring"] > 0 else 0.0
    rest = travel * (1.0 - clamp(axle["targetPosition"], 0.0, 1.0)) + sag
    return {
        "radius": axle["radius"], "mass": 20,
        "suspensionDistance": round(travel + sag, 4),
        "targetPosition": round(1.0 - rest / (travel + sag), 4),
        "spring": axle["spring"], "damper": axle["damper"],
        "rollInfluence": h["rollInfluence"],
        "sidewaysFriction": {"extremumValue": axle["friction"], "stiffness": 1},
        "forwardFriction": {"stiffness": 1},
    }, travel * (1.0 - axle["targetPosition"])


def wheel(h, index):
    name = WHEEL_NAMES[index]
    front = index < 2
    x = (0.5 if index % 2 else -0.5) * h["trackWidth"]
    z = (0.5 if front else -0.5) * h["wheelBase"]
    fields, rest = wheel_collider_fields(h, front)
    return {"name": name, "transform": {"position": [x, h["wheelMountHeight"], z]},
            "components": [{"type": "WheelCollider", "fields": fields}],
            "children": [{"name": "Mount", "transform": {"position": [0, -round(rest, 4), 0]},
                          "components": [{"type": "CarWheel"}],
                          "children": [{"template": WHEEL_MODELS[0]["model"], "name": "Wheel"}]}]}


def thumb(root, part_path, name, position, sprite, visible_when_open):
    return {"name": name, "layer": "Interactive", "transform": {"position": position},
            "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                           {"type": "CarPartThumb",
                            "fields": {"attachedObject": f"{root}/{part_path}",
                                       "dependedObject": f"{root}/{part_path}",
                                       "buttonSprite": sprite,
                                       "visibleOnOpenDepended": visible_when_open}}]}


def openable(root, name, part_type, hinge, rotation, mesh_obj, thumb_at, sprite, extra=None):
    """A part that swings about its hinge (the object's origin) with open and close thumbs."""
    obj = {"name": name, "transform": {"position": hinge},
           "components": [{"type": "CarPart", "fields": {"type": part_type}},
                          {"type": "InteractiveCarPart",
                           "fields": {"time": 0.6, "rotateOnInteract": True, "targetLocalRotation": rotation}},
                          {"type": "InteractiveSound", "fields": {"open": "door_open", "close": "door_close"}}],
           "children": [mesh_obj,
                        thumb(root, name, "Open Thumb", thumb_at, sprite + "_open", False),
                        thumb(root, name, "Close Thumb", thumb_at, sprite + "_close", True)]}
    if extra:
        obj["components"] += extra["components"]
        obj["children"] += extra.get("children", [])
    return obj


def doors(root, h, color):
    hx, hy, hz = h["bodyHalfExtents"]
    length = round(hz * 0.55, 3)
    height = round(hy * 1.3, 3)
    parts = []
    for tag, x_sign, z_hinge in (("FL", -1, 0.55), ("FR", 1, 0.55), ("RL", -1, 0.0), ("RR", 1, 0.0)):
        hinge = [round(x_sign * (hx + 0.03), 3), 0.05, round(z_hinge * hz * 0.8, 3)]
        door_mesh = box("Panel", [0, 0, -length / 2], [0.06, height, length], color, "body", "CarChasisRenderer")
        # Positive yaw swings a left door's rear edge outward (-x); a right door turns the other way.
        yaw = DOOR_OPEN_DEG if x_sign < 0 else -DOOR_OPEN_DEG
        thumb_at = [x_sign * 0.4, 0.1, -length * 0.7]
        parts.append(openable(root, "Door " + tag, "DOOR_" + tag, hinge, [0, yaw, 0], door_mesh,
                              thumb_at, "door"))
    return parts


def hood_and_trunk(root, h, color):
    hx, hy, hz = h["bodyHalfExtents"]
    lid_len = round(hz * 0.35, 3)
    hood = openable(root, "Hood", "HOOD", [0, hy + 0.01, round(hz - lid_len - 0.05, 3)], [-50, 0, 0],
                    box("Panel", [0, 0, lid_len / 2], [hx * 1.9, 0.05, lid_len], color, "body",
                        "CarChasisRenderer"),
                    [0, 0.4, lid_len + 0.4], "hood")
    # Four slots, two by two: room for a car's four wheels or a handful of loot.
    slots = [{"name": f"Slot {i + 1}", "transform": {"position": [(i % 2 - 0.5) * 0.6, -0.3,
                                                                  round(-lid_len / 2 + (i // 2 - 0.5) * 0.3, 3)]},
              "components": [{"type": "TrunkItem"}]} for i in range(4)]
    trunk = openable(root, "Trunk", "TRUNK", [0, hy + 0.01, round(-hz + lid_len + 0.05, 3)], [60, 0, 0],
                     box("Panel", [0, 0, -lid_len / 2], [hx * 1.9, 0.05, lid_len], color, "body",
                         "CarChasisRenderer"),
                     [0, 0.4, -lid_len - 0.4], "trunk",
                     extra={"components": [{"type": "TrunkController"}], "children": slots})
    return [hood, trunk]


# The lens each kind of lamp shows: its size, its unlit colour and the colour it glows when on.
LENSES = {"HeadLight": ([0.34, 0.14, 0.04], "#E4E4DC", "#FFF4D8"),
          "BrakeLight": ([0.3, 0.12, 0.04], "#6A0E0E", "#FF2010"),
          "ReverseLight": ([0.12, 0.08, 0.04], "#D8D8D8", "#E0E0E0"),
          "Indicator": ([0.12, 0.08, 0.04], "#B06A00", "#FF9A00")}


def light(root, name, position, light_type, color, intensity, rng, lamp, rotation=None):
    """A lamp: the light source starts dark and its CarLightGeneric brings it up to `intensity`
    when the car's state asks for that kind of lamp (the object stays active so it updates),
    and lights its lens."""
    t = {"position": position}
    if rotation:
        t["rotation"] = rotation
    fields = {"type": light_type, "color": color, "intensity": 0, "range": rng}
    if light_type == "Spot":
        fields["spotAngle"] = 60
    size, unlit, glow = LENSES[lamp]
    lens = {"name": "Lens", "transform": {"rotation": [-r for r in rotation] if rotation else [0, 0, 0],
                                          "scale": size},
            "components": mesh("Cube", unlit)}
    emit = {"renderer": f"{root}/Lights/{name}/Lens", "material": 0,
            "color": {"keys": [{"color": "#000000", "time": 0}, {"color": glow, "time": 1}]}}
    return {"name": name, "transform": t,
            "components": [{"type": "Light", "fields": fields},
                           {"type": "CarLightGeneric", "fields": {"lightType": lamp,
                                                                  "maxLightIntencity": intensity,
                                                                  "isOnline": True,
                                                                  "emitRenderers": [emit]}}],
            "children": [lens]}


def lights(root, h):
    hx, hy, hz = h["bodyHalfExtents"]
    front, rear = round(hz + 0.02, 3), round(-hz - 0.02, 3)
    x = round(hx * 0.7, 3)
    out = []
    for side, sx in (("L", -1), ("R", 1)):
        out.append(light(root, f"Head Light {side}", [sx * x, 0.1, front], "Spot", "#FFF6E0", 2.0, 40, "HeadLight",
                         [8, 0, 0]))
        out.append(light(root, f"Brake Light {side}", [sx * x, 0.15, rear], "Point", "#FF1A1A", 1.0, 3, "BrakeLight"))
        out.append(light(root, f"Reverse Light {side}", [sx * (x - 0.2), 0.0, rear], "Point", "#FFFFFF", 0.8, 4,
                         "ReverseLight"))
    # Indicators blink fast: a slow fade would smear the on and off halves of each second.
    for tag, sx, z in (("FL", -1, front), ("FR", 1, front), ("RL", -1, rear), ("RR", 1, rear)):
        lamp = light(root, f"Indicator {tag}", [sx * (hx - 0.05), 0.1, z], "Point", "#FFA000", 0.8, 2, "Indicator")
        lamp["components"][1]["fields"].update({"inertia": 30.0})
        out.append(lamp)
    return {"name": "Lights", "children": out}


def horn():
    return {"name": "Horn", "components": [
        {"type": "AudioSource", "fields": {"clip": "horn", "loop": True, "playOnAwake": False,
                                           "spatialBlend": 1.0, "minDistance": 10.0, "maxDistance": 150.0}},
        {"type": "Horn"}]}


def radio(root, h):
    """The car radio: its music player plays the "music" loop; a toggle by the passenger door
    (away from the driver's, so F still opens that one) switches it on and off."""
    hx = h["bodyHalfExtents"][0]
    return {"name": "Radio", "transform": {"position": [0, 0.3, 0.5]},
            "components": [{"type": "AudioSource", "fields": {"loop": False, "playOnAwake": False, "volume": 1.0,
                                                              "spatialBlend": 1.0, "minDistance": 6.0,
                                                              "maxDistance": 40.0}},
                           {"type": "MusicPlayer", "fields": {"playlist": ["music"]}}],
            "children": [{"name": "Radio Thumb", "layer": "Interactive",
                          "transform": {"position": [round(hx + 0.5, 3), 0.2, 0]},
                          "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                                         {"type": "InteractiveMusicThumb",
                                          "fields": {"attachedObject": f"{root}/Radio", "buttonSprite": "radio",
                                                     "thumbTemplate": "ui/ThumbToggle"}}]}]}


def siren(h):
    """The police light bar: the Siren switches its blinker (one flare at a time) and its
    looping sound; the police horn it lends the car's horn is the siren's whoop."""
    hy = h["bodyHalfExtents"][1]
    top = round(hy + h["cabin"]["height"] + 0.08, 3)

    def lamp(name, x, mesh_colour, light_colour):
        return {"name": name, "transform": {"position": [x, 0, 0]},
                "components": mesh("Cube", mesh_colour) + [
                    {"type": "Light", "fields": {"type": "Point", "color": light_colour, "intensity": 2.5,
                                                 "range": 12}},
                    {"type": "LensFlare", "fields": {"flare": "siren", "brightness": 1.0,
                                                     "color": light_colour}}]}

    return {"name": "Siren", "active": False, "transform": {"position": [0, top, -0.1]},
            "components": [{"type": "Siren", "fields": {"hornClip": "siren"}}],
            "children": [
                {"name": "Blinker", "components": [{"type": "PoliceBlinker", "fields": {"interval": 0.25}}],
                 "children": [lamp("Siren Red", -0.35, "#D01010", "#FF2020"),
                              lamp("Siren Blue", 0.35, "#1030D0", "#2040FF")]},
                {"name": "Siren Sound", "components": [
                    {"type": "AudioSource", "fields": {"clip": "siren", "loop": True, "playOnAwake": False,
                                                       "spatialBlend": 1.0, "minDistance": 5.0,
                                                       "maxDistance": 150.0}},
                    {"type": "Horn"}]}]}


def body(h, spec):
    hx, hy, hz = h["bodyHalfExtents"]
    cab = h["cabin"]
    color = spec["color"]
    parts = [
        box("Body", [0, 0, 0], [hx * 2, hy * 2, hz * 2], color, "body", "CarChasisRenderer"),
        box("Cabin", [0, round(hy + cab["height"] / 2, 3), cab["offset"]],
            [round(hx * 1.8, 3), cab["height"], cab["length"]], "#1C2630", "glass", "CarToneRenderer"),
        box("Roof", [0, round(hy + cab["height"] + 0.02, 3), cab["offset"]],
            [round(hx * 1.8, 3), 0.04, round(cab["length"] * 0.8, 3)], spec.get("roofColor", color),
            "body", "CarChasisRenderer"),
        box("Bumper Front", [0, -hy * 0.6, round(hz + 0.05, 3)], [hx * 2, 0.2, 0.1], "#202020"),
        box("Bumper Rear", [0, -hy * 0.6, round(-hz - 0.05, 3)], [hx * 2, 0.2, 0.1], "#202020"),
        {"name": "Plate Rear", "transform": {"position": [0, -hy * 0.2, round(-hz - 0.02, 3)],
                                             "rotation": [0, 180, 0], "scale": [0.52, 0.12, 1]},
         "components": mesh("Quad", "#F4F4F4") + [{"type": "CarNumber"}]},
    ]
    return parts


def interior(h):
    """What the driver sees from his seat: the dashboard with its dials, the wheel, the seats
    and the pillars framing the windscreen. The driver's eye is where the interior view sits."""
    hx, hy, hz = h["bodyHalfExtents"]
    cab = h["cabin"]
    front = cab["offset"] + cab["length"] / 2
    driver_x = round(-hx * 0.42, 3)
    dash_z = round(front - 0.22, 3)
    top = hy + cab["height"]
    out = [
        box("Dashboard", [0, round(hy + 0.1, 3), dash_z], [round(hx * 1.76, 3), 0.22, 0.4], "#26282B"),
        box("Dial Left", [round(driver_x - 0.08, 3), round(hy + 0.16, 3), round(dash_z - 0.205, 3)],
            [0.09, 0.09, 0.01], "#D8D8D0"),
        box("Dial Right", [round(driver_x + 0.08, 3), round(hy + 0.16, 3), round(dash_z - 0.205, 3)],
            [0.09, 0.09, 0.01], "#D8D8D0"),
        box("Centre Screen", [0, round(hy + 0.12, 3), round(dash_z - 0.205, 3)], [0.22, 0.13, 0.01], "#1E3550"),
        box("Dash Top", [0, round(hy + 0.225, 3), round(dash_z + 0.02, 3)], [round(hx * 1.76, 3), 0.03, 0.36],
            "#1A1B1D"),
        steering_wheel(driver_x, hy, dash_z),
        box("Seat Driver", [driver_x, round(hy + 0.02, 3), round(dash_z - 1.0, 3)], [0.5, 0.14, 0.5], "#3A3430"),
        box("Seat Back Driver", [driver_x, round(hy + 0.3, 3), round(dash_z - 1.25, 3)], [0.5, 0.55, 0.12],
            "#3A3430"),
        box("Seat Passenger", [-driver_x, round(hy + 0.02, 3), round(dash_z - 1.0, 3)], [0.5, 0.14, 0.5], "#3A3430"),
        box("Seat Back Passenger", [-driver_x, round(hy + 0.3, 3), round(dash_z - 1.25, 3)], [0.5, 0.55, 0.12],
            "#3A3430"),
    ]
    for side, sx in (("L", -1), ("R", 1)):
        out.append(box(f"Pillar {side}", [round(sx * hx * 0.86, 3), round(hy + cab["height"] / 2, 3),
                                          round(front - 0.05, 3)],
                       [0.06, cab["height"], 0.06], "#1A1A1A"))
    out.append({"name": "Driver Eye", "transform": {
        "position": [driver_x, round(min(hy + cab["height"] * 0.62, top - 0.12), 3), round(dash_z - 1.05, 3)]}})
    return out


def steering_wheel(x, hy, dash_z):
    """A ring of eight short bars round a hub, tilted toward the driver, so the road shows
    through it."""
    import math
    r = 0.17
    seg = round(2 * math.pi * r / 8 * 1.08, 3)
    parts = [{"name": "Hub", "transform": {"scale": [0.07, 0.07, 0.04]}, "components": mesh("Cube", "#202022")},
             {"name": "Spoke", "transform": {"position": [0, -r / 2, 0], "scale": [0.03, r, 0.02]},
              "components": mesh("Cube", "#202022")}]
    for k in range(8):
        a = k * 45.0
        parts.append({"name": f"Rim {k + 1}", "transform": {
            "position": [round(r * math.cos(math.radians(a)), 4), round(r * math.sin(math.radians(a)), 4), 0],
            "rotation": [0, 0, a], "scale": [0.028, seg, 0.028]}, "components": mesh("Cube", "#1A1A1A")})
    return {"name": "Steering Wheel", "transform": {"position": [x, round(hy + 0.12, 3), round(dash_z - 0.32, 3)],
                                                    "rotation": [20, 0, 0]},
            "children": parts}


def shadow(h):
    """A soft dark patch on the ground under the car (drawn, not lit)."""
    hx, hy, hz = h["bodyHalfExtents"]
    axle = h["front"]
    _, rest = wheel_collider_fields(h, True)
    ground = h["wheelMountHeight"] - rest - axle["radius"]
    return {"name": "Shadow", "transform": {"position": [0, round(ground + 0.03, 3), 0],
                                            "scale": [round(hx * 2.6, 3), 0.01, round(hz * 2.3, 3)]},
            "components": [{"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"shader": "City/Shadow", "color": "#000000B0",
                                                                "renderQueue": 3000}}]}


def online_components():
    """Online play: the car's view streams body, wheels and engine sound; the condition
    manager carries light, indicator, brake and horn events; other players' copies move their
    car colliders to the NetCar layer."""
    return [{"type": "NetworkView"},
            {"type": "NetworkCarController", "fields": {"layersToChange": ["Car"], "targetLayer": 18}},
            {"type": "NetworkWheels"},
            {"type": "NetworkConditionManager"}]


def nameplate(root, h):
    """The owner's nickname above other players' cars online (hidden offline, on one's own car
    and on cars nobody owns)."""
    hx, hy, hz = h["bodyHalfExtents"]
    return {"name": "Nameplate", "transform": {"position": [0, round(hy + 1.2, 3), 0]},
            "components": [{"type": "NetworkObject", "fields": {"type": "NetworkOpponent"}},
                           {"type": "ProfileHolder", "fields": {"nicknameText": f"{root}/Nameplate/Name"}}],
            "children": [{"name": "Name", "components": [{"type": "Text", "fields": {"text": ""}}]}]}


def car_template(spec):
    h = spec["handling"]
    root = spec["name"]
    hx, hy, hz = h["bodyHalfExtents"]
    handling = {k: v for k, v in h.items() if k != "cabin"}
    children = body(h, spec)
    children += [wheel(h, i) for i in range(4)]
    children += doors(root, h, spec["color"])
    children += hood_and_trunk(root, h, spec["color"])
    children.append(lights(root, h))
    children += interior(h)
    children.append(shadow(h))
    children.append(horn())
    children.append(radio(root, h))
    hitch, hitch_children = gear.car_hitch(root, h)
    children += hitch_children
    children.append({"name": "Get Out", "transform": {"position": [round(-hx - 1.0, 3), -hy, round(hz * 0.3, 3)]}})
    children.append({"name": "Fuel Cap", "transform": {"position": [round(hx + 0.3, 3), 0.1, round(-hz * 0.6, 3)]}})
    if spec.get("siren"):
        children.append(siren(h))
    children.append(nameplate(root, h))
    return {
        "name": root, "layer": "Car", "tag": "Car",
        "components": [
            # No linear damping on the body: the handling's airDrag and rollingResistance are the
            # car's whole resistance, so it reaches the handling's topSpeed.
            {"type": "Rigidbody", "fields": {"mass": h["mass"], "drag": 0, "angularDrag": 0.2}},
            {"type": "BoxCollider", "fields": {"size": [hx * 2, hy * 2, hz * 2]}},
            {"type": "VehicleController", "fields": {"handling": handling}},
            {"type": "VehicleSound"},
            {"type": "CrashSoundLevel"},  # crashes in line with the engine and horn
            {"type": "EnterExitCar", "fields": {"getOutPosition": f"{root}/Get Out"}},
            {"type": "Gasoline", "fields": {"carId": spec["id"], "pistolPosition": f"{root}/Fuel Cap"}},
            {"type": "Odometer", "fields": {"carId": spec["id"]}},
            {"type": "CarBehaviour"},
            hitch,
            # On the maps a parked car shows in its own paint.
            {"type": "CarMapProjectable", "fields": {"icon": "map_car", "scale": 1.0,
                                                     "color": {"keys": [{"time": 1, "color": spec["color"]}]}}},
            {"type": "CarDamageLook"},
            {"type": "TuningController", "fields": {"carId": spec["id"]}},
            {"type": "NavMeshObstacle", "fields": {"shape": "Box", "size": [hx * 2, hy * 2, hz * 2],
                                                   "carving": True}},
        ] + online_components(),
        "children": children,
    }


def wheel_template(model):
    r, w = model["radius"], model["width"]
    # A cylinder's axis is its local Y; rolled 90° it lies along the axle (X).
    # Tuning sets the model root's own pose, so the roll lives on the children.
    return {"name": model["name"],
            "children": [
                {"name": "Tyre", "transform": {"rotation": [0, 0, 90], "scale": [r * 2, w / 2, r * 2]},
                 "components": mesh("Cylinder", "#151515")},
                {"name": "Rim", "transform": {"rotation": [0, 0, 90], "scale": [r * 1.3, w / 2 + 0.01, r * 1.3]},
                 "components": mesh("Cylinder", model["rimColor"], "rim", "CarWheelRenderer")}]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    args = parser.parse_args()
    for spec in CARS:
        write_json(os.path.join(args.data, "templates", "cars", spec["id"] + ".json"), car_template(spec))
    for model in WHEEL_MODELS:
        write_json(os.path.join(args.data, "templates", model["model"] + ".json"), wheel_template(model))


if __name__ == "__main__":
    main()
