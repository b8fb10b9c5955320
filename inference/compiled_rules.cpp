/*
 * Turns the parsed knowledge base and the question into the terms, goals and rules that the engine
 * runs. Program creates the topics first, then has Compiler compile their rules and the question,
 * and last settles for each call whether the first-argument index may be used. Inside Compiler a
 * goal list compiles its goals, a goal its objects and nested lists, and an object becomes one
 * Term. One VarNames per rule, and one for the question, is passed through all these steps, so the
 * order in which things are compiled fixes the slot numbers.
 */
#include "inference/compiled_rules.hpp"

namespace inference {

using frontend::Goal;
using frontend::GoalKind;
using frontend::Object;
using frontend::ValueKind;

// The next free slot is the count of names so far, and emplace leaves a known name's entry as it
// was. Names met as X, Y, X give 0, 1, 0, and names[n] stays the name of slot n.
std::uint32_t VarNames::slot_of(std::string_view name) {
    auto [it, added] = slots.emplace(name, static_cast<std::uint32_t>(names.size()));
    if (added)
        names.push_back(name);
    return it->second;
}

// Works in two passes with a stack of its own, so deep terms do not use up the call stack: the
// first lists the compound terms from the outside in, the second decides them from the inside out.
void mark_ground(Term& root) {
    if (!root.compound() || root.no_vars())
        return;
    // The terms that hold the compounds: a cell's fact is in its holder.
    std::vector<Term*> order;
    std::vector<Term*> stack{&root};
    while (!stack.empty()) {
        Term* t = stack.back();
        stack.pop_back();
        // A term already marked is not entered again; the second pass takes its mark as it stands.
        if (t->no_vars())
            continue;
        order.push_back(t);
        Term* args = const_cast<Term*>(t->args());
        for (std::uint32_t i = 0, n = t->arity(); i < n; ++i)
            if (args[i].compound())
                stack.push_back(&args[i]);
    }
    // Holders were listed before what they hold, so going backwards settles each argument before
    // the term around it.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Term& t = **it;
        bool ground = true;
        const Term* args = t.args();
        for (std::uint32_t i = 0, n = t.arity(); i < n && ground; ++i) {
            const Term& a = args[i];
            // For f(a, [X]) the cell is met first and its slot leaves it unmarked; f then finds a
            // compound argument without the mark and stays unmarked too.
            if (a.tag == Tag::slot || a.tag == Tag::var || (a.compound() && !a.no_vars()))
                ground = false;
        }
        if (ground)
            set_ground(t, {true, true});
    }
}

// Each item pairs a source object with the place its term goes, so a compound is written at once
// and its arguments are filled in on later rounds. The places lie in heap nodes and cells, which
// must not move meanwhile.
Term Compiler::convert_object(const Object& object, const VariableTerm& variable) {
    Term root;
    struct Item {
        const Object* source;
        Term* dest;
    };
    std::vector<Item> stack{{&object, &root}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const frontend::Value& v = *item.source->value;
        Term t;
        t.logo = m_logos.intern(*item.source->logo);
        switch (v.kind) {
        case ValueKind::var:
            // The callback's term replaces the whole of t, so the callback has to set the logo
            // itself.
            t = variable(v.text, t.logo);
            break;
        case ValueKind::name:
            if (v.args.empty()) {
                t.tag = Tag::atom;
                t.u = m_names.intern(v.text);
            } else {
                Node* n = m_heap.new_node(m_names.intern(v.text), static_cast<std::uint32_t>(v.args.size()));
                t.tag = Tag::name;
                t.node = n;
                // Pushed last to first so that the first argument is popped first. Variables are
                // then met from left to right at every depth: in f(g(X), Y), X is numbered before
                // Y.
                for (std::size_t i = v.args.size(); i-- > 0;)
                    stack.push_back({&v.args[i], &n->args()[i]});
            }
            break;
        case ValueKind::number: {
            Num num = Num::from_number(v.number);
            if (num.fits_small()) {
                t.tag = Tag::small;
                t.sign = num.sign();
                t.u = num.small_magnitude();
            } else {
                // A number too large for the term itself goes to m_bigs, and the term keeps what
                // add() returns.
                t.tag = Tag::big;
                t.big = m_bigs.add(std::move(num));
            }
            break;
        }
        case ValueKind::quote:
            t.tag = Tag::quote;
            t.text = m_heap.new_text(v.text);
            break;
        case ValueKind::asciicode:
            t.tag = Tag::ascii;
            t.code = v.code;
            break;
        case ValueKind::scancode:
            t.tag = Tag::scan;
            t.code = v.code;
            break;
        case ValueKind::nil:
            t.tag = Tag::nil;
            break;
        case ValueKind::cons: {
            Term* c = m_heap.new_cell();
            t.tag = Tag::cons;
            t.cell = c;
            // The tail is pushed before the head, so the head and everything in it is converted
            // first, again to keep the order of variables.
            stack.push_back({&v.args[1], &c[1]});
            stack.push_back({&v.args[0], &c[0]});
            break;
        }
        }
        *item.dest = t;
    }
    return root;
}

Term Compiler::compile_object(const Object& object, VarNames& vars) {
    Term root = convert_object(object, [&vars](std::string_view name, std::uint32_t logo) {
        Term t;
        t.tag = Tag::slot;
        t.logo = logo;
        // Must be asked before slot_of(), which enters the name and would make every occurrence
        // look like a later one.
        t.code = vars.slots.contains(name) ? 0 : 1;  // 1 at the variable's first occurrence
        t.u = vars.slot_of(name);
        return t;
    });
    mark_ground(root);
    return root;
}

const Term* Compiler::compile_objects(frontend::ObjectList objects, VarNames& vars) {
    if (objects.empty())
        return nullptr;
    // This is raw memory, so each Term is constructed in place. The array is filled from left to
    // right, which keeps first occurrences in text order across the arguments.
    auto* out = static_cast<Term*>(m_heap.allocate(sizeof(Term) * objects.size()));
    for (std::size_t i = 0; i < objects.size(); ++i)
        new (&out[i]) Term(compile_object(objects[i], vars));
    return out;
}

// The CList points into the stored vector, so that vector must not change its size afterwards.
// Changing goals in place is fine: index_rules() does so, and every CList sees the result.
CList Compiler::store(std::vector<CGoal>&& goals) {
    m_lists.push_back(std::move(goals));
    const std::vector<CGoal>& v = m_lists.back();
    return {v.data(), static_cast<std::uint32_t>(v.size())};
}

// An optional `tail` goal goes after the source goals; the reserve leaves room for it.
CList Compiler::compile_goals(frontend::GoalList goals, VarNames& vars, const CGoal* tail) {
    std::vector<CGoal> out;
    out.reserve(goals.size() + 1);
    for (const Goal& g : goals)
        out.push_back(compile_goal(g, vars));
    if (tail)
        out.push_back(*tail);
    return store(std::move(out));
}

namespace {

// Goals that open no alternative, change no counter and read no input.
bool is_simple(const CGoal& g) {
    // The range test relies on the test ops standing together in Op, from test_var to test_scan. A
    // numeric goal with the key opcode is left out because it reads input.
    Op op = g.op;
    return op == Op::unify || op == Op::eeq || op == Op::yes || op == Op::zap ||
           (op >= Op::test_var && op <= Op::test_scan) ||
           (op == Op::numeric && g.opcode != frontend::Opcode::key);
}

// Whether a numeric goal of the quick path (add, sub, mul, lt) has the count
// of arguments it takes, each with the number logo: then only the values
// remain to be checked when it runs.
bool takes_numbers(const CGoal& g, std::uint32_t number_logo) {
    using frontend::Opcode;
    // Any opcode outside the quick path returns false here, before its arguments are looked at.
    std::uint32_t expected = 0;
    switch (g.opcode) {
    case Opcode::add:
    case Opcode::sub:
    case Opcode::mul: expected = 3; break;
    case Opcode::lt: expected = 2; break;
    default: return false;
    }
    if (g.nargs != expected)
        return false;
    for (std::uint32_t i = 0; i < g.nargs; ++i)
        if (g.args[i].logo != number_logo)
            return false;
    return true;
}

// Makes a goal that the source does not spell out, such as a commit at the end of a list. It gets
// no source, so a caller that has one must set it.
CGoal closing(Op op, const VarNames& vars) {
    CGoal g;
    g.op = op;
    g.vars = &vars;
    return g;
}

}  // namespace

// Returns the goal by value and stores only the lists nested in it; the caller stores the goal
// itself. Each claim thus ends up in m_lists, where index_rules() finds it.
CGoal Compiler::compile_goal(const Goal& goal, VarNames& vars) {
    CGoal g;
    g.source = &goal;
    g.vars = &vars;
    auto alternatives = [&](frontend::CondList alts) {
        std::vector<CList> lists;
        for (frontend::GoalList alt : alts)
            lists.push_back(compile_goals(alt, vars));
        // The alternatives are compiled before this push, so back() is this set even when one of
        // them pushed sets of its own.
        m_alts.push_back(std::move(lists));
        CGoal c = closing(Op::cond, vars);
        c.alts = m_alts.back().data();
        c.nalts = static_cast<std::uint32_t>(m_alts.back().size());
        return c;
    };
    switch (goal.kind) {
    case GoalKind::claim:
        g.op = Op::claim;
        g.verb = goal.claim.verb;
        g.claim = &goal.claim;
        g.nargs = static_cast<std::uint32_t>(goal.claim.args.size());
        g.args = compile_objects(goal.claim.args, vars);
        g.put = compile_put_code(g.args, g.nargs);
        // The topic exists already, but its rules may not be compiled yet, so only the pointer and
        // the paragraph's kind may be used here.
        g.topic = find_topic(goal.claim.verb);
        g.callee = callee_of(g.topic);
        break;
    case GoalKind::if_else: {
        g.op = Op::if_else;
        std::vector<CGoal> condition;
        for (const Goal& c : goal.lists[0])
            condition.push_back(compile_goal(c, vars));
        // The "then" part hangs on a commit goal that ends the condition's list. With condition p,
        // q, then r and else s, lists[0] is p, q, commit_if holding r, and lists[1] is s.
        CGoal commit = closing(Op::commit_if, vars);
        commit.lists[0] = compile_goals(goal.lists[1], vars);
        g.lists[1] = compile_goals(goal.lists[2], vars);
        // Has to be settled before the commit goal is added, as a one-goal condition would then
        // count two.
        g.light = condition.size() == 1 && is_simple(condition[0]);
        condition.push_back(commit);
        g.lists[0] = store(std::move(condition));
        break;
    }
    case GoalKind::repeat_until: {
        g.op = Op::repeat_until;
        // The loop is one list of three goals: the body's alternatives, the until part's
        // alternatives, and the commit that is reached once both have succeeded.
        std::vector<CGoal> loop;
        loop.push_back(alternatives(goal.lists));
        loop.push_back(alternatives(goal.until));
        loop.push_back(closing(Op::commit_repeat, vars));
        g.lists[0] = store(std::move(loop));
        break;
    }
    case GoalKind::cond: {
        CGoal c = alternatives(goal.lists);
        // `c` is returned in place of `g`, so the source set on `g` above would otherwise be lost.
        c.source = &goal;
        return c;
    }
    case GoalKind::unify:
    case GoalKind::eeq:
        g.op = goal.kind == GoalKind::unify ? Op::unify : Op::eeq;
        g.nargs = 2;
        // The caller must supply at least two objects, since first(2) does not check.
        g.args = compile_objects(goal.objects.first(2), vars);
        break;
    case GoalKind::numeric:
        g.op = Op::numeric;
        g.opcode = goal.op;
        g.nargs = static_cast<std::uint32_t>(goal.objects.size());
        g.args = compile_objects(goal.objects, vars);
        g.number_args = takes_numbers(g, m_logos.number_logo());
        break;
    case GoalKind::var:
    case GoalKind::name:
    case GoalKind::number:
    case GoalKind::quote:
    case GoalKind::asciicode:
    case GoalKind::scancode:
        // Maps by distance: a kind two places after GoalKind::var becomes the op two places after
        // test_var. Both enums must keep these members in the same order.
        g.op = static_cast<Op>(static_cast<int>(Op::test_var) +
                               (static_cast<int>(goal.kind) - static_cast<int>(GoalKind::var)));
        g.nargs = 1;
        g.args = compile_objects(goal.objects.first(1), vars);
        break;
    case GoalKind::get:
    case GoalKind::put:
        g.op = goal.kind == GoalKind::get ? Op::get : Op::put;
        if (goal.kind == GoalKind::get)
            m_saw_get = true;
        g.mode = goal.mode;
        g.nargs = 1;
        g.args = compile_objects(goal.objects.first(1), vars);
        break;
    case GoalKind::make: {
        g.op = Op::make;
        // The two terms are built apart because the claim's arguments are compiled between them,
        // and slot numbers follow that order.
        auto* args = static_cast<Term*>(m_heap.allocate(sizeof(Term) * 2));
        new (&args[0]) Term(compile_object(goal.objects[0], vars));
        CGoal call;
        call.op = Op::claim;
        call.source = &goal;
        call.vars = &vars;
        call.verb = goal.claim.verb;
        call.claim = &goal.claim;
        call.nargs = static_cast<std::uint32_t>(goal.claim.args.size());
        call.args = compile_objects(goal.claim.args, vars);
        call.put = compile_put_code(call.args, call.nargs);
        call.topic = find_topic(goal.claim.verb);
        call.callee = callee_of(call.topic);
        new (&args[1]) Term(compile_object(goal.objects[1], vars));
        g.nargs = 2;
        g.args = args;
        g.star_logo = m_logos.star_of(args[0].logo);
        CGoal collect = closing(Op::make_collect, vars);
        collect.nargs = 1;
        // Shares the array of the make goal but, with nargs 1, sees only its first term.
        collect.args = args;
        // The claim is stored with its collecting goal, so it gets its index and head facts like a
        // claim written on its own.
        g.lists[0] = store({call, collect});
        break;
    }
    case GoalKind::non: {
        g.op = Op::non;
        std::vector<CGoal> inner{compile_goal(*goal.inner, vars), closing(Op::commit_non, vars)};
        g.light = is_simple(inner[0]);
        g.lists[0] = store(std::move(inner));
        break;
    }
    case GoalKind::yes: g.op = Op::yes; break;
    case GoalKind::zap: g.op = Op::zap; break;
    case GoalKind::nl: g.op = Op::nl; break;
    case GoalKind::trace: g.op = Op::trace; break;
    case GoalKind::no_trace: g.op = Op::no_trace; break;
    case GoalKind::pause: g.op = Op::pause; break;
    case GoalKind::no_pause: g.op = Op::no_pause; break;
    }
    return g;
}

// A missing topic and a nil paragraph both give Callee::none; the engine tells them apart by the
// topic pointer when it reports the claim.
Callee callee_of(const CTopic* topic) {
    if (!topic)
        return Callee::none;
    switch (topic->entry->paragraph.kind) {
    case frontend::ParagraphKind::content: return Callee::rules;
    case frontend::ParagraphKind::filename: return Callee::data_file;
    case frontend::ParagraphKind::nil_paragraph: break;
    }
    return Callee::none;
}

Program::Program(const KnowledgeBase& kb, frontend::GoalList question, NameTable& names, LogoTable& logos)
    : m_compiler(m_heap, m_bigs, names, logos) {
    // All topics are entered before any goal is compiled, so a claim can refer to a topic whose
    // rules come later, or to its own.
    for (const TopicEntry* entry : kb.topics()) {
        auto topic = std::make_unique<CTopic>();
        topic->entry = entry;
        for (const frontend::Logo* l : entry->logos)
            topic->logos.push_back(logos.intern(*l));
        m_topics.emplace(entry->verb, std::move(topic));
    }
    m_compiler.find_topic = [this](std::string_view verb) { return topic(verb); };
    for (auto& [verb, topic] : m_topics) {
        const Paragraph& p = topic->entry->paragraph;
        if (p.kind != frontend::ParagraphKind::content)
            continue;
        for (const frontend::Rule& rule : p.rules) {
            // Such rules are dropped, so rule numbers count the compiled rules, not the places in
            // the paragraph.
            if (rule.head.verb != verb)
                continue;
            // Rules and goals keep the address of this element, so m_var_names must leave its
            // elements in place as it grows.
            VarNames& vars = m_compiler.m_var_names.emplace_back();
            CRule c;
            c.source = &rule;
            c.vars = &vars;
            c.nargs = static_cast<std::uint32_t>(rule.head.args.size());
            c.head = m_compiler.compile_objects(rule.head.args, vars);
            c.code = m_compiler.compile_head_code(c.head, c.nargs);
            // Taken between head and body, so the head's variables hold the lowest slots. For head
            // p(X, Y) and a body using Y and Z, the slots are 0, 1 and 2, head_count is 2 and
            // nvars is 3.
            vars.head_count = static_cast<std::uint32_t>(vars.names.size());
            c.body = m_compiler.compile_goals(rule.body, vars);
            c.nvars = static_cast<std::uint32_t>(vars.names.size());
            topic->rules.push_back(c);
        }
        // Without the test, an empty topic would wrap 0 - 1 round to the largest number.
        if (!topic->rules.empty())
            topic->last_rule = static_cast<std::uint32_t>(topic->rules.size() - 1);
    }
    m_question = m_compiler.compile_goals(question, m_question_vars);
    m_question_vars.head_count = 0;
    m_uses_get = m_compiler.saw_get();
    // Comes last because it needs every rule's head and every stored goal, the question's
    // included.
    index_rules(logos);
}

// Builds each topic's index and settles, per call, whether it may be used.
// Where the logo of a call's first argument is not compatible with a rule's
// first head argument, that rule must be tried whatever the values are (its
// head unification reports the logos), so such calls walk the paragraph.
// Logos are compatible by class, so when a topic's heads fall in more than
// one class, no call can be compatible with all of them.
void Program::index_rules(LogoTable& logos) {
    struct HeadLogos {
        bool any = false;
        bool mixed = false;
        std::uint32_t logo = 0;
    };
    std::unordered_map<const CTopic*, HeadLogos> head_logos;
    std::vector<const Term*> first_args;
    for (auto& [verb, topic] : m_topics) {
        HeadLogos& h = head_logos[topic.get()];
        first_args.clear();
        for (const CRule& rule : topic->rules) {
            // A rule without arguments still gets an entry, a null one, so that positions in
            // first_args remain rule numbers.
            first_args.push_back(rule.nargs ? &rule.head[0] : nullptr);
            if (!rule.nargs)
                continue;
            if (!h.any) {
                h.any = true;
                // Comparing with the first logo met is enough, because compatible logos form
                // classes.
                h.logo = rule.head[0].logo;
            } else if (!logos.compatible(h.logo, rule.head[0].logo)) {
                h.mixed = true;
            }
        }
        topic->index.build(first_args);
    }
    for (std::vector<CGoal>& list : m_compiler.m_lists) {
        for (CGoal& g : list) {
            if (g.op != Op::claim || !g.topic)
                continue;
            // Done before the test below, so calls without arguments and topics without an index
            // get their head facts as well.
            set_head_facts(g, logos);
            if (g.nargs == 0 || !g.topic->index.on())
                continue;
            const HeadLogos& h = head_logos[g.topic];
            // If no rule has a first argument, no logo can disagree and the index may be used. If
            // the heads are mixed, `indexed` is false and candidates() returns null for a bound
            // first argument, which sends the call to next_candidate().
            g.indexed = !h.mixed && (!h.any || logos.compatible(g.args[0].logo, h.logo));
        }
    }
}

// Null for an unknown verb is no error at this stage: the claim compiles with Callee::none and is
// reported only if it is called.
const CTopic* Program::topic(std::string_view verb) const {
    auto it = m_topics.find(verb);
    return it == m_topics.end() ? nullptr : it->second.get();
}

}  // namespace inference
