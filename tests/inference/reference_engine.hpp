#pragma once
// A deliberately plain prover for the differential tests: immutable binding
// lists, renaming by names made from a digit-list counter, substitution
// before every comparison, and plain recursion. It follows the language's
// definition step by step and is the oracle for inference::Engine on small
// programs. No `get` (the random programs do not read input).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/console.hpp"
#include "frontend/knowledge_base.hpp"
#include "frontend/model.hpp"

namespace reference {

using namespace frontend;

struct Binding {
    std::string name;
    const Value* value;
    std::shared_ptr<const Binding> next;
};
using Bindings = std::shared_ptr<const Binding>;

struct State {
    std::string counter = "0";  // digits, least significant first
    Bindings bindings;
};

class ReferenceEngine {
public:
    ReferenceEngine(frontend::KnowledgeBase& kb, Console& console) : m_kb(kb), m_console(console) {}

    // Runs the stored question as the search does and returns the answer
    // lines; stops after `max_answers`. Raises base::Error as the engine.
    std::vector<std::string> run(std::size_t max_answers);

private:
    using Next = std::function<bool(const State&)>;  // true: stop enumerating

    bool solve(GoalList goals, std::size_t from, const State& s, const Next& k);
    bool resolve_goal(const Goal& goal, const State& s, const Next& k);
    bool resolve_claim(std::string_view verb, ObjectList objects, const State& s, const Next& k);
    bool numeric(const Goal& goal, const State& s, const Next& k);

    std::string fresh(std::string_view name, std::string& counter);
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
};

}  // namespace reference
