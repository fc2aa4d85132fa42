#pragma once
// Per-connection token buckets for messages and bytes.
#include <cstddef>

namespace server {

class RateLimiter {
public:
    RateLimiter() = default;
    RateLimiter(double messagesPerSecond, double burstMessages, double bytesPerSecond);
    // Takes one message of `bytes` at time `now` (seconds); false when over the rate.
    bool Allow(double now, size_t bytes);

private:
    void Refill(double now);
    double messageRate_ = 0, messageBurst_ = 0, byteRate_ = 0, byteBurst_ = 0;
    double messages_ = 0, bytes_ = 0;
    double last_ = -1;
};

}  // namespace server
