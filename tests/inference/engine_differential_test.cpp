// The engine against the plain reference prover on random small programs:
// the same answers, the same output (put, nl, trace lines, diagnostics) and
// the same abandonment, program after program.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "../support/memory_console.hpp"
#include "frontend/edit_messages.hpp"
#include "frontend/parser.hpp"
#include "frontend/scanner.hpp"
#include "inference/search.hpp"
#include "base/error.hpp"
#include "prover_outcomes.hpp"
#include "reference_engine.hpp"

namespace {

// Writes random programs whose topics only call topics after them, so every
// search ends.
class ProgramWriter {
public:
    // `with_get`: goals may read a term with `get`; input() gives the lines.
    explicit ProgramWriter(unsigned seed, bool with_get = false) : m_rng(seed), m_with_get(with_get) {}

    std::string description() {
        m_topics = 2 + pick(3);
        m_arity.clear();
        std::ostringstream out;
        for (int t = 0; t < m_topics; ++t) {
            m_arity.push_back(1 + pick(2));
            out << "$topic @t" << t << "(";
            for (int a = 0; a < m_arity[t]; ++a)
                out << (a ? ", " : "") << "{$term}";
            out << ")\n";
        }
        for (int t = 0; t < m_topics; ++t) {
            out << "$para @t" << t << "\n";
            int rules = 1 + pick(3);
            for (int r = 0; r < rules; ++r) {
                m_numbers = 0;
                out << "$rule @t" << t << "(" << args(m_arity[t]) << ")";
                int goals = pick(4);
                if (goals > 0)
                    out << " $if " << goal_list(t, goals);
                out << ".\n";
            }
            out << "$end_para\n";
        }
        return out.str();
    }

    std::string question() {
        m_numbers = 0;
        std::string q = goal_list(-1, 1 + pick(3), true);
        return q + ".\n";
    }

    // Lines for `get`: names of the rules' and the question's variables, a
    // new name, terms holding them (which show their numbers), constants and
    // lines that do not parse or leave text over.
    std::deque<std::string> input() {
        static const char* const lines[] = {"X", "Y", "Z", "W", "T", "U", "Q", "R", "New",
                                            "f(X)", "g(Y, Z)", "[W | T]", "[U, a]", "g(New, Z)",
                                            "a", "0", "-3", "\"s\"", "f(", "X Y"};
        std::deque<std::string> out;
        for (int i = 0; i < 12; ++i)
            out.emplace_back(lines[pick(20)]);
        return out;
    }

private:
    int pick(int n) { return static_cast<int>(m_rng() % static_cast<unsigned>(n)); }

    std::string var(bool question) {
        static const char* const rule_vars[] = {"X", "Y", "Z", "W"};
        static const char* const question_vars[] = {"Q", "R", "_S", "#"};
        return question ? question_vars[pick(4)] : rule_vars[pick(4)];
    }

    std::string term(int depth, bool question = false) {
        int choice = pick(depth > 0 ? 11 : 7);
        switch (choice) {
        case 0:
        case 1:
        case 2: return var(question);
        case 3: return pick(2) ? "a" : "b";
        case 4: {
            static const char* const numbers[] = {"0", "1", "-0", "2", "-3"};
            return numbers[pick(5)];
        }
        case 5: return "[]";
        case 6: return pick(2) ? "\"s\"" : "'c'";
        case 7: return "f(" + term(depth - 1, question) + ")";
        case 8: return "g(" + term(depth - 1, question) + ", " + term(depth - 1, question) + ")";
        case 9: return "[" + term(depth - 1, question) + " | " + tail(question) + "]";
        default: return "[" + term(depth - 1, question) + ", " + term(depth - 1, question) + "]";
        }
    }

    // List tails and make results: variables of their own, always lists.
    std::string tail(bool question) {
        static const char* const rule_tails[] = {"T", "U", "[]"};
        static const char* const question_tails[] = {"L", "_M", "[]"};
        return question ? question_tails[pick(3)] : rule_tails[pick(3)];
    }

    std::string args(int n, bool question = false, const std::string& first = "") {
        std::string out;
        for (int i = 0; i < n; ++i) {
            if (i)
                out += ", ";
            out += (i == 0 && !first.empty()) ? first : term(2, question);
        }
        return out;
    }

    std::string call(int from, bool question, const std::string& first = "") {
        int t = from + 1 + pick(m_topics - from - 1);
        return "@t" + std::to_string(t) + "(" + args(m_arity[t], question, first) + ")";
    }

    std::string goal_list(int from, int n, bool question = false) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += (i ? ", " : "") + goal(from, question, 2);
        return out;
    }

    std::string goal(int from, bool question, int depth) {
        bool can_call = from + 1 < m_topics;
        if (m_with_get && pick(6) == 0)
            return "$get({$term}: " + (pick(2) ? var(question) : term(1, question)) + ")";
        int choice = pick(depth > 0 ? 16 : 10);
        switch (choice) {
        case 0:
        case 1:
        case 2: return can_call ? call(from, question) : "$yes";
        case 3: return "{$term}: " + term(2, question) + " = " + term(2, question);
        case 4: return "{$term}: " + term(1, question) + " == " + term(1, question);
        case 5: {
            static const char* const tests[] = {"$var", "$name", "$number", "$quote"};
            std::string v = var(question);
            if (v == "#")
                return "$yes";
            return "{$term}: " + v + " = " + v + ", " + tests[pick(4)] + "(" + v + ")";
        }
        case 6: return "$put({$term}: " + term(2, question) + ")";
        case 7: return pick(3) ? "$nl" : (pick(2) ? "$trace" : "$no_trace");
        case 8: {
            std::string n = "N" + std::to_string(m_numbers++);
            static const char* const ops[] = {"$add", "$sub", "$mul"};
            static const char* const numbers[] = {"0", "-0", "7", "-2", "123456789012345678901"};
            return std::string(ops[pick(3)]) + "(" + numbers[pick(5)] + ", " + numbers[pick(5)] + ", " + n +
                   "), $put({$number}: " + n + ")";
        }
        case 9: return pick(4) ? "$yes" : "$zap";
        case 10: return "$non " + goal(from, question, depth - 1);
        case 11:
        case 12:
            // A get right after backtracking out of a call reads the table
            // the call's rules left, those its index skipped included.
            if (m_with_get && can_call && pick(2))
                return "( " + call(from, question, pick(2) ? "a" : "b") + ", $zap ; $get({$term}: " +
                       var(question) + ") )";
            return "( " + goal(from, question, depth - 1) + " ; " + goal(from, question, depth - 1) + " )";
        case 13:
            return "{ " + goal(from, question, depth - 1) + " -> " + goal(from, question, depth - 1) + " ; " +
                   goal(from, question, depth - 1) + " }";
        default: {
            // Programs with `get` have no make: the names its proofs used stay
            // taken after it, which the loose names of the reference do not model.
            if (!can_call || m_with_get)
                return "$yes";
            std::string v = question ? "Q" : "X";
            return "$make({$term}: " + v + ", " + call(from, question, v) + ", " + tail(question) +
                   ")";
        }
        }
    }

    std::mt19937 m_rng;
    bool m_with_get = false;
    int m_topics = 0;
    std::vector<int> m_arity;
    int m_numbers = 0;
};

using test_support::Outcome;

constexpr std::size_t max_answers = 40;

Outcome run_engine(frontend::KnowledgeBase& kb) {
    // Unreachable slots are cleared every few variables and the collector
    // runs after every large number made, so a variable or a number that it
    // wrongly takes for unreachable changes the results.
    return test_support::run_engine(kb, max_answers, test_support::collecting_limits(2, true));
}

Outcome run_reference(frontend::KnowledgeBase& kb) { return test_support::run_reference(kb, max_answers); }

Outcome run_engine(frontend::KnowledgeBase& kb, std::deque<std::string> lines) {
    return test_support::run_engine(kb, max_answers, test_support::collecting_limits(2, true), std::move(lines));
}

TEST(EngineDifferential, RandomProgramsGiveTheReferenceResults) {
    int compared = 0;
    int with_answers = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        ProgramWriter writer(seed);
        std::string description = writer.description();
        std::string question = writer.question();
        frontend::KnowledgeBase kb;
        std::string log;  // what the parser wrote: not compared
        if (!test_support::compile(description, true, kb, log) || !test_support::compile(question, false, kb, log))
            continue;
        Outcome engine = run_engine(kb);
        Outcome reference = run_reference(kb);
        ++compared;
        if (!engine.answers.empty())
            ++with_answers;
        ASSERT_EQ(engine.answers, reference.answers) << "seed " << seed << "\n" << description << question;
        ASSERT_EQ(engine.output, reference.output) << "seed " << seed << "\n" << description << question;
        ASSERT_EQ(engine.error, reference.error) << "seed " << seed << "\n" << description << question;
    }
    // The generator must keep producing programs the parser accepts and that answer.
    EXPECT_GT(compared, 600);
    EXPECT_GT(with_answers, 200);
}

}  // namespace

namespace {

// Programs that read terms with `get`: the names typed are looked up in the
// renaming table of the rule application renamed last (only its head when
// that did not unify), also when the index skipped the rules after it, and
// after backtracking out of it.
TEST(EngineDifferential, RandomProgramsWithGetGiveTheReferenceResults) {
    int compared = 0;
    int with_get_answers = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        ProgramWriter writer(seed, true);
        std::string description = writer.description();
        std::string question = writer.question();
        std::deque<std::string> lines = writer.input();
        frontend::KnowledgeBase kb;
        std::string log;
        if (!test_support::compile(description, true, kb, log) || !test_support::compile(question, false, kb, log))
            continue;
        Outcome engine = run_engine(kb, lines);
        Outcome reference = test_support::run_reference(kb, max_answers, lines);
        ++compared;
        if (!engine.answers.empty() && engine.output.find("{$term}:") != std::string::npos)
            ++with_get_answers;
        std::string input;
        for (const std::string& line : lines)
            input += line + "\n";
        ASSERT_EQ(engine.answers, reference.answers) << "seed " << seed << "\n" << description << question << input;
        ASSERT_EQ(engine.output, reference.output) << "seed " << seed << "\n" << description << question << input;
        ASSERT_EQ(engine.error, reference.error) << "seed " << seed << "\n" << description << question << input;
    }
    EXPECT_GT(compared, 600);
    EXPECT_GT(with_get_answers, 100);
}

}  // namespace
