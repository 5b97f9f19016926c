#pragma once

// The text form of the HMI program: the project form (section #IHM of a project file, with the
// texts of string and selector fields) and the stand-alone form (.IHM files, named after the
// project, without those texts). Readers build a new program aside and return it whole, or
// refuse the text and say why; the caller swaps the program in.

#include "core/hmi/hmi_program.h"
#include "core/text/atomic_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::hmi {

enum class TextForm { Project, StandAlone };

struct HmiReadResult {
    std::optional<tprog_ihm> program; // set when the text was read
    int message = 0;                  // otherwise the message that refuses it ...
    std::string reason;               // ... and why: the object's header and the line
    explicit operator bool() const { return program.has_value(); }
};

// The project form (written into #IHM).
std::vector<std::string> LinhasIHM(const tprog_ihm& program);
// The stand-alone form: the program object is named after the project, no field texts.
std::vector<std::string> linhasIHMAvulso(const tprog_ihm& program, std::string_view projectName);
// Either form.
std::vector<std::string> hmiLines(const tprog_ihm& program, TextForm form,
                                  std::string_view projectName);

// Reads the project form. The program object is "OBJECT " + projectName, else PROG_IHM, else
// the only tprog_ihm object whatever its name.
HmiReadResult LeLinhasIHM(const std::vector<std::string>& lines, std::string_view projectName);
// Reads the stand-alone form: headers and "END" lines in any letter case.
HmiReadResult leLinhasIHMAvulso(const std::vector<std::string>& lines,
                                std::string_view projectName);
HmiReadResult readHmiLines(const std::vector<std::string>& lines, TextForm form,
                           std::string_view projectName);

// Sets the program's name to the project's and writes the stand-alone form to `path`,
// replacing the file atomically.
text::WriteResult ExportaIHM(const std::filesystem::path& path, tprog_ihm& program,
                             std::string_view projectName);
// Reads a stand-alone file. A file that cannot be read gives message 460 (file cannot be read).
HmiReadResult ImportaIHM(const std::filesystem::path& path, std::string_view projectName);

// The outline of the program (velmora-cli hmi): one tab-separated line per group, page, page
// text, field and field text, header elements left out; 1252 text.
std::vector<std::string> hmiOutline(const tprog_ihm& program);

} // namespace velmora::hmi
