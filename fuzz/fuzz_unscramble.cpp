// The scramble over any bytes: it refuses what is not UTF-8 with an exception and
// nothing else; what it takes keeps its length, comes out as UTF-8 again, and
// scrambling twice gives the bytes back.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/save_load_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string once;
    try {
        once = mc::SaveLoadSystem::EncryptAndDecrypt(input);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (once.size() != input.size()) std::abort();
    // Throws (and so fails the run) if the output were not UTF-8.
    if (mc::SaveLoadSystem::EncryptAndDecrypt(once) != input) std::abort();
    return 0;
}
