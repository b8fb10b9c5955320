// Data-file claims: the first byte picks the topic, the rest is the file. It
// is scanned and read claim by claim as the engine reads a data file, each
// claim printed; nothing may crash, and a claim read uses at least a token.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/language_fixture.hpp"
#include "printers/trace_writer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::LanguageFixture fixture;
    if (size == 0)
        return 0;
    const frontend::TopicEntry& topic = *fixture.topics[data[0] % fixture.topics.size()];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    frontend::EditMessages messages;
    fuzz::NullConsole console;
    frontend::TokenList tokens;
    frontend::Arena arena;
    try {
        if (!frontend::scan_text(text, tokens, arena, messages))
            return 0;
        std::size_t position = 0;
        while (position < tokens.size()) {
            frontend::Arena claim_arena;
            frontend::ParseContext ctx{fixture.kb, messages, console, claim_arena, nullptr};
            std::span<const frontend::Token> rest(tokens.data() + position, tokens.size() - position);
            auto read = frontend::parse_external_claim(rest, topic.verb, topic.logos, ctx);
            if (!read || read->consumed == 0)
                break;
            if (read->consumed > rest.size())
                __builtin_trap();
            std::string out;
            printers::write_claim(out, read->claim.verb, read->claim.args);
            position += read->consumed;
        }
    } catch (const base::Error&) {
        // an abandoned read (internal error) is a clean end
    }
    return 0;
}
