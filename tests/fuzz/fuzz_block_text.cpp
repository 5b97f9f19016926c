// Arbitrary bytes as the clipboard's text, pasted into a program of random size: never a
// crash, never more than 999 logics, every cell of the result storable.
#include "core/ladder/editing/clipboard.h"
#include "core/project/ladder_section.h"
#include "core/session/block_clipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace velmora;

namespace {

// Stands in for the user: every question is answered Ok, and every input request gets position, so
// the paste runs unattended.
class Answers : public Prompts {
public:
    std::string position;
    Answer ask(Kind, const std::string&, Buttons) override { return Answer::Ok; }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return position;
    }
};

// Stands in for the clipboard: read hands out the fuzz bytes, and write keeps whatever the paste
// stores.
class Text : public ClipboardText {
public:
    std::string text;
    std::optional<std::string> read() override { return text; }
    void write(const std::string& value) override { text = value; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Three header bytes are needed: two choose the logic count, and the third chooses the paste
    // position.
    if (size < 3) {
        return 0;
    }
    // The two bytes form a little-endian value; the modulo plus 1 keeps count within
    // 1..kMaxLogics.
    const int count = 1 + (data[0] | (data[1] << 8)) % ladder::kMaxLogics;
    ladder::EditorSession session;
    ladder::setLogicCount(session.program, count);
    // Gives the program one real cell, so the paste meets existing content.
    session.program.logic(1).cell(1, 0).set("CNA1001010#%I0.0");
    Answers prompts;
    // The position runs from 1 to count+2, so it can name places past the last logic.
    prompts.position = std::to_string(1 + data[2] % (count + 2));
    Text text;
    text.text.assign(reinterpret_cast<const char*>(data + 3), size - 3);
    ladder::LadderClipboard clipboard;
    const Language language;
    pasteBlockFromClipboard(session, clipboard, text, prompts, language);
    // Whatever the paste does, the logic count must stay within 1..kMaxLogics.
    if (session.program.count() > ladder::kMaxLogics || session.program.count() < 1) {
        std::abort();
    }
    for (const auto& logic : session.program.logics) {
        for (const auto& column : logic.cells) {
            for (const auto& cell : column) {
                // Empty cells are skipped; every other cell must pass the same check a project
                // save applies.
                if (!cell.empty() && !project::storableCellText(cell.text)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
