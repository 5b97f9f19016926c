// The HMI text readers (project form and stand-alone form) on arbitrary text: they never crash
// or hang, a program they accept keeps every invariant, and writing it, reading that back and
// writing again gives the same lines.
#include "core/hmi/hmi_text.h"
#include "core/text/line_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = text::splitLines(bytes);
    for (const hmi::TextForm form : {hmi::TextForm::Project, hmi::TextForm::StandAlone}) {
        const hmi::HmiReadResult read = hmi::readHmiLines(lines, form, "fuzz");
        if (!read) {
            if (read.reason.empty()) {
                std::abort(); // a refusal always says why
            }
            continue;
        }
        if (!hmi::checkInvariants(*read.program).empty()) {
            std::abort();
        }
        const std::vector<std::string> first = hmi::hmiLines(*read.program, form, "fuzz");
        const hmi::HmiReadResult again = hmi::readHmiLines(first, form, "fuzz");
        if (!again || !hmi::checkInvariants(*again.program).empty()) {
            std::abort(); // what the writer wrote must read back
        }
        if (hmi::hmiLines(*again.program, form, "fuzz") != first) {
            std::abort();
        }
    }
    return 0;
}
