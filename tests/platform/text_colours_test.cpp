#include "platform/text_colours.hpp"

#include <gtest/gtest.h>

#include <set>

#include "platform/attr_colours.hpp"
#include "platform/editor.hpp"
#include "platform/highlight.hpp"
#include "tests/platform/component_bench.hpp"

namespace platform {
namespace {

constexpr TextClass coloured[] = {TextClass::keyword, TextClass::logo,      TextClass::topic,
                                  TextClass::variable, TextClass::number,   TextClass::string,
                                  TextClass::character, TextClass::comment, TextClass::punct};

// Every window attribute whose text can be read at all: each class stays on
// the window's background, in a colour that no palette shows as the
// background, and monochrome keeps the window's video mode.
TEST(TextColours, EveryClassIsReadableInEveryWindowAndPalette) {
    for (int a = 0; a < 256; ++a) {
        auto window = static_cast<Attr>(a);
        int fg = a & 15, bg = (a >> 4) & 7;
        if ((fg & 7) == bg)
            continue;  // the window's own text is unreadable in 8 colours
        ClassAttrs attrs = class_attrs(window);
        EXPECT_EQ(class_attr(attrs, TextClass::plain), window);
        EXPECT_EQ(class_attr(attrs, TextClass::name), window);
        for (TextClass cls : coloured) {
            Attr attr = class_attr(attrs, cls);
            SCOPED_TRACE("window " + std::to_string(a) + ", class " + std::to_string(static_cast<int>(cls)));
            EXPECT_EQ(attr & 0xf0, window & 0xf0);
            for (Palette palette : {Palette::vga256, Palette::ansi16, Palette::ansi8}) {
                CellStyle style = style_for(attr, palette);
                EXPECT_NE(style.foreground, style.background);
            }
            CellStyle mono = style_for(attr, Palette::mono);
            EXPECT_FALSE(mono.blank);
            EXPECT_EQ(mono.reverse, style_for(window, Palette::mono).reverse);
        }
        Attr fault = class_attr(attrs, TextClass::fault);
        EXPECT_NE((fault >> 4) & 7, bg) << a;
        EXPECT_FALSE(style_for(fault, Palette::mono).blank) << a;
        EXPECT_NE(style_for(fault, Palette::ansi8).foreground, style_for(fault, Palette::ansi8).background) << a;
    }
}

// The shipped edit window (grey on black) and two common themes give every
// class a colour of its own, none the colour of plain text.
TEST(TextColours, CommonWindowsGiveEachClassItsOwnColour) {
    for (Attr window : {Attr{7}, Attr{0x17}, Attr{0x1f}, Attr{15}}) {
        ClassAttrs attrs = class_attrs(window);
        std::set<int> colours{window & 15};
        for (TextClass cls : coloured)
            colours.insert(class_attr(attrs, cls) & 15);
        EXPECT_EQ(colours.size(), std::size(coloured) + 1) << int{window};
    }
    // Black on grey has fewer dark colours than classes: all differ from
    // the text, some share.
    ClassAttrs attrs = class_attrs(0x70);
    for (TextClass cls : coloured)
        EXPECT_NE(class_attr(attrs, cls), 0x70);
    EXPECT_EQ(class_attr(class_attrs(7), TextClass::fault), 0x4f);
    EXPECT_EQ(class_attr(class_attrs(0x4f), TextClass::fault), highlight_attr(0x4f));
}

// A classifier for the tests: digits are numbers, and what lies between "["
// and "]" is a comment, also over line breaks. It counts the lines it reads.
struct BracketClassifier final : LineClassifier {
    mutable int lines_read = 0;
    State classify(std::string_view line, State state, std::span<TextClass> classes) const override {
        ++lines_read;
        for (std::size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            if (c == '[')
                state = 1;
            classes[i] = state ? TextClass::comment : c >= '0' && c <= '9' ? TextClass::number : TextClass::plain;
            if (c == ']')
                state = 0;
        }
        return state;
    }
};

std::string lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line + "\n";
    return text;
}

TEST(LineStates, ReadsEachLineOnceUntilTheTextChanges) {
    BracketClassifier classifier;
    TextBuffer buffer("[\n" + lines(998, "x") + "]1");
    LineStates states;
    EXPECT_EQ(states.classify(classifier, buffer, 999)[1], TextClass::number);
    EXPECT_EQ(classifier.lines_read, 1000);
    EXPECT_EQ(states.known(), 1000u);
    classifier.lines_read = 0;
    for (std::size_t line = 980; line < 1000; ++line)
        EXPECT_EQ(states.classify(classifier, buffer, line)[0], TextClass::comment);
    EXPECT_EQ(classifier.lines_read, 20);
    // Closing the bracket on line 500 changes what every later line starts with.
    buffer.set_cursor(buffer.line_start(500));
    buffer.type_byte(']');
    states.changed(buffer.line_of(*buffer.take_first_change()));
    EXPECT_EQ(states.known(), 501u);
    classifier.lines_read = 0;
    EXPECT_EQ(states.classify(classifier, buffer, 600)[0], TextClass::plain);
    EXPECT_EQ(classifier.lines_read, 101);
    EXPECT_FALSE(buffer.take_first_change());
}

// ---- the editor ----

WindowSpec edit_window() { return WindowSpec{17, 7, 43, "The given description...", 0, 0, 24, 80}; }

struct ColourBench {
    ComponentBench bench;
    BracketClassifier classifier;

    bool edit(const std::string& text, const std::string& script, bool with_classifier = true) {
        EditorRequest request;
        request.text = text;
        request.mode_text = "EDIT";
        request.message = "a message";
        request.classifier = with_classifier ? &classifier : nullptr;
        bench.desktop.windows().make(edit_window());
        return bench.run(script, [&] { run_editor(bench.desktop, request); });
    }
    // The attribute of a cell of the text, row and column from 0.
    Attr at(int row, int column) const { return bench.backend.screen().at({3 + row, 1 + column}).attr; }
};

const ClassAttrs grey = class_attrs(7);

TEST(EditorColours, TheTextShowsInTheColoursOfItsClasses) {
    ColourBench c;
    c.edit("ab 12 [x\ny] 3\n\tz", "");
    EXPECT_EQ(c.at(0, 0), 7);
    EXPECT_EQ(c.at(0, 3), class_attr(grey, TextClass::number));
    EXPECT_EQ(c.at(0, 6), class_attr(grey, TextClass::comment));
    EXPECT_EQ(c.at(1, 1), class_attr(grey, TextClass::comment));
    EXPECT_EQ(c.at(1, 3), class_attr(grey, TextClass::number));
    EXPECT_EQ(c.at(2, 0), 7);  // a tab's cells
    EXPECT_EQ(c.at(1, 10), 7);  // past the line's end
    // The header, the message line and the cursor are as without colours.
    const Screen& screen = c.bench.backend.screen();
    EXPECT_EQ(screen.at({1, 1}).attr, highlight_attr(7));
    EXPECT_EQ(screen.at({2, 2}).attr, 7);
    EXPECT_EQ(screen.cursor, (Point{3, 1}));
}

TEST(EditorColours, F6SwitchesThemOffAndOnAndTheSettingsKeepTheChoice) {
    ColourBench c;
    EXPECT_TRUE(c.bench.desktop.settings().editor.colours);
    c.edit("12 [x]", "F6");
    EXPECT_EQ(c.at(0, 0), 7);
    EXPECT_EQ(c.at(0, 4), 7);
    EXPECT_FALSE(c.bench.desktop.settings().editor.colours);
    // The next editor starts without them; F6 brings them back.
    ColourBench again;
    again.bench.desktop.settings().editor.colours = false;
    again.edit("12 [x]", "");
    EXPECT_EQ(again.at(0, 0), 7);
    again.edit("12 [x]", "F6");
    EXPECT_EQ(again.at(0, 0), class_attr(grey, TextClass::number));
    EXPECT_TRUE(again.bench.desktop.settings().editor.colours);
}

TEST(EditorColours, WithoutAClassifierOneColourAndF6ChangesNothing) {
    ColourBench c;
    c.edit("12 [x]", "F6", false);
    EXPECT_EQ(c.at(0, 0), 7);
    EXPECT_EQ(c.at(0, 4), 7);
    EXPECT_TRUE(c.bench.desktop.settings().editor.colours);
}

TEST(EditorColours, EditsRecolourTheLinesAfterThem) {
    ColourBench c;
    // An opening bracket typed on the first line turns the lines below into
    // comment; deleting it turns them back.
    c.edit("a\n1\n2", "\"[\"");
    EXPECT_EQ(c.at(2, 0), class_attr(grey, TextClass::comment));
    ColourBench d;
    d.edit("a\n1\n2", "\"[\" Backspace");
    EXPECT_EQ(d.at(2, 0), class_attr(grey, TextClass::number));
    // Undo and the block commands go through the same change.
    ColourBench e;
    e.edit("[a\n1\n2", "Del");
    EXPECT_EQ(e.at(2, 0), class_attr(grey, TextClass::number));
    ColourBench f;
    f.edit("[a\n1\n2", "Del C-z");
    EXPECT_EQ(f.at(2, 0), class_attr(grey, TextClass::comment));
}

TEST(EditorColours, TheMarkedBlockShowsOverTheColours) {
    ColourBench c;
    c.edit("123 [x]", "F3 Right Right F3");
    EXPECT_EQ(c.at(0, 0), highlight_attr(7));
    EXPECT_EQ(c.at(0, 1), highlight_attr(7));
    EXPECT_EQ(c.at(0, 2), class_attr(grey, TextClass::number));
}

}  // namespace
}  // namespace platform
