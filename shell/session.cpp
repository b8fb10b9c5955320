#include "shell/session.hpp"

namespace shell {

void clear_slot_knowledge(frontend::KnowledgeBase& knowledge, SlotKind kind) {
    if (kind == SlotKind::say)
        knowledge.clear_description();
    else
        knowledge.clear_question();
}

Session::Session(platform::Desktop& d, std::vector<std::string> files) : desktop(d), message_files(std::move(files)) {
    slots.set_clear_knowledge([this](SlotKind kind) { clear_slot_knowledge(knowledge, kind); });
}

}  // namespace shell
