// A controller's header answer: arbitrary bytes as a received frame. Nothing may crash; a
// decoded header has the controller's forms (version and reserved fields 0, passwords of at
// most four digits); its record is always found once appended, and the same data sent back
// as a header frame read again give the same header.
#include "core/comm/cabecalho.h"
#include "core/comm/frame.h"
#include "core/project/historico.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const auto header = comm::LeCabecalho(std::span(data, size));
    if (!header) {
        return 0;
    }
    if (header->version != 0 || header->reserved3 != 0 || header->reserved4 != 0 ||
        header->reserved5 != 0) {
        std::abort();
    }
    for (const auto& p : header->passwords) {
        if (p.size() > comm::kPasswordLength || p.empty()) {
            std::abort();
        }
    }
    const auto record = project::historyRecord(*header);
    const auto records = project::historyRecords(
        std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    if (records.size() != 1 || records[0] != record ||
        project::historyEntry(record).programSize != header->programSize) {
        std::abort();
    }
    // The data bytes as sent again: the same fields come back, passwords aside.
    std::array<std::uint8_t, 64> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = data[6 + i];
    }
    const auto again = comm::LeCabecalho(*comm::MontaQuadro(36, bytes));
    if (!again || again->programSize != header->programSize ||
        again->hmiStart != header->hmiStart || again->passwords != header->passwords) {
        std::abort();
    }
    return 0;
}
