"""The main menu's way into online play: an "Online" button opens a panel with free ride, the
money hunt, hosting a game for the local network (the panel then shows the address others
type in) and the server to play on (HOST:PORT, kept in the save)."""
from menus import localized
from ui import canvas, rect

CANVAS = "Online Menu Canvas"
PANEL = f"{CANVAS}/Online Panel"
GLASS = "#2A3A4CE0"


def _button(name, at, caption, key, operation, arg=None, target=CANVAS, component="OnlineMenu"):
    call = {"target": target, "component": component, "operation": operation}
    if arg is not None:
        call["arg"] = arg
    return {"name": name, "layer": "UI",
            "components": [rect(*at), {"type": "Image", "fields": {"color": GLASS}},
                           {"type": "Button", "fields": {"onClick": [call]}}],
            "children": [localized(caption, key, 30)]}


def objects():
    panel = {"name": "Online Panel", "active": False, "layer": "UI",
             "components": [rect([0.5, 0.5], [0, 0], [900, 760]), {"type": "Image", "fields": {"color": "#101820F0"}},
                            {"type": "CanvasGroup"}, {"type": "GUIGroup"}],
             "children": [
                 localized("Play online", "menu_online", 44, at=([0.5, 1], [0, -60], [800, 70])),
                 _button("Free Ride", ([0.5, 1], [0, -170], [600, 90]), "Free ride", "menu_online_free_ride",
                         "PlayOnline", "free_ride"),
                 _button("Money Hunt", ([0.5, 1], [0, -280], [600, 90]), "Money hunt", "menu_online_money_hunt",
                         "PlayOnline", "money_hunt"),
                 _button("Host", ([0.5, 1], [0, -390], [600, 90]), "Host a local game", "menu_online_host",
                         "HostLocalGame"),
                 localized("Server (HOST:PORT)", "menu_online_server", 26, at=([0.5, 1], [0, -480], [800, 40])),
                 {"name": "Server", "layer": "UI",
                  "components": [rect([0.5, 1], [0, -540], [600, 70]), {"type": "Image", "fields": {"color": "#0E1620E0"}},
                                 {"type": "InputField", "fields": {"characterLimit": 64, "onEndEdit": [
                                     {"target": CANVAS, "component": "OnlineMenu", "operation": "SetServer"}]}}]},
                 {"name": "Address", "layer": "UI",
                  "components": [rect([0.5, 1], [0, -620], [800, 50]),
                                 {"type": "Text", "fields": {"text": "", "fontSize": 30, "alignment": "MiddleCenter",
                                                             "raycastTarget": False}}]},
                 _button("Close", ([1, 1], [-60, -50], [80, 70]), "X", "hud_close", "Hide",
                         target=PANEL, component="GUIGroup"),
             ]}
    open_button = _button("Online Button", ([0, 0], [170, 260], [280, 90]), "Play online", "menu_online",
                          "Show", target=PANEL, component="GUIGroup")
    return [canvas(CANVAS, 30, [{"type": "OnlineMenu", "fields": {"addressText": f"{PANEL}/Address",
                                                                  "serverField": f"{PANEL}/Server"}}],
                   [open_button, panel])]
