"""The catalogue cars as data: looks, handling and what their tuning offers.

Handling is the engine's VehicleHandling record. Each car differs where a player feels it:
hatchback light and nimble, saloon balanced, sports fast and stiff, police heavy and fast.
Every car keeps the stability aids on (anti-roll, low roll influence, anti-flip).
"""


def torque_curve(peak, idle, max_rpm):
    """A typical petrol curve (as the engine's TorqueCurve::FromPeak builds it)."""
    peak_rpm = idle + (max_rpm - idle) * 0.65
    return {"points": [{"rpm": idle, "torque": round(peak * 0.6, 1)},
                       {"rpm": round((idle + peak_rpm) / 2, 1), "torque": round(peak * 0.9, 1)},
                       {"rpm": round(peak_rpm, 1), "torque": peak},
                       {"rpm": max_rpm, "torque": round(peak * 0.75, 1)}]}


def axle(radius, travel, spring, damper, friction, target=0.5):
    return {"radius": radius, "suspensionDistance": travel, "spring": spring, "damper": damper,
            "targetPosition": target, "camber": 0, "friction": friction}


def handling(name, mass, com, half, wheel_base, track, peak, idle, max_rpm, gears, final, drive,
             top, brake, steer, fr, rr, anti_roll, downforce, drag, shift_up, shift_down, cabin):
    return {
        "name": name, "mass": mass, "centerOfMass": com, "bodyHalfExtents": half,
        "wheelBase": wheel_base, "trackWidth": track, "wheelMountHeight": -0.2,
        "torqueCurve": torque_curve(peak, idle, max_rpm), "idleRpm": idle, "maxRpm": max_rpm,
        "gears": gears, "reverseGear": 3.3, "finalDrive": final, "drivetrainEfficiency": 0.9,
        "shiftUpRpm": shift_up, "shiftDownRpm": shift_down, "shiftTime": 0.2, "drive": drive,
        "topSpeed": top, "brakeTorque": brake, "handbrakeTorque": 4000,
        "steerAngle": steer, "highSpeedSteerAngle": 8, "highSpeedSteer": 120, "steerSpeed": 180,
        "front": fr, "rear": rr,
        "antiRollFront": anti_roll[0], "antiRollRear": anti_roll[1], "antiRollVertical": anti_roll[2],
        "downforce": downforce, "airDrag": drag, "rollingResistance": 8,
        "antiFlipAngle": 40, "antiFlipStrength": 6, "rollInfluence": 0.15,
        "impactThreshold": 3, "damagePerImpact": 0.1,
        "cabin": cabin,
    }


CARS = [
    {"id": "hatchback", "name": "Hatchback", "color": "#E8B820", "rimColor": "#B0B0B0",
     "handling": handling("hatchback", 1150, [0, -0.25, 0.1], [0.82, 0.42, 1.95], 2.5, 1.5,
                          200, 800, 6500, [3.4, 2.1, 1.5, 1.15, 0.9], 3.7, "Front", 160, 800, 38,
                          axle(0.32, 0.2, 32000, 4000, 1.6), axle(0.32, 0.2, 30000, 3800, 1.6),
                          (6000, 4000, 2000), 1.5, 0.3, 6000, 2600,
                          {"height": 0.55, "length": 2.1, "offset": -0.25})},
    {"id": "saloon", "name": "Saloon", "color": "#2458B8", "rimColor": "#C8C8C8",
     "handling": handling("saloon", 1500, [0, -0.25, 0], [0.9, 0.45, 2.35], 2.85, 1.6,
                          320, 750, 6200, [3.4, 2.1, 1.5, 1.15, 0.9], 3.3, "Rear", 190, 950, 34,
                          axle(0.34, 0.2, 35000, 4500, 1.6), axle(0.34, 0.2, 35000, 4500, 1.6),
                          (6000, 4000, 2000), 1.5, 0.3, 5700, 2600,
                          {"height": 0.5, "length": 2.3, "offset": -0.2})},
    {"id": "sports", "name": "Sports", "color": "#C81E1E", "rimColor": "#303030",
     "handling": handling("sports", 1350, [0, -0.3, -0.05], [0.95, 0.38, 2.2], 2.6, 1.7,
                          480, 900, 7800, [3.2, 2.2, 1.6, 1.25, 1.0, 0.82], 3.4, "Rear", 250, 1000, 32,
                          axle(0.34, 0.15, 45000, 5200, 1.9), axle(0.34, 0.15, 45000, 5200, 1.9),
                          (8000, 6000, 3000), 3.0, 0.35, 7300, 3200,
                          {"height": 0.4, "length": 1.9, "offset": -0.3})},
    {"id": "police", "name": "Police", "color": "#F2F2F2", "roofColor": "#101010", "rimColor": "#404040",
     "siren": True,
     "handling": handling("police", 1650, [0, -0.25, 0], [0.9, 0.45, 2.35], 2.85, 1.6,
                          420, 750, 6200, [3.4, 2.1, 1.5, 1.15, 0.9], 3.1, "All", 210, 1050, 34,
                          axle(0.34, 0.2, 40000, 5000, 1.7), axle(0.34, 0.2, 40000, 5000, 1.7),
                          (9000, 6000, 2500), 2.0, 0.3, 5700, 2600,
                          {"height": 0.5, "length": 2.3, "offset": -0.2})},
]

# Wheel models tuning offers; the first is what every car leaves the factory with.
WHEEL_MODELS = [
    {"model": "wheels/standard", "name": "Standard Wheel", "radius": 0.33, "width": 0.22, "rimColor": "#B8B8B8"},
    {"model": "wheels/sport", "name": "Sport Wheel", "radius": 0.34, "width": 0.25, "rimColor": "#303030"},
    {"model": "wheels/wide", "name": "Wide Wheel", "radius": 0.34, "width": 0.3, "rimColor": "#D0A020"},
]
