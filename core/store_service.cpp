/*
 * Owns the one backend in a function-local static, built as the desktop one on first use.
 */
#include "core/store_service.h"

namespace mc {

namespace {
std::unique_ptr<StoreService>& Installed() {
    static std::unique_ptr<StoreService> service = std::make_unique<DesktopStoreService>();
    return service;
}
}  // namespace

StoreService& StoreService::Current() {
    return *Installed();
}

void StoreService::Install(std::unique_ptr<StoreService> service) {
    // Destroys the previous backend, so references from Current() must not be kept across this
    // call.
    Installed() = service ? std::move(service) : std::make_unique<DesktopStoreService>();
}

}  // namespace mc
