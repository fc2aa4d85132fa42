/*
 * Limits a connection with two token buckets, one for messages and one for bytes, refilled by the
 * time passed at each request.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace server {

RateLimiter::RateLimiter(double messagesPerSecond, double burstMessages, double bytesPerSecond)
    : messageRate_(messagesPerSecond),
      messageBurst_(std::max(burstMessages, 1.0)),
      byteRate_(bytesPerSecond),
      byteBurst_(bytesPerSecond * 2),
      messages_(messageBurst_),
      bytes_(byteBurst_) {}

void RateLimiter::Refill(double now) {
    // The first call only sets the clock; the buckets start full.
    if (last_ >= 0 && now > last_) {
        messages_ = std::min(messageBurst_, messages_ + (now - last_) * messageRate_);
        bytes_ = std::min(byteBurst_, bytes_ + (now - last_) * byteRate_);
    }
    if (now > last_) last_ = now;
}

bool RateLimiter::Allow(double now, size_t size) {
    Refill(now);
    const double b = static_cast<double>(size);
    // Both buckets must cover the message before either pays, so a refusal costs nothing.
    if (messages_ < 1.0 || bytes_ < b) return false;
    messages_ -= 1.0;
    bytes_ -= b;
    return true;
}

}  // namespace server
