// The lines `get` reads: the first byte picks the logo, the rest is the line,
// scanned and read as one object of that logo as `get` reads it, then
// printed; nothing may crash.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/language_fixture.hpp"
#include "printers/trace_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::LanguageFixture fixture;
    if (size == 0)
        return 0;
    const frontend::Logo& logo = *fixture.logos[data[0] % fixture.logos.size()];
    std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
    frontend::EditMessages messages;
    fuzz::NullConsole console;
    frontend::TokenList tokens;
    frontend::Arena arena;
    try {
        if (!frontend::scan_text(line, tokens, arena, messages))
            return 0;
        frontend::ParseState state;
        frontend::ParseContext ctx{fixture.kb, messages, console, arena, nullptr};
        auto read = frontend::parse_object(tokens, logo, state, ctx);
        if (!read)
            return 0;
        if (read->consumed > tokens.size())
            __builtin_trap();
        std::string out;
        printers::write_logo(out, logo);
        printers::write_object(out, read->object);
    } catch (const base::Error&) {
    }
    return 0;
}
