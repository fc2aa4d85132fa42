/*
 * Starts ENet on demand and converts between ENet addresses and text. Resolving a host starts the
 * library first, while the two text helpers do not.
 */
#include "engine/net/Enet.h"

#include <cstdlib>
#include <mutex>

namespace engine::net {

bool EnsureEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        // Registered only after a successful start, so shutdown is never paired with a failed one.
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out) {
    if (!EnsureEnet()) return false;
    out.port = port;
    return enet_address_set_host(&out, host.c_str()) == 0;
}

std::string AddressText(const ENetAddress& address) {
    char ip[64] = {};
    if (enet_address_get_host_ip(&address, ip, sizeof ip) != 0) return "?";
    return std::string(ip) + ":" + std::to_string(address.port);
}

bool ParseHostPort(const std::string& text, std::string& host, uint16_t& port) {
    // Splits at the last colon, so "::1:7000" gives host "::1" and port 7000.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keeps strtol far from overflow; 70000 passes here and fails the range
    // test below. The outputs are set only on success.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    long value = std::strtol(digits.c_str(), nullptr, 10);
    if (value < 1 || value > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace engine::net
