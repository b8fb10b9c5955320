/*
 * Checks how type expressions in $topic and $map statements become stored logos and mappings. The
 * tables compare console output and a dump of the knowledge base, and the later tests look at spec
 * fields, at what survives a failed statement and at the order of entries. A recurring rule is
 * that a logo is registered as soon as it is read, before the statement around it is complete.
 */
#include "tests/frontend/parse_fixture.hpp"

using namespace parse_fixture;

namespace {

// In a failing row the topic is not stored, but a logo read before the error can be: "$topic
// @p(!a,)" leaves "map 10 !a nil". The error lines run from the innermost rule outwards and end at
// 0, where the unread statement starts. A name may occur only once in an index even if its
// arguments differ, so the second f in "{f(!a); f}" is refused at 18.
class LogoTable : public ::testing::TestWithParam<Case> {};
TEST_P(LogoTable, ReportsAndStores) { check_case(GetParam()); }

// Type expressions read as the logos of a topic.
INSTANTIATE_TEST_SUITE_P(
    Failures, LogoTable,
    ::testing::Values(
        Case{"$topic @p(*)", "", false,
             "[11] <index> expected.\n*[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<index> expected.", 11},
        Case{"$topic @p(!a,)", "", false,
             "[13] <index> expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<index> expected.", 13, "map 10 !a nil\n"},
        Case{"$topic @p({a)", "", false,
             "[12] } expected.\n*[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n",
             "} expected.", 12},
        Case{"$topic @p({a;})", "", false,
             "[13] <typespec> expected.\n*[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n",
             "<typespec> expected.", 13},
        Case{"$topic @p({;})", "", false,
             "[11] } expected.\n*[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n",
             "} expected.", 11},
        Case{"$topic @p({f(!a); f})", "", false,
             "[18] unique <ident> expected.\n*[10] ) expected.\n"
             "*[0] Non-parsed (leftover) characters.\n",
             "unique <ident> expected.", 18, "map 13 !a nil\n"},
        Case{"$topic @p(!a !b)", "", false,
             "[13] ) expected.\n*[0] Non-parsed (leftover) characters.\n", ") expected.", 13,
             "map 10 !a nil\n"},
        Case{"$topic @p({!a})", "", false,
             "[11] } expected.\n*[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n",
             "} expected.", 11, ""},
        Case{"$topic @p({f(!a !b)})", "", false,
             "[16] ) expected.\n*[11] } expected.\n*[10] ) expected.\n"
             "*[0] Non-parsed (leftover) characters.\n",
             ") expected.", 16},
        Case{"$topic @p(!A)", "", false,
             "[10] ) expected.\n*[0] Non-parsed (leftover) characters.\n", ") expected.", 10}));

// Empty parentheses vanish, so "green()" is stored like "green", and "- 3" with a space becomes
// -3. Repeated specs such as $name stay in the list. A logo used twice is registered once, at its
// first place: in "$topic @p(*!a, !a, !b)" that is 11 for !a and 19 for !b. A mapping may mention
// its own logo, as !t does, and still gives a single entry.
INSTANTIATE_TEST_SUITE_P(
    Accepted, LogoTable,
    ::testing::Values(
        Case{"$topic @p({})", "", true, "", "", -1, "topic 7 @p({}) nil\n"},
        Case{"$topic @p()", "", true, "", "", -1, "topic 7 @p nil\n"},
        Case{"$topic @p({red; green(!a); 0; -5; \"x\"; 'y'; ^59^; $term})", "", true, "", "", -1,
             "map 22 !a nil\ntopic 7 @p({red;green(!a);0;-5;\"x\";'y';^59^;$term}) nil\n"},
        Case{"$topic @p(**{$number})", "", true, "", "", -1, "topic 7 @p(**{$number}) nil\n"},
        Case{"$topic @p({green()})", "", true, "", "", -1, "topic 7 @p({green}) nil\n"},
        Case{"$topic @p({$name; $name; - 3; $number; $quote; $asciicode; $scancode})", "", true, "",
             "", -1, "topic 7 @p({$name;$name;-3;$number;$quote;$asciicode;$scancode}) nil\n"},
        Case{"$topic @p(*!a, !a, !b)", "", true, "", "", -1,
             "map 11 !a nil\nmap 19 !b nil\ntopic 7 @p(*!a,!a,!b) nil\n"},
        Case{"$map !t -> {leaf; node(!t, !t)}", "", true, "", "", -1,
             "map 5 !t {leaf;node(!t,!t)}\n"},
        Case{"$map !a -> {}", "", true, "", "", -1, "map 5 !a {}\n"}));

TEST(Logos, NamespecArgumentsKeepTheirLogos) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p({red; green(!a); 0; -5; \"x\"; 'y'; ^59^; $term})").ok);
    const frontend::TopicEntry* topic = bench.kb.find_topic("p");
    ASSERT_NE(topic, nullptr);
    ASSERT_EQ(topic->logos.size(), 1u);
    SpecList specs = topic->logos[0]->specs;
    ASSERT_EQ(specs.size(), 8u);
    const SpecKind kinds[] = {SpecKind::namespec,      SpecKind::namespec,     SpecKind::numberspec,
                              SpecKind::numberspec,    SpecKind::quotespec,    SpecKind::asciicodespec,
                              SpecKind::scancodespec, SpecKind::term};
    // Specs keep the order of the text, which the checks by index below rely on.
    for (std::size_t i = 0; i < specs.size(); ++i)
        EXPECT_EQ(specs[i].kind, kinds[i]) << i;
    // Sign and digits are stored apart: a plain 0 gets a plus, and -5 is a minus with the digits
    // "5".
    EXPECT_EQ(specs[2].number.sign, Sign::plus);
    EXPECT_EQ(specs[2].number.digits, "0");
    EXPECT_EQ(specs[3].number.sign, Sign::minus);
    EXPECT_EQ(specs[3].number.digits, "5");
    EXPECT_EQ(specs[5].code, 'y');
    EXPECT_EQ(specs[6].code, 59);
    ASSERT_EQ(specs[1].logos.size(), 1u);
    EXPECT_EQ(specs[1].logos[0]->kind, LogoKind::logo);
    EXPECT_EQ(specs[1].logos[0]->name, "a");
}

TEST(Logos, RegistrationStaysWhenTheStatementFails) {
    Workbench bench;
    Outcome out = bench.description("$topic @p(*!a, $map !b -> *!c");
    EXPECT_FALSE(out.ok);
    // The parenthesis is never closed, so @p is missing from the dump, but !a at 11 was already
    // registered.
    EXPECT_EQ(dump_knowledge(bench.kb), "map 11 !a nil\n");
    out = bench.description("$map !b -> *!c, x");
    EXPECT_FALSE(out.ok);
    // The second description replaced the entries of the first, so !a is gone. The mapping of !b
    // was complete before the stray comma and stays. !c comes first because it was registered
    // while that mapping was still being read.
    EXPECT_EQ(dump_knowledge(bench.kb), "map 12 !c nil\nmap 5 !b *!c\n");
}

TEST(Logos, MapReplacesTheRegistrationAtTheEnd) {
    Workbench bench;
    ASSERT_TRUE(bench.description("$topic @p(!a) $map !b -> {y} $map !a -> {x}").ok);
    // Using !a in the topic registered it at 10 without a mapping. Its $map drops that entry and
    // adds a new one at 34, behind !b, so table order follows the latest definition and not the
    // first use.
    EXPECT_EQ(dump_knowledge(bench.kb), "map 19 !b {y}\nmap 34 !a {x}\ntopic 7 @p(!a) nil\n");
}

}  // namespace
