"""What a scene needs to report, share and keep achievements: the analytics manager, the game
services (one instance survives scene switches), their screen, and the pause menu's share,
achievements and leaderboards buttons; the pause buttons report their clicks."""
from menus import button, panel
from ui import canvas, label, rect

SERVICES_CANVAS = "Game Services Canvas"


def objects():
    return [
        {"name": "Analytics", "components": [{"type": "AnalyticsManager"}, {"type": "GameServicesAchievements"}]},
        # Its own object: a second copy (from the next scene) destroys its whole object.
        {"name": "Game Services", "components": [{"type": "GameServicesInstance", "fields": {"autoConnect": True}}]},
        services_canvas(),
    ]


def services_canvas():
    path = f"{SERVICES_CANVAS}/Panel"
    window = {"name": "Panel", "active": False, "layer": "UI",
              "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                  "sizeDelta": [0, 0]}}],
              "children": [
                  panel("#000000D0"),
                  # Set by the screen to what it shows, in the player's language.
                  title(),
                  {"name": "List", "layer": "UI",
                   "components": [rect([0.5, 0.5], [0, 20], [1000, 560]),
                                  {"type": "Text", "fields": {"text": "", "fontSize": 34, "alignment": "UpperLeft",
                                                              "raycastTarget": False}}]},
                  button("Close Button", [0.5, 0], [0, 120], [360, 100], "Close", "services_close",
                         [{"target": SERVICES_CANVAS, "component": "GameServicesScreen", "operation": "Hide"}],
                         back=True)]}
    return canvas(SERVICES_CANVAS, 45, [{"type": "GameServicesScreen", "fields": {
        "panel": path, "titleText": f"{path}/Title", "listText": f"{path}/List"}}], [window])


def title():
    obj = label("Achievements", 52, "Title")
    obj["components"].insert(0, rect([0.5, 1], [0, -110], [900, 90]))
    return obj


def decorate_pause(pause):
    """Share, achievements and leaderboards on the pause screen's right; every pause button
    reports its click."""
    screen = next(c for c in pause["children"] if c["name"] == "Pause Screen")
    base = f"{pause['name']}/Pause Screen"
    for child in screen["children"]:
        name = child["name"]
        if name.endswith(" Button"):
            child["components"].append({"type": "GUIAnalyticsButton",
                                        "fields": {"eventName": "pause_menu", "arg": name[:-7].lower()}})

    def helper(op):
        return [{"target": f"{base}/Services", "component": "GameServicesInstanceHelper", "operation": op}]

    share = button("Share Button", [1, 0.5], [-230, 145], [360, 100], "Share", "pause_share",
                   [{"target": f"{base}/Share Button", "component": "NativeShare", "operation": "Share"}])
    share["components"] += [{"type": "NativeShare"},
                            {"type": "GUIAnalyticsButton", "fields": {"eventName": "pause_menu", "arg": "share"}}]
    screen["children"] += [
        {"name": "Services", "layer": "UI", "components": [{"type": "GameServicesInstanceHelper"}]},
        share,
        button("Achievements Button", [1, 0.5], [-230, 10], [360, 100], "Achievements", "services_achievements",
               helper("ShowAchievements")),
        button("Leaderboards Button", [1, 0.5], [-230, -125], [360, 100], "Leaderboards", "services_leaderboards",
               helper("ShowLeaderboards")),
    ]
    # The share button is a remote switch ("share_enabled").
    pause["components"].append({"type": "RemoteSettingsEvent", "fields": {
        "key": "share_enabled",
        "onSettingsActive": [{"target": f"{base}/Share Button", "component": "GameObject", "operation": "SetActive"}]}})
    return pause
