// The save reader over any bytes: as a file found on the disk, and (when the bytes
// are UTF-8) as the text under the scramble, so the parser and the field checks
// see JSON-like input too. It must never crash, hang or leak, and a record it
// accepts must be one the game writes back and reads again unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_load_system.h"
#include "core/wallet.h"
#include "platform/runtime/log.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void ReadAndRoundTrip(std::span<const std::uint8_t> bytes) {
    std::string error;
    std::vector<std::string> repairs;
    auto read = mc::SaveLoadSystem::ReadBytes(bytes, &error, &repairs);
    if (!read) {
        Check(!error.empty());
        return;
    }
    Check(read->CurrentGold >= 0 && read->CurrentGold <= mc::Wallet::MAX_GOLD);
    const std::string again = mc::SaveLoadSystem::EncryptAndDecrypt(mc::ToJsonText(*read));
    auto back = mc::SaveLoadSystem::ReadBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(again.data()),
                                      again.size()),
        &error);
    Check(back.has_value() && *back == *read);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mc::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    ReadAndRoundTrip(bytes);
    std::string scrambled;
    try {
        scrambled = mc::SaveLoadSystem::EncryptAndDecrypt(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;  // not UTF-8: no text scrambles to it
    }
    ReadAndRoundTrip(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(scrambled.data()), scrambled.size()));
    return 0;
}
