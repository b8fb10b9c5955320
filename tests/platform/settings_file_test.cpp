#include <gtest/gtest.h>

#include <stdlib.h>

#include "base/text_file.hpp"
#include "platform/settings_file.hpp"

using namespace platform;

namespace {

Settings edited() {
    Settings s = Settings::defaults();
    s.key_hints[3] = "changed help line";
    s.key_hints[13] = std::string(80, 'z');
    s.key_hints[0] = "";
    s.editor = {false, true, 4};
    return s;
}

std::string temp_dir() {
    std::string pattern = ::testing::TempDir() + "vorkel_settings_XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

}  // namespace

TEST(SettingsFile, DefaultsHaveFourteenTextsThatFit) {
    Settings s = Settings::defaults();
    for (int i = 0; i < key_hint_count; ++i) {
        EXPECT_FALSE(s.key_hints[static_cast<std::size_t>(i)].empty()) << i;
        EXPECT_LE(s.key_hints[static_cast<std::size_t>(i)].size(), 80u) << i;
        EXPECT_FALSE(key_hint_title(static_cast<KeyHint>(i)).empty());
    }
}

TEST(SettingsFile, RoundTrip) {
    std::string bytes = encode_settings(edited());
    EXPECT_EQ(bytes.substr(0, 15), "Vorkel config 1");
    // Signature, the editor block (3 + 3), the hints (3 + 14 * 81), the end (3).
    EXPECT_EQ(bytes.size(), 15u + 6 + 3 + 14 * 81 + 3);
    auto back = decode_settings(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, edited());
    EXPECT_EQ(decode_settings(encode_settings(Settings::defaults())), Settings::defaults());
}

TEST(SettingsFile, RejectsAWrongSignature) {
    std::string bytes = encode_settings(Settings::defaults());
    for (std::string_view foreign : {"Vorkel config 2", "vorkel config 1", "PDC settings 01", "GIF89a........."}) {
        std::string b = bytes;
        b.replace(0, 15, foreign);
        SettingsProblem problem = SettingsProblem::missing;
        EXPECT_FALSE(decode_settings(b, &problem)) << foreign;
        EXPECT_EQ(problem, SettingsProblem::wrong_signature) << foreign;
    }
    SettingsProblem problem = SettingsProblem::missing;
    EXPECT_FALSE(decode_settings("short", &problem));
    EXPECT_EQ(problem, SettingsProblem::wrong_signature);
}

TEST(SettingsFile, RejectsEveryTruncation) {
    std::string bytes = encode_settings(edited());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SettingsProblem problem = SettingsProblem::missing;
        EXPECT_FALSE(decode_settings(bytes.substr(0, n), &problem)) << n;
        EXPECT_EQ(problem, SettingsProblem::truncated) << n;
    }
}

TEST(SettingsFile, DamagedBlocksAndUnknownBlocks) {
    std::string bytes = encode_settings(Settings::defaults());
    std::string bad_length = bytes;
    bad_length[15 + 6 + 3] = static_cast<char>(81);  // first hint length byte
    SettingsProblem problem = SettingsProblem::missing;
    EXPECT_FALSE(decode_settings(bad_length, &problem));
    EXPECT_EQ(problem, SettingsProblem::damaged);
    std::string bad_tab = bytes;
    bad_tab[15 + 3 + 2] = 0;  // tab width 0
    EXPECT_FALSE(decode_settings(bad_tab, &problem));
    EXPECT_EQ(problem, SettingsProblem::damaged);
    // A block of a later version is skipped.
    std::string later = bytes;
    later.insert(15, std::string{'X', 2, 0, 'a', 'b'});
    EXPECT_EQ(decode_settings(later), Settings::defaults());
    // Without the key-hint block the file is incomplete.
    std::string no_hints = std::string(settings_signature) + std::string("Z\0\0", 3);
    EXPECT_FALSE(decode_settings(no_hints, &problem));
    EXPECT_EQ(problem, SettingsProblem::truncated);
}

TEST(SettingsFile, ReadTakesTheFirstDirectoryThatHasTheFile) {
    std::string a = temp_dir(), b = temp_dir();
    SettingsRead none = read_settings({a, b});
    EXPECT_FALSE(none.settings);
    EXPECT_EQ(none.problem, SettingsProblem::missing);
    EXPECT_EQ(none.places, (std::vector<std::string>{a, b}));
    ASSERT_TRUE(write_settings(b + "/CONFIG.VRK", edited()));
    SettingsRead second = read_settings({a, b});
    ASSERT_TRUE(second.settings);
    EXPECT_EQ(*second.settings, edited());
    EXPECT_EQ(second.path, b + "/CONFIG.VRK");
    // A bad file in the first place is not passed over.
    ASSERT_TRUE(base::write_file_atomic(a + "/CONFIG.VRK", "not a settings file"));
    SettingsRead first = read_settings({a, b});
    EXPECT_FALSE(first.settings);
    EXPECT_EQ(first.problem, SettingsProblem::wrong_signature);
    EXPECT_EQ(first.path, a + "/CONFIG.VRK");
}
