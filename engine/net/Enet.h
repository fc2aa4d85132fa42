#pragma once
// Small shared helpers over ENet: one-time initialisation and address resolution.
#include <enet/enet.h>

#include <cstdint>
#include <string>

namespace engine::net {

// Initialises ENet once per process; false when the library cannot start.
bool EnsureEnet();
// "127.0.0.1", "localhost" or a host name; false when it does not resolve.
bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out);
std::string AddressText(const ENetAddress& address);

// Splits "HOST:PORT"; false when the port is missing or not a number in 1..65535.
bool ParseHostPort(const std::string& text, std::string& host, uint16_t& port);

}  // namespace engine::net
