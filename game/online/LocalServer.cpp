#include "game/online/LocalServer.h"

#if CD_ONLINE_HAS_SERVER
#include "server/EmbeddedServer.h"
#endif

namespace game {

#if CD_ONLINE_HAS_SERVER
struct LocalServer::Impl {
    std::unique_ptr<server::EmbeddedServer> server;
};

bool LocalServer::Start(uint16_t port, std::string* error) {
    Stop();
    server::ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.port = port;
    auto s = std::make_unique<server::EmbeddedServer>(config);
    if (!s->Start(error)) return false;
    impl_->server = std::move(s);
    return true;
}

void LocalServer::Stop() {
    if (impl_->server) impl_->server->Stop();
    impl_->server.reset();
}

bool LocalServer::Running() const {
    return impl_->server && impl_->server->Running();
}
uint16_t LocalServer::Port() const {
    return Running() ? impl_->server->Port() : 0;
}
#else
struct LocalServer::Impl {};

bool LocalServer::Start(uint16_t, std::string* error) {
    if (error) *error = "this build has no room server to run inside the game";
    return false;
}
void LocalServer::Stop() {}
bool LocalServer::Running() const {
    return false;
}
uint16_t LocalServer::Port() const {
    return 0;
}
#endif

LocalServer::LocalServer() : impl_(std::make_unique<Impl>()) {}
LocalServer::~LocalServer() {
    Stop();
}

}  // namespace game
