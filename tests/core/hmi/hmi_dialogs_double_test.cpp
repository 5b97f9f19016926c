// The scripted panel dialogs keep the seam's contract: what the editor asked is recorded, the
// queued answers come back in order, and a cancelled new field leaves its page.
#include "support/scripted_hmi_dialogs.h"

#include <gtest/gtest.h>

namespace velmora::hmi {
namespace {

// Queued answers come back in order; with the queue empty editPage returns nullopt and counts one
// unexpected call, and every request is kept in pagesAsked.
TEST(ScriptedHmiDialogs, AnswersPagesInOrderAndCancelsWhenNothingIsQueued) {
    test::ScriptedHmiDialogs dialogs;
    PageDialogValues first{"A", "", 2, 1, ""};
    dialogs.queuePage(first);
    dialogs.queuePage(std::nullopt);
    PageDialogRequest request;
    request.nome = "A";
    // Calls go through the HmiDialogs reference, as the editor would make them.
    HmiDialogs& seam = dialogs;
    EXPECT_EQ(seam.editPage(request), first);
    EXPECT_EQ(seam.editPage(request), std::nullopt);
    EXPECT_EQ(seam.editPage(request), std::nullopt);
    EXPECT_EQ(dialogs.pagesAsked.size(), 3u);
    EXPECT_EQ(dialogs.pagesAsked[0].nome, "A");
    EXPECT_EQ(dialogs.unexpected, 1);
}

TEST(ScriptedHmiDialogs, FieldOkEditsTheFieldAndCancelRemovesANewOne) {
    tprog_ihm program;
    tgrupo* group = appendGroup(program, GroupList::Navigation, "G");
    tpagina* page = appendPage(program, *group, 5, "P");
    tcampo* kept = appendField(program, *page);
    tcampo* added = appendField(program, *page);
    test::ScriptedHmiDialogs dialogs;
    // The first queued answer runs its lambda on the field and reports OK; the second cancels.
    dialogs.queueFieldOk([](tcampo& f) { f.setEndereco("%MW1"); });
    dialogs.queueFieldCancel();
    HmiDialogs& seam = dialogs;
    EXPECT_TRUE(seam.editField(*page, *kept, false));
    EXPECT_EQ(kept->ENDERECO, "%MW1");
    const int addedId = added->ID;
    // Cancelling a field passed as new returns false and removes it, leaving the kept field at
    // index 1.
    EXPECT_FALSE(seam.editField(*page, *added, true));
    ASSERT_EQ(page->userFieldCount(), 1u);
    EXPECT_EQ(page->fields[1].get(), kept);
    ASSERT_EQ(dialogs.fieldsAsked.size(), 2u);
    // Each request records the field's ID, the page number, 5 here, and the new flag.
    EXPECT_EQ(dialogs.fieldsAsked[1].fieldId, addedId);
    EXPECT_EQ(dialogs.fieldsAsked[1].pageId, 5);
    EXPECT_TRUE(dialogs.fieldsAsked[1].isNew);
    EXPECT_EQ(dialogs.unexpected, 0);
}

} // namespace
} // namespace velmora::hmi
