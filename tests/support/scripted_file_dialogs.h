/*
 * Stands in for the file dialogs in tests: the open, save and folder requests all go through one
 * private helper, which logs the kind and request into `asked` and pops the next scripted answer.
 * Tests call queue before the code under test asks. The answers are shared by all three kinds, so
 * a queued path goes to whichever dialog is asked next, whatever kind the test had in mind.
 */
#pragma once

#include "core/seams/file_dialogs.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace velmora::test {

// Records every request; answers from one queue, in order. A request with no queued answer
// is counted (unexpected) and answered as cancelled.
class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Asked {
        Kind kind;
        Request request;
    };

    std::optional<std::filesystem::path> openFile(const Request& request) override {
        return answer(Kind::Open, request);
    }
    std::optional<std::filesystem::path> saveFile(const Request& request) override {
        return answer(Kind::Save, request);
    }
    std::optional<std::filesystem::path> chooseFolder(const Request& request) override {
        return answer(Kind::Folder, request);
    }

    // A queued nullopt scripts a deliberate cancel; unlike an empty queue, it is not counted in
    // `unexpected`.
    void queue(std::optional<std::filesystem::path> answer) {
        answers_.push_back(std::move(answer));
    }

    std::vector<Asked> asked;
    int unexpected = 0;

private:
    std::optional<std::filesystem::path> answer(Kind kind, const Request& request) {
        asked.push_back({kind, request});
        if (answers_.empty()) {
            ++unexpected;
            return std::nullopt;
        }
        auto a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    std::deque<std::optional<std::filesystem::path>> answers_;
};

} // namespace velmora::test
