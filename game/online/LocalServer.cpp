/*
 * Owns a room server running inside the game process, hidden behind Impl so that the header needs
 * no server types. CD_ONLINE_HAS_SERVER selects the working version or one whose Start only
 * reports an error. Start keeps a server only once it has started, and the queries treat a missing
 * server as not running.
 */
#include "game/online/LocalServer.h"

#if CD_ONLINE_HAS_SERVER
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "server/EmbeddedServer.h"
#endif

namespace game {

#if CD_ONLINE_HAS_SERVER
struct LocalServer::Impl {
    std::unique_ptr<server::EmbeddedServer> server;
    bool localNetwork = false;
};

bool LocalServer::Start(uint16_t port, std::string* error, bool localNetwork) {
    // The old server goes first, so its port can be bound again; a failed Start therefore leaves
    // no server at all.
    Stop();
    server::ServerConfig config;
    config.bindAddress = localNetwork ? "0.0.0.0" : "127.0.0.1";
    impl_->localNetwork = localNetwork;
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

bool LocalServer::Start(uint16_t, std::string* error, bool) {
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

std::string LocalServer::Address() const {
    std::string host = "127.0.0.1";
#if CD_ONLINE_HAS_SERVER
    ifaddrs* list = nullptr;
    if (impl_->localNetwork && getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            // An interface may have no address, so the null test must precede sa_family. The first
            // IPv4 address off the loopback wins.
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK))
                continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
                host = text;
                break;
            }
        }
        freeifaddrs(list);
    }
#endif
    return host + ":" + std::to_string(Port());
}

LocalServer::LocalServer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
LocalServer::~LocalServer() {
    Stop();
}

}  // namespace game
