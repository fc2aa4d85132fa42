#pragma once
// Who drives a race car, as the race screen shows it: a name, an avatar and whether the driver
// is still connected.
#include <string>

namespace game {

class BaseRacer {
public:
    virtual ~BaseRacer() = default;
    virtual std::string GetName() const = 0;
    // The avatar's sprite name; empty for none.
    virtual std::string GetAvatar() const = 0;
    virtual bool IsConnected() const = 0;
    virtual void SetConnected(bool /*connected*/) {}
};

// The local player: the profile nickname (read when the race car is made).
class PlayerRacer : public BaseRacer {
public:
    PlayerRacer();
    std::string GetName() const override { return name_; }
    std::string GetAvatar() const override;
    bool IsConnected() const override { return true; }

private:
    std::string name_;
};

// An AI opponent with a name drawn at creation.
class AIRacer : public BaseRacer {
public:
    // Ten short given names; one is there twice, so it comes up twice as often.
    static constexpr const char* RANDOM_NAMES[10] = {"Alex", "Sam",  "Max",  "Leo", "Mia",
                                                     "Kai",  "Nina", "Theo", "Max", "Ivy"};
    AIRacer();
    std::string GetName() const override { return name_; }
    std::string GetAvatar() const override { return {}; }
    bool IsConnected() const override { return true; }

private:
    std::string name_;
};

}  // namespace game
