#!/usr/bin/env python3
"""The main menu scene, data/scenes/mainmenu.json: the garage platform where every catalogue car
stands in turn, the car toggles, the car's engine, power and top speed, select / buy / tuning /
start, the lock countdown, the garage service with its categories, the privacy-policy panel,
the money shop, the rating prompt, the daily bonus calendar and the ads shower."""
import argparse
import os

from common import write_json
import servicescreen
from ui import canvas, label, rect
import online_menu
import races
import citylife

CARS = 6        # toggles; those beyond the catalogue are hidden
STAGES = 5      # daily bonus days
CITY_SCENE = 1  # build index the start button loads (the main menu is 0)


def on(target, component, operation, arg=None):
    b = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        b["arg"] = arg
    return b


def panel_group(name, children, active=True, colour=None, at=None, extra=()):
    comps = [at or {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                             "sizeDelta": [0, 0]}}]
    if colour:
        comps.append({"type": "Image", "fields": {"color": colour}})
    comps += list(extra)
    comps.append({"type": "GUIGroup", "fields": {"fade": False}})
    return {"name": name, "active": active, "layer": "UI", "components": comps, "children": children}


def loc(obj, key):
    """Makes the object's label (itself, or a button's first child) follow the player's language."""
    target = obj if any(c["type"] == "Text" for c in obj["components"]) else obj["children"][0]
    target["components"].append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
    return obj


def text(name, anchor, position, size, value="", font=32):
    obj = label(value, font, name)
    obj["components"].insert(0, rect(anchor, position, size))
    return obj


# Dark buttons under the light labels, the same on every screen, so each label reads clearly.
BUTTON = "#2A3A4CE8"


def button(name, anchor, position, size, caption, clicks, colour=BUTTON, active=True, extra=(), font=30):
    return {"name": name, "active": active, "layer": "UI",
            "components": [rect(anchor, position, size), {"type": "Image", "fields": {"color": colour}},
                           {"type": "Button", "fields": {"onClick": clicks}}] + list(extra),
            "children": [label(caption, font)]}


def shape(name, primitive, position, scale, colour, solid=True):
    comps = [{"type": "MeshFilter", "fields": {"primitive": primitive}},
             {"type": "MeshRenderer", "fields": {"shader": "Standard", "color": colour}}]
    if solid:
        comps.append({"type": "BoxCollider"})  # the garage car stands on it
    return {"name": name, "layer": "Ground", "transform": {"position": position, "scale": scale},
            "components": comps}


def car_toggles(path):
    row = f"{path}/Car Toggles"
    toggles = []
    for i in range(CARS):
        name = f"Car {i}"
        toggles.append({
            "name": name, "layer": "UI",
            "components": [rect([0.5, 0.5], [-625 + i * 250, 0], [230, 110]),
                           {"type": "Image", "fields": {"color": "#5A6470"}},
                           {"type": "Toggle", "fields": {"group": row, "graphic": f"{row}/{name}/Check"}},
                           {"type": "CarToggleHolder", "fields": {
                               "defaultCarCheckmark": f"{row}/{name}/Default", "background": f"{row}/{name}",
                               "label": f"{row}/{name}/Label"}}],
            "children": [{"name": "Check", "layer": "UI",
                          "components": [rect([0.5, 0], [0, 6], [200, 10]),
                                         {"type": "Image", "fields": {"color": "#FFC020"}}]},
                         panel_group("Default", [loc(label("Mine", 22), "garage_mine")], colour="#30C050E0",
                                     at=rect([1, 1], [-30, -20], [70, 36])),
                         label("", 26)]})
    return {"name": "Car Toggles", "layer": "UI",
            "components": [rect([0.5, 1], [0, -90], [1600, 120]),
                           {"type": "ToggleGroup", "fields": {"allowSwitchOff": False}}],
            "children": toggles}


def side_buttons(shown):
    """The menu's buttons on canvases of their own (online play, races) go with the menu while
    the garage is open: they would cover its tabs."""
    return [on(f"{online_menu.CANVAS}/Online Button", "GameObject", "SetActive", shown),
            on("Races Canvas/Races Button", "GameObject", "SetActive", shown)]


def menu_canvas():
    path = "Menu Canvas"
    stats = []
    for i, (caption, name, key) in enumerate((("Engine", "Engine Type", "garage_engine_type"),
                                              ("Power", "Power", "garage_power"),
                                              ("Top speed", "Max Speed", "garage_max_speed"))):
        y = 120 - i * 90
        stats += [loc(text(f"{name} Caption", [0, 0.5], [220, y], [360, 60], caption, 28), key),
                  text(name, [0, 0.5], [220, y - 40], [360, 60], "", 34)]
    return canvas(path, 10, [{"type": "MainMenuUI", "fields": {
        "carToggleGroup": f"{path}/Car Toggles",
        "selectCarButton": f"{path}/Select Car Button", "buyCarLabel": f"{path}/Buy Car Label",
        "tuningButton": f"{path}/Tuning Button", "startButton": f"{path}/Start Button",
        "lockTimerText": f"{path}/Lock Timer", "privacyPolicy": "Privacy Canvas/Privacy Policy",
        "engineTypeText": f"{path}/Engine Type", "powerText": f"{path}/Power",
        "maxSpeedText": f"{path}/Max Speed", "menu": "Garage Cars"}}], [
        car_toggles(path),
        *stats,
        loc(button("Select Car Button", [1, 0], [-230, 250], [360, 100], "Select",
               [on("Garage Cars", "MenuCarManager", "MarkCarAsDefault")],
               extra=[{"type": "GUIGroup", "fields": {"fade": False}}]), "garage_select_car"),
        panel_group("Buy Car Label", [loc(label("Locked", 34), "garage_locked")], colour="#802020D0",
                    at=rect([1, 0], [-230, 250], [360, 100])),
        loc(button("Tuning Button", [1, 0], [-230, 130], [360, 100], "Tuning",
               [on("Garage", "MenuService", "EnterService"), on("Menu Canvas", "GameObject", "SetActive", False)]
               + side_buttons(False),
               extra=[{"type": "GUIGroup", "fields": {"fade": False}}]), "menu_tuning"),
        loc(button("Start Button", [0.5, 0], [0, 90], [420, 120], "Start",
               [on("Scene Loader", "SceneLoader", "LoadSceneBehaviour", CITY_SCENE)], colour="#2E8A48E8",
               extra=[{"type": "GUIGroup", "fields": {"fade": False}}], font=40), "menu_play"),
        text("Lock Timer", [0.5, 0], [0, 220], [700, 70], "", 40),
        text("Money", [1, 1], [-300, -60], [500, 70], "", 40),
        loc(button("Shop Button", [1, 1], [-150, -220], [240, 80], "Shop", [on("Shop", "ShopBehaviour", "ShowShop")]), "menu_shop"),
        loc(button("Rate Button", [1, 1], [-150, -320], [240, 80], "Rate us", [on("Rate", "AppRater", "Show")]), "menu_rate"),
        loc(button("Bonus Button", [1, 1], [-150, -420], [240, 80], "Daily bonus",
               [on("Bonus Canvas/Daily Bonus", "GUIGroup", "Show")]), "bonus_title"),
    ])


# Garage service: every category the tuning model offers (those a car lacks are hidden by the
# screen), their panels and tabs; see servicescreen.py.
CATEGORIES = ["Colors", "Wheels", "Wheels Color", "Glass Tint", "Clearance", "Doors", "Number",
              "Engine", "Suspension", "Brakes"]
SCREEN = "Garage Canvas"


def garage_screen():
    path = SCREEN
    screen = f"{path}/Garage Screen"
    children = [loc(text("Title", [0.5, 1], [0, -90], [800, 80], "Garage", 48), "service_garage")]
    for i, name in enumerate(CATEGORIES):
        children.append(servicescreen.tab(screen, "Garage", name, i, servicescreen.ALL[name][3]))
        children.append(servicescreen.panel(screen, "CarServiceMenuUI", path, name))
    children += [
        # Low in the corner, below the option row at every window shape.
        servicescreen.apply_button(screen, "Apply Button", "Apply", [on(path, "CarServiceMenuUI", "OnApplyPressed")],
                                   "service_apply", position=(-230, 55)),
        loc(button("Exit Button", [1, 1], [-150, -90], [240, 80], "Back",
               [on(path, "CarServiceMenuUI", "OnExitPressed"), on("Menu Canvas", "GameObject", "SetActive", True)]
               + side_buttons(True)), "menu_back"),
    ]
    fields = servicescreen.screen_fields("Garage", f"{path}/Garage Screen", CATEGORIES)
    return canvas(path, 20, [{"type": "CarServiceMenuUI", "fields": fields}],
                  [panel_group("Garage Screen", children, active=False)])


def garage_service():
    cats = servicescreen.categories("Garage", f"{SCREEN}/Garage Screen", CATEGORIES, "Colors",
                                    lambda name: ([0, 2.2, -7.5], [12, 0, 0]))
    return {"name": "Garage", "components": [{"type": "MenuService", "fields": {
        "carPlace": "Platform/Car Place", "camTransform": "Main Camera", "ui": f"{SCREEN}/Garage Screen",
        "screen": SCREEN, "money": "Money"}}], "children": cats}


def privacy_canvas():
    path = "Privacy Canvas"
    accept = [on("Menu Canvas", "MainMenuUI", "OnPrivacyPolicyAccepted"),
              on(path, "PrivacyPolicyUI", "OnGDPRAccepted")]
    return canvas(path, 40, [{"type": "PrivacyPolicyUI", "fields": {"ui": f"{path}/Privacy Policy"}}], [
        panel_group("Privacy Policy", [
            loc(text("Text", [0.5, 0.5], [0, 120], [1400, 300], "Please read and accept our privacy policy.", 36),
                "privacy_policy_text"),
            loc(button("Accept Button", [0.5, 0.5], [0, -120], [360, 110], "Accept", accept, colour="#2E8A48E8"), "privacy_policy_accept"),
        ], active=False, colour="#101820F0", extra=[
            # First things first: the daily bonus waits until the notice is accepted.
            {"type": "ScreenCover", "fields": {"hides": ["Bonus Canvas/Daily Bonus"]}}])])


def shop_canvas():
    path = "Shop Canvas"
    shop = f"{path}/Shop Panel"
    offers = [loc(button(f"Offer {i}", [0.5, 0.5], [-250 + i * 500, 0], [440, 160], f"Watch a video: +{reward}",
                         [on("Shop", "ShopBehaviour", "ShowRewardedAd", reward)], colour="#A06A00E8"),
                  f"shop_video_{reward}")
              for i, reward in enumerate((250, 500))]
    # Above every screen that can send a player short of money here (the police stop and the pause
    # screen at 30, the settings and the rating at 35), under the privacy notice and the tutorial.
    return canvas(path, 38, [], [panel_group("Shop Panel", [
        loc(text("Title", [0.5, 1], [0, -120], [800, 90], "Get money", 52), "shop_title"), *offers,
        loc(button("Close Button", [1, 1], [-150, -90], [240, 80], "Close", [on(shop, "GUIGroup", "Hide")]), "popup_close")],
        active=False, colour="#102030F0")])


def rate_canvas():
    path = "Rate Canvas"
    ui = f"{path}/Rate Panel"
    stars = [button(f"Star {i}", [0.5, 0.5], [-300 + (i - 1) * 150, 60], [130, 130], str(i),
                    [on("Rate", "AppRater", "OnRatingChanged", i)], colour="#A06A00E8") for i in range(1, 6)]
    return canvas(path, 35, [], [panel_group("Rate Panel", [
        loc(text("Title", [0.5, 1], [0, -160], [900, 90], "Do you like the game?", 48), "rate_title"), *stars,
        loc(button("Email Button", [0.5, 0.5], [0, -150], [420, 100], "Write to us", [on("Rate", "AppRater", "SendEmail")],
               active=False), "rate_email"),
        loc(button("Store Button", [0.5, 0.5], [0, -150], [420, 100], "Rate in the store",
               [on("Rate", "AppRater", "OpenMarketPage")], active=False), "rate_store"),
        loc(button("Close Button", [1, 1], [-150, -90], [240, 80], "Close", [on("Rate", "AppRater", "Hide")]), "popup_close")],
        active=False, colour="#102030F0")])


def bonus_canvas():
    path = "Bonus Canvas"
    ui = f"{path}/Daily Bonus"
    stages = []
    for i in range(STAGES):
        s = f"{ui}/Day {i + 1}"
        stages.append({"name": f"Day {i + 1}", "layer": "UI",
                       "components": [rect([0.5, 0.5], [-640 + i * 320, 0], [280, 360]),
                                      {"type": "Image", "fields": {"color": "#FFFFFF30"}},
                                      {"type": "MoneyTimedBonus", "fields": {
                                          "money": 500 * (i + 1), "earn": f"{s}/Take", "earned": f"{s}/Taken",
                                          "dayText": f"{s}/Day", "moneyText": f"{s}/Money", "wallet": "Money",
                                          "dayTextFormatID": "bonus_day_format", "moneyTextFormatID": "bonus_money_format"}}],
                       "children": [text("Day", [0.5, 1], [0, -50], [260, 60], "", 34),
                                    text("Money", [0.5, 0.5], [0, 20], [260, 60], "", 40),
                                    loc(button("Take", [0.5, 0], [0, 60], [220, 80], "Take",
                                           [on(s, "MoneyTimedBonus", "Earn")], active=False, colour="#2E8A48E8"), "bonus_take"),
                                    loc(text("Taken", [0.5, 0], [0, 60], [220, 80], "Taken", 30), "bonus_taken")]})
    return canvas(path, 32, [{"type": "TimedBonusController", "fields": {
        "mainUI": ui, "timeText": f"{ui}/Time Left", "takeBonusText": f"{ui}/Take Bonus"}}], [
        panel_group("Daily Bonus", [
            loc(text("Title", [0.5, 1], [0, -120], [900, 90], "Daily bonus", 52), "bonus_title"), *stages,
            text("Time Left", [0.5, 0], [0, 200], [600, 70], "", 40),
            loc(text("Take Bonus", [0.5, 0], [0, 200], [900, 70], "Take your bonus!", 40), "bonus_take_now"),
            loc(button("Close Button", [1, 1], [-150, -90], [240, 80], "Close", [on(ui, "GUIGroup", "Hide")]), "popup_close")],
            active=False, colour="#102030F0")])


def scene():
    objects = [
        {"name": "Localization", "components": [{"type": "TextLocalizationManager", "fields": {"fileName": "Data"}}]},
        # The same starting money as the city's, so a fresh player sees one amount everywhere.
        {"name": "Money", "components": [{"type": "PlayerMoney", "fields": {
            "defaultMoney": 500, "onMoneyUpdate": [on("Menu Canvas/Money", "Text", "SetText")]}}]},
        {"name": "Scene Loader", "components": [{"type": "SceneLoader"}]},
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "fields": {"type": "Directional", "color": "#FFF4E0", "intensity": 1.1}}]},
        {"name": "Main Camera", "transform": {"position": [0, 2.2, -7.5], "rotation": [12, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 200}},
                        {"type": "AudioListener"}]},
        shape("Floor", "Cube", [0, -0.55, 0], [40, 1, 40], "#2A2C30"),
        shape("Back Wall", "Cube", [0, 5, 12], [40, 12, 1], "#3A4048"),
        {"name": "Platform", "children": [
            shape("Disc", "Cylinder", [0, -0.05, 0], [7, 0.1, 7], "#8890A0"),
            {"name": "Car Place", "transform": {"position": [0, 0.1, 0], "rotation": [0, 150, 0]}}]},
        {"name": "Garage Cars", "components": [{"type": "MenuCarManager", "fields": {
            "carPlace": "Platform/Car Place", "ui": "Menu Canvas"}}]},
        garage_service(),
        {"name": "Shop", "components": [{"type": "ShopBehaviour", "fields": {"gui": "Shop Canvas/Shop Panel",
                                                                             "wallet": "Money"}}]},
        {"name": "Rate", "components": [{"type": "AppRater", "fields": {
            "mainUI": "Rate Canvas/Rate Panel", "emailButton": "Rate Canvas/Rate Panel/Email Button",
            "rateButton": "Rate Canvas/Rate Panel/Store Button"}}]},
        # The first interstitial may show half the ads delay after start, the next a full delay
        # after it; the shower asks just after each.
        {"name": "Ads", "components": [{"type": "AdsShower", "fields": {
            "type": "PERIODICALLY", "firstShowPeriod": 31, "defaultPeriod": 61}}]},
        menu_canvas(),
        garage_screen(),
        privacy_canvas(),
        shop_canvas(),
        rate_canvas(),
        bonus_canvas(),
        *online_menu.objects(),
        *races.menu_objects(CITY_SCENE),
        # The city's playlist, quietly, from the first screen on (the one player lives on into
        # the city; the city's own copy then steps aside).
        citylife.music(),
    ]
    return {"name": "MainMenu", "objects": objects}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    args = parser.parse_args()
    write_json(os.path.join(args.data, "scenes", "mainmenu.json"), scene())


if __name__ == "__main__":
    main()
