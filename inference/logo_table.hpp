#pragma once
// Logos interned to small ids. Two logos that are identical (same specs in the
// same order, minus zero apart from zero) share one id; every id also knows
// its compatibility class, shared by all logos that are equal as sets of
// specs, so that the logo checks of unification are integer compares.
// The table keeps its own copies of the logo trees.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/model.hpp"

namespace inference {

class LogoTable {
public:
    LogoTable();

    std::uint32_t intern(const frontend::Logo& logo);
    // The logo `*logo` of a list whose elements have the given logo.
    std::uint32_t star_of(std::uint32_t element);

    bool compatible(std::uint32_t a, std::uint32_t b) const { return a == b || m_compat[a] == m_compat[b]; }
    bool identical(std::uint32_t a, std::uint32_t b) const { return a == b; }
    const frontend::Logo& logo(std::uint32_t id) const { return *m_logos[id]; }

    // Ids of the fixed logos of the numeric and key goals.
    std::uint32_t number_logo() const { return m_number_logo; }
    std::uint32_t key_logo() const { return m_key_logo; }

private:
    const frontend::Logo* copy(const frontend::Logo& logo);

    frontend::Arena m_arena;
    std::vector<const frontend::Logo*> m_logos;
    std::vector<std::uint32_t> m_compat;
    std::unordered_map<std::string, std::uint32_t> m_by_identity;
    std::unordered_map<std::string, std::uint32_t> m_classes;
    std::uint32_t m_number_logo = 0;
    std::uint32_t m_key_logo = 0;
};

}  // namespace inference
