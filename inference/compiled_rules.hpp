#pragma once
// Rules and goals compiled once per search into templates. The variables of a
// rule are numbered in the order of their first occurrence (the head first,
// then the body in text order), which is the order in which renaming meets
// them: renaming a rule application that starts at counter c makes slot i the
// variable c + i. Body goals are never copied: a goal runs as its template
// together with the base counter of its rule application.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/knowledge_base.hpp"
#include "frontend/model.hpp"
#include "inference/head_code.hpp"
#include "inference/logo_table.hpp"
#include "inference/put_code.hpp"
#include "inference/rule_index.hpp"
#include "inference/term.hpp"

namespace inference {

// The stored knowledge the rules are compiled from and the model it holds.
using frontend::Arena;
using frontend::Flag;
using frontend::KnowledgeBase;
using frontend::LogoList;
using frontend::Mapping;
using frontend::MapEntry;
using frontend::Offset;
using frontend::Paragraph;
using frontend::TopicEntry;

enum class Op : std::uint8_t {
    claim, if_else, repeat_until, cond, unify, numeric,
    test_var, test_name, test_number, test_quote, test_ascii, test_scan,
    eeq, yes, zap, get, put, nl, make, trace, no_trace, pause, no_pause, non,
    // Closing steps appended to the inner goal lists of the control goals.
    commit_if,      // the condition has its first state: cut, then run lists[0]
    commit_non,     // the inner goal succeeded: cut and fail
    make_collect,   // one state of the make claim: store the template, fail
    commit_repeat,  // one iteration succeeded: cut the loop
};

// The variables of one rule (or of the question, or of a data-file claim):
// their names by slot, head slots first.
struct VarNames {
    std::vector<std::string_view> names;
    std::uint32_t head_count = 0;
    std::unordered_map<std::string_view, std::uint32_t> slots;
    std::uint32_t slot_of(std::string_view name);  // adds the name when new
};

struct CGoal;
struct CTopic;

// What a claim calls, settled when it is compiled: the rules of its topic,
// the topic's data file, or nothing (no topic, or a nil paragraph).
enum class Callee : std::uint8_t { rules, data_file, none };
Callee callee_of(const CTopic* topic);

struct CList {
    const CGoal* goals = nullptr;
    std::uint32_t count = 0;
};

struct CGoal {
    Op op = Op::yes;
    frontend::Opcode opcode = frontend::Opcode::add;
    frontend::IndexMode mode = frontend::IndexMode::no_indexes;
    Callee callee = Callee::none;  // claim: what the topic holds
    std::uint32_t nargs = 0;
    PutCode put;                 // claim: the moves that make its arguments
    const Term* args = nullptr;  // claim, numeric; unify/eeq: two; tests, get, put: one;
                                 // make: template, result; make_collect: template
    std::string_view verb;       // claim
    const CTopic* topic = nullptr;
    const frontend::Claim* claim = nullptr;  // claim: the source claim (trace, diagnostics)
    CList lists[2];              // if_else: condition + commit, else; non, make, repeat: inner
    const CList* alts = nullptr; // cond: the alternatives
    std::uint32_t nalts = 0;
    std::uint32_t star_logo = 0; // make: star of the template's logo
    bool light = false;          // if_else, non: the condition (inner goal) is one simple goal
    bool indexed = false;        // claim: the topic's index may choose its rules (the first
                                 // argument's logo is compatible with every first head argument)
    bool head_logos = false;     // claim: every argument's logo is compatible with the logo of
                                 // that argument in every head of the topic's rules
    bool plain_heads = false;    // claim: head_logos, and every head of that length is made of
                                 // distinct variables (one or more)
    bool number_args = false;    // numeric add, sub, mul, lt: the goal's count of arguments, each
                                 // with the number logo
    const frontend::Goal* source = nullptr;
    const VarNames* vars = nullptr;  // the names of the slots the goal uses
};

struct CRule {
    std::uint32_t nargs = 0;
    const Term* head = nullptr;
    HeadCode code;  // the head as instructions
    std::uint32_t nvars = 0;
    CList body;
    const frontend::Rule* source = nullptr;
    VarNames* vars = nullptr;
};

struct CTopic {
    const TopicEntry* entry = nullptr;
    std::vector<CRule> rules;  // the rules of the topic's verb, in paragraph order
    RuleIndex index;           // the rules by their first head argument
    std::vector<std::uint32_t> logos;  // parameter logos (data files)
    std::uint32_t last_rule = no_rule;  // the index of the last rule, no_rule for none
};

// Compiles source objects into templates and goal lists into CGoal arrays.
class Compiler {
public:
    Compiler(Heap& heap, BigStore& bigs, NameTable& names, LogoTable& logos)
        : m_heap(heap), m_bigs(bigs), m_names(names), m_logos(logos) {}

    // A source object as a template; variables get slots from `vars`.
    // A model object as a term in this compiler's heap, walked depth first and
    // left to right; each variable becomes the term `variable` gives for its
    // name and logo.
    using VariableTerm = std::function<Term(std::string_view name, std::uint32_t logo)>;
    Term convert_object(const frontend::Object& object, const VariableTerm& variable);
    // A template object: variables become slots numbered by first occurrence.
    Term compile_object(const frontend::Object& object, VarNames& vars);
    const Term* compile_objects(frontend::ObjectList objects, VarNames& vars);
    CList compile_goals(frontend::GoalList goals, VarNames& vars, const CGoal* tail = nullptr);
    // The head code of a rule whose head templates are compiled.
    HeadCode compile_head_code(const Term* head, std::uint32_t nargs);
    // The put code of a claim whose argument templates are compiled.
    PutCode compile_put_code(const Term* args, std::uint32_t nargs);

    bool saw_get() const { return m_saw_get; }
    std::function<const CTopic*(std::string_view)> find_topic;

private:
    CGoal compile_goal(const frontend::Goal& goal, VarNames& vars);
    CList store(std::vector<CGoal>&& goals);

    Heap& m_heap;
    BigStore& m_bigs;
    NameTable& m_names;
    LogoTable& m_logos;
    bool m_saw_get = false;
    std::deque<std::vector<CGoal>> m_lists;
    std::deque<std::vector<CList>> m_alts;
    std::deque<VarNames> m_var_names;
    friend class Program;
};

// Everything compiled for one search: the topics of the description and the
// question, with the heap that holds their templates.
class Program {
public:
    Program(const KnowledgeBase& kb, frontend::GoalList question, NameTable& names, LogoTable& logos);

    const CTopic* topic(std::string_view verb) const;
    const CList& question() const { return m_question; }
    const VarNames& question_vars() const { return m_question_vars; }
    bool uses_get() const { return m_uses_get; }
    Compiler& compiler() { return m_compiler; }

private:
    void index_rules(LogoTable& logos);

    Heap m_heap;
    BigStore m_bigs;
    Compiler m_compiler;
    std::unordered_map<std::string_view, std::unique_ptr<CTopic>> m_topics;
    VarNames m_question_vars;
    CList m_question;
    bool m_uses_get = false;
};

// Sets a claim's head_logos and plain_heads from the rules of its topic
// (head_code.cpp).
void set_head_facts(CGoal& claim, const LogoTable& logos);

// Marks the compounds from `root` down that hold no slot and no variable as
// ground.
void mark_ground(Term& root);

}  // namespace inference
