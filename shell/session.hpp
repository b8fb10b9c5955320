#pragma once
// Everything the workbench works with, passed explicitly to the shell's
// actions: the desktop, the window table and its services, the knowledge
// base, the two text slots, the actions of the menu entries that other parts
// of the shell provide, and where the message and settings files are.

#include <functional>
#include <string>
#include <vector>

#include "frontend/knowledge_base.hpp"
#include "platform/desktop.hpp"
#include "presentation/window_services.hpp"
#include "presentation/window_table.hpp"
#include "shell/text_slots.hpp"

namespace shell {

// The actions behind the menu entries Description, Question, Search and the
// first two UI entries. An unset action does nothing.
struct MenuActions {
    std::function<void(SlotKind)> text_mode;
    std::function<void()> search;
    std::function<void()> set_colors;
    std::function<void()> save_colors;
};

struct Session {
    Session(platform::Desktop& desktop, std::vector<std::string> message_files);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    platform::Desktop& desktop;
    presentation::WindowTable table = presentation::WindowTable::built_in();
    presentation::WindowServices services{desktop, table};
    frontend::KnowledgeBase knowledge;
    SlotTable slots;  // discarding a slot clears the knowledge compiled from it
    MenuActions actions;
    std::vector<std::string> message_files;  // "VRK.ERR" places, see platform/error_messages.hpp
    std::string settings_path;               // the "CONFIG.VRK" read at start
};

}  // namespace shell
