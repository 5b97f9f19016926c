#pragma once

#include "core/hmi/field_dialog.h"
#include "core/seams/hmi_dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::test {

// Records every request and answers from queues. A page request with no queued answer is
// answered as cancelled; a field request with no queued answer is cancelled (a new field is
// then removed, as the real dialog does). Either is counted in `unexpected`.
class ScriptedHmiDialogs : public HmiDialogs {
public:
    // What OK does to the field (the values a technician would have entered).
    using FieldEdit = std::function<void(hmi::tcampo&)>;
    struct FieldAsked {
        int fieldId;
        int pageId;
        bool isNew;
    };

    std::optional<hmi::PageDialogValues> editPage(const hmi::PageDialogRequest& request) override {
        pagesAsked.push_back(request);
        if (pageAnswers_.empty()) {
            ++unexpected;
            return std::nullopt;
        }
        auto a = std::move(pageAnswers_.front());
        pageAnswers_.pop_front();
        return a;
    }

    bool editField(hmi::tpagina& page, hmi::tcampo& field, bool isNew) override {
        fieldsAsked.push_back({field.ID, page.ID_PAGINA, isNew});
        std::optional<FieldEdit> answer;
        if (fieldAnswers_.empty()) {
            ++unexpected;
        } else {
            answer = std::move(fieldAnswers_.front());
            fieldAnswers_.pop_front();
        }
        if (!answer) {
            hmi::cancelFieldDialog(field, isNew);
            return false;
        }
        (*answer)(field);
        return true;
    }

    void queuePage(std::optional<hmi::PageDialogValues> answer) {
        pageAnswers_.push_back(std::move(answer));
    }
    void queueFieldOk(FieldEdit edit) { fieldAnswers_.emplace_back(std::move(edit)); }
    void queueFieldCancel() { fieldAnswers_.emplace_back(std::nullopt); }

    std::vector<hmi::PageDialogRequest> pagesAsked;
    std::vector<FieldAsked> fieldsAsked;
    int unexpected = 0;

private:
    std::deque<std::optional<hmi::PageDialogValues>> pageAnswers_;
    std::deque<std::optional<FieldEdit>> fieldAnswers_;
};

} // namespace velmora::test
