/*
 * Drives toggles, toggle groups, sliders and input fields through their setters and through
 * injected input, and records what their listeners receive. The recurring rule is that a real
 * change made by a normal setter or by the user notifies once, while the WithoutNotify setters
 * apply the same limits silently. Injected input takes effect only when a frame runs, which is why
 * Frame() or Click() comes between an input and its check.
 */
#include "UiTestScene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, ToggleNotifiesOnlyThroughTheNormalSetter) {
    GameObject* go = Panel("Sound", canvasObject->transform(), {100, 100}, {100, 100});
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });

    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(seen.empty());
    toggle->SetIsOn(true);  // no change, no notification
    EXPECT_TRUE(seen.empty());
    toggle->SetIsOn(false);
    EXPECT_EQ(seen, std::vector<bool>{false});

    // A press by name and a real pointer click must both flip the toggle and notify, adding true
    // and then false to the log.
    ASSERT_TRUE(UI::Press("Sound"));
    EXPECT_TRUE(toggle->isOn);
    Click({100, 100});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* group = canvasObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Panel("T" + std::to_string(i), canvasObject->transform(),
                               {100.0f + 200 * i, 100}, {100, 100});
        auto* t = go->AddComponent<Toggle>();
        t->SetGroup(group);
        // Log entries read as index and new state, so "2+" means toggle 2 went on. The index is
        // captured by value because the loop variable is gone when the listener runs.
        t->onValueChanged.AddListener(
            [&log, i](bool v) { log.push_back(std::to_string(i) + (v ? "+" : "-")); });
        toggles.push_back(t);
    }
    // Listeners are attached before this first frame so that the switch made at start is logged.
    Frame();  // the group switches its first toggle on at start
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_EQ(log, std::vector<std::string>{"0+"});

    log.clear();
    ASSERT_TRUE(UI::Press("T2"));
    // The order matters: the toggle losing its state reports before the one gaining it.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});

    log.clear();
    ASSERT_TRUE(UI::Press("T2"));  // the only one on stays on
    EXPECT_TRUE(toggles[2]->isOn);
    EXPECT_TRUE(log.empty());

    toggles[1]->SetIsOnWithoutNotify(true);  // mirrors state: nobody is told
    EXPECT_TRUE(log.empty());
    // The group rule still holds for a silent change: toggle 2 is switched off, also without a
    // notification.
    EXPECT_FALSE(toggles[2]->isOn);

    // Without this the last toggle on cannot be turned off, as the second press of T2 showed.
    group->allowSwitchOff = true;
    toggles[1]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, std::vector<std::string>{"1-"});
}

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnce) {
    auto* slider = canvasObject->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    struct Case {
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {false, 2.5f, 2.5f}, {false, 12, 10}, {false, -3, 0},
        {true, 2.4f, 2},     {true, 2.6f, 3}, {true, 11.7f, 10},
    };
    for (const Case& c : cases) {
        slider->SetWholeNumbers(c.whole);
        // Rounded or not, 5.5 differs from every expected value, so the next SetValue is a real
        // change in each case.
        slider->SetValueWithoutNotify(5.5f);
        seen.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value, c.expected) << c.set;
        EXPECT_EQ(seen, std::vector<float>{c.expected}) << c.set;
        // The comparison is made after limiting and rounding: setting 12 again yields 10, which is
        // already the value, so nobody is told.
        slider->SetValue(c.set);  // the same value again: no notification
        EXPECT_EQ(seen.size(), 1u);
    }

    seen.clear();
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(slider->value, 7);
    // NaN is dropped whole: it neither changes the value nor notifies.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value, 7);
    EXPECT_TRUE(seen.empty());
    slider->SetMaxValue(5);  // the limit moves under the value
    EXPECT_EQ(slider->value, 5);
    // Lowering the limit changes the value from 7 to 5, so it notifies like any other change; 5 of
    // 5 is then a normalized 1.
    EXPECT_EQ(seen, std::vector<float>{5});
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(ControlsTest, SliderFollowsThePointer) {
    GameObject* go = Panel("Volume", canvasObject->transform(), {500, 100}, {400, 40});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    Frame();
    // The panel spans x from 300 to 700, so 400 is (400 - 300) / 400 = 0.25 of the way, or 25 of
    // 100.
    Input::InjectMousePosition({400, 100});  // a quarter along
    Input::InjectMouseButton(0, true);
    Frame();
    EXPECT_EQ(slider->value, 25);
    // The pointer is now outside the panel, but the slider keeps following it while the button is
    // held.
    Input::InjectMousePosition({2000, 100});  // dragged past the end
    Frame();
    EXPECT_EQ(slider->value, 100);
    Input::InjectMouseButton(0, false);
    Frame();
}

TEST_F(ControlsTest, InputFieldLimitsTypesAndEndsEditOnce) {
    GameObject* go = Panel("Name", canvasObject->transform(), {500, 500}, {300, 60});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    field->characterLimit = 5;
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    field->SetTextWithoutNotify("abcdefg");
    EXPECT_EQ(field->text, "abcde");
    EXPECT_TRUE(changed.empty());
    // "é" is one code unit, the emoji two: four units, and another would cut the emoji.
    EXPECT_EQ(InputField::LimitText("a\xC3\xA9\xF0\x9F\x98\x80!", 4), "a\xC3\xA9\xF0\x9F\x98\x80");
    // "a" and "é" use two units and the emoji needs two more, which exceeds 3, so it is dropped
    // whole rather than split.
    EXPECT_EQ(InputField::LimitText("a\xC3\xA9\xF0\x9F\x98\x80!", 3), "a\xC3\xA9");

    field->SetTextWithoutNotify("");
    Click({500, 500});
    ASSERT_TRUE(field->isFocused());
    // The newline inside typed text is discarded and does not end the edit; only the Return key
    // press below does.
    Input::InjectText("Bob\n");
    Frame();
    EXPECT_EQ(field->text, "Bob") << "control characters are not typed";
    Input::InjectKeyPress("Backspace");
    Frame();
    EXPECT_EQ(field->text, "Bo");
    Input::InjectKeyPress("Return");
    Frame();
    EXPECT_FALSE(field->isFocused());
    // One frame of typed text gives one notification, not one per letter, and the silent resets
    // above left no entry.
    EXPECT_EQ(changed, (std::vector<std::string>{"Bob", "Bo"}));
    EXPECT_EQ(ended, std::vector<std::string>{"Bo"});

    Click({500, 500});
    Click({1500, 100});  // pressing elsewhere ends the edit too
    // The second edit changed nothing yet still reports its end, and each edit reports exactly
    // once.
    EXPECT_EQ(ended, (std::vector<std::string>{"Bo", "Bo"}));
}

}  // namespace
}  // namespace engine::test
