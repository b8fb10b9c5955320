/*
 * Connects the slot table to the knowledge base; the callback's this stays valid because a Session
 * cannot be copied or moved.
 */
#include "shell/session.hpp"

#include "shell/compile_pipeline.hpp"

namespace shell {

Session::Session(platform::Desktop& d, std::vector<std::string> files) : desktop(d), message_files(std::move(files)) {
    slots.set_clear_knowledge([this](SlotKind kind) { clear_knowledge(knowledge, kind); });
}

}  // namespace shell
