/*
 * Gives logo trees small ids by writing each one out as a string key and looking that key up. The
 * exact key leads to the id; a second key, with the order and repeats of specs and the sign of
 * zero removed, leads to the compatibility class. A logo whose exact key is new is copied into the
 * arena, so a caller may drop its own tree after intern(). Ids are indexes into the logo and class
 * vectors, which must therefore grow together.
 */
#include "inference/logo_table.hpp"

#include <algorithm>

namespace inference {

using frontend::Logo;
using frontend::LogoKind;
using frontend::Spec;
using frontend::SpecKind;

namespace {

// Keys that decide sharing. Logos nest only as deep as the parser allows, so
// plain recursion is bounded here.
void logo_key(std::string& out, const Logo& logo, bool as_set);

// The length in front keeps keys apart when a text itself holds a separator: a;b becomes 3:a;b,
// which cannot be read as two entries.
void text_key(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

void spec_key(std::string& out, const Spec& spec, bool as_set) {
    switch (spec.kind) {
    case SpecKind::namespec:
        out += 'n';
        text_key(out, spec.text);
        out += '(';
        for (const Logo* l : spec.logos) {
            logo_key(out, *l, as_set);
            out += ',';
        }
        out += ')';
        break;
    case SpecKind::numberspec: {
        bool zero = spec.number.digits == "0" || spec.number.digits.empty();
        out += '#';
        // As a set, +0 and -0 both give #0 and so share a class; the exact key keeps the sign and
        // gives #+0 and #-0, two ids.
        if (!(as_set && zero))
            out += spec.number.sign == frontend::Sign::minus ? '-' : '+';
        out += zero ? std::string_view("0") : spec.number.digits;
        break;
    }
    case SpecKind::quotespec:
        out += 'q';
        text_key(out, spec.text);
        break;
    case SpecKind::asciicodespec:
        out += 'a';
        out += std::to_string(spec.code);
        break;
    case SpecKind::scancodespec:
        out += 's';
        out += std::to_string(spec.code);
        break;
    default:
        out += '$';
        out += std::to_string(static_cast<int>(spec.kind));
        break;
    }
}

void logo_key(std::string& out, const Logo& logo, bool as_set) {
    switch (logo.kind) {
    case LogoKind::logo:
        out += 'L';
        text_key(out, logo.name);
        break;
    case LogoKind::star:
        out += '*';
        logo_key(out, *logo.element, as_set);
        break;
    case LogoKind::index: {
        std::vector<std::string> keys;
        for (const Spec& s : logo.specs) {
            std::string k;
            spec_key(k, s, as_set);
            keys.push_back(std::move(k));
        }
        // Sorting and dropping repeats makes the key independent of how the specs were written:
        // a65, s1, a65 becomes I(a65;s1;), the same as s1, a65. Logos nested in a spec are reduced
        // the same way, since as_set is passed down.
        if (as_set) {
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        }
        out += "I(";
        for (const std::string& k : keys) {
            out += k;
            out += ';';
        }
        out += ')';
        break;
    }
    }
}

}  // namespace

LogoTable::LogoTable() {
    static const Spec number_spec{SpecKind::number};
    static const Spec key_specs[] = {Spec{SpecKind::asciicode}, Spec{SpecKind::scancode}};
    Logo number{LogoKind::index};
    number.specs = {&number_spec, 1};
    m_number_logo = intern(number);
    Logo key{LogoKind::index};
    key.specs = {key_specs, 2};
    m_key_logo = intern(key);
}

const Logo* LogoTable::copy(const Logo& logo) {
    // This first copy still shares the caller's texts, element and specs; they are replaced by
    // arena copies below.
    Logo* out = m_arena.make<Logo>(logo);
    out->name = m_arena.copy(logo.name);
    if (logo.element)
        out->element = copy(*logo.element);
    if (!logo.specs.empty()) {
        auto* specs = static_cast<Spec*>(m_arena.allocate(sizeof(Spec) * logo.specs.size(), alignof(Spec)));
        for (std::size_t i = 0; i < logo.specs.size(); ++i) {
            Spec s = logo.specs[i];
            s.text = m_arena.copy(s.text);
            s.number.digits = m_arena.copy(s.number.digits);
            if (s.number.digits.empty())
                s.number.digits = "0";
            if (!s.logos.empty()) {
                auto* logos = static_cast<const Logo**>(
                    m_arena.allocate(sizeof(const Logo*) * s.logos.size(), alignof(const Logo*)));
                for (std::size_t j = 0; j < s.logos.size(); ++j)
                    logos[j] = copy(*s.logos[j]);
                s.logos = {logos, s.logos.size()};
            }
            new (&specs[i]) Spec(s);
        }
        out->specs = {specs, logo.specs.size()};
    }
    return out;
}

std::uint32_t LogoTable::intern(const Logo& logo) {
    std::string identity;
    logo_key(identity, logo, false);
    auto found = m_by_identity.find(identity);
    if (found != m_by_identity.end())
        return found->second;
    std::string cls;
    logo_key(cls, logo, true);
    auto id = static_cast<std::uint32_t>(m_logos.size());
    // A known class is left as it is and its number returned; a new one gets the count so far, so
    // classes are numbered 0, 1, 2 without gaps.
    auto [it, added] = m_classes.emplace(cls, static_cast<std::uint32_t>(m_classes.size()));
    m_logos.push_back(copy(logo));
    m_compat.push_back(it->second);
    m_by_identity.emplace(std::move(identity), id);
    return id;
}

std::uint32_t LogoTable::star_of(std::uint32_t element) {
    Logo star{LogoKind::star};
    // Borrowing the element pointer is enough, since intern() copies the tree when the logo is
    // new.
    star.element = m_logos[element];
    return intern(star);
}

}  // namespace inference
