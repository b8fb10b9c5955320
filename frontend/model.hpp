#pragma once
// The tree types of the language: what the parser builds from a description or
// a question, what the knowledge base stores, what the printers write back and
// what the engine compiles before it proves a question.
//
// Trees are immutable once built. They live in an Arena (frontend/arena.hpp)
// owned by whoever keeps them (the knowledge base for stored texts); children are
// plain pointers and spans into the same or an older arena. Lists of the model
// (ObjectList, GoalList, ...) are spans; only the language's own list values
// are cons cells. Alternatives are listed in their fixed order.

#include <compare>
#include <cstdint>
#include <span>
#include <string_view>

namespace frontend {

// A 0-based character offset into a scanned text.
struct Offset {
    std::int32_t value = 0;
    friend auto operator<=>(Offset, Offset) = default;
};

enum class Sign : std::uint8_t { plus, minus };

// A number: sign and magnitude. The magnitude is decimal text, most significant
// digit first, in normal form: no leading zeros, zero is "0". Zero may carry
// either sign; the two zeros are equal but print differently.
struct Number {
    Sign sign = Sign::plus;
    std::string_view digits = "0";
};

struct Logo;
struct Spec;
struct Object;
struct Goal;

using LogoList = std::span<const Logo* const>;
using SpecList = std::span<const Spec>;
using ObjectList = std::span<const Object>;
using GoalList = std::span<const Goal>;
using CondList = std::span<const GoalList>;

// ---- logos (types) ----------------------------------------------------------

enum class LogoKind : std::uint8_t {
    logo,   // !name            name
    index,  // {spec; ...}      specs
    star,   // *logo            element
};

struct Logo {
    LogoKind kind = LogoKind::index;
    std::string_view name;
    SpecList specs;
    const Logo* element = nullptr;
};

enum class SpecKind : std::uint8_t {
    namespec,       // name or name(logo, ...)   text, logos
    numberspec,     // 12, -7                    number
    quotespec,      // "text"                    text (resolved characters)
    asciicodespec,  // 'a'                       code
    scancodespec,   // ^59^                      code
    name,           // $name
    number,         // $number
    quote,          // $quote
    asciicode,      // $asciicode
    scancode,       // $scancode
    term,           // $term
};

struct Spec {
    SpecKind kind = SpecKind::term;
    std::uint8_t code = 0;
    std::string_view text;
    Number number;
    LogoList logos;
};

enum class MappingKind : std::uint8_t { nil_mapping, domainspec, star };

struct Mapping {
    MappingKind kind = MappingKind::nil_mapping;
    SpecList specs;                 // domainspec
    const Logo* element = nullptr;  // star: the element logo
};

// ---- objects and values -----------------------------------------------------

enum class ValueKind : std::uint8_t {
    var,        // X, _x, or "?" + counter digits for #    text
    name,       // red, f(a, b)                             text, args
    number,     // 42, -3                                   number
    quote,      // "a\tb"                                   text (resolved)
    asciicode,  // 'a'                                      code
    scancode,   // ^72^                                     code
    nil,        // []
    cons,       // [h | t]                                  args[0] head, args[1] tail
};

struct Value {
    ValueKind kind = ValueKind::nil;
    std::uint8_t code = 0;
    std::string_view text;
    Number number;
    ObjectList args;
};

// A value together with the logo it was read as.
struct Object {
    const Logo* logo = nullptr;
    const Value* value = nullptr;
};

// ---- claims, goals, rules, paragraphs ----------------------------------------

struct Claim {
    std::string_view verb;
    ObjectList args;
};

enum class GoalKind : std::uint8_t {
    claim,         //  1 @verb(objs)                       claim
    if_else,       //  2 { c -> t ; e }                    lists = {c, t, e}
    repeat_until,  //  3 $repeat (alts) $until (alts)      lists = body, until = until
    cond,          //  4 ( goals ; goals )                 lists
    unify,         //  5 logo : obj = obj                  objects[0], objects[1]
    numeric,       //  6 $add(x, y, z) ...                 op, objects
    var,           //  7 $var(obj)                         objects[0]
    name,          //  8 $name(obj)
    number,        //  9 $number(obj)
    quote,         // 10 $quote(obj)
    asciicode,     // 11 $asciicode(obj)
    scancode,      // 12 $scancode(obj)
    eeq,           // 13 logo : obj == obj                 objects[0], objects[1]
    yes,           // 14 $yes
    zap,           // 15 $zap
    get,           // 16 $get(logo : obj)                  objects[0]
    put,           // 17 $put(...), $put_indexed(...)      mode, objects[0]
    nl,            // 18 $nl
    make,          // 19 $make(logo : t, @c(...), r)       objects = {t, r}, claim
    trace,         // 20 $trace
    no_trace,      // 21 $no_trace
    pause,         // 22 $pause
    no_pause,      // 23 $no_pause
    non,           // 24 $non goal                         inner
};

enum class Opcode : std::uint8_t { add, sub, mul, div, lt, neg, key };
enum class IndexMode : std::uint8_t { indexes, no_indexes };

struct Goal {
    GoalKind kind = GoalKind::yes;
    Opcode op = Opcode::add;
    IndexMode mode = IndexMode::no_indexes;
    Claim claim;
    ObjectList objects;
    CondList lists;
    CondList until;
    const Goal* inner = nullptr;
};

struct Rule {
    Claim head;
    GoalList body;
};
using RuleList = std::span<const Rule>;

enum class ParagraphKind : std::uint8_t { nil_paragraph, content, filename };

struct Paragraph {
    ParagraphKind kind = ParagraphKind::nil_paragraph;
    RuleList rules;             // content
    std::string_view filename;  // filename: the characters as written
};

// ---- equality used by the parser and the engine's logo check --------------------

bool numbers_equal(const Number& a, const Number& b);  // both zero, or same sign and digits
bool specs_equal(const Spec& a, const Spec& b);
bool indexes_equal(SpecList a, SpecList b);  // as sets: order and repetition ignored
bool logos_equal(const Logo& a, const Logo& b);
bool logos_identical(const Logo& a, const Logo& b);  // stricter: order kept, -0 differs from 0

}  // namespace frontend
