/*
 * Turns an error number into its text, shows it in a message box, then logs it, whether or not the
 * box could be opened.
 */
#include "presentation/error_report.hpp"

#include "platform/error_messages.hpp"

namespace presentation {

void report_error(WindowServices& services, const std::vector<std::string>& message_files, int number) {
    report_error_text(services, platform::error_message_text(message_files, number));
}

void report_error_text(WindowServices& services, const std::string& text) {
    services.message_box(text, EscMode::esc_disabled);
    services.log_event("Interrupt!");
    services.log_event(text);
}

}  // namespace presentation
