// The text actions as tables: from a slot state, with the user's answers and
// the files present, to the slot state, the questions asked, the Events lines
// and the files written.

#include "shell/text_actions.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

namespace shell {
namespace {

// Stands in for the user and the disk. The members up to writable are what a test sets, and those
// after it record what the action did; table and files serve as both, since an action changes them
// in place. Nothing is reset between calls, so two actions run on one host add to the same
// records.
struct ScriptedHost : TextActionHost {
    SlotTable table;
    std::deque<bool> answers;               // one per question, in order
    std::optional<std::string> chosen;      // the dialog's result
    std::map<std::string, std::optional<std::string>> files;  // nullopt: exists, unreadable
    bool writable = true;

    std::vector<std::string> questions;
    std::vector<std::string> defaults;      // the default name given to the dialog
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<SlotKind> cleared;

    SlotTable& slots() override { return table; }
    // Notes the question with its default before looking for an answer, so one the script didn't
    // foresee still shows up in questions. With no answers left it returns false even where the
    // default is yes, because Esc refuses rather than takes the default.
    bool ask_yes_no(std::string_view q, YesNoDefault d) override {
        questions.push_back(std::string(q) + (d == YesNoDefault::default_is_yes ? " [Y/n]" : " [y/N]"));
        if (answers.empty())
            return false;  // Esc
        bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // Gives the same result on every call and ignores the slot and the action; nullopt is a
    // cancelled dialog. Only the suggested name is kept for checking.
    std::optional<std::string> choose_file_name(SlotKind, TextAction, std::string_view def) override {
        defaults.emplace_back(def);
        return chosen;
    }
    void log_event(std::string_view t) override { log.emplace_back(t); }
    bool file_exists(const std::string& p) override { return files.count(p) != 0; }
    // at() throws for a path that isn't in files, so an action that reads without asking
    // file_exists first fails the test.
    std::optional<std::string> read_file(const std::string& p) override { return files.at(p); }
    // A refused write leaves files as it was; a granted one replaces the content, so the map holds
    // the bytes last saved.
    bool write_file(const std::string& p, std::string_view t) override {
        if (!writable)
            return false;
        files[p] = std::string(t);
        return true;
    }
    void show_message(std::string_view t) override { messages.emplace_back(t); }
    void clear_knowledge(SlotKind s) override { cleared.push_back(s); }
};

using Action = bool (*)(TextActionHost&, SlotKind);

// One row of the state table: the fields down to files set up the host, the rest say what must be
// found after the action. Rows are filled by position, so a new field has to go at the end with a
// default, as defaults does, or every row has to change.
struct Case {
    const char* what;
    Action action;
    SlotKind slot;
    std::optional<std::string> file;
    SlotText text;
    std::deque<bool> answers;
    std::optional<std::string> chosen;
    std::map<std::string, std::optional<std::string>> files;
    // expected
    bool completed;
    std::optional<std::string> file_after;
    SlotText text_after;
    std::vector<std::string> questions;
    std::vector<std::string> log;
    bool knowledge_cleared;
    // Left empty, the name offered by the dialog isn't checked; it does not mean that no dialog
    // was opened.
    std::vector<std::string> defaults = {};
};

const std::string say_path = "/home/u/FAMILY.SAY";
const std::string ask_path = "/home/u/Q.ASK";

SlotText nil() { return {}; }
SlotText clean(std::string t) { return {TextState::clean, std::move(t)}; }
SlotText marked(std::string t) { return {TextState::marked, std::move(t)}; }

// The place of a question decides what the log holds when it is refused. Load asks about marked
// text before a path is logged, so a refusal leaves the log empty; rename asks afterwards, so a
// refusal leaves the path in it. Save does both: the question about nil or clean text comes before
// the path, the one about overwriting after it.
const std::vector<Case>& cases() {
    // A completed load or discard clears the slot's knowledge, whereas save and rename leave it
    // alone. Load and save end with a clean slot, rename turns a clean one into a marked one, and
    // discard returns it to nil without a file. In a row that doesn't complete, the slot keeps the
    // file and text it started with.
    static const std::vector<Case> table = {
        // ---- load
        {"load into a nil slot", load_text, SlotKind::say, {}, nil(), {}, say_path,
         {{say_path, "a text"}}, true, say_path, clean("a text"), {},
         {say_path, "<description> loaded."}, true, {""}},
        {"load over a clean slot asks nothing", load_text, SlotKind::ask, ask_path, clean("old"), {},
         ask_path, {{ask_path, "new"}}, true, ask_path, clean("new"), {},
         {ask_path, "<question> loaded."}, true},
        {"load over a marked slot, declined", load_text, SlotKind::say, {}, marked("m"), {false},
         say_path, {{say_path, "x"}}, false, {}, marked("m"),
         {"<description> has changed: load anyway? [y/N]"}, {}, false},
        {"load over a marked slot, accepted", load_text, SlotKind::say, {}, marked("m"), {true},
         say_path, {{say_path, "x"}}, true, say_path, clean("x"),
         {"<description> has changed: load anyway? [y/N]"}, {say_path, "<description> loaded."}, true},
        {"load cancelled in the dialog", load_text, SlotKind::say, {}, nil(), {}, std::nullopt, {},
         false, {}, nil(), {}, {}, false},
        {"load of a missing file, nil text accepted", load_text, SlotKind::say, {}, nil(), {true},
         say_path, {}, true, say_path, clean("/* nil load text */"),
         {"\"FAMILY.SAY\" doesn't exist: load nil text? [y/N]"}, {say_path, "<description> loaded."},
         true},
        {"load of a missing file, declined", load_text, SlotKind::say, {}, nil(), {false}, say_path, {},
         false, {}, nil(), {"\"FAMILY.SAY\" doesn't exist: load nil text? [y/N]"}, {say_path}, false},
        {"load of an unreadable file keeps the slot", load_text, SlotKind::say, say_path, clean("keep"),
         {}, say_path, {{say_path, std::nullopt}}, false, say_path, clean("keep"), {},
         {say_path, "Cannot read /home/u/FAMILY.SAY"}, false},
        // ---- save
        {"save of a nil slot", save_text, SlotKind::ask, {}, nil(), {true}, ask_path, {}, true, ask_path,
         clean("/* this is a saved nil text */"), {"<question> is nil: save anyway? [y/N]"},
         {ask_path, "<question> saved."}, false, {"*.ASK"}},
        {"save of a nil slot, declined", save_text, SlotKind::ask, {}, nil(), {false}, ask_path, {},
         false, {}, nil(), {"<question> is nil: save anyway? [y/N]"}, {}, false},
        {"save of a clean slot", save_text, SlotKind::say, say_path, clean("c"), {true}, say_path,
         {}, true, say_path, clean("c"), {"<description> is clean: save anyway? [y/N]"},
         {say_path, "<description> saved."}, false, {say_path}},
        {"save of a marked slot to a new file", save_text, SlotKind::say, {}, marked("m"), {},
         say_path, {}, true, say_path, clean("m"), {}, {say_path, "<description> saved."}, false,
         {"*.SAY"}},
        {"save over an existing file, confirmed", save_text, SlotKind::say, {}, marked("m"), {true},
         say_path, {{say_path, "old"}}, true, say_path, clean("m"), {"File exists: overwrite? [Y/n]"},
         {say_path, "<description> saved."}, false},
        {"save over an existing file, refused", save_text, SlotKind::say, {}, marked("m"), {false},
         say_path, {{say_path, "old"}}, false, {}, marked("m"), {"File exists: overwrite? [Y/n]"},
         {say_path}, false},
        {"save cancelled in the dialog", save_text, SlotKind::say, {}, marked("m"), {}, std::nullopt,
         {}, false, {}, marked("m"), {}, {}, false},
        // ---- rename
        {"rename of a nil slot", rename_text, SlotKind::say, {}, nil(), {}, say_path, {}, true, say_path,
         nil(), {}, {say_path, "nil <description> renamed."}, false, {"temp.say"}},
        {"rename of a clean slot marks it", rename_text, SlotKind::ask, ask_path, clean("c"), {},
         "/home/u/NEW.ASK", {}, true, "/home/u/NEW.ASK", marked("c"), {},
         {"/home/u/NEW.ASK", "clean <question> renamed & marked."}, false, {ask_path}},
        {"rename of a marked slot, confirmed", rename_text, SlotKind::say, {}, marked("m"), {true},
         say_path, {}, true, say_path, marked("m"), {"<description> has changed: rename anyway? [y/N]"},
         {say_path, "marked <description> renamed."}, false},
        {"rename of a marked slot, refused", rename_text, SlotKind::say, {}, marked("m"), {false},
         say_path, {}, false, {}, marked("m"), {"<description> has changed: rename anyway? [y/N]"},
         {say_path}, false},
        {"rename cancelled", rename_text, SlotKind::ask, {}, nil(), {}, std::nullopt, {}, false, {}, nil(),
         {}, {}, false, {"temp.ask"}},
        // ---- discard
        {"discard of a nil slot", discard_text, SlotKind::say, {}, nil(), {}, {}, {}, true, {}, nil(), {},
         {"nil <description> discarded."}, true},
        {"discard of a clean slot", discard_text, SlotKind::ask, ask_path, clean("c"), {}, {}, {}, true,
         {}, nil(), {}, {"clean <question> discarded."}, true},
        {"discard of a marked slot, confirmed", discard_text, SlotKind::say, say_path, marked("m"),
         {true}, {}, {}, true, {}, nil(), {"<description> has changed: discard anyway? [y/N]"},
         {"marked <description> discarded."}, true},
        {"discard of a marked slot, Esc", discard_text, SlotKind::say, say_path, marked("m"), {}, {}, {},
         false, say_path, marked("m"), {"<description> has changed: discard anyway? [y/N]"}, {}, false},
    };
    return table;
}

TEST(TextActions, StateTable) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.table.set_slot(c.slot, SlotFile{c.file}, c.text);
        host.answers = c.answers;
        host.chosen = c.chosen;
        host.files = c.files;
        EXPECT_EQ(c.action(host, c.slot), c.completed);
        const SlotState& r = host.table.slot_record(c.slot);
        EXPECT_EQ(r.file.pc_dos, c.file_after);
        EXPECT_EQ(r.text.state, c.text_after.state);
        EXPECT_EQ(r.text.text, c.text_after.text);
        EXPECT_EQ(host.questions, c.questions);
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(!host.cleared.empty(), c.knowledge_cleared);
        for (SlotKind k : host.cleared)
            EXPECT_EQ(k, c.slot);
        if (!c.defaults.empty()) {
            EXPECT_EQ(host.defaults, c.defaults);
        }
        EXPECT_TRUE(host.answers.empty()) << "an expected question was not asked";
    }
}

// The state table doesn't look at file contents, so the placeholder written for a nil slot is
// checked here. The one answer goes to the "save anyway" question; the file doesn't exist yet, so
// no question about overwriting follows.
TEST(TextActions, SaveWritesTheExactText) {
    ScriptedHost host;
    host.answers = {true};
    host.chosen = ask_path;
    ASSERT_TRUE(save_text(host, SlotKind::ask));
    EXPECT_EQ(host.files.at(ask_path), "/* this is a saved nil text */");
}

// The slot must stay marked and without a file name although the dialog returned one. Were it made
// clean, the unsaved text could later be discarded without a question.
TEST(TextActions, FailedWriteIsReportedAndChangesNothing) {
    ScriptedHost host;
    host.table.set_slot(SlotKind::say, SlotFile::nil(), marked("precious"));
    host.chosen = say_path;
    host.writable = false;
    EXPECT_FALSE(save_text(host, SlotKind::say));
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cannot write /home/u/FAMILY.SAY"});
    const SlotState& r = host.table.slot_record(SlotKind::say);
    EXPECT_EQ(r.text.state, TextState::marked);
    EXPECT_EQ(r.text.text, "precious");
    EXPECT_TRUE(r.file.is_nil());
}

// Checks the order that records() keeps, with the latest change last. A discard moves its slot
// even when that was nil already, as the ask slot is here.
TEST(TextActions, EveryChangeMovesTheSlotToTheEnd) {
    ScriptedHost host;
    host.chosen = say_path;
    host.files = {{say_path, "t"}};
    ASSERT_EQ(host.table.records().front().kind, SlotKind::say);
    ASSERT_TRUE(load_text(host, SlotKind::say));
    EXPECT_EQ(host.table.records().back().kind, SlotKind::say);
    ASSERT_TRUE(discard_text(host, SlotKind::ask));
    EXPECT_EQ(host.table.records().back().kind, SlotKind::ask);
}

}  // namespace
}  // namespace shell

namespace shell {
namespace {

// Loading converts a UTF-8 file to the screen's characters, saving writes
// them back as UTF-8; a file of any other bytes goes back byte for byte,
// even after an edit, and a text without a file is saved as UTF-8.
TEST(TextActions, FilesKeepTheirEncodingThroughLoadEditAndSave) {
    // The first row loads c3 a9 as the single screen byte 82, and e2 94 80 as c4. The next two
    // rows are not valid UTF-8: e9 wants continuation bytes that never come, and c3 is followed by
    // a parenthesis. Such files are loaded unchanged, and the added 82 is then written as it
    // stands. The mark ef bb bf is left out of the slot's text and put back on saving.
    struct Case {
        const char* what;
        std::string file;
        std::string loaded;  // the slot's text after loading
        std::string saved;   // the file after appending "\x82" (é) and saving
    } cases[] = {
        {"UTF-8", "caf\xc3\xa9 \xe2\x94\x80", "caf\x82 \xc4", "caf\xc3\xa9 \xe2\x94\x80\xc3\xa9"},
        {"ISO 8859-1", "caf\xe9", "caf\xe9", "caf\xe9\x82"},
        {"invalid UTF-8", "\xc3(", "\xc3(", "\xc3(\x82"},
        {"UTF-8 with a mark", "\xef\xbb\xbfok", "ok", "\xef\xbb\xbfok\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.files[say_path] = c.file;
        host.chosen = say_path;
        ASSERT_TRUE(load_text(host, SlotKind::say));
        EXPECT_EQ(host.table.slot_record(SlotKind::say).text.text, c.loaded);
        // Stands for an edit: the text is replaced, while the encoding found by the load has to
        // last until the save.
        host.table.set_slot_text(SlotKind::say, SlotText::marked(c.loaded + "\x82"));
        host.answers = {true};  // overwrite
        ASSERT_TRUE(save_text(host, SlotKind::say));
        EXPECT_EQ(host.files.at(say_path), c.saved);
        // Saved unchanged, the file is the same again.
        host.answers = {true, true};  // clean: save anyway; overwrite
        // The slot must still hold the screen's characters after the first save; had it taken over
        // the encoded bytes, this save would convert them a second time.
        ASSERT_TRUE(save_text(host, SlotKind::say));
        EXPECT_EQ(host.files.at(say_path), c.saved);
    }
    ScriptedHost host;
    host.files[say_path] = "caf\xe9";
    host.chosen = say_path;
    ASSERT_TRUE(load_text(host, SlotKind::say));
    // The file just loaded isn't UTF-8, and the discard has to make the slot forget that;
    // otherwise the 82 set next would be saved raw instead of as c3 a9.
    discard_slot(host, SlotKind::say);
    host.table.set_slot_text(SlotKind::say, SlotText::marked("\x82"));
    host.chosen = ask_path;
    ASSERT_TRUE(save_text(host, SlotKind::say));
    EXPECT_EQ(host.files.at(ask_path), "\xc3\xa9");
}

}  // namespace
}  // namespace shell
