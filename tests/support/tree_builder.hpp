/*
 * Turns nested calls into linked model nodes, built from the inside out: values go into objects,
 * objects into claims, claims into goal lists, and those into alternatives. Value builders get a
 * blank node from one private helper, fill in the fields their kind uses and hand it out as const.
 * Because nodes point into the arena, the builder has to outlive every tree made with it.
 */
#pragma once
// Builds model trees by hand for printer and engine tests. Everything lives
// in the builder's arena.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/model.hpp"

namespace test_support {

using namespace frontend;

class TreeBuilder {
public:
    Arena arena;

    // The statics are built once and shared by all builders, so this logo lies outside the arena
    // and its address is the same in each call.
    const Logo* term_logo() {
        static const Spec term[] = {Spec{SpecKind::term}};
        static const Logo logo{LogoKind::index, {}, term};
        return &logo;
    }
    const Logo* named(std::string_view name) { return arena.make<Logo>(LogoKind::logo, arena.copy(name)); }
    // The specs are copied because the array behind an initializer list ends with the calling
    // expression.
    const Logo* index(std::initializer_list<Spec> specs) {
        return arena.make<Logo>(LogoKind::index, std::string_view{}, arena.copy(std::span<const Spec>(specs.begin(), specs.size())));
    }
    const Logo* star(const Logo* element) {
        return arena.make<Logo>(LogoKind::star, std::string_view{}, SpecList{}, element);
    }
    LogoList logos(std::initializer_list<const Logo*> items) {
        return arena.copy(std::span<const Logo* const>(items.begin(), items.size()));
    }

    const Value* var(std::string_view name) { return value(ValueKind::var, name); }
    const Value* name(std::string_view text, std::initializer_list<const Value*> args = {}) {
        Value* v = make_value(ValueKind::name, text);
        v->args = objects(args);
        return v;
    }
    // The sign is held apart from the digits, so minus twelve is number("12", Sign::minus); the
    // node's text stays empty.
    const Value* number(std::string_view digits, Sign sign = Sign::plus) {
        Value* v = make_value(ValueKind::number, {});
        v->number = Number{sign, arena.copy(digits)};
        return v;
    }
    const Value* quote(std::string_view text) { return value(ValueKind::quote, text); }
    const Value* asciicode(std::uint8_t code) {
        Value* v = make_value(ValueKind::asciicode, {});
        v->code = code;
        return v;
    }
    const Value* scancode(std::uint8_t code) {
        Value* v = make_value(ValueKind::scancode, {});
        v->code = code;
        return v;
    }
    const Value* nil() { return make_value(ValueKind::nil, {}); }
    const Value* cons(const Value* head, const Value* tail) {
        Value* v = make_value(ValueKind::cons, {});
        v->args = objects({head, tail});
        return v;
    }
    // Works from the last item back, since each cell needs its finished tail: {a, b} gives cons(b,
    // nil), then cons(a, that). A given tail replaces nil, and with no items the result is the
    // tail itself.
    const Value* list(std::initializer_list<const Value*> items, const Value* tail = nullptr) {
        const Value* out = tail ? tail : nil();
        for (auto it = items.end(); it != items.begin();) {
            --it;
            out = cons(*it, out);
        }
        return out;
    }

    Object object(const Value* value, const Logo* logo = nullptr) { return Object{logo ? logo : term_logo(), value}; }
    // Gives each value the term logo; to use another logo, call object() directly. The vector is
    // only scratch space, so the result is copied into the arena.
    ObjectList objects(std::initializer_list<const Value*> values) {
        std::vector<Object> items;
        for (const Value* v : values)
            items.push_back(object(v));
        return arena.copy(items);
    }

    Goal goal(GoalKind kind) { return Goal{kind}; }
    // The goal is returned by value, but its verb and arguments point into the arena.
    Goal claim(std::string_view verb, std::initializer_list<const Value*> args) {
        Goal g{GoalKind::claim};
        g.claim = Claim{arena.copy(verb), objects(args)};
        return g;
    }
    GoalList goals(std::initializer_list<Goal> items) {
        return arena.copy(std::span<const Goal>(items.begin(), items.size()));
    }
    CondList alternatives(std::initializer_list<GoalList> items) {
        return arena.copy(std::span<const GoalList>(items.begin(), items.size()));
    }

private:
    // Returns a non-const pointer so that the caller can still set args, number or code.
    Value* make_value(ValueKind kind, std::string_view text) {
        Value* v = arena.make<Value>();
        v->kind = kind;
        v->text = arena.copy(text);
        return v;
    }
    const Value* value(ValueKind kind, std::string_view text) { return make_value(kind, text); }
};

}  // namespace test_support
