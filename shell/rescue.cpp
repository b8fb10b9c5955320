/*
 * Saves each marked slot's text under a fresh name and builds a report of where it went. For each
 * text it lists candidate directories in order of preference, picks an unused name in each and
 * stops at the first write that succeeds. The slots are only read, so a kept text stays marked in
 * the table.
 */
#include "shell/rescue.hpp"

#include <cstdlib>
#include <vector>

#include "platform/cp437.hpp"
#include "base/text_encoding.hpp"
#include "base/text_file.hpp"

namespace shell {

namespace {

// An empty directory gives the bare name, which is relative to the process's directory; "/" and
// "a" give "/a", not "//a".
std::string in_directory(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// The first name from base on that nothing uses yet.
std::string free_name(const std::string& base) {
    if (!base::path_exists(base))
        return base;
    // With "a.unsaved" taken this tries "a.unsaved.1" up to "a.unsaved.999", then gives "" to say
    // that no name is left here.
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = base + "." + std::to_string(n);
        if (!base::path_exists(candidate))
            return candidate;
    }
    return "";
}

}  // namespace

std::string keep_changed_texts(const SlotTable& slots, const std::string& current_directory) {
    std::string report;
    for (const SlotState& record : slots.records()) {
        if (!record.text.is_marked())
            continue;
        std::string name = record.file.is_nil() ? "unsaved." + std::string(slot_ext(record.kind))
                                                : base::file_name_of(*record.file.pc_dos);
        // The order is the preference: beside the text's own file if it has one, then the current
        // directory, then the temporary one.
        std::vector<std::string> places;
        if (!record.file.is_nil())
            places.push_back(base::directory_of(*record.file.pc_dos));
        places.push_back(current_directory);
        const char* tmp = std::getenv("TMPDIR");
        places.emplace_back(tmp && *tmp ? tmp : "/tmp");
        std::string kept;
        for (const std::string& place : places) {
            std::string path = free_name(in_directory(place, name + std::string(unsaved_suffix)));
            // An empty path and a failed write are treated alike: the next place gets its turn,
            // and kept stays empty if none works.
            if (!path.empty() &&
                base::write_file_atomic(path, base::encode_file_text(record.text.text, slots.file_encoding(record.kind)))) {
                kept = path;
                break;
            }
        }
        std::string slot(slot_name(record.kind));
        if (kept.empty())
            report += "vorkel: the changed " + slot + " could not be kept: no place to write it\n";
        else
            report += "vorkel: the changed " + slot + " is kept in " + platform::visible_file_name(kept) +
                      (record.file.is_nil() ? "" : " (" + platform::visible_file_name(*record.file.pc_dos) + " is unchanged)") +
                      "\n";
    }
    return report;
}

}  // namespace shell
