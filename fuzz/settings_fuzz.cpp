// CONFIG.VRK: any bytes decoded as the settings file; settings that decode
// are encoded and decoded again to the same settings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::SettingsProblem problem{};
    std::optional<platform::Settings> settings = platform::decode_settings(bytes, &problem);
    if (!settings)
        return 0;
    std::optional<platform::Settings> again = platform::decode_settings(platform::encode_settings(*settings));
    if (!again || !(*again == *settings))
        __builtin_trap();
    return 0;
}
