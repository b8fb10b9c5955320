/*
 * Translates settings to and from the bytes of the settings file, and finds and writes that file.
 * Encoding puts the signature first, then the editor, hint and end blocks. Decoding starts from
 * the defaults and lets each known block overwrite its part, so an absent editor block leaves
 * usable values. An error in a block gives up the whole result, and the problem code tells the
 * caller why.
 */
#include "platform/settings_file.hpp"

#include "base/text_file.hpp"

namespace platform {

namespace {

constexpr char tag_editor = 'E';
constexpr char tag_hints = 'H';
constexpr char tag_end = 'Z';
constexpr std::size_t hint_record = 1 + key_hint_width;

// The length has two bytes, so a payload may hold at most 65535. The hint block has 14 * 81 = 1134
// bytes, stored as 110 and then 4 (4 * 256 + 110).
void put_block(std::string& out, char tag, std::string_view payload) {
    out += tag;
    out += static_cast<char>(payload.size() & 0xff);
    out += static_cast<char>((payload.size() >> 8) & 0xff);
    out.append(payload);
}

// May leave the editor settings half changed when it returns false; decode_settings then drops
// them all.
bool decode_editor(std::string_view payload, EditorSettings& editor) {
    if (payload.size() < 3)
        return false;
    // Where char is signed, a byte of 0xff would read as -1 and pass the tests for values above 1.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(payload[i]); };
    if (byte(0) > 1 || byte(1) > 1 || byte(2) < 1 || byte(2) > 16)
        return false;
    editor.insert_mode = byte(0) == 1;
    editor.auto_indent = byte(1) == 1;
    editor.tab_width = byte(2);
    if (payload.size() >= 4) {  // files written before the colours end after the tab width
        if (byte(3) > 1)
            return false;
        editor.colours = byte(3) == 1;
    }
    return true;
}

bool decode_hints(std::string_view payload, Settings& settings) {
    if (payload.size() != hint_record * key_hint_count)
        return false;
    for (std::size_t i = 0; i < key_hint_count; ++i) {
        // Record 2 starts at byte 162, its length byte first.
        std::string_view record = payload.substr(i * hint_record, hint_record);
        auto length = static_cast<unsigned char>(record[0]);
        if (length > key_hint_width)
            return false;
        // The length byte, not the padding, marks the end, so blanks that end a text survive.
        settings.key_hints[i] = std::string(record.substr(1, length));
    }
    return true;
}

}  // namespace

std::string_view settings_problem_text(SettingsProblem problem) {
    switch (problem) {
    case SettingsProblem::missing: return "was not found";
    case SettingsProblem::unreadable: return "cannot be read";
    case SettingsProblem::wrong_signature: return "is not a Vorkel settings file of this version (wrong signature)";
    case SettingsProblem::truncated: return "is truncated";
    case SettingsProblem::damaged: return "is damaged";
    }
    // Reached only by a value that is none of the enumerators.
    return "is damaged";
}

std::string encode_settings(const Settings& settings) {
    std::string out(settings_signature);
    std::string editor;
    editor += static_cast<char>(settings.editor.insert_mode ? 1 : 0);
    editor += static_cast<char>(settings.editor.auto_indent ? 1 : 0);
    // Written unchecked, while decode_editor refuses a width outside 1 to 16, so the caller has to
    // keep to that range.
    editor += static_cast<char>(settings.editor.tab_width);
    editor += static_cast<char>(settings.editor.colours ? 1 : 0);
    put_block(out, tag_editor, editor);
    std::string hints;
    for (const std::string& text : settings.key_hints) {
        // Cut to 80 bytes, so the padding count below cannot go under zero and each record has the
        // same size.
        std::string_view kept = std::string_view(text).substr(0, key_hint_width);
        hints += static_cast<char>(kept.size());
        hints.append(kept);
        hints.append(key_hint_width - kept.size(), ' ');
    }
    put_block(out, tag_hints, hints);
    put_block(out, tag_end, "");
    return out;
}

std::optional<Settings> decode_settings(std::string_view bytes, SettingsProblem* problem) {
    auto fail = [&](SettingsProblem p) -> std::optional<Settings> {
        if (problem)
            *problem = p;
        return std::nullopt;
    };
    // Short input that matches the signature so far counts as cut off, which includes an empty
    // file; any other short input is a foreign file.
    if (bytes.size() < settings_signature.size())
        return fail(bytes == settings_signature.substr(0, bytes.size()) ? SettingsProblem::truncated
                                                                         : SettingsProblem::wrong_signature);
    if (bytes.substr(0, settings_signature.size()) != settings_signature)
        return fail(SettingsProblem::wrong_signature);
    Settings settings = Settings::defaults();
    bool have_hints = false;
    bool before_colours = true;  // no editor block with the colours byte
    std::size_t at = settings_signature.size();
    for (;;) {
        // The position never passes the end of the bytes, so this subtraction cannot wrap around.
        if (bytes.size() - at < 3)
            return fail(SettingsProblem::truncated);
        char tag = bytes[at];
        std::size_t length = static_cast<unsigned char>(bytes[at + 1]) |
                             (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8);
        at += 3;
        if (bytes.size() - at < length)
            return fail(SettingsProblem::truncated);
        std::string_view payload = bytes.substr(at, length);
        at += length;
        // Whatever follows the end block is not looked at.
        if (tag == tag_end)
            break;
        if (tag == tag_editor) {
            if (!decode_editor(payload, settings.editor))
                return fail(SettingsProblem::damaged);
            // With several editor blocks the last one decides.
            before_colours = payload.size() < 4;
        }
        if (tag == tag_hints) {
            if (!decode_hints(payload, settings))
                return fail(SettingsProblem::damaged);
            have_hints = true;
        }
    }
    if (!have_hints)
        return fail(SettingsProblem::truncated);
    // Done after the loop because the blocks may come in any order and the hint texts must be in
    // place. Without an editor block the old defaults are renewed too.
    if (before_colours)
        settings.renew_old_default_hints();
    return settings;
}

SettingsRead read_settings(const std::vector<std::string>& directories) {
    SettingsRead read;
    read.places = directories;
    for (const std::string& dir : directories) {
        // An empty directory gives the bare file name, and "/" is not doubled.
        std::string path = dir.empty() ? std::string(settings_file_name)
                                       : (dir == "/" ? "/" : dir + "/") + std::string(settings_file_name);
        // Anything there is the settings file: a FIFO or a directory is
        // reported as unreadable rather than passed over.
        if (!base::path_exists(path))
            continue;
        read.path = path;
        auto bytes = base::read_binary_file(path);
        if (!bytes) {
            read.problem = SettingsProblem::unreadable;
            return read;
        }
        // On success the problem keeps its initial value, missing, so callers must test the
        // settings first.
        read.settings = decode_settings(*bytes, &read.problem);
        return read;
    }
    read.problem = SettingsProblem::missing;
    return read;
}

bool write_settings(const std::string& path, const Settings& settings) {
    return base::write_file_atomic(path, encode_settings(settings));
}

}  // namespace platform
