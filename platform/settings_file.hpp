#pragma once
// "CONFIG.VRK", the platform's settings file. Layout:
//   the 15-byte signature "Vorkel config 1",
//   then blocks, each a tag byte, a 16-bit length (low byte first) and that
//   many bytes:
//     'E' editor settings: insert mode, auto indent (0 or 1), tab width (1-16),
//         token colours (0 or 1; files of an earlier program end before it,
//         and colours are then on);
//     'H' the fourteen key-hint texts, 81 bytes each: a length byte (0-80)
//         and 80 bytes of text padded with blanks;
//     'Z' the end (length 0).
// Blocks of other tags are skipped, so a later version may add some, and a
// block may grow at its end: bytes past the known ones are ignored. Reading
// accepts only this signature and needs the 'H' block and the end block; the
// 'E' block is optional (defaults). A file without the colours byte was
// written before the editor had colours: its key-hint texts that are still an
// earlier default become today's default (Settings::renew_old_default_hints).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.hpp"

namespace platform {

constexpr std::string_view settings_file_name = "CONFIG.VRK";
constexpr std::string_view settings_signature = "Vorkel config 1";
static_assert(settings_signature.size() == 15);

enum class SettingsProblem { missing, unreadable, wrong_signature, truncated, damaged };

// What went wrong, in words ("has a wrong signature").
std::string_view settings_problem_text(SettingsProblem problem);

std::string encode_settings(const Settings& settings);
// The settings, or the problem with the bytes.
std::optional<Settings> decode_settings(std::string_view bytes, SettingsProblem* problem = nullptr);

struct SettingsRead {
    std::optional<Settings> settings;
    std::string path;                       // the file read (or the first tried)
    SettingsProblem problem = SettingsProblem::missing;
    std::vector<std::string> places;        // the directories looked in, in order
};

// Looks for the file in each directory in order and reads the first one
// found. A file that is found but bad is not passed over.
SettingsRead read_settings(const std::vector<std::string>& directories);

// Writes the file through a temporary one; false on failure.
bool write_settings(const std::string& path, const Settings& settings);

}  // namespace platform
