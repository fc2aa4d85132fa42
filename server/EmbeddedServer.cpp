/*
 * Runs a ServerHost on a background thread of the calling process. Start opens the host on the
 * caller's thread and leaves it to Run, which services it and copies its statistics under a mutex
 * until Stop raises a flag and joins.
 */
#include "server/EmbeddedServer.h"

#include "server/ServerHost.h"

namespace server {

EmbeddedServer::EmbeddedServer(ServerConfig config) : config_(std::move(config)) {}

EmbeddedServer::~EmbeddedServer() {
    Stop();
}

bool EmbeddedServer::Start(std::string* error) {
    if (running_) return true;
    host_ = std::make_unique<ServerHost>(config_);
    std::string why;
    if (!host_->Start(why)) {
        if (error) *error = why;
        host_.reset();
        return false;
    }
    port_ = host_->Port();
    // Cleared before the thread starts, or a restart after Stop would end at once.
    stopRequested_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void EmbeddedServer::Run() {
    while (!stopRequested_) {
        host_->Service(2);  // short waits keep Stop prompt
        std::lock_guard lock(statsMutex_);
        stats_ = host_->Stats();
    }
    host_->Stop();
}

void EmbeddedServer::Stop() {
    if (!running_) return;
    stopRequested_ = true;
    if (thread_.joinable()) thread_.join();
    host_.reset();
    running_ = false;
}

ServerStats EmbeddedServer::Stats() const {
    std::lock_guard lock(statsMutex_);
    return stats_;
}

}  // namespace server
