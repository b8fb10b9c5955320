#pragma once
// What a parse read where, for tools that map a place in a text to the
// construct standing there (the language server): statements, rules, claims,
// logo names and objects with the logo of their place, and the places where
// an object of some logo was looked for. Filled only when the parse context
// carries a ParseNotes; the compile itself never reads it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/model.hpp"

namespace frontend {

enum class NoteKind : std::uint8_t {
    map_statement,    // name: the logo, at: its '!'
    topic_statement,  // name: the verb, at: its '@'
    paragraph,        // name: the verb, at: its '@'
    rule,             // name: the verb, at: the head's '@'
    claim,            // name: the verb, at: the '@' (a rule head or a goal)
    logo_name,        // name: the logo, at: the '!'
    object,           // logo: the logo of the object's place; name: a variable's name
};

struct ParseNote {
    NoteKind kind = NoteKind::object;
    Offset begin;  // the construct's first token
    Offset last;   // its last token (where that token starts)
    Offset at;     // the sigil of its name; `begin` for objects
    std::string_view name;
    const Logo* logo = nullptr;
};

// An object of `logo` was looked for at `at` (-1: at the end of the text).
// Kept also when the reading failed, so that a tool can tell what may stand
// at an unfinished place.
struct ObjectAttempt {
    Offset at;
    const Logo* logo = nullptr;
};

// Names and logos point into the arenas of the knowledge base the parse
// stored into (or into static storage), so the notes are valid while it is.
struct ParseNotes {
    // In the order the constructs were completed. The notes of an alternative
    // that was given up are dropped with it, as its variables are.
    std::vector<ParseNote> notes;
    std::vector<ObjectAttempt> attempts;
};

}  // namespace frontend
