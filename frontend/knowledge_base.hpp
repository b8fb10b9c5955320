#pragma once
// The stored knowledge: logo definitions, topics with their paragraphs, the
// question, and the two flags that steer a search. Tables keep insertion order
// ("replace" removes and appends at the end) and find names by hash.
//
// The trees of the stored description live in description_arena(), those of the
// question in question_arena(); clearing the entries frees them. The question's
// trees may point into the description's arena: clearing the description always
// clears the question too.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frontend/arena.hpp"
#include "frontend/model.hpp"

namespace frontend {

struct MapEntry {
    Offset position;
    std::string_view name;
    Mapping mapping;
};

struct TopicEntry {
    Offset position;
    std::string_view verb;
    LogoList logos;
    Paragraph paragraph;
};

enum class Flag { show_trace, pause_after_answers };

class KnowledgeBase {
public:
    KnowledgeBase();

    Arena& description_arena() { return *m_description_arena; }
    Arena& question_arena() { return *m_question_arena; }

    // Removes every map, topic and question entry (and frees their arenas).
    void clear_description();
    // Removes the question entry (and frees its arena).
    void clear_question();

    const MapEntry* find_logo(std::string_view name) const;
    void add_logo(const MapEntry& entry);      // name must be new
    void replace_logo(const MapEntry& entry);  // remove the entry of that name, append

    const TopicEntry* find_topic(std::string_view verb) const;
    void add_topic(const TopicEntry& entry);
    void replace_topic(const TopicEntry& entry);

    void set_question(GoalList goals);
    const GoalList* question() const { return m_question ? &*m_question : nullptr; }

    // All entries in table order.
    std::vector<const MapEntry*> logos() const;
    std::vector<const TopicEntry*> topics() const;

    void set_flag(Flag flag);
    void clear_flag(Flag flag);
    bool test_flag(Flag flag) const;

    // Bumped whenever the description changes, so compiled forms can tell
    // when they are stale.
    unsigned generation() const { return m_generation; }

private:
    template <class Entry>
    struct Table {
        std::vector<std::optional<Entry>> entries;  // removed entries leave a hole
        std::unordered_map<std::string_view, std::size_t> index;
        std::size_t holes = 0;
        void clear();
        const Entry* find(std::string_view name) const;
        void add(std::string_view name, const Entry& entry);
        void replace(std::string_view name, const Entry& entry);
        std::vector<const Entry*> list() const;
    };

    std::unique_ptr<Arena> m_description_arena;
    std::unique_ptr<Arena> m_question_arena;
    Table<MapEntry> m_logos;
    Table<TopicEntry> m_topics;
    std::optional<GoalList> m_question;
    bool m_show_trace = false;
    bool m_pause_after_answers = false;
    unsigned m_generation = 0;
};

}  // namespace frontend
