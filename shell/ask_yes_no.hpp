#pragma once
// The shell's yes/no question: a one-line box on row 8 with the question and
// its default ("[Y/n]" or "[y/N]"), one key read just after the text. Esc
// gives no answer, which every caller takes as no.

#include <string>
#include <string_view>

#include "platform/keys.hpp"
#include "presentation/window_services.hpp"

namespace shell {

enum class YesNoDefault { default_is_yes, default_is_no };

// " " + question + " [Y/n] " (or " [y/N] ").
std::string yes_no_line(std::string_view question, YesNoDefault default_answer);

// The answer a key gives: with default yes only "n" (either case) is no, with
// default no only "y" is yes; Esc is never yes.
bool key_means_yes(platform::Key key, YesNoDefault default_answer);

// Succeeds (true) on yes; false on no, on Esc, and when the question window
// (confirm_w) has no table entry.
bool ask_yes_no(presentation::WindowServices& services, std::string_view question, YesNoDefault default_answer);

}  // namespace shell
