// The scripted platform hooks every other test relies on: a test whose script does
// not match the prompts it meets must fail, or tests would pass on the empty-queue
// default without anyone noticing.

#include <gtest/gtest-spi.h>

#include <functional>

#include "Globals.h"
#include "ScriptedPlatformHooks.h"
#include "TestEnvironment.h"

namespace {

// Each prompt the hooks can meet, asked once.
struct Prompt {
    // The prompt's name, which is also the text the hooks' failure messages use for it.
    const char* name;
    // Meets the prompt once and checks that it gives the cancel result.
    std::function<void(ScriptedPlatformHooks&)> ask;
    // Queues exactly the answer that ask consumes.
    std::function<void(ScriptedPlatformHooks&)> queueAnswer;
};

// One entry for each kind of prompt the hooks can show.
const Prompt kPrompts[] = {
    {"message box",
     [](ScriptedPlatformHooks& hooks) {
         // A Yes/No/Cancel box needs a queued answer; an OK-only box takes none (see the last
         // test).
         EXPECT_EQ(hooks.ShowMessage("Save?", "Vellix Editor", MessageButtons::YesNoCancel),
                   MessageAnswer::Cancel);
     },
     [](ScriptedPlatformHooks& hooks) { hooks.messageAnswers.push_back(MessageAnswer::Cancel); }},
    {"open dialog", [](ScriptedPlatformHooks& hooks) { EXPECT_EQ(hooks.AskOpenFileName({}), ""); },
     [](ScriptedPlatformHooks& hooks) { hooks.openAnswers.push_back(""); }},
    {"save dialog", [](ScriptedPlatformHooks& hooks) { EXPECT_EQ(hooks.AskSaveFileName({}), ""); },
     [](ScriptedPlatformHooks& hooks) { hooks.saveAnswers.push_back(""); }},
    {"target application dialog",
     [](ScriptedPlatformHooks& hooks) {
         // Starting from a chosen row and title shows what a cancel changes.
         gDialogResult = {2, "Parts"};
         hooks.ShowTargetAppDialog();
         EXPECT_EQ(gDialogResult.number, -1);
         EXPECT_EQ(gDialogResult.text, "Parts");  // a cancel keeps the title
     },
     [](ScriptedPlatformHooks& hooks) {
         // kCancelTargetApp is the queued answer that makes the dialog cancel.
         hooks.targetAppAnswers.push_back(ScriptedPlatformHooks::kCancelTargetApp);
     }},
};

class ScriptedHooksTest : public VellixTest {};

TEST_F(ScriptedHooksTest, APromptWithoutAnAnswerFailsTheTest) {
    for (const Prompt& prompt : kPrompts) {
        SCOPED_TRACE(prompt.name);
        // EXPECT_NONFATAL_FAILURE passes only if the block reports a single non-fatal failure
        // containing the given text. The hooks are destroyed inside the block, so failures raised
        // on destruction are caught too.
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPlatformHooks scripted;
                prompt.ask(scripted);
            },
            std::string("Unexpected prompt, no answer queued: ") + prompt.name);
    }
}

// Here the failure comes from destroying the hooks with answers still queued. In the last block,
// CheckScriptUsed reports what is left at that moment, and the destructor does not report those
// answers again.
TEST_F(ScriptedHooksTest, AnAnswerLeftUnusedFailsTheTest) {
    for (const Prompt& prompt : kPrompts) {
        SCOPED_TRACE(prompt.name);
        EXPECT_NONFATAL_FAILURE(
            {
                ScriptedPlatformHooks scripted;
                prompt.queueAnswer(scripted);
            },
            std::string(prompt.name) + " answer(s) that no prompt used");
    }
    // A check halfway reports what is left then, and only once.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPlatformHooks scripted;
            scripted.openAnswers.push_back("a.pdb");
            scripted.openAnswers.push_back("b.pdb");
            EXPECT_EQ(scripted.AskOpenFileName({}), "a.pdb");
            scripted.CheckScriptUsed();
        },
        "queued 1 open dialog answer(s)");
}

TEST_F(ScriptedHooksTest, AQueuedCancelIsAnExpectedPrompt) {
    for (const Prompt& prompt : kPrompts) {
        SCOPED_TRACE(prompt.name);
        ScriptedPlatformHooks scripted;
        // Queue, then ask: no failure is expected, because a queued cancel counts as a used
        // answer.
        prompt.queueAnswer(scripted);
        prompt.ask(scripted);
    }
}

TEST_F(ScriptedHooksTest, AnOkOnlyMessageTakesNoAnswer) {
    ScriptedPlatformHooks scripted;
    // The queued No is left for the Yes/No/Cancel box; the OK box returns OK without taking it.
    scripted.messageAnswers = {MessageAnswer::No};
    EXPECT_EQ(scripted.ShowMessage("Saved.", "Vellix Editor", MessageButtons::OK),
              MessageAnswer::OK);
    EXPECT_EQ(scripted.ShowMessage("Save?", "Vellix Editor", MessageButtons::YesNoCancel),
              MessageAnswer::No);
    // MessageTexts records every message shown, whether it took an answer or not.
    EXPECT_EQ(scripted.MessageTexts(), (std::vector<std::string>{"Saved.", "Save?"}));
}

}  // namespace
