#!/usr/bin/env python3
"""Writes the first city, data/scenes/city.json: a street grid of blocks with buildings,
raised pavements, an open square, ground tiles, parked catalogue cars, the player (on foot and
the car spawn), cameras, the sun and the on-foot / in-car screens.

Deterministic: the same seed gives the same file. Units are metres; X right, Y up, Z forward.
Run: python3 tools/citygen/citygen.py [--data DIR] [--seed N] [--blocks N]
"""
import argparse
import os
import random

import citylife
from common import write_json
import economy
import gear
import menus
import missions
import online
import pickups
import services
import traffic
import races
import ui
from ui import screens, thumb_templates

BLOCK = 60.0          # block side
STREET = 14.0         # street width, kerb to kerb
PAVEMENT_H = 0.15     # pavements stand this much above the street
GROUND_TILE = 100.0   # longest ground box: wheel rays lose precision on huge boxes
GROUND_DEPTH = 1.0
SQUARE = (2, 2)       # the block left open as the square (column, row)

BUILDING_COLOURS = ["#8C8C8C", "#B5A58C", "#7A8CA0", "#A05A46", "#C8C0B0", "#5E6B73", "#9C8868",
                    "#D2C8B4", "#6E7C6A", "#B87850"]


RIM_WALL_H = 3.0      # the barrier round the city
RIM_WALL_T = 2.0
TERRAIN = 260.0       # the grass beyond the barrier
LAMP_H = 6.0
PROP_CULL = 100       # street furniture is small: it goes sooner than buildings
SKY = "#5F8FD2"       # the sky overhead (it pales toward the horizon)


def cube(name, centre, size, colour, layer, collider=True, nav=None, shader="Standard", primitive="Cube",
         rotation=None, drawn=True):
    comps = []
    if drawn:
        comps = [{"type": "MeshFilter", "fields": {"primitive": primitive}},
                 {"type": "MeshRenderer", "fields": {"shader": shader, "color": colour}}]
    if collider:
        comps.append({"type": "BoxCollider"})
    if nav:
        comps.append({"type": "NavMeshSource", "fields": {"shape": "Box", "area": nav}})
    transform = {"position": [round(c, 3) for c in centre], "scale": [round(s, 3) for s in size]}
    if rotation:
        transform["rotation"] = rotation
    return {"name": name, "layer": layer, "transform": transform, "components": comps}


class Grid:
    """Block and street positions of an n × n grid centred on the origin; streets run round the
    outside too, so every block has a street on all four sides."""

    def __init__(self, n):
        self.n = n
        self.extent = n * BLOCK + (n + 1) * STREET

    def block_min(self, i):
        return -self.extent / 2 + STREET + i * (BLOCK + STREET)

    def block_centre(self, i):
        return self.block_min(i) + BLOCK / 2

    def street_centre(self, i):  # street i runs before block i; street n after the last
        return -self.extent / 2 + STREET / 2 + i * (BLOCK + STREET)


def ground(grid):
    tiles = max(1, int(-(-grid.extent // GROUND_TILE)))
    size = grid.extent / tiles
    out = []
    for ix in range(tiles):
        for iz in range(tiles):
            x = -grid.extent / 2 + (ix + 0.5) * size
            z = -grid.extent / 2 + (iz + 0.5) * size
            # What is drawn are the streets and pavements on top; these carry the wheels.
            out.append(cube(f"Ground {ix}-{iz}", [x, -GROUND_DEPTH / 2, z], [size, GROUND_DEPTH, size],
                            "#3A3A3C", "Ground", nav="Drivable", drawn=False))
    return {"name": "Ground", "children": out}


def streets(grid):
    """The drawn streets: a marked stretch between each pair of crossings, plain crossings."""
    half = grid.extent / 2
    out = []
    for i in range(grid.n + 1):
        c = grid.street_centre(i)
        for j in range(grid.n):
            a = grid.block_centre(j)
            out.append(cube(f"Street X{i}-{j}", [c, -0.05, a], [STREET, 0.1, BLOCK], "#3C3C3E", "Ground",
                            collider=False, shader="City/Road"))
            out.append(cube(f"Street Z{i}-{j}", [a, -0.05, c], [BLOCK, 0.1, STREET], "#3C3C3E", "Ground",
                            collider=False, shader="City/Road"))
        for j in range(grid.n + 1):
            out.append(cube(f"Crossing {i}-{j}", [c, -0.05, grid.street_centre(j)], [STREET, 0.1, STREET],
                            "#38383A", "Ground", collider=False))
    assert abs(grid.street_centre(grid.n) + STREET / 2 - half) < 1e-6
    return {"name": "Streets", "children": out}


def rim(grid):
    """The edge of the world: a barrier round the outer streets, grass and low hills beyond."""
    half = grid.extent / 2
    wall_c = half + RIM_WALL_T / 2
    long = grid.extent + 2 * RIM_WALL_T
    out = []
    for name, c, s in (("N", [0, RIM_WALL_H / 2, wall_c], [long, RIM_WALL_H, RIM_WALL_T]),
                       ("S", [0, RIM_WALL_H / 2, -wall_c], [long, RIM_WALL_H, RIM_WALL_T]),
                       ("E", [wall_c, RIM_WALL_H / 2, 0], [RIM_WALL_T, RIM_WALL_H, long]),
                       ("W", [-wall_c, RIM_WALL_H / 2, 0], [RIM_WALL_T, RIM_WALL_H, long])):
        out.append(cube(f"Barrier {name}", c, s, "#8E8C86", "Building", shader="City/Pavement"))
    outer = half + RIM_WALL_T
    t = TERRAIN
    for name, c, s in (("N", [0, -0.1, outer + t / 2], [2 * (outer + t), 0.2, t]),
                       ("S", [0, -0.1, -outer - t / 2], [2 * (outer + t), 0.2, t]),
                       ("E", [outer + t / 2, -0.1, 0], [t, 0.2, 2 * outer]),
                       ("W", [-outer - t / 2, -0.1, 0], [t, 0.2, 2 * outer])):
        out.append(cube(f"Grass {name}", c, s, "#4F7A3A", "Ground", collider=False))
    hills = [(-0.6, 1.0, 90, 26), (0.3, 1.0, 120, 34), (1.0, 0.2, 100, 30), (1.0, -0.7, 130, 38),
             (-0.2, -1.0, 110, 28), (-1.0, -0.3, 120, 32), (-1.0, 0.6, 90, 24), (0.8, 1.0, 80, 22)]
    for k, (fx, fz, w, h) in enumerate(hills):
        d = outer + t * 0.7
        out.append(cube(f"Hill {k + 1}", [fx * d, -h * 0.2, fz * d], [w * 2, h, w * 1.4], "#5C7F48", "Ground",
                        collider=False, primitive="Sphere"))
    return {"name": "Edge", "children": out}


def world_bounds(grid):
    """The safety net: what leaves the city or falls through it comes back to the nearest road."""
    half = grid.extent / 2
    roads = []
    for i in range(grid.n + 1):
        c = round(grid.street_centre(i), 3)
        roads.append({"from": [c, 0, -half], "to": [c, 0, half]})
        roads.append({"from": [-half, 0, c], "to": [half, 0, c]})
    edge = round(half + 1.0, 3)
    return {"name": "World Bounds", "components": [{"type": "WorldBounds", "fields": {
        "areaMin": [-edge, -edge], "areaMax": [edge, edge], "floorHeight": -3.0, "liftHeight": 1.0,
        "roads": roads}}]}


def buildings_of_block(rng, x0, z0, name):
    """Two to four buildings on a block, set back behind its pavement."""
    inner = BLOCK - 8.0
    out = []
    split_x = rng.choice([1, 2])
    split_z = rng.choice([1, 2])
    cell_x, cell_z = inner / split_x, inner / split_z
    for a in range(split_x):
        for b in range(split_z):
            w = cell_x - rng.uniform(2.0, 6.0)
            d = cell_z - rng.uniform(2.0, 6.0)
            h = rng.choice([8, 12, 16, 20, 28, 36, 48])
            cx = x0 + 4.0 + (a + 0.5) * cell_x
            cz = z0 + 4.0 + (b + 0.5) * cell_z
            out.append(cube(f"{name} Building {len(out) + 1}", [cx, PAVEMENT_H + h / 2, cz], [w, h, d],
                            rng.choice(BUILDING_COLOURS), "Building", shader="City/Building"))
    return out


def prop(name, centre, size, colour, primitive="Cube", collider=False, rotation=None):
    return cube(name, centre, size, colour, "Default", collider=collider, primitive=primitive, rotation=rotation)


def street_lamp(name, x, z, yaw):
    """A pole with its head over the street; (x, z) is the foot, yaw the way the arm points."""
    import math
    dx, dz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    y0 = PAVEMENT_H
    return [prop(f"{name} Pole", [x, y0 + LAMP_H / 2, z], [0.16, LAMP_H / 2, 0.16], "#3A3F44", "Cylinder",
                 collider=True),
            prop(f"{name} Head", [x + dx * 0.9, y0 + LAMP_H - 0.05, z + dz * 0.9], [0.5, 0.18, 0.5] if dx == 0 else
                 [0.5, 0.18, 0.5], "#FFF2C8")]


def tree(name, x, z, rng):
    h = rng.uniform(3.0, 4.2)
    crown = rng.uniform(2.6, 3.6)
    y0 = PAVEMENT_H
    green = rng.choice(["#3F6F2E", "#4A7A34", "#37622A", "#557F38"])
    return [prop(f"{name} Trunk", [x, y0 + h / 2, z], [0.3, h / 2, 0.3], "#5A4030", "Cylinder", collider=True),
            prop(f"{name} Crown", [x, y0 + h + crown * 0.3, z], [crown, crown * 1.1, crown], green, "Sphere")]


def furniture(rng, x0, z0, name, keep_clear=()):
    """Lamps, trees, a bench and a bin along the four kerbs of a block; the sides in
    `keep_clear` get lamps only (where the player starts)."""
    out = []
    inset = 1.0  # from the kerb
    sides = [("S", lambda a: (x0 + a, z0 + inset), 180), ("N", lambda a: (x0 + a, z0 + BLOCK - inset), 0),
             ("W", lambda a: (x0 + inset, z0 + a), 270), ("E", lambda a: (x0 + BLOCK - inset, z0 + a), 90)]
    for side, at, yaw in sides:
        for k, a in enumerate((BLOCK * 0.25, BLOCK * 0.75)):
            x, z = at(a)
            out += street_lamp(f"{name} Lamp {side}{k + 1}", x, z, yaw)
        x, z = at(BLOCK * 0.5)
        if side not in keep_clear:
            out += tree(f"{name} Tree {side}", x, z, rng)
    # One bench and one bin per block, on a side chosen by the seed.
    side, at, yaw = sides[rng.randrange(4)]
    if side in keep_clear:
        return out
    x, z = at(BLOCK * 0.38)
    bench_yaw = {0: 0, 180: 180, 90: 90, 270: 270}[yaw]
    out.append(prop(f"{name} Bench", [x, PAVEMENT_H + 0.25, z], [1.8, 0.1, 0.5], "#6B4A2A",
                    rotation=[0, bench_yaw, 0]))
    out.append(prop(f"{name} Bench Back", [x, PAVEMENT_H + 0.5, z], [1.8, 0.4, 0.08], "#6B4A2A",
                    rotation=[0, bench_yaw, 0]))
    x, z = at(BLOCK * 0.62)
    out.append(prop(f"{name} Bin", [x, PAVEMENT_H + 0.45, z], [0.5, 0.45, 0.5], "#2F5A3A", "Cylinder"))
    return out


def square(x0, z0):
    c = [x0 + BLOCK / 2, 0, z0 + BLOCK / 2]
    return [cube("Square Monument", [c[0], PAVEMENT_H + 2.0, c[2]], [3, 4, 3], "#D8D0C0", "Building"),
            cube("Square Bench N", [c[0], PAVEMENT_H + 0.25, c[2] + 12], [4, 0.5, 0.8], "#6B4A2A", "Building"),
            cube("Square Bench S", [c[0], PAVEMENT_H + 0.25, c[2] - 12], [4, 0.5, 0.8], "#6B4A2A", "Building")]


def blocks(grid, rng):
    out = []
    for i in range(grid.n):
        for j in range(grid.n):
            x0, z0 = grid.block_min(i), grid.block_min(j)
            name = f"Block {i}-{j}"
            is_square = (i, j) == SQUARE
            pavement = cube("Pavement", [x0 + BLOCK / 2, PAVEMENT_H / 2, z0 + BLOCK / 2],
                            [BLOCK, PAVEMENT_H, BLOCK], "#B8B4AC" if is_square else "#9A9894", "Ground",
                            nav="Walkable", shader="City/Pavement")
            children = [pavement] + (square(x0, z0) if is_square else buildings_of_block(rng, x0, z0, name))
            children += furniture(rng, x0, z0, name, keep_clear=("W",) if is_square else ())
            out.append({"name": "Square" if is_square else name, "children": children})
    return {"name": "Blocks", "children": out}


def car_pose_on_street(grid, street, block, side, along, heading_z):
    """A pose on street `street` beside block `block`, `side` -1/+1 of the centre line.
    heading_z: the street runs along Z (else along X)."""
    lane = side * (STREET / 2 - 2.2)
    a = grid.block_min(block) + along
    if heading_z:
        x, z, yaw = grid.street_centre(street) + lane, a, 0 if side > 0 else 180
    else:
        x, z, yaw = a, grid.street_centre(street) + lane, 90 if side < 0 else 270
    return [round(x, 3), 0.7, round(z, 3)], [0, yaw, 0]


def parked_cars(grid):
    spots = [("hatchback", 1, 1, 1, 20.0, True), ("saloon", 4, 2, -1, 35.0, True),
             ("sports", 2, 3, 1, 15.0, False), ("police", 3, 0, -1, 30.0, False),
             ("hatchback", 5, 4, 1, 40.0, True)]
    out = []
    for k, (car, street, block, side, along, along_z) in enumerate(spots):
        pos, rot = car_pose_on_street(grid, street, block, side, along, along_z)
        out.append({"template": f"cars/{car}", "name": f"Parked {car.capitalize()} {k + 1}",
                    "transform": {"position": pos, "rotation": rot}})
    return {"name": "Parked Cars", "children": out}


def cull_distances(camera):
    """Small things vanish sooner than buildings and cars (scaled by the quality level)."""
    return {"type": "LayerCullDistances", "fields": {"cam": camera, "layerDistances": [
        {"name": "Buildings", "mask": ["Building"], "distance": 600},
        {"name": "Cars", "mask": ["Car"], "distance": 250},
        {"name": "Interactive", "mask": ["Interactive"], "distance": 60},
        {"name": "Street furniture", "mask": ["Default"], "distance": PROP_CULL}]}}


def player(grid):
    # On the square's pavement, next to the car spawn on the street beside it.
    sx, sz = grid.block_min(SQUARE[0]), grid.block_min(SQUARE[1])
    spawn_pos = [round(grid.street_centre(SQUARE[0]) + STREET / 2 - 2.2, 3), 0.7, round(sz + 30.0, 3)]
    walker = {
        "name": "Player", "layer": "Player", "tag": "Player",
        "transform": {"position": [round(sx + 2.5, 3), PAVEMENT_H + 0.05, round(sz + 27.0, 3)], "rotation": [0, 0, 0]},
        "components": [
            {"type": "CharacterMotor", "fields": {"radius": 0.35, "height": 1.8, "speed": 4.0,
                                                  "FPSmain": "Player/FPSmain"}},
            {"type": "FPSInputController", "fields": {}},
            {"type": "PlayerBehaviour", "fields": {"radius": 4.0, "interactiveLayer": ["Interactive"],
                                                   "carLayer": ["Car"]}},
        ],
        "children": [{"name": "FPSmain", "transform": {"position": [0, 1.65, 0]},
                      "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1,
                                                                   "farClipPlane": 600, "backgroundColor": SKY}},
                                     {"type": "AudioListener"}, cull_distances("Player/FPSmain")]}],
    }
    spawn = {"name": "Car Spawn", "transform": {"position": spawn_pos, "rotation": [0, 0, 0]}}
    return walker, spawn


def hud_screens(grid):
    """The on-foot / in-car screens with their settings buttons (and the on-foot stick), the
    settings, pause and map canvases."""
    out = screens()
    by_name = {o["name"]: o for o in out}
    fps, car = by_name["FPS Canvas"], by_name["Car Canvas"]
    fps["children"] += [menus.settings_button(), menus.joystick("FPS Canvas")]
    ui.bind_joystick(fps)
    car["children"].append(menus.settings_button())
    menus.add_speed_unit(car)
    pause = menus.pause_canvas(restart_scene=1)
    ui.restart_through_bus(pause)
    services.decorate_pause(pause)
    out += [menus.settings_canvas(), pause, menus.map_canvas(), menus.map_corners(grid.extent)]
    menus.localize_labels(out)
    return out


def scene(n, seed):
    rng = random.Random(seed)
    grid = Grid(n)
    walker, spawn = player(grid)
    ui.bind_player(walker)
    objects = [
        # First, so every localised label finds its manager awake.
        menus.localization_manager(),
        {"name": "GameController", "components": [{"type": "GameController"}, {"type": "PlayerInput"}]},
        *ui.gameplay_objects(),
        *online.objects(),
        {"name": "Car Manager", "components": [{"type": "CarManager", "fields": {"carSpawn": "Car Spawn"}}]},
        # Behind the player's start, lighting the street he looks down; turned round he sees it.
        {"name": "Sun", "transform": {"rotation": [25, 40, 0]},
         "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0",
                                                     "intensity": 1.1, "shadows": "Soft"}}]},
        ground(grid),
        streets(grid),
        rim(grid),
        world_bounds(grid),
        gear.clear_sites(economy.clear_lots(blocks(grid, rng))),
        parked_cars(grid),
        *economy.objects(),
        *gear.objects(grid, walker),
        *missions.city_missions(grid, SQUARE),
        traffic.traffic(grid),
        spawn,
        walker,
        {"name": "Car Camera", "active": False,
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1, "farClipPlane": 600,
                                                      "backgroundColor": SKY}},
                        {"type": "CarCamera", "fields": {}}, {"type": "AudioListener"},
                        # Tells (onPlayerInCar) whether the player sits in the car with the
                        # interior view, for whatever switches audio on it.
                        {"type": "AudioManager", "fields": {"carCamera": "Car Camera"}},
                        cull_distances("Car Camera")]},
        *citylife.city_life(n),
    ]
    objects += hud_screens(grid)
    objects += services.objects()
    objects += races.city_races(grid)
    pickups.add_to_city(objects, grid)
    citylife.decorate(objects)
    return {"name": "City", "objects": objects}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--blocks", type=int, default=6)
    args = parser.parse_args()
    write_json(os.path.join(args.data, "scenes", "city.json"), scene(args.blocks, args.seed))
    citylife.write_templates(args.data)
    traffic.write_templates(args.data, write_json)
    gear.write_templates(args.data, write_json)
    for name, template in thumb_templates().items():
        write_json(os.path.join(args.data, "templates", name + ".json"), template)
    pickups.write_templates(args.data)


if __name__ == "__main__":
    main()
