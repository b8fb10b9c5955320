#pragma once
// A description compiled once for the fuzz targets that read values against
// its logos: data-file claims and the lines `get` reads.

#include <cstdlib>
#include <vector>

#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "fuzz/null_console.hpp"
#include "frontend/knowledge_base.hpp"

namespace fuzz {

constexpr std::string_view fixture_description = R"(
$map !t -> {a; b(!t, !t); $number; $quote; 'x'; ^59^; "s"; -7; $asciicode}
$map !l -> *!t
$map !any -> {$term}
$map !key -> {$asciicode; $scancode}
$topic @d(!t, !l)
$topic @e(!any)
$topic @f
$topic @g(!key, *{$name}, {$quote; $number})
)";

struct LanguageFixture {
    frontend::KnowledgeBase kb;
    std::vector<const frontend::TopicEntry*> topics;
    std::vector<const frontend::Logo*> logos;

    LanguageFixture() {
        frontend::EditMessages messages;
        NullConsole console;
        if (!frontend::parse_description_text(fixture_description, kb, messages, console))
            std::abort();  // the fixture itself must compile
        topics = kb.topics();
        for (const frontend::TopicEntry* topic : topics)
            for (const frontend::Logo* logo : topic->logos)
                logos.push_back(logo);
        logos.push_back(&frontend::term_logo());
        logos.push_back(&frontend::number_logo());
        logos.push_back(&frontend::key_logo());
    }
};

}  // namespace fuzz
