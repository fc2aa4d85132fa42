#pragma once
// Encoding, decoding and measuring of protocol messages: one type byte, then the message's
// fields as its schema says. Decoders are total: any byte string gives a message or nothing
// (bounded sizes and counts, no reads past the end, no trailing bytes, nothing thrown).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/net/Messages.h"

namespace engine::net {

// Empty when the message breaks a limit (too long a name, too many values, ...).
Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);
// Encoded size in bytes; 0 when the message cannot be encoded.
size_t Measure(const ClientMessage& message);
size_t Measure(const ServerMessage& message);

// Encoded size of a property table; 0 when it breaks a limit.
size_t MeasureProperties(const Properties& properties);

std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size);
std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size);

}  // namespace engine::net
