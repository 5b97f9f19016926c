/*
 * Runs the header command on example projects with the shipped map and language table and a fresh
 * home folder, then splits its output into name and value fields. One test checks the order of the
 * fields, values taken from the given time and project, agreement with hmi-image, and where the
 * sizes and starts sit in the frame. Another saves a copy of a project with a non-numeric password
 * and expects a refusal. A last one expects exit 2 for bad arguments.
 */
#include "run_cli.h"

#include "core/comm/frame.h"
#include "core/project/project_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace velmora::cli::test {
namespace {

const std::string kData = std::string(VELMORA_DATA_DIR);

// The home folder lives only for this call; it is removed on return, after run has finished.
Run header(const std::string& file, const std::vector<std::string>& more = {}) {
    velmora::test::TempFolder home;
    std::vector<std::string> args = {"header", file,
                                     "--map",  kData + "/Enderecos.txt",
                                     "--lang", kData + "/ConfigIdiomas.txt",
                                     "--home", home.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
}

// A line without a tab becomes a name with an empty value, so a missing tab still counts as a
// field and shows up in the order check.
std::vector<std::pair<std::string, std::string>> fieldsOf(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        fields.emplace_back(line.substr(0, tab),
                            tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return fields;
}

// 2026-12-12 falls on a Saturday, so day_of_week is 7 on a scale where Sunday is 1.
TEST(HeaderCommand, PrintsEveryFieldInOrderThenTheFrame) {
    const auto r = header(kData + "/examples/ihm.vlp", {"--time", "2026-12-12 16:30:45"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto fields = fieldsOf(r.out);
    const std::vector<std::string> names = {"seconds",
                                            "minutes",
                                            "hours",
                                            "day_of_week",
                                            "day",
                                            "month",
                                            "year",
                                            "program_start",
                                            "program_size",
                                            "program_checksum",
                                            "hmi_start",
                                            "hmi_size",
                                            "hmi_checksum",
                                            "strings_start",
                                            "strings_size",
                                            "strings_checksum",
                                            "sharing_start",
                                            "sharing_size",
                                            "sharing_checksum",
                                            "recipe_header_start",
                                            "recipe_header_size",
                                            "recipe_header_checksum",
                                            "recipe_count",
                                            "recipe_data_start",
                                            "recipe_data_size",
                                            "recipe_data_checksum",
                                            "password1",
                                            "password2",
                                            "password3",
                                            "reserved1",
                                            "reserved2",
                                            "rs232_address",
                                            "rs232_protocol",
                                            "rs232_speed",
                                            "rs485_address",
                                            "rs485_protocol",
                                            "rs485_speed",
                                            "reserved3",
                                            "reserved4",
                                            "initial_page",
                                            "version",
                                            "reserved5",
                                            "frame"};
    // Checking the count first keeps the indexing of fields below within bounds.
    ASSERT_EQ(fields.size(), names.size());
    std::map<std::string, std::string> v;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fields[i].first, names[i]);
        v[fields[i].first] = fields[i].second;
    }
    EXPECT_EQ(v["seconds"], "45");
    EXPECT_EQ(v["hours"], "16");
    EXPECT_EQ(v["day_of_week"], "7");
    EXPECT_EQ(v["year"], "2026");
    // 4096 is 0x1000, the same base the frame check below adds to the program size; hmi_start
    // 20480 is 0x5000.
    EXPECT_EQ(v["program_start"], "4096");
    EXPECT_EQ(v["hmi_start"], "20480");
    EXPECT_EQ(v["recipe_data_size"], "4096");
    EXPECT_EQ(v["version"], "2");
    EXPECT_EQ(v["password1"], "5182");

    // The panel's size is the image's.
    const auto image =
        run({"hmi-image", kData + "/examples/ihm.vlp", "--map", kData + "/Enderecos.txt"});
    EXPECT_NE(image.out.find("size\t" + v["hmi_size"] + "\n"), std::string::npos) << image.out;

    const auto frame = comm::parseHexPairs(v["frame"]);
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->size(), 72u);
    // After the six fixed leading bytes, byte 6 carries the seconds, 45, as in the clock frame.
    EXPECT_EQ(comm::hexPairs(std::span(*frame).first(6)), "63 00 01 00 41 27");
    EXPECT_EQ((*frame)[6], 45);
    // The pages go right after the code.
    const int size = std::stoi(v["program_size"]);
    // Sizes and starts are little-endian: a program_size of 111 would read 6F 00 at bytes 16 and
    // 17, and 6F 10 (0x1000 + 111) at bytes 19 and 20, with the program checksum between them at
    // byte 18.
    EXPECT_EQ((*frame)[16] | (*frame)[17] << 8, size);
    EXPECT_EQ((*frame)[19] | (*frame)[20] << 8, 0x1000 + size);
    EXPECT_EQ((*frame)[18], std::stoi(v["program_checksum"]));
}

// The second password (index 1) is set to a non-numeric text and saved to a copy. header must
// still print every field, including the bad password, but exit 1 and name password level 2 in the
// message.
TEST(HeaderCommand, APasswordThatIsNotANumberRefusesTheDownload) {
    velmora::test::TempFolder folder;
    project::Project p;
    ladder::TPrograma edited;
    ASSERT_TRUE(project::CarregaProjeto(kData + "/examples/ihm.vlp", p, edited).ok);
    p.record.config.senhas[1] = "12a4";
    const auto file = folder.path() / "senha.vlp";
    ASSERT_TRUE(project::SalvaProjeto(file, p, edited).ok);
    const auto r = header(file.string(), {"--time", "2026-12-12 16:30:45"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("password2\t12a4\n"), std::string::npos);
    EXPECT_NE(r.err.find("A senha de n\xC3\xADvel 2 (\"12a4\")"), std::string::npos) << r.err;
}

// A month of 13, --time without a value, no project argument and a project that cannot be read all
// exit 2.
TEST(HeaderCommand, RefusesBadArguments) {
    EXPECT_EQ(header(kData + "/examples/ihm.vlp", {"--time", "2026-13-12 16:30:45"}).status, 2);
    EXPECT_EQ(header(kData + "/examples/ihm.vlp", {"--time"}).status, 2);
    EXPECT_EQ(run({"header"}).status, 2);
    EXPECT_EQ(header("/nonexistent/x.vlp").status, 2);
}

} // namespace
} // namespace velmora::cli::test
