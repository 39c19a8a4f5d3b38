// Delivery to the window beneath, on a clock that moves only when told: what reaches the
// window, in which order and at which time.
#include "presentation/OutputSequencer.h"
#include "platform/Fakes.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaro {
namespace {

using platform::FakeWindow;
using platform::WindowFacts;

// The ids reappear as digits inside the expected lines, such as "activate 7" or "activate 9", so a
// change here must be made there too.
constexpr platform::WindowId kCalculator = 1, kEditor = 7, kPinned = 9;

// Builds the facts of a window that can take output. Tests spoil one fact, or pass an empty title,
// to get a window that must be passed over.
WindowFacts shown(std::string title, bool above = false) {
    WindowFacts f;
    f.viewable = true;
    f.above = above;
    f.title = std::move(title);
    return f;
}

// Joins a virtual clock, a fake window stack and recording ports around one sequencer. What
// reaches the window is logged in beneath.calls and what the ports are asked to do in events. The
// two logs are separate, so order between them shows only in their times.
class OutputSequencerTest : public ::testing::Test {
protected:
    // The member initializers have already built the sequencer when this body runs. The expected
    // events therefore depend on it seeing callbacks that are set afterwards, here, in GrabTest
    // and in single tests.
    OutputSequencerTest() {
        // The fake takes its times from the same clock as note(), which makes the two logs
        // comparable.
        beneath.clock = [this] { return clock.now(); };
        // The stack runs from the top down. Index 1 is the editor, and tests reach it as stack[1]
        // to turn it into a terminal.
        beneath.stack = {{kCalculator, shown("Tessaro", true)},
                         {kEditor, shown("notes.txt - Mousepad")}};
        ports.setClipboard = [this](const std::string& t) { note("clipboard " + t); };
        ports.setHighlight = [this](const std::string& t) { note("highlight " + t); };
        // Counted instead of logged, so that a test can demand an empty events list and still
        // check that the user was told.
        ports.noWindowBeneath = [this] { ++notFound; };
        ports.raiseCalculator = [this] { note("raise"); };
        ports.keepAbove = [this] { note("above"); };
    }
    // Puts the current time and a space before the text; relativeTo relies on that form to find
    // the time again.
    void note(const std::string& what) {
        events.push_back(std::to_string(clock.now()) + " " + what);
    }

    sim::VirtualClock clock;
    platform::FakeWindowBeneath beneath;
    OutputPorts ports;
    // Declared after the clock, the fake and the ports because it is built from them. Members are
    // destroyed in reverse order, so the sequencer also goes before the objects it was given.
    std::unique_ptr<OutputSequencer> sequencer =
        std::make_unique<OutputSequencer>(clock, beneath, ports);
    std::vector<std::string> events; // the ports' side
    int notFound = 0;
};

// With stayOnTop left at true a delivery ends in "raise" and "above"; with false only "raise" is
// expected.
OutputOptions characters(bool space, bool enter, bool stayOnTop = true) {
    OutputOptions o;
    o.space = space;
    o.enter = enter;
    o.stayOnTop = stayOnTop;
    return o;
}

// stayOnTop keeps its default of true here, so the whole-text cases expect "above" as well.
OutputOptions wholeText(bool space, bool enter) {
    OutputOptions o = characters(space, enter);
    o.wholeText = true;
    return o;
}

// One delivery with both logs it should leave. Times count from the start of the case, and
// terminal stands last so that most rows can leave it out.
struct DeliveryCase {
    const char* name;
    std::string text;
    OutputOptions options;
    std::vector<std::string> calls;  // what the window beneath received
    std::vector<std::string> events; // the clipboard and the calculator's return
    bool terminal = false;           // the window beneath is a terminal
};

// Lines "TIME what" with TIME counted from t0.
std::vector<std::string> relativeTo(long long t0, std::vector<std::string> lines) {
    for (std::string& l : lines) {
        // The first space ends the time; the rest of the line is kept with that space. With t0 =
        // 2000, "2050 keys 7 ctrl+v" becomes "50 keys 7 ctrl+v".
        const size_t sp = l.find(' ');
        l = std::to_string(std::stoll(l.substr(0, sp)) - t0) + l.substr(sp);
    }
    return lines;
}

// The times add up from fixed pauses. Typing starts 50 ms after the activation, each character
// takes 12 or 30 ms, and the calculator returns 300 ms after the last one: for "15", 50 + 12 + 12
// = 74 and 74 + 300 = 374. Whole text is pasted at 50, waits 100 ms, and then takes 50 ms for each
// key that follows: 150 for the space, 200 for Return, 250 for the return.
TEST_F(OutputSequencerTest, DeliversInTheChosenFormWithItsPauses) {
    const DeliveryCase cases[] = {
        {"characters, then space and Enter",
         "15",
         characters(true, true),
         {"0 activate 7", "50 type 7 '1' 12ms", "62 type 7 '5' 12ms", "74 keys 7 space",
          "74 keys 7 Return"},
         {"374 raise", "374 above"}},
        {"characters alone, not kept above",
         "-3",
         characters(false, false, false),
         {"0 activate 7", "50 type 7 '-' 12ms", "62 type 7 '3' 12ms"},
         {"374 raise"}},
        {"Chinese characters at the slower pace, each typed whole",
         "壹拾伍圆整",
         characters(false, true),
         {"0 activate 7", "50 type 7 '壹' 30ms", "80 type 7 '拾' 30ms", "110 type 7 '伍' 30ms",
          "140 type 7 '圆' 30ms", "170 type 7 '整' 30ms", "200 keys 7 Return"},
         {"500 raise", "500 above"}},
        {"each character at its own pace",
         "￥1.5",
         characters(true, false),
         {"0 activate 7", "50 type 7 '￥' 30ms", "80 type 7 '1' 12ms", "92 type 7 '.' 12ms",
          "104 type 7 '5' 12ms", "116 keys 7 space"},
         {"416 raise", "416 above"}},
        {"whole text with space and Enter",
         "7*6=42",
         wholeText(true, true),
         {"0 activate 7", "50 keys 7 ctrl+v", "150 keys 7 space", "200 keys 7 Return"},
         {"50 clipboard 7*6=42", "250 raise", "250 above"}},
        {"whole text with Enter only",
         "42",
         wholeText(false, true),
         {"0 activate 7", "50 keys 7 ctrl+v", "150 keys 7 Return"},
         {"50 clipboard 42", "200 raise", "200 above"}},
        {"whole text alone",
         "42",
         wholeText(false, false),
         {"0 activate 7", "50 keys 7 ctrl+v"},
         {"50 clipboard 42", "150 raise", "150 above"}},
        // Ctrl+V is a character there; the clipboard stays the user's.
        {"whole text into a terminal, with its own paste",
         "7*6=42",
         wholeText(false, true),
         {"0 activate 7", "50 keys 7 shift+Insert", "150 keys 7 Return"},
         {"50 clipboard 7*6=42", "50 highlight 7*6=42", "200 raise", "200 above"},
         true},
        {"characters into a terminal, as into an editor",
         "42",
         characters(false, false, false),
         {"0 activate 7", "50 type 7 '4' 12ms", "62 type 7 '2' 12ms"},
         {"374 raise"},
         true},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        beneath.stack[1].terminal = c.terminal;
        // The cases share one fixture, so both logs are emptied or a case would also see the lines
        // of those before it.
        beneath.calls.clear();
        events.clear();
        const long long start = clock.now();
        // A clock at 1374 moves on by 626 to 2000. One that already stands on a whole second moves
        // a full 1000.
        clock.advance(1000 - start % 1000); // each case starts on a whole second
        const long long t0 = clock.now();
        sequencer->findwindows(c.text, c.options);
        // Asked before the clock moves: the sequencer must count as busy from the call itself, or
        // a key pressed at once would not wait.
        EXPECT_TRUE(sequencer->busy());
        clock.drain();
        EXPECT_FALSE(sequencer->busy());
        auto relative = [t0](std::vector<std::string> lines) { return relativeTo(t0, lines); };
        EXPECT_EQ(relative(beneath.described()), c.calls);
        EXPECT_EQ(relative(events), c.events);
    }
}

TEST_F(OutputSequencerTest, WithoutAWindowBeneathNothingHappens) {
    // The top window is never a target; the program's own windows and hidden ones are passed over.
    WindowFacts hidden = shown("Trash");
    hidden.hidden = true;
    // Three ways to find no target: no windows at all, a suitable window that is itself the top
    // one, and a stack whose lower windows all fail, by the program's title, by being hidden or by
    // having no title.
    const std::vector<std::vector<FakeWindow>> stacks = {
        {},
        {{kEditor, shown("notes.txt - Mousepad")}},
        {{kCalculator, shown("Tessaro")}, {2, shown("Tessaro")}, {3, hidden}, {4, shown("")}},
    };
    for (const auto& stack : stacks) {
        beneath.stack = stack;
        for (bool whole : {false, true}) {
            sequencer->findwindows("15", whole ? wholeText(true, true) : characters(true, true));
            EXPECT_FALSE(sequencer->busy());
            clock.drain();
        }
    }
    beneath.stack = {{kCalculator, shown("Tessaro")}, {kEditor, shown("editor")}};
    // An empty text is dropped although a suitable editor lies beneath. It does not count as a
    // window not found, so the total stays at 3 stacks times 2 modes.
    sequencer->findwindows("", characters(true, true));
    EXPECT_FALSE(sequencer->busy());
    clock.drain();
    EXPECT_TRUE(beneath.calls.empty());
    EXPECT_TRUE(events.empty());
    // Each delivery that found nothing said so (under XWayland the user is told).
    EXPECT_EQ(notFound, 6);
}

TEST_F(OutputSequencerTest, OptionsFollowTheSettings) {
    // Whole-text mode, and windows kept above passed over, as the settings panel stores them.
    beneath.stack = {{kCalculator, shown("Tessaro", true)},
                     {kPinned, shown("clock", true)},
                     {kEditor, shown("editor")}};
    Settings s;
    // Type "2" selects whole text and "1" below selects single characters. Device_find_windows
    // makes the walk skip windows kept above, which is why window 7 is chosen over 9.
    s.Device_output_type = "2";
    s.Device_find_windows = true;
    s.Device_input_enter = true;
    s.Device_Windows_Top = false;
    sequencer->findwindows("42", OutputOptions::from(s));
    clock.drain();
    EXPECT_EQ(beneath.described(),
              (std::vector<std::string>{"0 activate 7", "50 keys 7 ctrl+v", "150 keys 7 Return"}));
    EXPECT_EQ(events, (std::vector<std::string>{"50 clipboard 42", "200 raise"}));

    beneath.calls.clear();
    s.Device_output_type = "1";
    s.Device_find_windows = false;
    // The clock is not set back, so this delivery starts at 200, where the first one ended. With
    // the skipping off, the pinned window is now the first candidate.
    sequencer->findwindows("4", OutputOptions::from(s));
    clock.drain();
    EXPECT_EQ(
        beneath.described(),
        (std::vector<std::string>{"200 activate 9", "250 type 9 '4' 12ms", "262 keys 9 Return"}));
}

TEST_F(OutputSequencerTest, TheTargetGetsTheFocusBackWhenTheCalculatorTookIt) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole text" : "characters");
        beneath.calls.clear();
        sequencer->findwindows("15", whole ? wholeText(true, false) : characters(true, false));
        // 55 lies after the first step at 50 and before the next one, at 62 for characters or 150
        // for whole text. The lost focus must be noticed at that next step and the target
        // activated again before anything more is sent.
        clock.advance(55);
        beneath.focus = kCalculator; // the user clicks the next key
        clock.drain();
        std::vector<std::string> kinds;
        // Only the kind and order of the calls matter here, so the time is cut off. For a call at
        // 50, the two digits and the space are skipped.
        for (const platform::FakeCall& c : beneath.calls)
            kinds.push_back(c.describe().substr(std::to_string(c.at).size() + 1));
        const std::vector<std::string> expected =
            whole ? std::vector<std::string>{"activate 7", "keys 7 ctrl+v", "activate 7",
                                             "keys 7 space"}
                  : std::vector<std::string>{"activate 7", "type 7 '1' 12ms", "activate 7",
                                             "type 7 '5' 12ms", "keys 7 space"};
        EXPECT_EQ(kinds, expected);
    }
}

TEST_F(OutputSequencerTest, InputDuringTheDeliveryWaitsAndRunsOnceInOrder) {
    int ran = 0;
    sequencer->whenIdle([&] {
        note("key while idle");
        ++ran;
    });
    // Checked before the clock moves: with nothing in progress, whenIdle runs its action within
    // the call.
    EXPECT_EQ(events, (std::vector<std::string>{"0 key while idle"}));

    sequencer->findwindows("15", characters(false, false, false));
    clock.advance(5);
    sequencer->whenIdle([&] {
        note("first key");
        ++ran;
    });
    // A second result asked for meanwhile is delivered after the first, before later keys.
    sequencer->findwindows("8", characters(false, false, false));
    sequencer->whenIdle([&] {
        note("second key");
        ++ran;
    });
    // The clock stands at 305, still before the return at 374, so neither waiting key has run.
    clock.advance(300);
    EXPECT_EQ(ran, 1);
    clock.drain();
    EXPECT_EQ(ran, 3);
    // The first delivery ends at 374 and the first key runs then. The second starts at the same
    // moment and ends at 374 + 50 + 12 + 300 = 736, and only then comes the second key.
    EXPECT_EQ(events, (std::vector<std::string>{"0 key while idle", "374 raise", "374 first key",
                                                "736 raise", "736 second key"}));
    EXPECT_EQ(beneath.described(),
              (std::vector<std::string>{"0 activate 7", "50 type 7 '1' 12ms", "62 type 7 '5' 12ms",
                                        "374 activate 7", "424 type 7 '8' 12ms"}));
    EXPECT_FALSE(sequencer->busy());
}

TEST_F(OutputSequencerTest, AWaitingKeyThatStartsAnOutputHoldsBackTheKeysAfterIt) {
    // The waiting queue must stop as soon as one of its actions makes the sequencer busy. The
    // first output ends at 50 + 12 + 300 = 362 and Equals starts another, so the next key waits
    // until 724 and does not follow at 362.
    sequencer->findwindows("1", characters(false, false, false));
    sequencer->whenIdle([&] {
        note("Equals");
        sequencer->findwindows("2", characters(false, false, false));
    });
    sequencer->whenIdle([&] { note("next key"); });
    clock.drain();
    EXPECT_EQ(events,
              (std::vector<std::string>{"362 raise", "362 Equals", "724 raise", "724 next key"}));
}

// The grab: Ctrl+C and the clipboard's change awaited in an editor; the highlighted text of
// the target's program where Ctrl+C is unsafe (a terminal) or brings nothing. Selections are
// read without waiting: the answer comes later.
class GrabTest : public OutputSequencerTest {
protected:
    // The delay of a selection's answer. It shows in the expected times as the step from 180 to
    // 185, or from 1000 to 1005.
    static constexpr int kReadMs = 5;
    GrabTest() {
        ports.readSelection = [this](bool highlight, OutputPorts::SelectionDone done) {
            note(highlight ? "read highlight" : "read clipboard");
            // The text is taken when the read is asked for and handed over later, so a change in
            // between does not reach the answer. The delayed lambda holds its own copies because
            // this call has returned by then.
            std::optional<std::string> text = highlight ? primary : clipboard;
            clock.after(kReadMs, [done, text] { done(text); });
        };
        ports.copying = [this](bool on) { note(on ? "copying" : "copied"); };
        ports.grabbed = [this](const std::optional<std::string>& t) {
            note("grabbed " + (t ? "'" + *t + "'" : std::string("nothing")));
        };
    }
    // The target answers Ctrl+C `afterMs` later by putting `text` on the clipboard.
    void copyAnswers(long long afterMs, std::string text) {
        // The delay counts from this call, not from the Ctrl+C, so tests that call it before
        // grab() must allow for that. The clipboard is set before the sequencer is told, since the
        // read that follows must find the new text.
        clock.after(static_cast<int>(afterMs), [this, text] {
            clipboard = text;
            sequencer->clipboardChanged();
        });
    }
    std::optional<std::string> primary;
    // A text no grab may ever report: seeing it in a result would mean the clipboard was read
    // without having changed.
    std::optional<std::string> clipboard = std::string("old text");
};

// One grab, with the state of the target and both selections before it and the two logs expected
// after it.
struct GrabCase {
    const char* name;
    bool terminal;
    platform::WindowId highlightIn; // whose program holds the highlighted text
    std::optional<std::string> primary;
    long long copyAfterMs; // when Ctrl+C changes the clipboard; -1: it never does
    std::vector<std::string> calls;
    std::vector<std::string> events;
};

// Unlike a delivery, a grab sends Ctrl+C at once after the activation, both at 0. Without a change
// the wait ends at 1000, and the highlight is then read only if highlightIn names the target.
// Where no read takes place, as with text highlighted in window 9, the answer comes without the 5
// ms.
TEST_F(GrabTest, TakesTheSelectionTheUserSees) {
    const GrabCase cases[] = {
        // A Qt editor keeps an older selection highlighted after Ctrl+A.
        {"an editor: what Ctrl+C copies, over an older highlight",
         false,
         kEditor,
         "50",
         180,
         {"0 activate 7", "0 keys 7 ctrl+c"},
         {"0 copying", "180 copied", "180 read clipboard", "185 raise", "185 above",
          "185 grabbed '350'"}},
        {"an editor whose Ctrl+C brings nothing: its highlighted text",
         false,
         kEditor,
         "12 30 8",
         -1,
         {"0 activate 7", "0 keys 7 ctrl+c"},
         {"0 copying", "1000 copied", "1000 read highlight", "1005 raise", "1005 above",
          "1005 grabbed '12 30 8'"}},
        {"an editor whose Ctrl+C brings nothing, text highlighted elsewhere: nothing",
         false,
         kPinned,
         "99",
         -1,
         {"0 activate 7", "0 keys 7 ctrl+c"},
         {"0 copying", "1000 copied", "1000 raise", "1000 above", "1000 grabbed nothing"}},
        {"a terminal: its highlighted text, no keystroke",
         true,
         kEditor,
         "7",
         20,
         {},
         {"0 read highlight", "5 raise", "5 above", "5 grabbed '7'"}},
        {"a terminal with nothing of its own highlighted: nothing",
         true,
         kPinned,
         "7",
         20,
         {},
         {"0 raise", "0 above", "0 grabbed nothing"}},
        {"a highlight that cannot be read (too long, or its owner silent): nothing",
         true,
         kEditor,
         std::nullopt,
         -1,
         {},
         {"0 read highlight", "5 raise", "5 above", "5 grabbed nothing"}},
    };
    for (const GrabCase& c : cases) {
        SCOPED_TRACE(c.name);
        beneath.stack[1].terminal = c.terminal;
        beneath.highlightIn = c.highlightIn;
        primary = c.primary;
        // An earlier case may have left "350" here.
        clipboard = "old text";
        beneath.calls.clear();
        events.clear();
        // Starts each case on a multiple of 10000, well beyond the 1005 ms the longest case takes,
        // so that nothing of one case runs into the next.
        clock.advance(10000 - clock.now() % 10000);
        const long long t0 = clock.now();
        if (c.copyAfterMs >= 0) copyAnswers(c.copyAfterMs, "350");
        sequencer->grab(characters(false, false));
        clock.drain();
        EXPECT_FALSE(sequencer->busy());
        auto relative = [t0](std::vector<std::string> lines) { return relativeTo(t0, lines); };
        EXPECT_EQ(relative(beneath.described()), c.calls);
        EXPECT_EQ(relative(events), c.events);
    }
}

TEST_F(GrabTest, OnlyAChangeAfterTheCopyIsTaken) {
    sequencer->clipboardChanged();
    copyAnswers(180, "=(2+3)*4;");
    sequencer->grab(characters(false, false, false));
    // A clipboard change that nobody waits for yet, or after the answer, changes nothing.
    clock.drain();
    sequencer->clipboardChanged();
    clock.drain();
    EXPECT_EQ(beneath.described(), (std::vector<std::string>{"0 activate 7", "0 keys 7 ctrl+c"}));
    EXPECT_EQ(events, (std::vector<std::string>{"0 copying", "180 copied", "180 read clipboard",
                                                "185 raise", "185 grabbed '=(2+3)*4;'"}));
    // The target answers after the wait is over: too late, and not taken then either.
    events.clear();
    // The first grab was answered at 180, but the drain also ran through its 1000 ms wait. The
    // clock has therefore reached 1000, and the second grab starts at 2000.
    clock.advance(1000 - clock.now() % 1000);
    // One millisecond past the wait: the answer arrives at 3001, after the grab has ended at 3000.
    // The absence of a clipboard read shows that it was ignored.
    copyAnswers(OutputSequencer::kCopyWaitMs + 1, "5");
    sequencer->grab(characters(false, false, false));
    clock.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"2000 copying", "3000 copied", "3000 raise",
                                                "3000 grabbed nothing"}));
}

// Into a terminal the user's clipboard is read first and given back after the paste, unless the
// output is wanted on it.
TEST_F(GrabTest, WholeTextIntoATerminalGivesTheClipboardBack) {
    ports.restoreClipboard = [this](const std::optional<std::string>& t) {
        note("restore " + (t ? "'" + *t + "'" : std::string("empty")));
    };
    beneath.stack[1].terminal = true;
    // Run once with a text on the user's clipboard and once with none; the empty state has to be
    // given back as well.
    for (const std::optional<std::string>& users :
         {std::optional<std::string>("mine"), std::optional<std::string>()}) {
        events.clear();
        beneath.calls.clear();
        clipboard = users;
        clock.advance(1000 - clock.now() % 1000);
        const long long t0 = clock.now();
        auto at = [t0](long long ms, const std::string& what) {
            return std::to_string(t0 + ms) + " " + what;
        };
        // The read comes first and takes 5 ms, so the paste moves from 50 to 55, Return to 155 and
        // the end to 205. The clipboard is restored only at that end, since the terminal needs the
        // output there when it pastes.
        sequencer->findwindows("42", wholeText(false, true));
        clock.drain();
        EXPECT_EQ(beneath.described(),
                  (std::vector<std::string>{at(0, "activate 7"), at(55, "keys 7 shift+Insert"),
                                            at(155, "keys 7 Return")}));
        EXPECT_EQ(events,
                  (std::vector<std::string>{
                      at(50, "read clipboard"), at(55, "clipboard 42"), at(55, "highlight 42"),
                      at(205, "restore " + (users ? "'" + *users + "'" : std::string("empty"))),
                      at(205, "raise"), at(205, "above")}));
    }
    // Wanted on the clipboard: it keeps the output.
    events.clear();
    OutputOptions keep = wholeText(false, false);
    // With the output wanted on the clipboard there is nothing to give back, so the read
    // beforehand is left out too.
    keep.keepClipboard = true;
    sequencer->findwindows("42", keep);
    clock.drain();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) {
                                return e.find("read") != std::string::npos ||
                                       e.find("restore") != std::string::npos;
                            }),
              0);
}

// The read ends after the sequencer went away: nothing is called.
TEST_F(GrabTest, AReadThatEndsAfterTheSequencerIsGoneDoesNothing) {
    beneath.stack[1].terminal = true;
    beneath.highlightIn = kEditor;
    primary = "7";
    sequencer->grab(characters(false, false));
    // The read was asked for at 0 and its answer is still in the clock. The drain delivers it to a
    // callback whose sequencer no longer exists, and neither "raise" nor "grabbed" may follow.
    sequencer.reset();
    clock.drain();
    EXPECT_EQ(events, (std::vector<std::string>{"0 read highlight"}));
}

TEST_F(GrabTest, WithoutAWindowBeneathNothingHappens) {
    beneath.stack.resize(1);
    // Text is highlighted in the calculator, the only window left. It must not be taken when there
    // is no target.
    primary = "12";
    beneath.highlightIn = kCalculator;
    sequencer->grab(characters(false, false));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(sequencer->busy());
    EXPECT_EQ(notFound, 1);
}

TEST_F(GrabTest, WaitsForADeliveryAndHoldsTheKeysAfterIt) {
    sequencer->findwindows("15", characters(false, false, false));
    sequencer->grab(characters(false, false, false));
    sequencer->whenIdle([&] { note("key"); });
    // Set for 400 from the start, which is 26 ms after the grab's Ctrl+C at 374, when the delivery
    // has ended. The read takes the grab to 405, and the key runs after its result is reported.
    copyAnswers(400, "3");
    clock.drain();
    EXPECT_EQ(beneath.described(),
              (std::vector<std::string>{"0 activate 7", "50 type 7 '1' 12ms", "62 type 7 '5' 12ms",
                                        "374 activate 7", "374 keys 7 ctrl+c"}));
    EXPECT_EQ(events, (std::vector<std::string>{"374 raise", "374 copying", "400 copied",
                                                "400 read clipboard", "405 raise",
                                                "405 grabbed '3'", "405 key"}));
}

TEST_F(OutputSequencerTest, StepsLeftWhenTheSequencerGoesAwayDoNothing) {
    sequencer->findwindows("123", wholeText(true, true));
    // 60 lies between the paste at 50 and the space due at 150, so the space, Return and the
    // calculator's return are all outstanding when the sequencer goes.
    clock.advance(60);
    sequencer.reset();
    clock.drain();
    EXPECT_EQ(beneath.described(), (std::vector<std::string>{"0 activate 7", "50 keys 7 ctrl+v"}));
    EXPECT_EQ(events, (std::vector<std::string>{"50 clipboard 123"}));
}

} // namespace
} // namespace tessaro
