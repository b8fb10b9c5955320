/*
 * Passes a text through an outside program by way of a temporary file. The command comes from the
 * first setting that yields a word, the text is encoded and written out, the backend runs the
 * command on the path, and the file is read back only after status 0. A failure at any step gives
 * a result with a notice and no text, so the caller can keep what it has.
 */
#include "platform/editor_external.hpp"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "base/text_encoding.hpp"
#include "platform/process.hpp"

namespace platform {

namespace {

// A fresh temporary file holding the text; "" when it cannot be made.
std::string write_temporary(const std::string& text) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/vorkel-XXXXXX.txt";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkstemps fills in the X's in place, so it needs a writable buffer ending in NUL; 4 is the
    // length of ".txt", the part after the X's.
    int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
        return "";
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            ::close(fd);
            ::unlink(name.data());
            return "";
        }
        // write may take only part of the text, so the next round goes on from here.
        done += static_cast<std::size_t>(wrote);
    }
    // close can be the first call to report a failed write, so its result counts too.
    if (::close(fd) != 0) {
        ::unlink(name.data());
        return "";
    }
    return name.data();
}

}  // namespace

std::vector<std::string> external_editor_command(const char* visual, const char* editor) {
    for (const char* choice : {visual, editor}) {
        if (!choice)
            continue;
        std::vector<std::string> words = split_command(choice);
        if (!words.empty())
            return words;
    }
    return {"vi"};
}

std::vector<std::string> external_editor_command() {
    return external_editor_command(std::getenv("VISUAL"), std::getenv("EDITOR"));
}

ExternalEdit edit_externally(Backend& backend, const std::vector<std::string>& command, const std::string& text) {
    std::string path = write_temporary(base::encode_file_text(text, base::FileEncoding::utf8));
    if (path.empty())
        return {std::nullopt, "No temporary file for the external editor could be written."};
    // command must hold at least one word: the notice below uses command.front().
    std::vector<std::string> argv = command;
    argv.push_back(path);
    std::optional<int> status = backend.run_program(argv);
    ExternalEdit result;
    if (!status) {
        result.notice = "The external editor \"" + command.front() + "\" could not be started.";
    } else if (*status != 0) {
        result.notice = "The external editor ended with status " + std::to_string(*status) + "; the text is kept.";
    } else {
        if (std::optional<base::DecodedText> edited = base::read_decoded_text(path))
            result.text = std::move(edited->text);
        else
            result.notice = "The text could not be read back from the external editor.";
    }
    ::unlink(path.c_str());
    return result;
}

}  // namespace platform
