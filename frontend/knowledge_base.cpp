/*
 * Keeps the entries of a description in two tables, searchable by name and listed in order, along
 * with the current question and two flags. Each table pairs a vector of optional entries with an
 * index from name to position. Replacing leaves a hole in the vector, and compaction removes holes
 * once they dominate. Description and question have separate arenas, so a question can be dropped
 * alone.
 */
#include "frontend/knowledge_base.hpp"

namespace frontend {

namespace {
std::string_view key_of(const MapEntry& e) { return e.name; }
std::string_view key_of(const TopicEntry& e) { return e.verb; }
}  // namespace

template <class Entry>
void KnowledgeBase::Table<Entry>::clear() {
    entries.clear();
    index.clear();
    holes = 0;
}

template <class Entry>
const Entry* KnowledgeBase::Table<Entry>::find(std::string_view name) const {
    auto it = index.find(name);
    // The pointer leads into the vector, so a later add or replace can invalidate it.
    return it == index.end() ? nullptr : &*entries[it->second];
}

template <class Entry>
void KnowledgeBase::Table<Entry>::add(std::string_view name, const Entry& entry) {
    // Records the position that push_back is about to fill, so it has to come first.
    index[name] = entries.size();
    entries.push_back(entry);
}

template <class Entry>
void KnowledgeBase::Table<Entry>::replace(std::string_view name, const Entry& entry) {
    auto it = index.find(name);
    if (it != index.end()) {
        // Emptied, not erased, so the positions in the index stay right for the other entries. The
        // replacement goes to the end of the order.
        entries[it->second].reset();
        index.erase(it);
        ++holes;
    }
    // Compact once holes dominate, so repeated replacing stays linear overall.
    if (holes > 64 && holes * 2 > entries.size()) {
        // With 130 slots, 65 holes are left alone (130 > 130 fails), while 66 trigger compaction
        // down to 64 entries.
        std::vector<std::optional<Entry>> kept;
        kept.reserve(entries.size() - holes);
        index.clear();
        for (auto& e : entries) {
            if (!e)
                continue;
            kept.push_back(e);
        }
        entries = std::move(kept);
        // Every entry behind a hole has moved, so the index is rebuilt from the entries' own
        // names.
        for (std::size_t i = 0; i < entries.size(); ++i)
            index[key_of(*entries[i])] = i;
        holes = 0;
    }
    add(name, entry);
}

template <class Entry>
std::vector<const Entry*> KnowledgeBase::Table<Entry>::list() const {
    std::vector<const Entry*> out;
    out.reserve(entries.size() - holes);
    for (auto& e : entries)
        if (e)
            out.push_back(&*e);
    return out;
}

KnowledgeBase::KnowledgeBase()
    : m_description_arena(std::make_unique<Arena>()), m_question_arena(std::make_unique<Arena>()) {}

void KnowledgeBase::clear_description() {
    // The question and both tables are emptied before the arena is replaced, so no entry remains
    // that could point into freed memory.
    clear_question();
    m_logos.clear();
    m_topics.clear();
    m_description_arena = std::make_unique<Arena>();
    // Rises with each change to the logos or topics, but not with a new question.
    ++m_generation;
}

void KnowledgeBase::clear_question() {
    m_question.reset();
    m_question_arena = std::make_unique<Arena>();
}

const MapEntry* KnowledgeBase::find_logo(std::string_view name) const { return m_logos.find(name); }
void KnowledgeBase::add_logo(const MapEntry& entry) {
    m_logos.add(entry.name, entry);
    ++m_generation;
}
void KnowledgeBase::replace_logo(const MapEntry& entry) {
    m_logos.replace(entry.name, entry);
    ++m_generation;
}

const TopicEntry* KnowledgeBase::find_topic(std::string_view verb) const { return m_topics.find(verb); }
void KnowledgeBase::add_topic(const TopicEntry& entry) {
    m_topics.add(entry.verb, entry);
    ++m_generation;
}
void KnowledgeBase::replace_topic(const TopicEntry& entry) {
    m_topics.replace(entry.verb, entry);
    ++m_generation;
}

void KnowledgeBase::set_question(GoalList goals) { m_question = goals; }

std::vector<const MapEntry*> KnowledgeBase::logos() const { return m_logos.list(); }
std::vector<const TopicEntry*> KnowledgeBase::topics() const { return m_topics.list(); }

// Any flag but show_trace means m_pause_after_answers, here and in the two methods below; a third
// flag would need all three changed.
void KnowledgeBase::set_flag(Flag flag) {
    (flag == Flag::show_trace ? m_show_trace : m_pause_after_answers) = true;
}
void KnowledgeBase::clear_flag(Flag flag) {
    (flag == Flag::show_trace ? m_show_trace : m_pause_after_answers) = false;
}
bool KnowledgeBase::test_flag(Flag flag) const {
    return flag == Flag::show_trace ? m_show_trace : m_pause_after_answers;
}

}  // namespace frontend
