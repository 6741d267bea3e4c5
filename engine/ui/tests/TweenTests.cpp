/*
 * Drives tweens, sequences, animator states and clip animations with frames of a chosen length and
 * checks the values they have written by then. A tween reads its start through a getter and writes
 * through a setter, so most tests use plain variables and need no component. Elapsed time is the
 * sum of the frame lengths passed to Frame and Frames, and the expected values follow from it.
 * Components come in for fades, clips and the rule that a tween ends with its target.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using zel::engine::ui::testing::UITest;

namespace {

struct TweenTest : UITest {
    float value = 0;
    // Both lambdas work on the fixture's value, so two of these tweens running together would
    // write over each other; a test that needs a second one brings its own variable.
    TweenHandle FloatTween(float to, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }
};

}  // namespace

TEST_F(TweenTest, CompletesInTheFrameItsDurationIsReached) {
    Frame();
    auto* group = Make("Window")->GetGameObject().AddComponent<CanvasGroup>();
    int completions = 0;
    auto t = Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, 0.25f)
                 .SetTarget(group)
                 .OnComplete([&] { ++completions; });
    // Four frames make 0.2 s, short of the 0.25 s; the fifth reaches it, and the tween has to
    // finish in that same frame.
    Frames(4, 0.05f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_GT(group->alpha, 0);
    EXPECT_EQ(completions, 0);
    Frame(0.05f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // An exact comparison: the last step must deliver the end value itself, with no rounding left
    // from interpolation.
    EXPECT_EQ(group->alpha, 0.0f) << "lands exactly on the end value";
    EXPECT_EQ(completions, 1);
    // Further frames must not fire the callback again.
    Frames(3, 0.05f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    // The list is kept by hand, so a new ease is covered once it has been added here.
    const Ease all[] = {Ease::Linear, Ease::InQuad,  Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                        Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack, Ease::OutBounce};
    for (Ease e : all) {
        EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(EaseValue(e, 2), 1, 1e-6) << "clamped past the end";
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.5f), 0.5f);
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    // An ease may leave the range 0..1 on its way, so a setter has to cope with values before the
    // start.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0) << "backs up first";
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
    Frame();
    // The delay uses up the first 0.2 s (0.1 + 0.05 + 0.05). After that 0.05 s of 0.1 s is half
    // way, 4 + 6 * 0.5 = 7, and the last frame reaches 10.
    auto t = FloatTween(10, 0.1f).SetEase(Ease::Linear).SetDelay(0.2f);
    Frame(0.1f);
    value = 4;  // changed during the delay: the tween starts from here
    Frame(0.05f);
    EXPECT_NEAR(value, 4, 1e-4) << "still in the delay";
    Frame(0.05f);
    EXPECT_NEAR(value, 4, 1e-4) << "the delay ends, the tween starts";
    Frame(0.05f);
    EXPECT_NEAR(value, 7, 1e-3) << "half way from 4 to 10";
    Frame(0.05f);
    EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(TweenTest, ScaledTweensStopWithTheTimeScaleAndRealTimeOnesDoNot) {
    Frame();
    float real = 0;
    auto scaled = FloatTween(1, 0.5f);
    // SetUpdate(true) puts this tween on real time. Ten frames of 0.1 s are twice its duration,
    // while the scaled tween sees no time pass and stays active at its start.
    auto unscaled = Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 0.5f).SetUpdate(true);
    engine->SetTimeScale(0);
    Frames(10, 0.1f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FALSE(unscaled.IsActive());
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAskedAndATargetsDeathKillsIt) {
    Frame();
    int completions = 0;
    auto a = FloatTween(1, 1).OnComplete([&] { ++completions; });
    Frame(0.1f);
    const float reached = value;
    // A plain kill leaves the value where the last frame put it and skips the callback.
    a.Kill();
    Frames(20, 0.1f);
    EXPECT_EQ(value, reached);
    EXPECT_EQ(completions, 0);

    auto b = FloatTween(5, 1).OnComplete([&] { ++completions; });
    // Kill(true) jumps to the end value and runs the callback at once, with no frame in between.
    b.Kill(true);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);

    auto* owner = Make("Owner");
    auto c = FloatTween(9, 1).SetTarget(owner).OnComplete([&] { ++completions; });
    engine->Destroy(&owner->GetGameObject());
    // Two seconds are longer than the tween's one, so had it survived its target it would have
    // completed and raised the count to 2.
    Frames(20, 0.1f);
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(completions, 1);
    // Killed tweens must also leave the list of active ones.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    Frame();
    // Two loops of 0.2 s: the value is 1 at 0.2 s, 0.5 at 0.3 s and back at 0 at 0.4 s.
    FloatTween(1, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(2, 0.1f);
    EXPECT_NEAR(value, 1, 1e-4) << "end of the first way";
    Frame(0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-4) << "on the way back";
    Frame(0.1f);
    EXPECT_EQ(value, 0.0f) << "an even number of yoyo loops ends at the start";

    value = 0;
    int completions = 0;
    // Three restarting loops last 0.6 s. At 0.3 s the second one is half way, and OnComplete runs
    // once at the very end, not after a loop.
    FloatTween(1, 0.2f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completions; });
    Frames(3, 0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-4) << "second loop half way";
    Frames(2, 0.1f);
    EXPECT_EQ(completions, 0);
    Frame(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SequencesPlaceTweensAndCallbacksInTime) {
    Frame();
    std::vector<std::string> journal;
    float other = 0;
    auto seq = Tweens::Sequence();
    // Join starts b together with a, so b ends at 0.1 s and a at 0.2 s. The interval then runs to
    // 0.3 s, where the callback sits. The joined tween is shorter than its neighbour and adds
    // nothing to the duration.
    seq.Append(FloatTween(1, 0.2f).SetEase(Ease::Linear).OnComplete([&] { journal.push_back("a"); }))
        .Join(Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 2.0f, 0.1f).OnComplete([&] { journal.push_back("b"); }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { journal.push_back("callback"); })
        .OnComplete([&] { journal.push_back("done"); });
    EXPECT_NEAR(seq.Duration(), 0.3f, 1e-6);
    Frame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
    EXPECT_NEAR(value, 0.5f, 1e-4);
    Frame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    Frame(0.1f);
    // The last callback and the sequence's own completion fall into the same frame; the callback
    // goes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a", "callback", "done"}));
    EXPECT_EQ(other, 2.0f);
}

TEST_F(TweenTest, ColourVectorAndRectTweensReachTheirEnds) {
    Frame();
    Color c{0, 0, 0, 0};
    Vec2 v{0, 0};
    Rect r{0, 0, 0, 0};
    // The colour tween is linear because it is also checked half way: 0.5 * 0.5 = 0.25 for green.
    // The other two are compared at their ends, where the ease makes no difference.
    Tweens::To<Color>([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0.25f, 1), 0.1f).SetEase(Ease::Linear);
    Tweens::To<Vec2>([&] { return v; }, [&](Vec2 x) { v = x; }, Vec2(10, -4), 0.1f);
    Tweens::To<Rect>([&] { return r; }, [&](Rect x) { r = x; }, Rect(1, 2, 3, 4), 0.1f);
    Frame(0.05f);
    EXPECT_NEAR(c.g, 0.25f, 1e-4);
    Frame(0.05f);
    EXPECT_EQ(c, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(v, Vec2(10, -4));
    EXPECT_EQ(r, Rect(1, 2, 3, 4));
}

TEST_F(TweenTest, CrossFadeMovesTheDrawnAlphaNotTheColour) {
    auto* image = MakeWith<Image>("Picture");
    image->SetColor({1, 0, 0, 1});
    Frame();
    image->CrossFadeAlpha(0, 0.2f, false);
    EXPECT_TRUE(image->IsFading());
    Frames(4, 0.05f);
    EXPECT_EQ(image->FadeAlpha(), 0.0f);
    // The fade is held apart from the colour, so fading out and in again cannot lose the alpha
    // that was set.
    EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
    // No frame follows this call: with zero duration the new alpha must be there when it returns.
    image->CrossFadeAlpha(1, 0, false);
    EXPECT_EQ(image->FadeAlpha(), 1.0f) << "no duration: at once";
}

namespace {

// Builds a clip with two curves. The empty path means the object that carries the animation, and
// "Icon" a child of that name, so windows using this clip create such a child. Alpha runs from one
// given value to the other while the child's scale goes from 1 to 2 in the same time.
std::shared_ptr<AnimationClip> FadeClip(const std::string& name, float from, float to, float seconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = loop;
    clip->bindings.push_back({"", "alpha", AnimationCurve::Linear(0, from, seconds, to)});
    clip->bindings.push_back({"Icon", "scale", AnimationCurve::Linear(0, 1, seconds, 2)});
    return clip;
}

}  // namespace

TEST_F(TweenTest, AnimatorPlaysNamedStatesOverTheirClips) {
    auto* window = Make("Window");
    Make("Icon", window);
    auto* group = window->GetGameObject().AddComponent<CanvasGroup>();
    auto controller = std::make_shared<AnimatorController>();
    // The last number is the state's speed. The order matters too, as the first state is the one
    // the animator starts in.
    controller->states.push_back({"Idle", FadeClip("idle", 1, 1, 1, true), 1});
    controller->states.push_back({"Hide", FadeClip("hide", 1, 0, 0.5f, false), 1});
    controller->states.push_back({"Pulse", FadeClip("pulse", 0, 1, 1, true), 2});
    // The controller is handed over while the component is being added, and the default state is
    // expected right afterwards, before a frame has run.
    auto* animator = window->GetGameObject().AddComponentWith<Animator>([&](Animator& a) { a.controller = controller; });
    EXPECT_EQ(animator->CurrentState(), "Idle") << "the first state by default";

    animator->Play("Hide");
    Frames(5, 0.05f);
    // After 0.25 s of the 0.5 s clip both curves are half way: alpha from 1 to 0 gives 0.5, scale
    // from 1 to 2 gives 1.5.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    auto* icon = window->GetTransform().Children()[0]->GetGameObject().GetComponent<RectTransform>();
    EXPECT_NEAR(icon->LocalScale().x, 1.5f, 1e-4) << "a child by path";
    Frames(10, 0.05f);
    EXPECT_EQ(group->alpha, 0.0f) << "a clip that does not loop holds its end";
    EXPECT_FALSE(animator->IsPlaying());

    // The second argument is the place in the clip to start from, here a quarter of the way in.
    animator->Play("Pulse", 0.25f);
    Frames(5, 0.05f);  // 0.25 s at speed 2 = 0.5 s more: 0.75 of the clip
    EXPECT_NEAR(group->alpha, 0.75f, 1e-4);
    Frames(5, 0.05f);
    // Another 0.5 of the clip brings it to 1.25; since it loops, that is 0.25.
    EXPECT_NEAR(group->alpha, 0.25f, 1e-4) << "wrapped round";

    LogCapture log;
    animator->Play("Dance");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no state 'Dance'"), 1);
    EXPECT_EQ(animator->CurrentState(), "Pulse") << "an unknown state changes nothing";
    animator->Stop();
    const float stoppedAt = group->alpha;
    Frames(3, 0.05f);
    EXPECT_EQ(group->alpha, stoppedAt) << "stopped where it was";
    animator->Play("");
    // The state begins again although the animator was stopped, and its first value is written
    // without waiting for a frame.
    EXPECT_NEAR(group->alpha, 0, 1e-4) << "an empty name restarts the current state";
    animator->Rebind();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    // Requests are recorded as they were made, including the unknown name and the empty one, and
    // Rebind does not clear them. The default state is missing because nobody asked for it.
    EXPECT_EQ(animator->PlayedStates(), (std::vector<std::string>{"Hide", "Pulse", "Dance", ""}));
}

TEST_F(TweenTest, ClipAnimationKeepsATimeAndSpeedPerClip) {
    auto* window = Make("Window");
    Make("Icon", window);
    auto* group = window->GetGameObject().AddComponent<CanvasGroup>();
    auto* anim = window->GetGameObject().AddComponent<ClipAnimation>();
    anim->AddClip(FadeClip("out", 1, 0, 1, false));
    ASSERT_NE(anim->State("out"), nullptr);
    EXPECT_FLOAT_EQ(anim->State("out")->clip->Length(), 1);
    // Played backwards from its end (a transition shown in reverse).
    anim->State("out")->speed = -2;
    anim->State("out")->time = 1;
    // Play keeps the time and speed set on the state. From 1 at speed -2, 0.25 s leads back to
    // 0.5, and another 0.25 s to 0, where alpha is 1 and the clip ends.
    ASSERT_TRUE(anim->Play("out"));
    Frames(5, 0.05f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    Frames(5, 0.05f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(anim->Play("missing"));

    // A transition sets the component's clip and plays it, every state from its start.
    anim->SetClip(FadeClip("in", 0, 1, 0.5f, false));
    EXPECT_EQ(anim->Clip()->name, "in");
    // Since Play does not rewind, the states are reset by hand; "out" would otherwise still run
    // backwards at double speed.
    for (auto& [name, state] : anim->States()) {
        state.time = 0;
        state.speed = 1;
    }
    // Without a name, Play takes the clip set on the component.
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("in"));
    EXPECT_FALSE(anim->IsPlaying("out")) << "playing one stops the others";
    Frames(10, 0.05f);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(anim->IsPlaying());
}

#include "engine/ui/UITweens.h"

TEST_F(TweenTest, ShortcutsMoveTheirValuesAndDieWithTheirComponent) {
    auto* panel = MakeWith<Image>("Panel", nullptr, {200, 100});
    auto* rect = panel->GetRectTransform();
    rect->Stretch({10, 0, 10, 0});
    auto* group = panel->GetGameObject().AddComponent<CanvasGroup>();
    auto* outline = panel->GetGameObject().AddComponent<Outline>();
    Frame();
    // Fade on a group changes the group's alpha, and the call below on the image changes the alpha
    // of its colour; both can run on one object without getting in each other's way.
    UITweens::Fade(*group, 0, 0.5f);
    UITweens::Fade(*panel, 0.25f, 0.5f);
    UITweens::EffectAlphaTo(*outline, 0, 0.5f);
    UITweens::ScaleTo(*rect, 2, 0.5f);
    UITweens::HorizontalOffsetsTo(*rect, 100, -50, 0.5f);
    // This one lasts 1 s while the others take 0.5 s, so it is still running when the image is
    // destroyed.
    auto fill = UITweens::FillTo(*panel, 0, 1.0f);
    Frames(5, 0.1f);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(panel->GetAlpha(), 0.25f);
    EXPECT_EQ(outline->EffectColor().a, 0.0f);
    EXPECT_EQ(rect->LocalScale(), Vec3(2, 2, 1));
    EXPECT_EQ(rect->OffsetMin().x, 100.0f);
    // The right offset is negative because it counts from the right anchor: -50 is an inset of 50.
    EXPECT_EQ(rect->OffsetMax().x, -50.0f);
    EXPECT_TRUE(fill.IsActive());
    // Destroys the image component, not its game object; that alone must end the tween by the next
    // frame.
    engine->Destroy(panel);
    Frame(0.1f);
    EXPECT_FALSE(fill.IsActive()) << "killed with its image";
}
