"""Online play in the city: the free ride (eight spawn points on the east street, x = 78.8,
z = -62 .. -13, beside block column 3) and the money hunt (two spawn points on the street at
x = 152.8, z = -52 / -44, and two money items of 500 further along it, with map icons), each
with its scene view, its screen (status, room occupancy, countdown, nickname dialog, exit) and
the free ride's chat panel; plus the scene's popup, nameplate avatar source and serializer."""
from menus import localized
from ui import canvas, label, rect

FREE_RIDE = "Online Free Ride"
MONEY_HUNT = "Online Money Hunt"
FREE_RIDE_CANVAS = "Online Free Ride Canvas"
MONEY_HUNT_CANVAS = "Online Money Hunt Canvas"
POPUP = "Online Popup"
GLASS = "#1E2A38D0"
CHAT_ROWS = 6


def stretch():
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}


def group(name, components=(), children=(), active=False, at=None):
    comps = [rect(*at) if at else stretch(), {"type": "CanvasGroup"}, {"type": "GUIGroup"}] + list(components)
    return {"name": name, "active": active, "layer": "UI", "components": comps, "children": list(children)}


def text(name, at, value="", size=32, key=None, anchor="MiddleCenter"):
    comps = [rect(*at), {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": anchor,
                                                     "raycastTarget": False}}]
    if key:
        comps.append({"type": "TextLocalizableEntity", "fields": {"ID": key}})
    return {"name": name, "layer": "UI", "components": comps}


def button(name, at, caption, key, target, component, operation, arg=None):
    call = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        call["arg"] = arg
    return {"name": name, "layer": "UI",
            "components": [rect(*at), {"type": "Image", "fields": {"color": GLASS}},
                           {"type": "Button", "fields": {"onClick": [call]}}],
            "children": [localized(caption, key, 28)]}


def field(name, at, limit):
    return {"name": name, "layer": "UI",
            "components": [rect(*at), {"type": "Image", "fields": {"color": "#0E1620E0"}},
                           {"type": "InputField", "fields": {"characterLimit": limit}}]}


def spawn_points(name, xs_zs, yaw=0):
    return {"name": "Spawn", "children": [
        {"name": f"{name} Spawn {i + 1}", "transform": {"position": [x, 0.7, z], "rotation": [0, yaw, 0]}}
        for i, (x, z) in enumerate(xs_zs)]}


def nickname_dialog(path, ui_component):
    """Asks for the name others see before the game starts (shown when coming from the menu)."""
    me = f"{path}/Nickname Dialog"
    return group("Nickname Dialog", [{"type": "EnterNicknameDialog", "fields": {
        "ui": path, "nicknameField": f"{me}/Nickname", "selfUI": me}}], [
        {"name": "Back", "layer": "UI", "components": [stretch(), {"type": "Image", "fields": {"color": "#000000A0"}}]},
        text("Title", ([0.5, 0.5], [0, 140], [900, 70]), "Your nickname", 40, "online_nickname_title"),
        field("Nickname", ([0.5, 0.5], [0, 40], [700, 80]), 24),
        button("OK", ([0.5, 0.5], [-170, -90], [300, 90]), "Play", "online_play", me, "EnterNicknameDialog",
               "EnterNickname"),
        button("Cancel", ([0.5, 0.5], [170, -90], [300, 90]), "Cancel", "online_cancel", me,
               "EnterNicknameDialog", "Cancel"),
    ])


def common_screen(path, ui_component):
    """What every online screen shows while its game is on: what it is doing, how full the room
    is, the way out; and the countdown, the end and the nickname dialog."""
    return [
        group("HUD", [], [
            text("Status", ([0.5, 1], [0, -60], [1000, 60]), "", 34),
            text("Players", ([1, 1], [-140, -60], [240, 60]), "-", 34),
            button("Exit", ([1, 1], [-140, -240], [200, 80]), "Leave", "online_leave", path, ui_component, "Exit"),
        ]),
        group("Countdown", [], [text("Count", ([0.5, 0.5], [0, 0], [400, 240]), "", 160)]),
        group("Finished", [], [text("Text", ([0.5, 0.5], [0, 200], [900, 80]), "Well done!", 48, "online_finished")]),
        group("Failed", [], [text("Text", ([0.5, 0.5], [0, 200], [900, 80]), "Game over", 48, "online_failed")]),
        nickname_dialog(path, ui_component),
    ]


def ui_fields(path, mission):
    return {"mission": mission, "countdownUI": f"{path}/Countdown", "gameUI": f"{path}/Game",
            "nicknameUI": f"{path}/Nickname Dialog", "finishUI": f"{path}/Finished",
            "failUI": f"{path}/Failed", "countdownText": f"{path}/Countdown/Count",
            "statusText": f"{path}/HUD/Status", "hudUI": f"{path}/HUD"}


def chat_panel(path):
    chat = f"{path}/Game/Chat"
    rows = [{"name": f"Row {i + 1}", "active": False, "layer": "UI",
             "components": [rect([0, 1], [330, -90 - 70 * i], [620, 64]),
                            {"type": "ChatMessageHolder", "fields": {
                                "name": f"{chat}/Row {i + 1}/Name", "message": f"{chat}/Row {i + 1}/Message",
                                "avatar": f"{chat}/Row {i + 1}/Avatar"}}],
             "children": [{"name": "Avatar", "layer": "UI", "components": [
                              rect([0, 0.5], [30, 0], [52, 52]), {"type": "Image", "fields": {"color": "#FFFFFF"}}]},
                          text("Name", ([0, 0.5], [150, 0], [170, 60]), "", 24, anchor="MiddleLeft"),
                          text("Message", ([0, 0.5], [420, 0], [400, 60]), "", 26, anchor="MiddleLeft")]}
            for i in range(CHAT_ROWS)]
    return group("Chat", [], [
        {"name": "Back", "layer": "UI", "components": [stretch(), {"type": "Image", "fields": {"color": "#0B1118D8"}}]},
        group("Empty", [], [text("Text", ([0.5, 0.5], [0, 0], [600, 60]), "No messages yet", 28, "online_chat_empty")],
              active=True),
        *rows,
        field("Message", ([0, 0], [250, 60], [460, 80]), 280),
        button("Send", ([0, 0], [570, 60], [160, 80]), "Send", "online_chat_send", path, "OnlineFreeRideUI",
               "SendChatMessage"),
        button("Close", ([1, 1], [-50, -40], [80, 60]), "X", "hud_close", path, "OnlineFreeRideUI", "HideChat"),
    ], at=([0, 0.5], [340, -40], [680, 620]))


def free_ride_canvas():
    path = FREE_RIDE_CANVAS
    fields = ui_fields(path, FREE_RIDE)
    fields.update({"chatUI": f"{path}/Game/Chat", "newMessagesUI": f"{path}/Game/Chat Button/Badge",
                   "newMessagesText": f"{path}/Game/Chat Button/Badge/Count",
                   "emptyChatUI": f"{path}/Game/Chat/Empty", "chatButton": f"{path}/Game/Chat Button",
                   "sendButton": f"{path}/Game/Chat/Send", "messageField": f"{path}/Game/Chat/Message"})
    chat_button = button("Chat Button", ([0, 0.5], [90, 150], [140, 80]), "Chat", "online_chat", path,
                         "OnlineFreeRideUI", "ShowChat")
    chat_button["children"].append(group("Badge", [], [
        {"name": "Dot", "layer": "UI", "components": [stretch(), {"type": "Image", "fields": {"color": "#D02020"}}]},
        text("Count", ([0.5, 0.5], [0, 0], [80, 44]), "", 26)], at=([1, 1], [0, 0], [70, 44])))
    game = group("Game", [], [chat_button, chat_panel(path)])
    out = canvas(path, 40, [{"type": "OnlineFreeRideUI", "fields": fields}], common_screen(path, "OnlineFreeRideUI"))
    out["children"].insert(1, game)
    out["children"][0]["children"][1]["components"].append(
        {"type": "NetworkPlayersText", "fields": {"text": f"{path}/HUD/Players"}})
    return out


def money_hunt_canvas():
    path = MONEY_HUNT_CANVAS
    fields = ui_fields(path, MONEY_HUNT)
    fields.update({"currentRewardText": f"{path}/Game/Collected", "rewardText": f"{path}/Game/Reward",
                   "timeText": f"{path}/Game/Time"})
    game = group("Game", [], [
        text("Reward", ([0.5, 1], [0, -130], [500, 50]), "", 30),
        text("Collected", ([0.5, 1], [0, -190], [500, 60]), "0", 44),
        text("Time", ([1, 1], [-140, -130], [240, 50]), "", 34),
    ])
    out = canvas(path, 41, [{"type": "MoneyPickupOnlineUI", "fields": fields}],
                 common_screen(path, "MoneyPickupOnlineUI"))
    out["children"].insert(1, game)
    out["children"][0]["children"][1]["components"].append(
        {"type": "NetworkPlayersText", "fields": {"text": f"{path}/HUD/Players"}})
    return out


def nameplates_canvas():
    """Other players' nicknames over their cars (NameplateOverlay places one plate per car each
    frame). Scaled with the screen height, so a name reads alike at 800x600 and 1920x1080; drawn
    first, under every HUD panel."""
    return {"name": "Nameplates Canvas", "layer": "UI",
            "components": [{"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize",
                                                         "screenMatchMode": "MatchWidthOrHeight",
                                                         "matchWidthOrHeight": 1.0,
                                                         "referenceResolution": [1920, 1080],
                                                         "sortingOrder": -10}},
                           {"type": "NameplateOverlay", "fields": {"maxDistance": 150, "fontSize": 32}}]}


def popup_canvas():
    me = POPUP
    box = f"{me}/Box"
    return canvas(me, 60, [{"type": "UIPopup", "fields": {"popupTransform": box, "title": f"{box}/Title",
                                                         "message": f"{box}/Message"}}], [
        {"name": "Box", "active": False, "layer": "UI",
         "components": [rect([0.5, 0.5], [0, 260], [1000, 220]), {"type": "Image", "fields": {"color": "#101820E8"}},
                        {"type": "CanvasGroup"}, {"type": "TimedPopup"}],
         "children": [text("Title", ([0.5, 1], [0, -50], [960, 60]), "", 38),
                      text("Message", ([0.5, 0.5], [0, -30], [960, 90]), "", 30)]}])


def money_item(i, x, z):
    return {"name": f"Money {i + 1}", "active": False, "layer": "Pickup",
            "transform": {"position": [x, 1.2, z]},
            "components": [{"type": "SphereCollider", "fields": {"radius": 2.5, "isTrigger": True}},
                           {"type": "MoneyPickupOnlineItem", "fields": {"money": 500}},
                           {"type": "PlaceMapProjectable", "fields": {"icon": "map_money", "scale": 1.0,
                                                                      "color": {"keys": [{"time": 1, "color": "#F2C200"}]}}}],
            "children": [{"name": "Coin", "transform": {"rotation": [90, 0, 0], "scale": [1.4, 0.15, 1.4]},
                          "components": [{"type": "MeshFilter", "fields": {"primitive": "Cylinder"}},
                                         {"type": "MeshRenderer", "fields": {"shader": "Standard",
                                                                             "color": "#F2C200"}}]}]}


def objects():
    free_ride = {"name": FREE_RIDE,
                 "components": [{"type": "NetworkView", "fields": {"sceneViewId": 1}},
                                {"type": "OnlineFreeRide", "fields": {
                                    "missionID": "free_ride", "spawnTriggerMask": ["Car", "NetCar", "Traffic"]}}],
                 "children": [spawn_points("Free Ride", [(78.8, -62.0 + 7.0 * i) for i in range(8)])]}
    money_hunt = {"name": MONEY_HUNT,
                  "components": [{"type": "NetworkView", "fields": {"sceneViewId": 2}},
                                 {"type": "AudioSource", "fields": {"clip": "coin", "loop": False,
                                                                    "playOnAwake": False, "volume": 1.0}},
                                 {"type": "MoneyPickupOnline", "fields": {
                                     "missionID": "money_hunt", "missionTime": 120, "maxWailingTime": 180}}],
                  "children": [spawn_points("Money Hunt", [(152.8, -52.0), (152.8, -44.0)]),
                               {"name": "Items", "children": [money_item(0, 152.8, -20.0),
                                                              money_item(1, 143.2, 30.0)]}]}
    return [{"name": "Online", "components": [{"type": "NetworkUtility"}, {"type": "NetworkSerializer"}]},
            free_ride, money_hunt, free_ride_canvas(), money_hunt_canvas(), popup_canvas(), nameplates_canvas()]
