#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdlib.h>

#include "base/text_file.hpp"
#include "platform/settings_file.hpp"
#include "tests/support/temp_dir.hpp"

using namespace platform;

namespace {

Settings edited() {
    Settings s = Settings::defaults();
    s.key_hints[3] = "changed help line";
    s.key_hints[13] = std::string(80, 'z');
    s.key_hints[0] = "";
    s.editor = {false, true, 4, false};
    return s;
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
    // Signature, the editor block (3 + 4), the hints (3 + 14 * 81), the end (3).
    EXPECT_EQ(bytes.size(), 15u + 7 + 3 + 14 * 81 + 3);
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
    bad_length[15 + 7 + 3] = static_cast<char>(81);  // first hint length byte
    SettingsProblem problem = SettingsProblem::missing;
    EXPECT_FALSE(decode_settings(bad_length, &problem));
    EXPECT_EQ(problem, SettingsProblem::damaged);
    std::string bad_tab = bytes;
    bad_tab[15 + 3 + 2] = 0;  // tab width 0
    EXPECT_FALSE(decode_settings(bad_tab, &problem));
    EXPECT_EQ(problem, SettingsProblem::damaged);
    std::string bad_colours = bytes;
    bad_colours[15 + 3 + 3] = 2;  // colours neither off nor on
    EXPECT_FALSE(decode_settings(bad_colours, &problem));
    EXPECT_EQ(problem, SettingsProblem::damaged);
    // An editor block of a later version, longer than today's: the known
    // bytes are read, the rest skipped.
    std::string longer = bytes;
    longer[15 + 1] = 5;
    longer.insert(15 + 3 + 4, 1, '\x7f');
    EXPECT_EQ(decode_settings(longer), Settings::defaults());
    // A block of a later version is skipped.
    std::string later = bytes;
    later.insert(15, std::string{'X', 2, 0, 'a', 'b'});
    EXPECT_EQ(decode_settings(later), Settings::defaults());
    // Without the key-hint block the file is incomplete.
    std::string no_hints = std::string(settings_signature) + std::string("Z\0\0", 3);
    EXPECT_FALSE(decode_settings(no_hints, &problem));
    EXPECT_EQ(problem, SettingsProblem::truncated);
}

// A file of the program before the editor had colours: its editor block ends
// after the tab width.
std::string earlier_layout(const Settings& settings) {
    std::string bytes = encode_settings(settings);
    bytes[15 + 1] = 3;
    bytes.erase(15 + 3 + 3, 1);
    return bytes;
}

TEST(SettingsFile, AFileOfTheEarlierLayoutStillLoads) {
    const std::string old_editor_hint = "[edit] F10=accept  Esc=leave  F1=help  F5=zoom  F7=Xcopy  F8=Xedit  ^F=find";
    Settings old = Settings::defaults();
    old.key_hints[0] = old_editor_hint;
    old.editor.tab_width = 4;
    auto back = decode_settings(earlier_layout(old));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->editor.colours);
    EXPECT_EQ(back->editor.tab_width, 4);
    // The old default editor hint becomes today's, which names the colours key.
    EXPECT_EQ(back->key_hints, Settings::defaults().key_hints);
    EXPECT_NE(back->key_hint(KeyHint::editor).find("F6=colours"), std::string::npos);
    // A text the user changed stays as it is.
    old.key_hints[0] = "my own editor line";
    back = decode_settings(earlier_layout(old));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key_hints[0], "my own editor line");
    // Only a file of the earlier layout is renewed: one written today keeps
    // even the old text.
    old.key_hints[0] = old_editor_hint;
    back = decode_settings(encode_settings(old));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->key_hints[0], old_editor_hint);
}

TEST(SettingsFile, ReadTakesTheFirstDirectoryThatHasTheFile) {
    test_support::TempDir made_a("vorkel_settings"), made_b("vorkel_settings");
    std::string a = made_a.path(), b = made_b.path();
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

// Whatever stands at the path is the settings file: a FIFO is reported as
// unreadable at once (not waited on, not passed over for the next place).
// A save through a link replaces the file the link leads to.
TEST(SettingsFile, FifoIsUnreadableAndALinkIsSavedThrough) {
    test_support::TempDir made_a("vorkel_settings"), made_b("vorkel_settings");
    std::string a = made_a.path(), b = made_b.path();
    ASSERT_TRUE(write_settings(b + "/CONFIG.VRK", edited()));
    ASSERT_EQ(::mkfifo((a + "/CONFIG.VRK").c_str(), 0600), 0);
    SettingsRead read = read_settings({a, b});
    EXPECT_FALSE(read.settings);
    EXPECT_EQ(read.problem, SettingsProblem::unreadable);
    EXPECT_EQ(read.path, a + "/CONFIG.VRK");

    ASSERT_EQ(::symlink((b + "/CONFIG.VRK").c_str(), (a + "/link.VRK").c_str()), 0);
    ASSERT_TRUE(write_settings(a + "/link.VRK", Settings::defaults()));
    struct stat info;
    ASSERT_EQ(::lstat((a + "/link.VRK").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    SettingsRead through = read_settings({b});
    ASSERT_TRUE(through.settings);
    EXPECT_EQ(*through.settings, Settings::defaults());
}
