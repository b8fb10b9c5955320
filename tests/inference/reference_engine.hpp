#pragma once
// A deliberately plain prover for the differential tests: immutable binding
// lists, renaming by names made from a digit-list counter, substitution
// before every comparison, and plain recursion. It follows the language's
// definition step by step and is the oracle for inference::Engine on small
// programs, `get` included (from the console's lines).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/knowledge_base.hpp"
#include "frontend/model.hpp"

namespace reference {

using namespace frontend;

struct Binding {
    std::string name;
    const Value* value;  // null: unbound again (a new variable of that name)
    std::shared_ptr<const Binding> next;
    // A name `get` read from the renaming table of a rule application that
    // backtracking undid, bound to the value of the get's object and held by
    // nothing else. The engine makes it new when the counter gives the name
    // out again, where renaming by names would capture it.
    bool loose = false;
};
using Bindings = std::shared_ptr<const Binding>;

struct State {
    std::string counter = "0";  // digits, least significant first
    Bindings bindings;
    // The names from the counter up to this one are taken: a `get` read one
    // of them, or one above, inside a term (the engine's watermark). None of
    // them is loose.
    std::string taken = "0";
};

class ReferenceEngine {
public:
    ReferenceEngine(frontend::KnowledgeBase& kb, Console& console) : m_kb(kb), m_console(console) {}

    // Runs the stored question as the search does and adds the answer lines
    // to `answers`; stops after `max_answers`. Raises base::Error as the
    // engine, the answers found before staying in `answers`.
    void run(std::size_t max_answers, std::vector<std::string>& answers);

private:
    using Next = std::function<bool(const State&)>;  // true: stop enumerating

    bool solve(GoalList goals, std::size_t from, const State& s, const Next& k);
    bool resolve_goal(const Goal& goal, const State& s, const Next& k);
    bool resolve_claim(std::string_view verb, ObjectList objects, const State& s, const Next& k);
    bool numeric(const Goal& goal, const State& s, const Next& k);

    std::string fresh(std::string_view name, std::string& counter);
    // The names given out from `from` up to `to`, unbound again where they
    // were loose.
    Bindings renew(Bindings b, const std::string& from, const std::string& to);
    bool below(const std::string& a, const std::string& b) const;  // names as numbers
    // The loose names from `from` up to `to` taken: kept when given out again.
    Bindings take(Bindings b, const std::string& from, const std::string& to);
    static std::string add_one_to(const std::string& name);
    Object rename_object(const Object& o, std::string& counter);
    ObjectList rename_objects(ObjectList os, std::string& counter);
    Goal rename_goal(const Goal& g, std::string& counter);
    GoalList rename_goals(GoalList gs, std::string& counter);

    const Value* lookup(std::string_view name, const Bindings& b) const;
    const Value* substitute(const Value* v, const Bindings& b);
    Object substitute(const Object& o, const Bindings& b);
    ObjectList substitute(ObjectList os, const Bindings& b);
    Goal substitute(const Goal& g, const Bindings& b);

    bool occurs(std::string_view name, const Value* v) const;
    std::optional<Bindings> unify_objects(const Object& a, const Object& b, const Bindings& bs);
    std::optional<Bindings> unify_values(const Value* a, const Value* b, const Bindings& bs);
    std::optional<Bindings> unify_lists(ObjectList a, ObjectList b, const Bindings& bs);
    bool strictly_equal(const Object& a, const Object& b, const Bindings& bs);
    bool equal_values(const Value* a, const Value* b);

    std::string generic(ObjectList objects) const;
    std::string value_text(const Value* v) const;
    void line(const std::string& text);
    [[noreturn]] void abandon();

    frontend::KnowledgeBase& m_kb;
    Console& m_console;
    Arena m_arena;
    std::vector<std::pair<std::string, std::string>> m_table;  // renamed variables
    std::vector<Object> m_store;                                // make
    frontend::EditMessages m_messages;                          // get: what scanner and parser record
};

}  // namespace reference
