// A download history file of arbitrary bytes: whole records only, every record shows a date
// and time inside their ranges or none, and a record rebuilt from what it shows is valid.
#include "core/project/historico.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto records = project::historyRecords(bytes);
    // Only whole records count; a trailing partial record is dropped. For example, 2.5 records'
    // worth of bytes gives 2.
    if (records.size() != size / project::kHistoryRecordSize) {
        std::abort();
    }
    for (const auto& r : records) {
        const auto e = project::historyEntry(r);
        // A record is valid exactly when its first byte is zero.
        if (e.valid != (r[0] == 0)) {
            std::abort();
        }
        // A shown date must be year 1..9999, month 1..12 and day 1..31; a shown time must be
        // 0..23, 0..59 and 0..59.
        if (e.date && ((*e.date)[0] < 1 || (*e.date)[0] > 9999 || (*e.date)[1] < 1 ||
                       (*e.date)[1] > 12 || (*e.date)[2] < 1 || (*e.date)[2] > 31)) {
            std::abort();
        }
        if (e.time && ((*e.time)[0] < 0 || (*e.time)[0] > 23 || (*e.time)[1] < 0 ||
                       (*e.time)[1] > 59 || (*e.time)[2] < 0 || (*e.time)[2] > 59)) {
            std::abort();
        }
        // Round trip: the shown date and time go into a default header, a record is built from it,
        // and reading that record back must be valid and show the same date and time.
        if (e.date && e.time) {
            comm::TCabecalho h;
            h.year = static_cast<std::uint16_t>((*e.date)[0]);
            h.month = static_cast<std::uint16_t>((*e.date)[1]);
            h.day = static_cast<std::uint8_t>((*e.date)[2]);
            h.hours = static_cast<std::uint16_t>((*e.time)[0]);
            h.minutes = static_cast<std::uint16_t>((*e.time)[1]);
            h.seconds = static_cast<std::uint16_t>((*e.time)[2]);
            const auto back = project::historyEntry(project::historyRecord(h));
            if (!back.valid || back.date != e.date || back.time != e.time) {
                std::abort();
            }
        }
    }
    return 0;
}
