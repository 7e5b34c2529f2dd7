#include "platform/gameservices/IGameServices.h"

namespace platform::gameservices {

namespace {
// The one active platform, as the real platform SDKs keep it; main thread only.
std::shared_ptr<IGameServices>& ActiveSlot() {
    static std::shared_ptr<IGameServices> active;
    return active;
}
}  // namespace

IGameServices* IGameServices::Active() {
    return ActiveSlot().get();
}
std::shared_ptr<IGameServices> IGameServices::ActiveShared() {
    return ActiveSlot();
}
void IGameServices::Activate(std::shared_ptr<IGameServices> services) {
    ActiveSlot() = std::move(services);
}

}  // namespace platform::gameservices
