// velmora-cli copy-block and paste-block: the block commands of the ladder editor on the main
// program of a project file. copy-block without --insert prints the text the copy puts on the
// clipboard; with it, and paste-block (TEXTFILE as the clipboard's text), the result is
// written to OUT. Exit 1 when the command is refused (nothing written), 2 for usage or load
// errors.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/ladder/editing/clipboard.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/project/block_text.h"
#include "core/project/project_file.h"
#include "core/session/block_clipboard.h"
#include "core/text/cp1252.h"
#include "core/text/line_file.h"

#include <deque>
#include <ostream>

namespace velmora::cli {

namespace {

// Boxes go to stderr; input boxes are answered from the command line.
class CliPrompts : public Prompts {
public:
    // ask shows each box on stderr and answers Ok to Ok-only boxes and Yes to the rest, so every
    // confirmation is accepted.
    explicit CliPrompts(std::ostream& err) : err_(err) {}
    Answer ask(Kind kind, const std::string& text, Buttons buttons) override {
        err_ << "velmora-cli: " << (kind == Kind::Warning ? "warning: " : "")
             << text::cp1252ToUtf8(text) << "\n";
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    // Input boxes are answered from the answers queue in order. Once it is empty, nullopt is
    // returned, as a cancelled box would give.
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        if (answers.empty()) {
            return std::nullopt;
        }
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::string> answers;

private:
    std::ostream& err_;
};

// Holds the clipboard text in memory; read always returns it, even when it is empty.
class FileClipboard : public ClipboardText {
public:
    explicit FileClipboard(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> read() override { return text_; }
    void write(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

struct Options {
    std::vector<std::string> positional;
    std::optional<std::string> insert;
    std::optional<std::string> out;
    bool plain = false;
    bool ok = true;
};

// A --insert or --out with no value sets ok to false and stops parsing. A repeated option
// overwrites the earlier one, and every other word, unknown dashed words included, is positional.
Options parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--plain") {
            o.plain = true;
        } else if (a == "--insert" || a == "--out") {
            if (i + 1 >= args.size()) {
                o.ok = false;
                break;
            }
            (a == "--insert" ? o.insert : o.out) = args[++i];
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

// A number of the command line: as a prompt takes it, else a refusal on stderr.
std::optional<int> logicNumber(Context& ctx, const std::string& text, const char* what) {
    // Each bad number prints its own refusal, so FIRST and LAST can both be reported before the
    // command gives up.
    const auto n = ladder::typedLogicNumber(text);
    if (!n) {
        *ctx.err << "velmora-cli: " << what << " is not a logic number: " << text << "\n";
    }
    return n;
}

// The file is scrambled unless --plain is given. Save notices go out by message number with their
// arguments, and a failed save gives exit 1.
int save(Context& ctx, project::Project& project, ladder::TPrograma& program, const Options& o) {
    project::SaveOptions options;
    options.scrambled = !o.plain;
    const auto saved = project::SalvaProjeto(*o.out, project, program, options);
    for (const auto& n : saved.notices) {
        *ctx.err << "velmora-cli: " << *o.out << ": message " << n.message << ": "
                 << text::cp1252ToUtf8(n.arguments) << "\n";
    }
    return saved.ok ? 0 : 1;
}

bool load(Context& ctx, const std::string& file, project::Project& project,
          ladder::TPrograma& edited) {
    // A copy of the context whose args hold only this file, so loadProject sees exactly one
    // argument.
    Context one = ctx;
    one.args = {file};
    return loadProject(one, project, edited);
}

} // namespace

int runCopyBlock(Context& ctx) {
    const Options o = parse(ctx.args);
    // --insert and --out must appear together, and --plain is accepted only when there is an --out
    // to write.
    if (!o.ok || o.positional.size() != 3 || o.insert.has_value() != o.out.has_value() ||
        (o.plain && !o.out)) {
        *ctx.err << "usage: velmora-cli copy-block FILE.vlp FIRST LAST [--insert POS --out "
                    "OUT.vlp [--plain]]\n";
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!load(ctx, o.positional[0], project, edited)) {
        return 2;
    }
    const auto loadedLanguage = loadLanguage(ctx);
    if (!loadedLanguage) {
        return 2;
    }
    const Language& language = *loadedLanguage;
    CliPrompts prompts(*ctx.err);
    const auto first = logicNumber(ctx, o.positional[1], "FIRST");
    const auto last = logicNumber(ctx, o.positional[2], "LAST");
    // Without --insert the position defaults to 1, so the check below does not refuse a copy that
    // has no POS.
    std::optional<int> position = 1;
    if (o.insert) {
        position = logicNumber(ctx, *o.insert, "POS");
    }
    if (!first || !last || !position) {
        return 1;
    }
    const ladder::CopyBlockRequest request{*first, *last, *position, !o.insert};
    ladder::EditorSession session;
    session.program = edited;
    // The clipboard starts empty.
    FileClipboard clipboard{std::string()};
    if (!o.insert) {
        // Without --insert the request is only checked and the block text printed; no project file
        // is written.
        if (!ladder::checkBlockRequest(edited, request, prompts, language)) {
            return 1;
        }
        *ctx.out << text::cp1252ToUtf8(project::blockClipboardText(edited, *first, *last));
        return 0;
    }
    // When nothing is modified, the copy was refused: exit 1, and OUT is not written.
    if (!copyBlock(session, request, clipboard, prompts, language).modified) {
        return 1;
    }
    return save(ctx, project, session.program, o);
}

int runPasteBlock(Context& ctx) {
    const Options o = parse(ctx.args);
    if (!o.ok || o.positional.size() != 3 || !o.out || o.insert) {
        *ctx.err << "usage: velmora-cli paste-block FILE.vlp POS TEXTFILE --out OUT.vlp "
                    "[--plain]\n";
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!load(ctx, o.positional[0], project, edited)) {
        return 2;
    }
    const auto bytes = text::readFileBytes(o.positional[2]);
    if (!bytes) {
        *ctx.err << "velmora-cli: cannot read " << o.positional[2] << "\n";
        return 2;
    }
    const auto loadedLanguage = loadLanguage(ctx);
    if (!loadedLanguage) {
        return 2;
    }
    const Language& language = *loadedLanguage;
    CliPrompts prompts(*ctx.err);
    // POS is queued as the only answer to input boxes, so any later box gets nullopt.
    prompts.answers.push_back(o.positional[1]);
    // The text file is read as UTF-8 and given to the paste as Windows-1252 clipboard text.
    FileClipboard clipboard(text::utf8ToCp1252(*bytes));
    ladder::EditorSession session;
    session.program = edited;
    ladder::LadderClipboard buffers;
    if (!pasteBlockFromClipboard(session, buffers, clipboard, prompts, language).modified) {
        return 1;
    }
    return save(ctx, project, session.program, o);
}

} // namespace velmora::cli
