/*
 * Turns the name or mask a user types into names to open. Masks, extensions and paths are handled
 * as plain text; the directory scan at the end is the one part that reads the disk. It matches a
 * mask against names as the screen shows them but returns the disk spelling. Case is folded for
 * ASCII letters alone, so bytes of other characters compare as they are.
 */
#include "platform/file_mask.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text_encoding.hpp"

namespace platform {

namespace {

char lower(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

}  // namespace

bool is_mask(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

// The usual two-pointer match: on a mismatch after a '*', the star takes one
// byte more and the rest of the mask is tried again from there.
bool mask_matches(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t star = std::string_view::npos, star_name = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            star_name = n;
        } else if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++m;
            ++n;
        } else if (star != std::string_view::npos) {
            // With mask "*.say" and name "a.b.say" the star takes 0, 1, 2 and at last 3 bytes,
            // where ".say" fits the rest. Going back to the latest star is enough, since it can
            // take whatever an earlier one would.
            m = star + 1;
            n = ++star_name;
        } else {
            return false;
        }
    }
    // The name is used up, so stars left in the mask match nothing: "a*" fits "a", while "a?" does
    // not.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    return out;
}

std::string with_default_extension(std::string_view name, std::string_view extension) {
    std::size_t slash = name.rfind('/');
    std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    // The search starts at the second byte, so the dot of ".profile" is no extension and ".SAY" is
    // added. A name ending in '/' has no last component and stays as it is.
    if (last.empty() || last.find('.', 1) != std::string_view::npos)
        return std::string(name);
    return std::string(name) + "." + upper_ascii(extension);
}

std::string qualify_path(std::string_view name, std::string_view directory) {
    std::string joined = !name.empty() && name[0] == '/' ? std::string(name)
                                                           : std::string(directory) + "/" + std::string(name);
    // The parts are views into joined, which must stay unchanged until out is built.
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." at the root is dropped: "../../x" against "/a" gives "/x". Links on disk are
            // not looked at.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

std::vector<std::string> matching_files(const std::string& directory, std::string_view mask) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // A failed open or step sets error instead of throwing, and the loop ends with the names found
    // so far.
    fs::directory_iterator it(directory.empty() ? fs::path(".") : fs::path(directory), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // A separate code, so that an entry whose type cannot be read is skipped without ending
        // the scan.
        std::error_code status_error;
        if (!it->is_regular_file(status_error))
            continue;
        std::string name = it->path().filename().string();
        if (mask_matches(mask, base::screen_file_name(name)))
            names.push_back(std::move(name));
    }
    // The directory gives no fixed order; this one goes by bytes, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
