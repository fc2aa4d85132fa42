/*
 * Ties the names that scene files use to members of the test types: enum values, record fields,
 * component fields and operations. It also holds the shared call log that Probe's lifecycle
 * methods append to and the tests read back.
 */
#include "TestComponents.h"

namespace scenetest {

// The function-local static is built on first use, so the log exists whatever order the source
// files initialise in.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The lambda runs during static initialisation; the bool is there so that the registration call
// can happen at namespace scope.
static const bool kindRegistered = [] {
    engine::RegisterEnum<Kind>("Kind", {{"NONE", 0}, {"MONEY", 1}, {"FUEL", 2}});
    return true;
}();

CD_REGISTER_RECORD(Waypoint) {
    type.Field("position", &Waypoint::position).Field("wait", &Waypoint::wait);
}

CD_REGISTER_COMPONENT(Probe) {
    type.Field("speed", &Probe::speed)
        .Field("count", &Probe::count)
        .Field("label", &Probe::label)
        .Field("direction", &Probe::direction)
        .Field("facing", &Probe::facing)
        .Field("tint", &Probe::tint)
        .Field("kind", &Probe::kind)
        .Field("mask", &Probe::mask)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("peer", &Probe::peer)
        .Field("points", &Probe::points)
        .Field("route", &Probe::route)
        .Field("spawn", &Probe::spawn)
        .Field("onFire", &Probe::onFire)
        .Field("onValue", &Probe::onValue)
        .Operation("Fire", &Probe::Fire)
        .Operation("SetCount", &Probe::SetCount)
        .Operation("SetLabel", &Probe::SetLabel)
        .Operation("SetSpeed", &Probe::SetSpeed);
}

// Registered before its base on purpose: the base's fields must still arrive.
CD_REGISTER_COMPONENT(FancyCounter) {
    type.Base<Counter>().Field("title", &FancyCounter::title);
}
CD_REGISTER_COMPONENT(Counter) {
    type.Field("step", &Counter::step)
        .Field("total", &Counter::total)
        .Operation("Add", &Counter::Add);
}

}  // namespace scenetest
