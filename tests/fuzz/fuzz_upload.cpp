// The upload fed arbitrary answers: the input is a run of records, each a kind byte, a length
// byte and that many bytes. Kind 0 answers the frame in flight with the awaited code and the
// record's bytes as data; kind 1 delivers the record's bytes raw; kind 2 lets the time-out
// expire; kind 3 answers with the record's first byte as the code. Nothing may crash or hang,
// the procedure must be over when the input is (after two expiries), and a project is handed
// over only by an upload that completed, once.
#include "core/comm/comunicacao.h"
#include "core/comm/frame.h"
#include "core/comm/procedimento.h"
#include "core/comm/upload.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <unistd.h>

namespace {

using velmora::Bytes;

constexpr std::string_view kControllerMap =
    "ADDBUFFER = 0010\nTAMBUFFER = 0010\nADDTIMERBASE = 0020\nTAMTIMERBASE = 0040\n"
    "ADDTIMERSTORE = 0060\nTAMTIMERSTORE = 0040\nADDLINHA = 00A0\nTAMLINHA = 0101\n"
    "ADDINPUT = 01B0\nTAMINPUT = 0010\nADDOUTPUT = 01C0\nTAMOUTPUT = 0010\n"
    "ADDINPUT_2 = 01D0\nTAMINPUT_2 = 0010\nADDOUTPUT_2 = 01E0\nTAMOUTPUT_2 = 0010\n"
    "ADDTECLA = 01F0\nTAMTECLA = 0014\nADDLED = 0210\nTAMLED = 0008\n"
    "ADDOUTPUTANALOG = 0220\nTAMOUTPUTANALOG = 0012\nADDBITMEMORY = 0240\nTAMBITMEMORY = 0200\n"
    "ADDBYTEMEMORY = 0440\nTAMBYTEMEMORY = 0200\nADDBITRETENTIVO_E = 0640\n"
    "TAMBITRETENTIVO_E = 0100\nADDBYTERETENTIVO_E = 0740\nTAMBYTERETENTIVO_E = 0200\n"
    "ADDBITRETENTIVO_R = 0940\nTAMBITRETENTIVO_R = 0200\nADDBYTERETENTIVO_R = 0B40\n"
    "TAMBYTERETENTIVO_R = 0200\nADDBITSISTEMA = 0D40\nTAMBITSISTEMA = 0100\n"
    "ADDBYTESISTEMA = 0E40\nTAMBYTESISTEMA = 0100\nADDWORDMEMORY = 0F40\nTAMWORDMEMORY = 0400\n"
    "ADDWORDRETENTIVO_E = 1340\nTAMWORDRETENTIVO_E = 0100\nADDWORDRETENTIVO_R = 1440\n"
    "TAMWORDRETENTIVO_R = 0200\nADDTIMERATUAL = 1640\nTAMTIMERATUAL = 0080\n"
    "ADDTIMERPRESET = 16C0\nTAMTIMERPRESET = 0080\nADDCOUNTERATUAL = 1740\n"
    "TAMCOUNTERATUAL = 0080\nADDCOUNTERPRESET = 17C0\nTAMCOUNTERPRESET = 0080\n"
    "ADDCOUNTEREQUAL = 1840\nTAMCOUNTEREQUAL = 0080\nADDWORDSISTEMA = 18C0\n"
    "TAMWORDSISTEMA = 0200\nADDINPUTANALOG = 1AC0\nTAMINPUTANALOG = 0010\nADDPID = 1AD0\n"
    "TAMPID = 0200\nADDCOUNTERR = 1CD0\nTAMCOUNTERR = 0010\nADDBUFFERWORD = 1CE0\n"
    "TAMBUFFERWORD = 0010\nADDINICIOPROGRAMA = 2E00\nADDCR = 1CF0\nTAMCR = 0010\n"
    "ADDLONGINT = 1D00\nTAMLONGINT = 0040\nADDREC = 1E00\nADD_OUT_CR = 1D40\nTAM_OUT_CR = 0003\n"
    "ADD_VALOR_CR = 1D50\nTAM_VALOR_CR = 0006\nADD_PRESET_CR = 1D60\nTAM_PRESET_CR = 0006\n";

const velmora::MemoryMap& controllerMap() {
    static const velmora::MemoryMap map = [] {
        velmora::MemoryMap m;
        (void)velmora::readMemoryMapText(m, kControllerMap);
        return m;
    }();
    return map;
}

class FakeTimers final : public velmora::Timers {
public:
    void start(int id, int, bool) override { active_[id] = true; }
    void stop(int id) override { active_.erase(id); }
    bool isActive(int id) const override { return active_.count(id) != 0; }
    void expire() {
        const auto ids = active_;
        for (const auto& [id, on] : ids) {
            if (isActive(id)) {
                fire(id);
            }
        }
    }

private:
    std::map<int, bool> active_;
};

class FakeLink final : public velmora::Link {
public:
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    bool write(const Bytes& bytes) override {
        last = bytes;
        sent();
        return true;
    }
    std::string lastError() const override { return {}; }
    void answer(const Bytes& bytes) { deliver(bytes); }
    Bytes last;

private:
    bool open_ = false;
};

// One folder for every run: what an upload saves goes there.
const std::filesystem::path& folder() {
    static const std::filesystem::path p = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-fuzz-upload-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        // Removed at exit through a plain copy of the name (the path object is gone by then).
        static char name[4096];
        pattern.copy(name, sizeof name - 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(name, ec);
        });
        return std::filesystem::path(pattern);
    }();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    FakeTimers timers;
    FakeLink link;
    link.open();
    comm::Comunicacao comm;
    comm.setTimers(&timers);
    comm.setLink(&link);
    comm::ControleLink control(comm);
    int adopted = 0, finished = 0, completed = 0;
    comm::UploadHooks hooks;
    hooks.projectData = [](const project::NewProjectDialogMode&) {
        return std::optional<project::NewProjectData>(
            project::NewProjectData{"fuzz", folder(), "", "ZT640"});
    };
    hooks.adopt = [&](project::Project&&, int, const std::vector<std::string>&) { ++adopted; };
    hooks.finished = [&](bool complete) {
        ++finished;
        completed += complete ? 1 : 0;
    };
    if (!comm::IniciaUpload(control, controllerMap(), {}, hooks)) {
        std::abort();
    }
    std::size_t at = 0;
    while (at + 2 <= size && control.procedimento() != nullptr) {
        const std::uint8_t kind = data[at] % 4;
        const std::size_t n = std::min<std::size_t>(data[at + 1], size - at - 2);
        const Bytes record(data + at + 2, data + at + 2 + n);
        at += 2 + n;
        const std::uint8_t awaited =
            link.last.size() > 5 ? static_cast<std::uint8_t>(link.last[5] + 1) : 0;
        switch (kind) {
        case 0:
            if (auto f = comm::MontaQuadro(awaited, record)) {
                link.answer(*f);
            }
            break;
        case 1:
            link.answer(record);
            break;
        case 2:
            timers.expire();
            break;
        default:
            if (!record.empty()) {
                if (auto f =
                        comm::MontaQuadro(record[0], Bytes(record.begin() + 1, record.end()))) {
                    link.answer(*f);
                }
            }
            break;
        }
    }
    // Silence from here on: two expiries end whatever is still waiting.
    timers.expire();
    timers.expire();
    if (control.procedimento() != nullptr || control.modo() != comm::Modo::Ocioso ||
        finished != 1 || adopted != completed) {
        std::abort();
    }
    return 0;
}
