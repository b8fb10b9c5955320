/*
 * Checks the slot table through its public calls: it holds one record per kind, ordered by change
 * with the latest last. Tests read `records()` by position to check that order and `slot_record()`
 * by kind to check contents, since a position shifts with each change of the other slot.
 */
#include <gtest/gtest.h>

#include "shell/text_slots.hpp"

using namespace shell;

TEST(TextSlots, StartWithSayThenAskBothNil) {
    SlotTable t;
    // An assertion, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(t.records().size(), 2u);
    EXPECT_EQ(t.records()[0], (SlotState{SlotKind::say, SlotFile::nil(), SlotText::nil()}));
    EXPECT_EQ(t.records()[1], (SlotState{SlotKind::ask, SlotFile::nil(), SlotText::nil()}));
}

TEST(TextSlots, EveryChangeMovesTheRecordToTheEnd) {
    SlotTable t;
    // The order goes from say, ask to ask, say; the file change below turns it back.
    t.set_slot_text(SlotKind::say, SlotText::marked("a"));
    EXPECT_EQ(t.records()[0].kind, SlotKind::ask);
    EXPECT_EQ(t.records()[1].kind, SlotKind::say);
    t.set_slot_file(SlotKind::ask, SlotFile::dos("/x/q.ASK"));
    EXPECT_EQ(t.records()[1].kind, SlotKind::ask);
    EXPECT_EQ(t.slot_record(SlotKind::ask).file, SlotFile::dos("/x/q.ASK"));
    EXPECT_TRUE(t.slot_record(SlotKind::ask).text.is_nil());  // the text is kept
    t.set_slot_text(SlotKind::ask, SlotText::clean("q"));
    EXPECT_EQ(t.slot_record(SlotKind::ask).file, SlotFile::dos("/x/q.ASK"));  // the file is kept
    t.set_slot(SlotKind::say, SlotFile::dos("/d.SAY"), SlotText::clean("d"));
    EXPECT_EQ(t.records()[0].kind, SlotKind::ask);
    // A change moves the existing record; appending would have grown the list past two.
    EXPECT_EQ(t.records().size(), 2u);
}

TEST(TextSlots, DiscardEmptiesTheSlotAndClearsItsKnowledge) {
    SlotTable t;
    std::vector<SlotKind> cleared;
    t.set_clear_knowledge([&](SlotKind k) { cleared.push_back(k); });
    t.set_slot(SlotKind::ask, SlotFile::dos("/q.ASK"), SlotText::marked("q"));
    t.discard_slot(SlotKind::ask);
    EXPECT_EQ(t.slot_record(SlotKind::ask), (SlotState{SlotKind::ask, SlotFile::nil(), SlotText::nil()}));
    // Exactly one entry also proves that `set_slot` did not call the hook.
    EXPECT_EQ(cleared, std::vector<SlotKind>{SlotKind::ask});
    t.discard_slot(SlotKind::say);  // a nil slot still clears
    EXPECT_EQ(cleared.back(), SlotKind::say);
}

TEST(TextSlots, FixedTexts) {
    EXPECT_EQ(slot_name(SlotKind::say), "<description>");
    EXPECT_EQ(slot_name(SlotKind::ask), "<question>");
    EXPECT_EQ(slot_ext(SlotKind::say), "SAY");
    EXPECT_EQ(slot_ext(SlotKind::ask), "ASK");
    EXPECT_EQ(text_of(SlotText::nil()), "/* nil text */");
    EXPECT_EQ(text_of(SlotText::clean("abc")), "abc");
    // An empty text is not nil, so it gets no placeholder.
    EXPECT_EQ(text_of(SlotText::marked("")), "");
}
