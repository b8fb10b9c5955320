// Goal lists and the 24 goal forms, tried in their fixed order.

#include "frontend/message_text.hpp"
#include "frontend/parser_core.hpp"

namespace frontend {

namespace {

// Sets the kind and leaves the other members at their defaults; the callers below then fill just
// those that their kind of goal uses.
Goal simple_goal(GoalKind kind) {
    Goal g;
    g.kind = kind;
    return g;
}

struct NumericForm {
    Keyword keyword;
    Opcode op;
    int arity;
};

// The arity decides how many argument logos numeric_logos() hands out, so a new form with more
// than the four of $div needs a longer array there.
constexpr NumericForm numeric_forms[] = {
    {Keyword::add_, Opcode::add, 3}, {Keyword::sub_, Opcode::sub, 3}, {Keyword::mul_, Opcode::mul, 3},
    {Keyword::div_, Opcode::div, 4}, {Keyword::lt_, Opcode::lt, 2},   {Keyword::neg_, Opcode::neg, 2},
    {Keyword::key_, Opcode::key, 1},
};

// The fixed argument logos of a numeric goal.
LogoList numeric_logos(Opcode op, int arity) {
    // Static because the returned list refers to these pointers after the call. A smaller arity
    // takes the front part: $lt, with arity 2, gets the first two.
    static const Logo* const numbers[] = {&number_logo(), &number_logo(), &number_logo(),
                                          &number_logo()};
    static const Logo* const key[] = {&key_logo()};
    if (op == Opcode::key)
        return LogoList(key, 1);
    return LogoList(numbers, static_cast<std::size_t>(arity));
}

}  // namespace

// In the order they are tried: the first form that reads is taken.
enum class GoalForm : std::uint8_t {
    yes, zap, claim, numeric,
    var_test, name_test, number_test, quote_test, asciicode_test, scancode_test,
    strict_equation, if_else, repeat_until, cond, unification, get, put, nl, make,
    trace, no_trace, pause, no_pause, non,
};

namespace {

// This table, not the enum, decides what goal() tries and in which order. A new form needs an
// entry here and a way to be read in try_goal_form(), or it is never taken.
constexpr GoalForm goal_forms[] = {
    GoalForm::yes, GoalForm::zap, GoalForm::claim, GoalForm::numeric,
    GoalForm::var_test, GoalForm::name_test, GoalForm::number_test, GoalForm::quote_test,
    GoalForm::asciicode_test, GoalForm::scancode_test, GoalForm::strict_equation, GoalForm::if_else,
    GoalForm::repeat_until, GoalForm::cond, GoalForm::unification, GoalForm::get,
    GoalForm::put, GoalForm::nl, GoalForm::make, GoalForm::trace,
    GoalForm::no_trace, GoalForm::pause, GoalForm::no_pause, GoalForm::non,
};

// A form that starts with its keyword, and the kind of goal it makes.
struct KeywordForm {
    GoalForm form;
    Keyword keyword;
    GoalKind kind;
};

// The goals that are one keyword.
constexpr KeywordForm keyword_goals[] = {
    {GoalForm::yes, Keyword::yes_, GoalKind::yes},
    {GoalForm::zap, Keyword::zap_, GoalKind::zap},
    {GoalForm::nl, Keyword::nl_, GoalKind::nl},
    {GoalForm::trace, Keyword::trace_, GoalKind::trace},
    {GoalForm::no_trace, Keyword::no_trace_, GoalKind::no_trace},
    {GoalForm::pause, Keyword::pause_, GoalKind::pause},
    {GoalForm::no_pause, Keyword::no_pause_, GoalKind::no_pause},
};

// The type tests: the keyword, then the object whose kind it tests.
constexpr KeywordForm test_forms[] = {
    {GoalForm::var_test, Keyword::var_, GoalKind::var},
    {GoalForm::name_test, Keyword::name_, GoalKind::name},
    {GoalForm::number_test, Keyword::number_, GoalKind::number},
    {GoalForm::quote_test, Keyword::quote_, GoalKind::quote},
    {GoalForm::asciicode_test, Keyword::asciicode_, GoalKind::asciicode},
    {GoalForm::scancode_test, Keyword::scancode_, GoalKind::scancode},
};

}  // namespace

// goal_list -> [ '$if' ] goal_sequence
std::optional<GoalList> Parser::goal_list() {
    // The result is ignored because the keyword is optional. It stays consumed even when no goal
    // follows and the list comes out empty.
    test_keyword(Keyword::if_);
    return goal_sequence();
}

// goal_sequence -> [ goal { ',' goal } ]   fails only when no goal follows a ','
std::optional<GoalList> Parser::goal_sequence() {
    // Nested sequences push their goals above this frame on the same stack. The frame drops its
    // own on every return, so the result has to be copied to the arena before that.
    ScratchFrame<Goal> frame(m_goal_stack);
    Mark start = mark();
    std::optional<Goal> first = goal();
    // No goal at all is a success with an empty list, so a caller that needs at least one goal
    // must check for it.
    if (!first) {
        restore(start);
        return GoalList{};
    }
    frame.push(*first);
    while (test_punct(Punct::comma_)) {
        poll_break();
        // Taken after the comma, so that the message below points at the token where the missing
        // goal should start, however far the failed attempt read.
        Mark before = mark();
        std::optional<Goal> next = goal();
        if (!next) {
            restore(before);
            report_expected("<test>");
            return std::nullopt;
        }
        frame.push(*next);
    }
    return m_arena.copy(frame.items());
}

// goal -> the 24 forms of goal_forms, the first that reads is taken
std::optional<Goal> Parser::goal() {
    // Goals contain goals through $non, if_else, repeat_until and cond, so each one counts as a
    // level until this function returns.
    Nesting level(*this);
    Mark start = mark();
    for (GoalForm form : goal_forms) {
        if (std::optional<Goal> found = try_goal_form(form))
            return found;
        // Each form starts from the same token, variables and notes. As this also runs after the
        // last form, a goal that fails leaves all three as it found them.
        restore(start);
    }
    return std::nullopt;
}

std::optional<Goal> Parser::try_goal_form(GoalForm form) {
    // The two tables are searched first and return for the forms they hold, matched or not; only
    // the other forms reach the switch.
    for (const KeywordForm& k : keyword_goals)
        if (k.form == form)
            return test_keyword(k.keyword) ? std::optional<Goal>(simple_goal(k.kind)) : std::nullopt;
    for (const KeywordForm& t : test_forms)
        if (t.form == form)
            return type_test(t.keyword, t.kind);
    switch (form) {
    case GoalForm::claim: {
        std::optional<Claim> c = claim();
        if (!c)
            return std::nullopt;
        Goal g = simple_goal(GoalKind::claim);
        g.claim = *c;
        return g;
    }
    case GoalForm::numeric: return numeric_goal();
    case GoalForm::strict_equation: return equation(GoalKind::eeq);
    case GoalForm::if_else: return if_else();
    case GoalForm::repeat_until: return repeat_until();
    case GoalForm::cond: {
        std::optional<CondList> alternatives = cond();
        if (!alternatives)
            return std::nullopt;
        Goal g = simple_goal(GoalKind::cond);
        g.lists = *alternatives;
        return g;
    }
    case GoalForm::unification: return equation(GoalKind::unify);
    case GoalForm::get: return get_goal();
    case GoalForm::put: return put_goal();
    case GoalForm::make: return make_goal();
    case GoalForm::non: {
        if (!test_keyword(Keyword::non_))
            return std::nullopt;
        // Reads one goal, not a sequence: in `$non $yes, $nl` the inner goal is $yes, and the
        // comma goes on with the enclosing sequence. `$non $non $yes` nests twice.
        std::optional<Goal> inner = goal();
        if (!inner)
            return std::nullopt;
        Goal g = simple_goal(GoalKind::non);
        // The goal refers to its inner goal by pointer, so the local one is moved to the arena
        // first.
        g.inner = m_arena.make<Goal>(*inner);
        return g;
    }
    default: return std::nullopt;  // the keyword goals and type tests, read above
    }
}

// claim -> '@' name arguments   the verb's topic must be stored already
std::optional<Claim> Parser::claim() {
    std::optional<Offset> at = test_punct(Punct::at_);
    // A '@' without a name after it has already been consumed when this fails; the caller's mark
    // takes the cursor back.
    const Token* name_token = at ? test_kind(TokenKind::fun) : nullptr;
    if (!name_token)
        return std::nullopt;
    std::string_view verb = intern(name_token->text);
    // The topic supplies the logos that the arguments are read against, so without it the reading
    // cannot go on past the verb.
    const frontend::TopicEntry* topic = m_ctx.kb.find_topic(verb);
    if (!topic) {
        set_message("<verb> not defined: " + text_of_verb_name(verb), *at);
        return std::nullopt;
    }
    std::optional<ObjectList> args = arguments(topic->logos);
    if (!args)
        return std::nullopt;
    // Recorded only after the arguments, since add_note() takes the token before the cursor as the
    // construct's end.
    note(NoteKind::claim, *at, *at, verb);
    return Claim{verb, *args};
}

// numeric -> ( '$add' | '$sub' | '$mul' | '$div' | '$lt' | '$neg' | '$key' ) arguments
std::optional<Goal> Parser::numeric_goal() {
    for (const NumericForm& n : numeric_forms) {
        if (!test_keyword(n.keyword))
            continue;
        // Once a keyword has matched, bad arguments fail the whole form and no other keyword is
        // tried. For $lt the first four tests miss, the fifth matches, and two numbers are read.
        std::optional<ObjectList> args = arguments(numeric_logos(n.op, n.arity));
        if (!args)
            return std::nullopt;
        Goal g = simple_goal(GoalKind::numeric);
        g.op = n.op;
        g.objects = *args;
        return g;
    }
    return std::nullopt;
}

// type_test -> ( '$var' | '$name' | ... ) '(' tested_object ')'
std::optional<Goal> Parser::type_test(Keyword keyword, GoalKind kind) {
    if (!test_keyword(keyword))
        return std::nullopt;
    // Only the keyword is read here; what follows it, the parentheses included, is left to
    // tested_object().
    std::optional<Object> tested = tested_object();
    if (!tested)
        return std::nullopt;
    Goal g = simple_goal(kind);
    g.objects = m_arena.copy(std::span<const Object>(&*tested, 1));
    return g;
}

// eeq -> logo ':' object '=' '=' object ;  unify -> logo ':' object '=' object
std::optional<Goal> Parser::equation(GoalKind kind) {
    // Both sides are read against this one logo, which is written once, before the colon.
    const Logo* l = logo();
    if (!l || !expect_punct(Punct::colon_))
        return std::nullopt;
    Object both[2];
    std::optional<Object> left = object(*l);
    if (!left || !expect_punct(Punct::equals_))
        return std::nullopt;
    // With a single '=' the strict form stops here; goal() then goes back to the logo, and the
    // unification form later reads the same text from the start.
    if (kind == GoalKind::eeq && !expect_punct(Punct::equals_))
        return std::nullopt;
    std::optional<Object> right = object(*l);
    if (!right)
        return std::nullopt;
    both[0] = *left;
    both[1] = *right;
    Goal g = simple_goal(kind);
    g.objects = m_arena.copy(std::span<const Object>(both, 2));
    return g;
}

// if_else -> '{' goal_sequence '-' '>' goal_sequence ';' goal_sequence '}'
std::optional<Goal> Parser::if_else() {
    if (!test_punct(Punct::lbrace_))
        return std::nullopt;
    // In text order: the sequence before the arrow, the one after it, and the one after the
    // semicolon. They are stored in `lists`, which cond also uses, so the goal's kind tells how to
    // read them.
    GoalList parts[3];
    std::optional<GoalList> part = goal_sequence();
    if (!part)
        return std::nullopt;
    parts[0] = *part;
    // A mismatch consumes nothing, so the message stands at the token where the arrow should
    // begin.
    if (!test_arrow()) {
        report_expected("->");
        return std::nullopt;
    }
    if (!(part = goal_sequence()))
        return std::nullopt;
    parts[1] = *part;
    // The operands must stay in this order: the semicolon has to be consumed before the last
    // sequence can start behind it.
    if (!expect_punct(Punct::semicolon_) || !(part = goal_sequence()))
        return std::nullopt;
    parts[2] = *part;
    if (!expect_punct(Punct::rbrace_))
        return std::nullopt;
    Goal g = simple_goal(GoalKind::if_else);
    g.lists = m_arena.copy(std::span<const GoalList>(parts, 3));
    return g;
}

// repeat_until -> '$repeat' cond '$until' cond
std::optional<Goal> Parser::repeat_until() {
    if (!test_keyword(Keyword::repeat_))
        return std::nullopt;
    std::optional<CondList> body = cond();
    if (!body || !expect_keyword(Keyword::until_))
        return std::nullopt;
    std::optional<CondList> until = cond();
    if (!until)
        return std::nullopt;
    Goal g = simple_goal(GoalKind::repeat_until);
    // The two alternatives lists are kept apart, the body in `lists` and the condition after
    // $until in `until`.
    g.lists = *body;
    g.until = *until;
    return g;
}

// cond -> '(' goal_sequence { ';' goal_sequence } ')'
std::optional<CondList> Parser::cond() {
    if (!test_punct(Punct::lparen_))
        return std::nullopt;
    // A cond inside an alternative pushes its lists above this frame, so the outer alternatives
    // stay together and in order.
    ScratchFrame<GoalList> frame(m_list_stack);
    std::optional<GoalList> alternative = goal_sequence();
    if (!alternative)
        return std::nullopt;
    frame.push(*alternative);
    while (test_punct(Punct::semicolon_)) {
        poll_break();
        // An empty alternative counts too: `($yes;)` gives two lists, the second one empty. This
        // fails only when a goal is missing after a comma.
        if (!(alternative = goal_sequence()))
            return std::nullopt;
        frame.push(*alternative);
    }
    if (!expect_punct(Punct::rparen_))
        return std::nullopt;
    return m_arena.copy(frame.items());
}

// get -> '$get' '(' logo ':' object ')'
std::optional<Goal> Parser::get_goal() {
    // The missing parenthesis is reported only once $get has matched, so trying this form on some
    // other goal adds no message.
    if (!test_keyword(Keyword::get_) || !expect_punct(Punct::lparen_))
        return std::nullopt;
    const Logo* l = logo();
    if (!l || !expect_punct(Punct::colon_))
        return std::nullopt;
    std::optional<Object> target = object(*l);
    if (!target || !expect_punct(Punct::rparen_))
        return std::nullopt;
    Goal g = simple_goal(GoalKind::get);
    g.objects = m_arena.copy(std::span<const Object>(&*target, 1));
    return g;
}

// put -> ( '$put_indexed' | '$put' ) '(' logo_or_error ':' object ')'
std::optional<Goal> Parser::put_goal() {
    // Left unset here because both branches that go on assign it; the third one returns.
    IndexMode mode;
    if (test_keyword(Keyword::put_indexed_))
        mode = IndexMode::indexes;
    else if (test_keyword(Keyword::put_))
        mode = IndexMode::no_indexes;
    else
        return std::nullopt;
    if (!expect_punct(Punct::lparen_))
        return std::nullopt;
    const Logo* l = logo_or_error();
    if (!l || !expect_punct(Punct::colon_))
        return std::nullopt;
    std::optional<Object> shown = object(*l);
    if (!shown || !expect_punct(Punct::rparen_))
        return std::nullopt;
    Goal g = simple_goal(GoalKind::put);
    g.mode = mode;
    g.objects = m_arena.copy(std::span<const Object>(&*shown, 1));
    return g;
}

// make -> '$make' '(' logo_or_error ':' object ',' claim ',' object ')'   (then the make checks)
std::optional<Goal> Parser::make_goal() {
    // The position is kept for make_checks(), which runs after the cursor has moved to the end of
    // the goal.
    std::optional<Offset> at = test_keyword(Keyword::make_);
    if (!at || !expect_punct(Punct::lparen_))
        return std::nullopt;
    const Logo* l = logo_or_error();
    if (!l || !expect_punct(Punct::colon_))
        return std::nullopt;
    std::optional<Object> templ = object(*l);
    if (!templ || !expect_punct(Punct::comma_))
        return std::nullopt;
    // claim() may consume the '@' and more before it fails; going back puts "<claim> expected." at
    // the start of the bad claim.
    Mark before_claim = mark();
    std::optional<Claim> collected = claim();
    if (!collected) {
        restore(before_claim);
        report_expected("<claim>");
        return std::nullopt;
    }
    if (!expect_punct(Punct::comma_))
        return std::nullopt;
    // The result is read against a star logo over the template's own logo. It is made in the arena
    // because the object read with it points at it and outlives this call.
    const Logo* list_logo = make_logo(Logo{LogoKind::star, {}, {}, l});
    std::optional<Object> result = object(*list_logo);
    if (!result || !expect_punct(Punct::rparen_))
        return std::nullopt;
    // Comes last because it compares all three parts. If it says no, the form fails like any
    // other, and goal() undoes it and tries the rest.
    if (!make_checks(*at, *templ, *collected, *result))
        return std::nullopt;
    // The order is fixed for whoever reads the goal: the template first, the result second, with
    // the claim kept apart in `claim`.
    Object both[2] = {*templ, *result};
    Goal g = simple_goal(GoalKind::make);
    g.claim = *collected;
    g.objects = m_arena.copy(std::span<const Object>(both, 2));
    return g;
}

}  // namespace frontend
