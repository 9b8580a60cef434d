#include "Engine/GameLoop.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Layout.h"
#include "Engine/Texture.h"
#include "Engine/World.h"
#include "Platform/WriteBehind.h"

namespace engine {

namespace {
// Fixed steps compare with a little slack, so that frames whose lengths add up to a whole step in
// exact arithmetic are not cheated of it by rounding.
constexpr double kStepSlack = 1e-9;
// How often a window that sleeps looks whether a save still being written has failed.
constexpr double kLookAtWrites = 0.05;
}  // namespace

GameLoop::GameLoop(SceneFactory factory, LoopSettings settings, SceneLeft left)
    : factory_(std::move(factory)), settings_(settings), left_(std::move(left)), world_(&World::Current()) {
    if (!(settings_.fixedStep > 0)) throw std::invalid_argument("the fixed step must be above 0");
    // Loops nest (a tool may run one inside a test's); the newest alive is the current one.
    world_->Loops().push_back(this);
}

GameLoop::~GameLoop() {
    scene_.reset();
    std::erase(world_->Loops(), this);
}

GameLoop* GameLoop::Current() {
    World* world = World::Find();
    return world && !world->Loops().empty() ? world->Loops().back() : nullptr;
}

void GameLoop::LoadScene(int number) {
    std::unique_ptr<Scene> next = factory_(number, clock_);
    selected_ = nullptr;
    // The scene left is gone before the next one is current, whoever keeps what is left of it.
    if (std::unique_ptr<Scene> left = std::move(scene_); left && left_) {
        // A button pressed in the scene left counts as gone, as it would be when destroyed.
        if (pressing_) {
            const Control* top = pressing_;
            while (top->Parent())
                top = top->Parent();
            if (top == &left->Root()) pressing_ = nullptr;
        }
        left_(std::move(left));
    }
    scene_ = std::move(next);
    stepsAtLoad_ = fixedSteps_;
}

void GameLoop::RequestScene(int number) {
    pending_ = number;
}

void GameLoop::ApplyPendingScene() {
    if (!pending_) return;
    const int number = *pending_;
    pending_.reset();
    Guarded("loading scene " + std::to_string(number), [&] { LoadScene(number); });
}

float GameLoop::DeltaTime() const {
    return clock_.phase == FramePhase::Fixed ? settings_.fixedStep : frameDelta_;
}

double GameLoop::NextDueTime() const {
    constexpr double kNow = -std::numeric_limits<double>::infinity();
    if (pending_ || !world_->PendingTextures().empty()) return kNow;
    double due = wantedBy_;
    // A save being written may fail, and its failure is told on a frame: a window asleep looks
    // again a little later, and at once when one is there to tell.
    if (const platform::WriteBehind* writer = world_->Writer()) {
        if (writer->HasFailures()) return kNow;
        if (!writer->Idle()) due = std::min(due, clock_.time + kLookAtWrites);
    }
    if (!scene_) return due;
    // What a routine did, the next frame's Update and steps react to (a fight ends the frame after
    // its last blow), as they would at once in a loop that never sleeps.
    if (scene_->HasUnstarted() || routinesResumed_) return kNow;
    if (scene_->UsesFixedSteps())
        due = std::min(due, clock_.time + settings_.fixedStep - fixedAccumulator_ - kStepSlack);
    return std::min(due, scene_->Routines().NextReadyTime());
}

void GameLoop::WantFrameWithin(double seconds) {
    wantedBy_ = std::min(wantedBy_, clock_.time + std::max(seconds, 0.0));
}

void GameLoop::RunFrame(double seconds) {
    ++clock_.frame;
    clock_.time += seconds;
    frameDelta_ = static_cast<float>(seconds);
    wantedBy_ = std::numeric_limits<double>::infinity();
    routinesResumed_ = false;
    std::uint64_t resumesBefore = 0;
    for (const auto& hook : frameStart_)
        Guarded("frame start", hook);
    TextureRequest::CompletePending();

    if (scene_) {
        clock_.phase = FramePhase::Start;
        scene_->StartPending();

        clock_.phase = FramePhase::Fixed;
        const double limited =
            settings_.maxFrameTime > 0 ? std::min(seconds, settings_.maxFrameTime) : seconds;
        fixedAccumulator_ += limited;
        while (fixedAccumulator_ + kStepSlack >= settings_.fixedStep) {
            fixedAccumulator_ -= settings_.fixedStep;
            ++fixedSteps_;
            scene_->FixedUpdate();
        }
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

        clock_.phase = FramePhase::Update;
        scene_->Update();

        clock_.phase = FramePhase::Routines;
        resumesBefore = scene_->Routines().Resumes();
        scene_->Routines().ResumeTimed();
    }

    clock_.phase = FramePhase::Render;
    if (render_) Guarded("render", render_);

    if (scene_) {
        clock_.phase = FramePhase::EndOfFrame;
        scene_->Routines().ResumeEndOfFrame();
        routinesResumed_ = scene_->Routines().Resumes() != resumesBefore;
    }

    clock_.phase = FramePhase::Idle;
    if (pending_) ApplyPendingScene();
}

bool GameLoop::Press(Button& button) {
    ++presses_;
    if (!button.IsShownInTree() || !button.IsInteractable()) return false;
    selected_ = &button;
    // Copy the handlers and the name: a handler may replace the controls of this very button, and
    // then fail.
    const auto handlers = button.PressHandlers();
    const std::string where = "press " + button.Name();
    // And what they refer to, should a handler load another scene at once.
    const std::shared_ptr<const void> kept = scene_ ? scene_->KeptAlive() : nullptr;
    // Presses nest when a handler presses another button; the outer one is pressing again after.
    Button* const outer = pressing_;
    const std::string* const outerName = pressName_;
    pressing_ = &button;
    pressName_ = &where;
    for (const auto& handler : handlers) {
        try {
            handler();
        } catch (...) {
            ReportCallbackError(where, std::current_exception());
            break;
        }
    }
    pressing_ = outer;
    pressName_ = outerName;
    return true;
}

bool GameLoop::PressKey(std::string_view key) {
    ++presses_;
    if (!scene_ || scene_->HasUnstarted() || (scene_->UsesFixedSteps() && fixedSteps_ == stepsAtLoad_))
        return false;
    Button* button = scene_->Keys().FirstPressable(key);
    return button && Press(*button);
}

std::string GameLoop::RunningCallback() const {
    // By the name the press began with: its handler may have removed the button.
    if (pressName_) return *pressName_;
    if (scene_) {
        if (std::string behaviour = scene_->RunningCallback(); !behaviour.empty()) return behaviour;
    }
    switch (clock_.phase) {
        case FramePhase::Routines:
        case FramePhase::EndOfFrame:
            return "routine";
        case FramePhase::Render:
            return "render";
        default:
            return {};
    }
}

void GameLoop::Forget(const Control* control) {
    if (selected_ == control) selected_ = nullptr;
    if (pressing_ == control) pressing_ = nullptr;
}

namespace Time {
float DeltaTime() {
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->DeltaTime() : 0.f;
}
double Now() {
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->Clock().time : 0.0;
}
void WantFrameWithin(double seconds) {
    if (GameLoop* loop = GameLoop::Current()) loop->WantFrameWithin(seconds);
}
}  // namespace Time

namespace Selection {
Control* Current() {
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->Selected() : nullptr;
}
bool IsWithin(const Control& control) {
    for (const Control* c = Current(); c; c = c->Parent())
        if (c == &control) return true;
    return false;
}
}  // namespace Selection

namespace Scenes {
void Load(int number) {
    GameLoop* loop = GameLoop::Current();
    if (!loop)
        throw std::logic_error("no game loop runs on this thread to switch to scene " +
                               std::to_string(number));
    loop->RequestScene(number);
}
int Current() {
    GameLoop* loop = GameLoop::Current();
    return loop && loop->CurrentScene() ? loop->CurrentScene()->Number() : -1;
}

bool Exists(int number) {
    const World* world = World::Find();
    return !world || world->Catalog().Empty() || world->Catalog().Has(number);
}
}  // namespace Scenes

}  // namespace engine
