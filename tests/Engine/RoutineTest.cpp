// Timed routines: start-up, order within a frame, minimum waits, stopping and the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Log.h"
#include "Engine/Texture.h"
#include "LoopFixture.h"

namespace {

using engine::Json;
using engine::Routine;
using enginetest::LoopFixture;

std::vector<std::string> gRoutineTrace;

// A behaviour whose routines the test starts by hand.
class Host : public engine::Behaviour {
public:
    void Update() override { gRoutineTrace.push_back("update"); }

    // Steps every 0.04 s with its own accumulator, as the fight's hand and monster routines do.
    Routine Stepper(std::string name, float* accumulator = nullptr) {
        for (;;) {
            co_await engine::Wait(0.04f);
            if (accumulator) *accumulator += 0.04f;
            gRoutineTrace.push_back(name + "@" + std::to_string(engine::GameLoop::Current()->Clock().frame));
        }
    }
    Routine Ticker(float seconds, std::string name) {
        for (;;) {
            co_await engine::Wait(seconds);
            gRoutineTrace.push_back(name + "@" + std::to_string(engine::GameLoop::Current()->Clock().frame));
        }
    }
    Routine EveryFrame(std::string name) {
        for (;;) {
            co_await engine::NextFrame();
            gRoutineTrace.push_back(name + "@" + std::to_string(engine::GameLoop::Current()->Clock().frame));
        }
    }
    Routine StartsATicker(float seconds, std::string name) {
        co_await engine::NextFrame();
        StartRoutine(Ticker(seconds, std::move(name)));
    }
    Routine Stopper(engine::RoutineHandle* victim) {
        co_await engine::Wait(0.04f);
        gRoutineTrace.push_back("stopper");
        victim->Stop();
    }
    Routine AtEndOfFrame(std::string name) {
        co_await engine::EndOfFrame();
        gRoutineTrace.push_back(name);
    }
    Routine EveryFrameEnd(int* count) {
        for (;;) {
            co_await engine::EndOfFrame();
            ++*count;
        }
    }
    Routine StartsAnEndOfFrameRoutine(std::string name) {
        co_await engine::NextFrame();
        StartRoutine(AtEndOfFrame(std::move(name)));
    }
    Routine Thrower() {
        co_await engine::NextFrame();
        throw engine::DataError("broken routine");
    }
    Routine Load(std::string path, std::string* outcome) {
        auto request = engine::TextureRequest::Get(path);
        co_await engine::Until(*request);
        *outcome = request->Succeeded() ? "loaded " + std::to_string(request->Result()->width)
                                        : "failed: " + request->Error();
    }
    // Holds `N` bytes of its own across its waits (in its coroutine frame) and counts a byte that
    // another routine wrote over.
    template <std::size_t N>
    Routine Keeper(unsigned char mark, int frames, int* overwritten, int* finished) {
        std::array<unsigned char, N> bytes;
        bytes.fill(mark);
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame();
            if (std::count(bytes.begin(), bytes.end(), mark) != static_cast<std::ptrdiff_t>(N))
                ++*overwritten;
        }
        ++*finished;
    }
    Routine Counter(int* count) {
        for (;;) {
            ++*count;
            co_await engine::NextFrame();
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRoutineTrace.clear();
        fixture.behaviours.Add<Host>("Host");
        fixture.AddScene(1, Json::parse(R"({"behaviours": [{"type": "Host"}]})"));
        fixture.AddScene(2, Json::parse(R"({})"));
        fixture.Start(1);
        fixture.Frames(1);  // the host has started
        gRoutineTrace.clear();
    }
    Host& host() { return *static_cast<Host*>(fixture.loop->CurrentScene()->FindBehaviour("Host")); }
    std::vector<std::string> Resumes(const std::vector<std::string>& trace) {
        std::vector<std::string> out;
        for (const auto& t : trace)
            if (t != "update") out.push_back(t);
        return out;
    }

    LoopFixture fixture;
};

TEST_F(RoutineTest, StartingRunsToTheFirstAwait) {
    int count = 0;
    host().StartRoutine(host().Counter(&count));
    EXPECT_EQ(count, 1);
    fixture.Frames(2);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, AWaitIsAMinimumWaitCountedFromTheFrameItBeganIn) {
    float accumulator = 0;
    host().StartRoutine(host().Stepper("hand", &accumulator));  // started at frame 1, t = 1/60
    fixture.Frames(9);                                          // frames 2 .. 10
    // 0.04 s at 60 frames/s: resumes on every third frame, and the routine's own clock still grows
    // by the wait's length, not by the time that really passed.
    EXPECT_EQ(Resumes(gRoutineTrace), (std::vector<std::string>{"hand@4", "hand@7", "hand@10"}));
    EXPECT_FLOAT_EQ(accumulator, 0.12f);
}

TEST_F(RoutineTest, WaitsAtOtherFrameRates) {
    struct Case {
        double fps;
        std::vector<std::string> resumes;  // in the first 0.2 s after the start
    };
    for (const Case& c :
         {Case{50, {"r@3", "r@5", "r@7", "r@9", "r@11"}}, Case{20, {"r@2", "r@3", "r@4", "r@5"}}}) {
        SCOPED_TRACE(c.fps);
        fixture.Start(1);
        fixture.Frames(1, c.fps);
        gRoutineTrace.clear();
        host().StartRoutine(host().Stepper("r"));
        fixture.Frames(static_cast<int>(c.fps * 0.2 + 0.5), c.fps);
        EXPECT_EQ(Resumes(gRoutineTrace), c.resumes);
    }
}

TEST_F(RoutineTest, AWaitEndingExactlyOnAFrameResumesOnThatFrame) {
    // 0.1f is a little above 0.1: six frames of 1/60 s must still count as long enough.
    host().StartRoutine(host().Ticker(0.1f, "skill"));
    fixture.Frames(18);
    EXPECT_EQ(Resumes(gRoutineTrace), (std::vector<std::string>{"skill@7", "skill@13", "skill@19"}));
}

// Frames on which nothing is due resume nothing; a routine started meanwhile, between frames or by
// another routine, still resumes on its own frames, and the long wait ends on time.
TEST_F(RoutineTest, ALongWaitHoldsBackNoRoutineStartedWhileItWaits) {
    struct Case {
        const char* what;
        std::function<Routine(Host&)> routine;
        std::vector<std::string> resumes;  // on frames 7 to 12
    };
    const Case cases[] = {
        {"a shorter wait", [](Host& h) { return h.Ticker(0.04f, "fast"); }, {"fast@9", "fast@12"}},
        {"a shorter wait started by a routine",
         [](Host& h) { return h.StartsATicker(0.04f, "fast"); },
         {"fast@10"}},
        {"the next frame, every frame",
         [](Host& h) { return h.EveryFrame("each"); },
         {"each@7", "each@8", "each@9", "each@10", "each@11", "each@12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.Start(1);
        fixture.Frames(1);
        host().StartRoutine(host().Ticker(1, "slow"));  // at frame 1: due at frame 61
        fixture.Frames(5);
        gRoutineTrace.clear();
        host().StartRoutine(c.routine(host()));
        fixture.Frames(6);
        EXPECT_EQ(Resumes(gRoutineTrace), c.resumes);
        gRoutineTrace.clear();
        fixture.Frames(48);
        EXPECT_EQ(std::count(gRoutineTrace.begin(), gRoutineTrace.end(), "slow@61"), 0);
        fixture.Frames(1);
        EXPECT_EQ(std::count(gRoutineTrace.begin(), gRoutineTrace.end(), "slow@61"), 1);
    }
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderAfterUpdate) {
    host().StartRoutine(host().Stepper("left"));
    host().StartRoutine(host().Stepper("right"));
    host().StartRoutine(host().Stepper("monster"));
    fixture.Frames(3);
    EXPECT_EQ(gRoutineTrace,
              (std::vector<std::string>{"update", "update", "update", "left@4", "right@4", "monster@4"}));
}

TEST_F(RoutineTest, ARoutineStoppedEarlierInTheSameFrameDoesNotResume) {
    engine::RoutineHandle victim;
    host().StartRoutine(host().Stopper(&victim));
    victim = host().StartRoutine(host().Stepper("victim"));
    fixture.Frames(6);
    EXPECT_EQ(Resumes(gRoutineTrace), (std::vector<std::string>{"stopper"}));
    EXPECT_FALSE(victim.IsRunning());
}

TEST_F(RoutineTest, ARoutineStoppedLaterInTheFrameHasRunThatFrameOnly) {
    engine::RoutineHandle victim = host().StartRoutine(host().Stepper("victim"));
    host().StartRoutine(host().Stopper(&victim));
    fixture.Frames(6);
    EXPECT_EQ(Resumes(gRoutineTrace), (std::vector<std::string>{"victim@4", "stopper"}));
}

TEST_F(RoutineTest, HandlesAndTheirCopiesNameTheRoutineUntilItEndsAndOutliveItsScene) {
    int count = 0;
    engine::RoutineHandle first = host().StartRoutine(host().Counter(&count));
    engine::RoutineHandle copy = first;
    engine::RoutineHandle moved = std::move(copy);
    engine::RoutineHandle assigned;
    assigned = moved;
    EXPECT_TRUE(first && moved && assigned);
    EXPECT_FALSE(copy);
    // A handle let go of takes nothing from the others.
    { engine::RoutineHandle passing = first; }
    first = engine::RoutineHandle();
    EXPECT_FALSE(first);
    EXPECT_TRUE(moved && assigned);
    assigned.Stop();
    EXPECT_FALSE(moved || assigned);
    moved.Stop();  // stopping a finished routine does nothing
    fixture.Frames(3);
    EXPECT_EQ(count, 1);

    // A handle kept after its scene has gone names nothing, and stopping through it does nothing.
    engine::RoutineHandle kept = host().StartRoutine(host().Counter(&count));
    engine::Scenes::Load(2);
    fixture.Frames(2);
    EXPECT_FALSE(kept);
    kept.Stop();
    engine::RoutineHandle keptCopy = kept;
    EXPECT_FALSE(keptCopy);
}

TEST_F(RoutineTest, StopAllEndsOnlyTheBehavioursOwnRoutines) {
    int count = 0;
    host().StartRoutine(host().Counter(&count));
    host().StartRoutine(host().Stepper("s"));
    EXPECT_EQ(fixture.loop->CurrentScene()->Routines().Count(), 2u);
    host().StopAllRoutines();
    fixture.Frames(6);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(fixture.loop->CurrentScene()->Routines().Count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameRoutinesRunAfterRenderingInStartOrder) {
    fixture.loop->SetRenderHook([] { gRoutineTrace.push_back("render"); });
    host().StartRoutine(host().AtEndOfFrame("first"));
    host().StartRoutine(host().AtEndOfFrame("second"));
    fixture.Frames(2);
    // Started between frames, they wait for the end of the next frame.
    EXPECT_EQ(gRoutineTrace,
              (std::vector<std::string>{"update", "render", "first", "second", "update", "render"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsFromInsideAndBeforeThePassEachFindTheirPass) {
    // Waiting again from inside the end-of-frame pass: the end of the next frame, every frame.
    int ends = 0;
    host().StartRoutine(host().EveryFrameEnd(&ends));
    fixture.Frames(5);
    EXPECT_EQ(ends, 5);
    // Started in the routine pass, before the end of its frame: the end of that same frame.
    gRoutineTrace.clear();
    host().StartRoutine(host().StartsAnEndOfFrameRoutine("late"));
    fixture.Frames(1);
    EXPECT_EQ(Resumes(gRoutineTrace), std::vector<std::string>{"late"});
    EXPECT_EQ(ends, 6);
}

TEST_F(RoutineTest, RoutinesOfManySizesStartingAndEndingEveryFrameKeepTheirOwnState) {
    // Frames of routines are reused once freed; lives of one to four frames overlap, so a block
    // handed to two routines at once, or one too small for its routine, shows as overwritten bytes.
    int overwritten = 0, finished = 0, started = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (int k = 0; k < 4; ++k) {
            const auto mark = static_cast<unsigned char>(1 + (frame * 4 + k) % 250);
            const int life = 1 + (frame + k) % 4;
            switch (k) {
                case 0:
                    host().StartRoutine(host().Keeper<8>(mark, life, &overwritten, &finished));
                    break;
                case 1:
                    host().StartRoutine(host().Keeper<120>(mark, life, &overwritten, &finished));
                    break;
                case 2:
                    host().StartRoutine(host().Keeper<700>(mark, life, &overwritten, &finished));
                    break;
                default:
                    host().StartRoutine(host().Keeper<3000>(mark, life, &overwritten, &finished));
                    break;
            }
            ++started;
        }
        fixture.Frames(1);
    }
    fixture.Frames(5);
    EXPECT_EQ(overwritten, 0);
    EXPECT_EQ(finished, started);
    EXPECT_EQ(fixture.loop->CurrentScene()->Routines().Count(), 0u);
}

TEST_F(RoutineTest, UnloadingTheSceneEndsItsRoutines) {
    int count = 0;
    host().StartRoutine(host().Counter(&count));
    engine::Scenes::Load(2);
    fixture.Frames(1);  // the counter runs once more in this frame, then the scene goes
    fixture.Frames(5);
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAndIsLogged) {
    engine::LogCapture log;
    int count = 0;
    host().StartRoutine(host().Thrower());
    host().StartRoutine(host().Counter(&count));
    fixture.Frames(3);
    EXPECT_TRUE(log.Contains("broken routine"));
    EXPECT_EQ(count, 4) << "the other routines go on";
}

TEST_F(RoutineTest, ATextureRequestCompletesOnALaterFrame) {
    std::string good, missing;
    host().StartRoutine(host().Load(std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures/tile.png", &good));
    host().StartRoutine(host().Load("/nonexistent/x.png", &missing));
    EXPECT_EQ(good, "");
    fixture.Frames(1);
    EXPECT_EQ(good, "loaded 4");
    EXPECT_NE(missing.find("failed: /nonexistent/x.png: cannot open"), std::string::npos) << missing;
}

}  // namespace
