#!/usr/bin/env python3
"""Writes each catalogue car's tuning options into data/assets/Cars.json, keeping every other
field of the catalogue as it is. Level 0 of engine, suspension and brakes is the car as it
leaves the factory (the template's handling); each level above costs more and gives more.
Run: python3 tools/citygen/tuninggen.py [--data DIR]
"""
import argparse
import json
import os

from carspecs import CARS, WHEEL_MODELS
from common import write_json

BODY_COLOURS = [("white", "#F2F2F2"), ("black", "#151515"), ("red", "#C81E1E"), ("blue", "#2458B8"),
                ("yellow", "#E8B820"), ("green", "#2E8B3A"), ("silver", "#A8A8B0"), ("orange", "#E06A10")]
RIM_COLOURS = [("silver", "#B8B8B8"), ("black", "#202020"), ("gold", "#D0A020"), ("red", "#B01818")]


def base(option_id, name, price, icon, lock="MONEY"):
    return {"ID": option_id, "localized": True, "name": name, "lockType": lock if price > 0 else "NONE",
            "price": price, "icon": icon}


def tuning_for(spec, price_scale):
    car = spec["id"]
    h = spec["handling"]
    peak = max(p["torque"] for p in h["torqueCurve"]["points"])
    factory_colour = spec["color"].upper()
    colours = [(n, c) for n, c in BODY_COLOURS if c != factory_colour]
    colours.insert(0, ("factory", factory_colour))

    def price(v):
        return int(round(v * price_scale / 50.0)) * 50

    return {
        "chasisColor": True, "clirrens": True, "wheels": True, "wheelColor": True, "engine": True,
        "suspension": True, "brakes": True, "nitro": False, "glassTint": True, "number": True,
        "spoilers": False, "hoods": False, "doors": True, "wheelCamber": False,
        "maxRepairCost": price(1000),
        "glassTintConfig": dict(base(f"{car}_tint", "tuning_glass_tint", price(300), "tuning/tint"),
                                material={"name": "glass", "shader": "Standard", "color": "#1C2630"},
                                min=0.25, max=0.95),
        "chasisColors": [dict(base(f"{car}_color_{n}", f"color_{n}", 0 if i == 0 else price(500),
                                   "tuning/paint"),
                              iconColor=c, color=c,
                              material={"name": "body", "shader": "Standard", "color": c})
                         for i, (n, c) in enumerate(colours)],
        # The last rim colour is unlocked in the garage by watching a video (paid in the city).
        "wheelColors": [dict(base(f"{car}_rim_{n}", f"color_{n}", 0 if i == 0 else price(250), "tuning/rim",
                                  lock="AD" if i == len(RIM_COLOURS) - 1 else "MONEY"),
                             iconColor=c, color=c)
                        for i, (n, c) in enumerate(RIM_COLOURS)],
        "wheelConfigs": [dict(base(f"{car}_wheel_{i}", "tuning_" + m["model"].replace("/", "_"),
                                   0 if i == 0 else price(800 * i), "tuning/wheel"),
                              model=m["model"], positionOffset=[0, 0, 0], rotationOffset=[0, 0, 0],
                              scale=1, colorable=True)
                         for i, m in enumerate(WHEEL_MODELS)],
        # The default clearance (0.35 of the way) is the factory suspension travel.
        "clirrensConfig": dict(base(f"{car}_clearance", "tuning_clearance", price(400), "tuning/clearance"),
                               min=round(h["front"]["suspensionDistance"] * 0.6, 3),
                               max=round(h["front"]["suspensionDistance"] * 0.6
                                         + h["front"]["suspensionDistance"] * 0.4 / 0.35, 3)),
        "engineConfigs": [dict(base(f"{car}_engine_{lvl}", f"tuning_engine_{lvl}",
                                    0 if lvl == 0 else price(2000 * lvl), "tuning/engine"),
                               power=round(peak * (1 + 0.12 * lvl), 1), maxSpeed=h["topSpeed"] + 10 * lvl)
                          for lvl in range(4)],
        "suspensionConfigs": [dict(base(f"{car}_suspension_{lvl}", f"tuning_suspension_{lvl}",
                                        0 if lvl == 0 else price(1200 * lvl), "tuning/suspension"),
                                   front=h["antiRollFront"] * (1 + 0.2 * lvl), rear=h["antiRollRear"] * (1 + 0.2 * lvl),
                                   forward=h["antiRollVertical"] * (1 + 0.2 * lvl),
                                   spring=h["front"]["spring"] * (1 + 0.1 * lvl),
                                   damping=h["front"]["damper"] * (1 + 0.1 * lvl))
                              for lvl in range(3)],
        "brakesConfigs": [dict(base(f"{car}_brakes_{lvl}", f"tuning_brakes_{lvl}",
                                    0 if lvl == 0 else price(900 * lvl), "tuning/brakes"),
                               power=h["brakeTorque"] * (1 + 0.15 * lvl))
                          for lvl in range(3)],
        "numberConfig": base(f"{car}_number", "tuning_number", price(200), "tuning/number"),
        "doorConfigs": [
            dict(base(f"{car}_doors_standard", "tuning_doors_standard", 0, "tuning/doors"),
                 partsMask=1, rotate=True, move=False, position=[0, 0, 0], rotation=[0, 70, 0]),
            dict(base(f"{car}_doors_scissor", "tuning_doors_scissor", price(3000), "tuning/doors"),
                 partsMask=1, rotate=True, move=False, position=[0, 0, 0], rotation=[-75, 0, 0]),
        ],
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    args = parser.parse_args()
    path = os.path.join(args.data, "assets", "Cars.json")
    with open(path, encoding="utf-8") as f:
        catalogue = json.load(f)
    scale = {"hatchback": 1.0, "saloon": 1.5, "sports": 3.0, "police": 2.0}
    specs = {s["id"]: s for s in CARS}
    for entry in catalogue["cars"]:
        spec = specs.get(entry["id"])
        if spec:
            entry["tuning"] = tuning_for(spec, scale.get(entry["id"], 1.0))
    write_json(path, catalogue)


if __name__ == "__main__":
    main()
