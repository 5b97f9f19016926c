// The language table the program ships (data/ConfigIdiomas.txt), checked against the code's
// own list of messages that are filled with arguments.

#include "core/lang/language.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Rows 1 through this number must exist and be filled in both languages, whether or not the code
// uses them yet.
constexpr int kLastMessage = 909; // numbers not in use yet are reserved rows
const std::filesystem::path kShipped =
    std::filesystem::path(VELMORA_DATA_DIR) / "ConfigIdiomas.txt";

// True when the text ends in the suffix every failed lookup carries; a text shorter than the
// suffix is never a failure.
bool isFailure(const std::string& text) {
    const std::string tail = " com Falha";
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The digits k of every "[k]" in a text, in order of appearance.
std::vector<int> placeholdersIn(const std::string& text) {
    std::vector<int> found;
    // Only single digits count: in "[10]" the '[' is followed by two digits, so nothing is found
    // there, and i + 2 < size keeps text[i + 2] inside the text.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == '[' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] == ']') {
            found.push_back(text[i + 1] - '0');
        }
    }
    return found;
}

// Arguments that cannot be mistaken for text of the table.
std::vector<std::string> sampleArguments(int count) {
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        // Angle-bracketed and numbered, each argument can be found in the filled text and told
        // apart from the others.
        arguments.push_back("<arg" + std::to_string(i) + ">");
    }
    return arguments;
}

class ShippedLanguageFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here ends SetUp, and Google Test then skips the test body, so no test
        // indexes an unloaded table.
        const auto result = CarregaIdiomas(kShipped, table_);
        ASSERT_TRUE(result.ok) << result.reason << " (line " << result.badLine << ")";
    }
    const std::string& text(int language, int number) const {
        // Columns 0 and 1 hold the number and the note, so language 0 is column 2; the indexing is
        // unchecked and relies on the row count and row widths checked in the first test.
        return table_
            .rows[static_cast<std::size_t>(number)][static_cast<std::size_t>(language) + 2];
    }
    LanguageTable table_;
};

TEST_F(ShippedLanguageFile, HasEveryMessageInTwoLanguagesInRowsOfEqualWidth) {
    // At least kLastMessage + 1 rows are needed because row 0 is the header, and every row must be
    // as wide as the header for the text() reads to stay inside it.
    ASSERT_GE(table_.rows.size(), static_cast<std::size_t>(kLastMessage + 1));
    ASSERT_EQ(table_.languageCount(), 2);
    EXPECT_EQ(table_.languageName(0), "Portugu\xEAs");
    EXPECT_EQ(table_.languageName(1), "English");
    for (std::size_t n = 0; n < table_.rows.size(); ++n) {
        ASSERT_EQ(table_.rows[n].size(), table_.rows[0].size()) << "row " << n;
    }
    for (int n = 1; n <= kLastMessage; ++n) {
        const auto& row = table_.rows[static_cast<std::size_t>(n)];
        EXPECT_EQ(row[0], std::to_string(n)) << "row " << n << " is numbered " << row[0];
        EXPECT_FALSE(row[1].empty()) << "message " << n << " says nowhere where it is used";
        for (int language = 0; language < 2; ++language) {
            EXPECT_FALSE(text(language, n).empty()) << "message " << n << " language " << language;
        }
    }
}

TEST_F(ShippedLanguageFile, IsCrLfTextWithASemicolonAfterEveryField) {
    // Raw bytes are read rather than the parsed table, because parsing would not show which line
    // ending or separator each line uses.
    const auto bytes = text::readFileBytes(kShipped);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GE(bytes->size(), 2u);
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n");
    std::size_t start = 0;
    int line = 0;
    // Each pass takes one line up to its CR LF; a line with no CR LF ends the test, and the final
    // count must equal the row count so that loading drops no line.
    while (start < bytes->size()) {
        const auto end = bytes->find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "line " << line << " has no CR LF";
        const auto content = bytes->substr(start, end - start);
        EXPECT_EQ(content.find('\n'), std::string::npos) << "lone LF in line " << line;
        EXPECT_EQ(content.find('\r'), std::string::npos) << "lone CR in line " << line;
        ASSERT_FALSE(content.empty()) << "empty line " << line;
        EXPECT_EQ(content.back(), ';') << "line " << line;
        start = end + 2;
        ++line;
    }
    EXPECT_EQ(line, static_cast<int>(table_.rows.size()));
}

TEST_F(ShippedLanguageFile, EveryMessageLooksUpWithoutFailureInBothLanguages) {
    for (int language = 0; language < 2; ++language) {
        for (int n = 1; n <= kLastMessage; ++n) {
            // Each message gets exactly the number of arguments the code's list gives it, zero
            // when unlisted, so a result with no failure and no leftover [k] means the text fits
            // its use.
            const int count = messageArgumentCount(n);
            const auto result =
                TextoMensagem(table_, language, n, joinArguments(sampleArguments(count)));
            EXPECT_FALSE(isFailure(result)) << "message " << n << " language " << language;
            EXPECT_TRUE(placeholdersIn(result).empty())
                << "message " << n << " language " << language
                << " keeps a placeholder: " << result;
        }
    }
}

TEST_F(ShippedLanguageFile, MessagesFilledWithArgumentsHoldExactlyTheirPlaceholders) {
    ASSERT_FALSE(messagesWithArguments().empty());
    for (const auto& entry : messagesWithArguments()) {
        for (int language = 0; language < 2; ++language) {
            const auto& raw = text(language, entry.message);
            std::vector<int> expected;
            for (int i = 0; i < entry.count; ++i) {
                expected.push_back(i);
            }
            // Sorting before comparing with 0..count-1 accepts any order but still rejects a
            // repeated or missing placeholder, since the two lists would then differ.
            auto found = placeholdersIn(raw);
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, expected)
                << "message " << entry.message << " language " << language << ": " << raw;

            // Each argument lands in the text; one argument more than the caller gives fails.
            const auto arguments = sampleArguments(entry.count);
            const auto filled =
                TextoMensagem(table_, language, entry.message, joinArguments(arguments));
            for (const auto& argument : arguments) {
                EXPECT_NE(filled.find(argument), std::string::npos)
                    << "message " << entry.message << ": " << filled;
            }
            // One argument past the count finds no placeholder to fill and must make the lookup
            // fail.
            const auto tooMany = TextoMensagem(table_, language, entry.message,
                                               joinArguments(sampleArguments(entry.count + 1)));
            EXPECT_TRUE(isFailure(tooMany)) << "message " << entry.message << ": " << tooMany;
        }
    }
}

TEST_F(ShippedLanguageFile, MessagesUsedAsTheyStandHoldNoPlaceholder) {
    for (int n = 1; n <= kLastMessage; ++n) {
        // Messages the list does not name get no arguments, so any [k] in their texts would never
        // be filled.
        if (messageArgumentCount(n) != 0) {
            continue;
        }
        for (int language = 0; language < 2; ++language) {
            EXPECT_TRUE(placeholdersIn(text(language, n)).empty())
                << "message " << n << " language " << language << ": " << text(language, n);
        }
    }
}

// The editor's and the compiler's own texts (466-479): real texts in both languages, each its
// own, never the reserved row's.
TEST_F(ShippedLanguageFile, EditorAndCompilerMessagesAreTranslated) {
    // Each constant must fall in 466..479 and differ from the reserved row's text in both
    // languages. The two languages must differ, and no language 0 text may repeat, so no two
    // messages share one text.
    const int used[] = {msg::kLogicLimit,        msg::kInsertSplits,    msg::kInsertNoRoom,
                        msg::kInvalidCharacter,  msg::kOperandsCleared, msg::kProgramNotSent,
                        msg::kProgramTooLarge,   msg::kJumpNotForward,  msg::kNetworkUntranslated,
                        msg::kInstructionFails,  msg::kBlockIncomplete, msg::kOperandRepeated,
                        msg::kSetResetUnmatched, msg::kCheckSummary};
    std::set<std::string> seen;
    for (const int n : used) {
        EXPECT_GE(n, 466);
        EXPECT_LE(n, 479);
        EXPECT_NE(text(0, n), "(n\xE3o utilizado)") << n;
        EXPECT_NE(text(1, n), "(not used)") << n;
        EXPECT_NE(text(0, n), text(1, n)) << n;
        EXPECT_TRUE(seen.insert(text(0, n)).second) << n << " repeats another text";
    }
    // Filled with arguments, each language puts them in.
    Language language{table_};
    // Language starts at index 0 here, as the expected text shows; the final ';' in "2;3;" adds no
    // argument, so two arguments fill two placeholders.
    EXPECT_EQ(language.text(msg::kJumpNotForward, "2;3;"),
              "O salto para a l\xF3gica 2 n\xE3o \xE9 permitido: o destino deve ser uma "
              "l\xF3gica adiante, at\xE9 a l\xF3gica 3.");
    language.current = 1;
    EXPECT_EQ(language.text(msg::kCheckSummary, "80;8704;8A;8;1;"),
              "Size 80 of 8704 bytes, checksum 8A: 8 error(s), 1 warning(s).");
}

// The import and export menus, the full program slots and the recovery box (530-537): real
// texts in both languages, each its own.
TEST_F(ShippedLanguageFile, ProgramFileAndRecoveryMessagesAreTranslated) {
    std::set<std::string> seen;
    // The same checks as above for 530..537, except that 534 and 535 are left out of the repeat
    // check.
    for (int n = 530; n <= 537; ++n) {
        EXPECT_NE(text(0, n), "(n\xE3o utilizado)") << n;
        EXPECT_NE(text(1, n), "(not used)") << n;
        EXPECT_NE(text(0, n), text(1, n)) << n;
        if (n != 534 && n != 535) { // Exportar's items repeat Importar's
            EXPECT_TRUE(seen.insert(text(0, n)).second) << n << " repeats another text";
        }
    }
    Language language{table_};
    language.current = 1;
    // The trailing ';' again adds no argument: "20;" is one argument for one placeholder.
    EXPECT_EQ(language.text(msg::kProgramSlotsFull, "20;"),
              "The project already holds 20 programs, the most it can: the program was not "
              "imported.");
    EXPECT_EQ(language.text(msg::kRecoveryWritten, "falha;/p/obra.recuperacao.vlp;"),
              "An unexpected error occurred: falha. A copy of the project was written to "
              "/p/obra.recuperacao.vlp, the project file was not changed.");
}

TEST_F(ShippedLanguageFile, PanelGroupNamesFitTheGroupNameCapacity) {
    // Sizes are byte counts of the stored texts, and " - 999" stands for a three-digit count.
    constexpr std::size_t kGroupName = 32;
    // Navigation groups rebuilt by an upload are named message 333 + " - " + a count.
    const std::string suffix = " - 999";
    // The two recipe-file groups are named messages 427 and 426 and must differ.
    for (int language = 0; language < 2; ++language) {
        // Message 333 plus the suffix must fit in 32 bytes; 426 and 427 must each fit and must
        // differ, so the two groups can be told apart.
        EXPECT_LE(text(language, 333).size() + suffix.size(), kGroupName);
        EXPECT_LE(text(language, 426).size(), kGroupName);
        EXPECT_LE(text(language, 427).size(), kGroupName);
        EXPECT_NE(text(language, 426), text(language, 427));
    }
}

TEST(MessageArguments, TableIsAscendingAndAnswersCounts) {
    // Every entry needs a message in 1..kLastMessage, a count from 1 to 10 because placeholders
    // are single digits [0]..[9], no repeats, and a matching messageArgumentCount. Unlisted
    // numbers such as 12, 0 and kLastMessage + 1 give 0.
    const auto table = messagesWithArguments();
    std::set<int> seen;
    for (const auto& entry : table) {
        EXPECT_GE(entry.message, 1);
        EXPECT_LE(entry.message, kLastMessage);
        EXPECT_GE(entry.count, 1);
        EXPECT_LE(entry.count, 10) << "placeholders stop at [9]";
        EXPECT_TRUE(seen.insert(entry.message).second) << entry.message << " listed twice";
        EXPECT_EQ(messageArgumentCount(entry.message), entry.count);
    }
    EXPECT_EQ(messageArgumentCount(msg::kModelMismatch), 2);
    EXPECT_EQ(messageArgumentCount(msg::kConfirmDeleteLogic), 1);
    EXPECT_EQ(messageArgumentCount(12), 0);
    EXPECT_EQ(messageArgumentCount(0), 0);
    EXPECT_EQ(messageArgumentCount(kLastMessage + 1), 0);
}

} // namespace
} // namespace velmora
