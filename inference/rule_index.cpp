#include "inference/rule_index.hpp"

#include <bit>
#include <map>
#include <utility>

namespace inference {

// The key of a first head argument that matches only values with the same
// key; false for the kinds that have a list of their own and for heads that
// may match anything.
bool RuleIndex::keyed_head(const Term& head, Key& key, std::uint64_t& value) {
    switch (head.tag) {
    case Tag::atom:
        key = Key::atom;
        value = head.u;
        return true;
    case Tag::small:
        key = head.u == 0 || head.sign == Sign::plus ? Key::plus : Key::minus;
        value = head.u;
        return true;
    case Tag::name:
        key = Key::name;
        value = name_key(head.node->name, head.node->arity);
        return true;
    case Tag::ascii:
        key = Key::ascii;
        value = head.code;
        return true;
    case Tag::scan:
        key = Key::scan;
        value = head.code;
        return true;
    default:
        return false;
    }
}

void RuleIndex::build(const std::vector<const Term*>& first_args) {
    auto count = static_cast<std::uint32_t>(first_args.size());
    m_entries.clear();
    for (std::uint32_t k = 0; k < count; ++k)
        m_entries.push_back(k);
    m_entries.push_back(no_rule);
    m_cells.clear();
    m_on = false;

    // The lists: nil, cons, big, quote, the default one, then one per key.
    constexpr std::uint32_t nil = 0, cons = 1, big = 2, quote = 3, fallback = 4, first_keyed = 5;
    constexpr std::uint32_t every = no_rule;
    std::map<std::pair<Key, std::uint64_t>, std::uint32_t> lists_by_key;
    std::vector<std::uint32_t> list_of(count);
    std::size_t everywhere = 0;
    for (std::uint32_t k = 0; k < count; ++k) {
        const Term* head = first_args[k];
        Key key = Key::none;
        std::uint64_t value = 0;
        if (!head)
            list_of[k] = every;
        else if (keyed_head(*head, key, value))
            list_of[k] = lists_by_key.try_emplace({key, value}, first_keyed + lists_by_key.size()).first->second;
        else if (head->tag == Tag::nil)
            list_of[k] = nil;
        else if (head->tag == Tag::cons)
            list_of[k] = cons;
        else if (head->tag == Tag::big)
            list_of[k] = big;
        else if (head->tag == Tag::quote)
            list_of[k] = quote;
        else
            list_of[k] = every;
        if (list_of[k] == every)
            ++everywhere;
    }
    std::size_t nlists = first_keyed + lists_by_key.size();
    // Rules that match anything are in every list; past a bound the walk over
    // the paragraph is cheaper than the room the lists would take.
    std::size_t room = (count - everywhere) + nlists * (everywhere + 1);
    if (room > 16 * std::size_t(count) + 1024)
        return;

    std::vector<std::vector<std::uint32_t>> lists(nlists);
    for (std::uint32_t k = 0; k < count; ++k) {
        if (list_of[k] != every) {
            lists[list_of[k]].push_back(k);
            continue;
        }
        for (std::vector<std::uint32_t>& list : lists)
            list.push_back(k);
    }
    std::vector<std::uint32_t> offsets(nlists);
    for (std::size_t i = 0; i < nlists; ++i) {
        offsets[i] = static_cast<std::uint32_t>(m_entries.size());
        m_entries.insert(m_entries.end(), lists[i].begin(), lists[i].end());
        m_entries.push_back(no_rule);
    }
    m_nil = offsets[nil];
    m_cons = offsets[cons];
    m_big = offsets[big];
    m_quote = offsets[quote];
    m_default = offsets[fallback];

    if (!lists_by_key.empty()) {
        std::size_t capacity = std::bit_ceil(2 * lists_by_key.size());
        m_cells.assign(capacity, Cell{});
        m_mask = capacity - 1;
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
        for (const auto& [key, list] : lists_by_key) {
            std::uint64_t i = hash(key.first, key.second) >> m_shift;
            while (m_cells[i].key != Key::none)
                i = (i + 1) & m_mask;
            m_cells[i] = {key.second, key.first, offsets[list]};
        }
    }
    m_on = true;
}

}  // namespace inference
