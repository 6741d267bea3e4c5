/*
 * Runs the quiz entrance with two pages: the challenge page with its leaderboards and the practice
 * page with its settings. Showing the window, switching tab or board, and account changes all lead
 * to UpdateQuizEntranceMenu, which starts WaitThenBuild; that waits for a quiet moment and then
 * starts Build. Build fills either the practice column or the chosen board, awaiting the player's
 * own rank first and the top list second. bBuildingChallengeTab admits one build at a time, and
 * each way out of Build must pass through EndBuild to release it. The two force flags remember
 * that a board has to be fetched anew.
 */
#include "quiz/ZelMainQuizEntranceWindowController.h"

#include <algorithm>
#include <filesystem>

#include "content/ZelStreamingAssetManager.h"
#include "engagement/ZelAccountManager.h"
#include "sdk/webservice/CvnASUser.h"
#include "engagement/ZelTelemetryManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TextAnchor.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelDateTime.h"
#include "frame/ZelExtensions.h"
#include "frame/ZelHeadImageParameters.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelPlayerPrefUtils.h"
#include "frame/ZelUtils.h"
#include "frame/ZelSignals.h"
#include "quiz/ZelMainPracticeQuizSettingSelectWindowController.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizPracticeMode.h"
#include "quiz/ZelQuizResultWindowBase.h"
#include "quiz/ZelQuizResults.h"
#include "quiz/ZelQuizWindowProperties.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelSpriteToggler.h"
#include "ui/widgets/ZelTabWidget.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;
using namespace zel::engine::ui;
using Corvana::WebService::AccountService::CvnASUser;

namespace zel {

namespace {

// These helpers accept null, so a layout that lacks a widget loses that widget's display and
// nothing else.
void SetShown(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Takes a component and switches its whole game object. A GameObject pointer picks the plain
// overload above.
template <class C>
void SetShown(C* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}
void SetText(TextGraphic* t, const std::string& text, const Color* color = nullptr) {
    if (!t) return;
    t->SetText(text);
    if (color) t->SetColor(*color);
}
void SetInteractable(Button* b, bool on) {
    if (b) b->SetInteractable(on);
}
template <class T>
T* ChildComponent(GameObject& slot, size_t index) {
    const auto& children = slot.GetTransform().Children();
    // A slot with fewer children gives null instead of a read past the end, and the null is then
    // ignored by the helpers above.
    return index < children.size() ? children[index]->GetGameObject().GetComponent<T>() : nullptr;
}

std::shared_ptr<CvnASUser> SignedIn() { return ZelAccountManager::Instance ? ZelAccountManager::Instance->CurrentASUser : nullptr; }

}  // namespace

void ZelMainQuizEntranceWindowController::DescribeProperties(UIProperties<ZelMainQuizEntranceWindowController>& p) {
    using W = ZelMainQuizEntranceWindowController;
    Base::DescribeProperties(p);
    p.Field("rankRowTemplate", &W::rankRowTemplate)
        .Field("choiceButtonsSettingFile", &W::choiceButtonsSettingFile)
        .Field("ownRowOneRowHeight", &W::ownRowOneRowHeight)
        .Field("ownRowTwoRowsHeight", &W::ownRowTwoRowsHeight)
        .Field("practiceSettingButtonWidth", &W::practiceSettingButtonWidth)
        .Field("practiceSettingButtonHeight", &W::practiceSettingButtonHeight)
        .Field("ownEntryColor", &W::ownEntryColor)
        .Field("otherEntryColor", &W::otherEntryColor)
        .Field("ownRowColor", &W::ownRowColor)
        .Field("defaultHeadSprite", &W::defaultHeadSprite);
}

void ZelMainQuizEntranceWindowController::OnCreation() {
    GameObject& w = GetGameObject();
    closeButton = ui_find::Get<Button>(w, "#closeButton");
    tabWidget = ui_find::Get<ZelTabWidget>(w, "#pages");
    tabButtons = {ui_find::Get<Button>(w, "#tabButton0"), ui_find::Get<Button>(w, "#tabButton1")};
    rankScroll = ui_find::Get<ScrollRect>(w, "#rankScroll");
    rankRowsParent = ui_find::Object(w, "#rankRows");
    practiceStartButton = ui_find::Get<Button>(w, "#practiceStartButton");
    menuMask = ui_find::Object(w, "#menuMask");
    weeklyButton = ui_find::Get<Button>(w, "#weeklyButton");
    historyButton = ui_find::Get<Button>(w, "#historyButton");
    // The toggler sits on the same object as the button, hence the same id is looked up twice with
    // different types.
    weeklyToggler = ui_find::Get<ZelSpriteToggler>(w, "#weeklyButton");
    historyToggler = ui_find::Get<ZelSpriteToggler>(w, "#historyButton");
    challengeButton = ui_find::Get<Button>(w, "#challengeButton");
    rulesButton = ui_find::Get<Button>(w, "#rulesButton");
    ownRowLayout = ui_find::Get<LayoutElement>(w, "#ownRow");
    loginButton = ui_find::Get<Button>(w, "#loginButton");
    logoutButton = ui_find::Get<Button>(w, "#logoutButton");
    expandButton = ui_find::Get<Button>(w, "#expandButton");
    expandToggler = ui_find::Get<ZelSpriteToggler>(w, "#expandButton");
    loginRow = ui_find::Object(w, "#loginRow");
    logoutRow = ui_find::Object(w, "#logoutRow");
    headlineText = ui_find::Get<TextGraphic>(w, "#headlineText");
    ownRank = ui_find::Get<TextGraphic>(w, "#ownRank");
    ownName = ui_find::Get<TextGraphic>(w, "#ownName");
    ownScore = ui_find::Get<TextGraphic>(w, "#ownScore");
    ownRounds = ui_find::Get<TextGraphic>(w, "#ownRounds");
    ownDefaultHead = ui_find::Get<Image>(w, "#ownDefaultHead");
    ownRealHead = ui_find::Get<RawImage>(w, "#ownRealHead");
    practiceColumn = ui_find::Object(w, "#practiceColumn");
    // The same loader as in the setting overlay, but with this window's own file property. Both
    // files must define matching choices, or the column could not show a value picked in the
    // overlay.
    practiceSettings = ZelMainPracticeQuizSettingSelectWindowController::LoadChoices(choiceButtonsSettingFile);
    // The board's 100 slots, made from the row template when the template holds fewer.
    if (rankRowsParent) {
        // Counting starts at the rows already present: 5 rows in the layout mean 95 new ones. If
        // the template cannot be made the loop ends, so rankRows can hold fewer than kRankRows
        // entries and has to be indexed by its own size.
        for (size_t i = rankRowsParent->GetTransform().Children().size(); i < kRankRows; ++i)
            if (!UITemplateLibrary::Get().Instantiate(rankRowTemplate, &rankRowsParent->GetTransform())) break;
        for (Transform* child : rankRowsParent->GetTransform().Children()) {
            GameObject& slot = child->GetGameObject();
            RankRow row;
            row.root = &slot;
            // The columns are found by child position, so the row template must keep its order: 0
            // rank, 2 the holder of the two head images, 3 name, 4 score, 5 rounds.
            row.rank = ChildComponent<TextGraphic>(slot, 0);
            const auto& children = slot.GetTransform().Children();
            if (children.size() > 2) {
                GameObject& holder = children[2]->GetGameObject();
                row.defaultHead = ChildComponent<Image>(holder, 0);
                row.realHead = ChildComponent<RawImage>(holder, 1);
            }
            row.name = ChildComponent<TextGraphic>(slot, 3);
            row.score = ChildComponent<TextGraphic>(slot, 4);
            row.rounds = ChildComponent<TextGraphic>(slot, 5);
            rankRows.push_back(row);
            // Rows start hidden; FillSlot shows the ones that receive an entry.
            slot.SetActive(false);
        }
    }
    Base::OnCreated();
}

void ZelMainQuizEntranceWindowController::AddListeners() {
    using W = ZelMainQuizEntranceWindowController;
    Base::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, &W::OnCloseClicked);
    if (challengeButton) challengeButton->onClick.AddListener(this, &W::OnChallengeClicked);
    if (rulesButton) rulesButton->onClick.AddListener(this, &W::OnRulesClicked);
    // The index is set first because the build reads it to choose the board. A click on the board
    // already shown skips the index change but still asks for an update.
    if (weeklyButton) weeklyButton->onClick.AddListener(this, [this] {
            SetActiveLeaderBoardIndex(0);
            UpdateQuizEntranceMenu();
        });
    if (historyButton) historyButton->onClick.AddListener(this, [this] {
            SetActiveLeaderBoardIndex(1);
            UpdateQuizEntranceMenu();
        });
    if (loginButton) loginButton->onClick.AddListener(this, [] { Signals::Get<ShowOverlayLogInWindowSignal>().Dispatch(); });
    if (logoutButton) logoutButton->onClick.AddListener(this, &W::OnLogoutClicked);
    if (expandButton) expandButton->onClick.AddListener(this, [this] { SetExpandLogOutRow(!expandLogOutRow); });
    // A tab button only switches the page. The rebuild follows from onIndexChanged through
    // OnTabChanged.
    for (int i = 0; i < 2; ++i)
        if (tabButtons[i]) tabButtons[i]->onClick.AddListener(this, [this, i] {
                if (tabWidget) tabWidget->SwitchToTabPage(i, false);
            });
    if (tabWidget) tabWidget->onIndexChanged.AddListener(this, &W::OnTabChanged);
    if (practiceStartButton) practiceStartButton->onClick.AddListener(this, &W::OnPracticeStartClicked);
    Signals::Get<UpdateQuizPracticeWindowSelectedOptionsSignal>().AddListener(this, &W::RebuildPracticeSettings);
    // The dirty signals only set a flag and start no load. The next build of that board reads the
    // flag and passes it to the quiz manager.
    Signals::Get<SetQuizWeeklyLeaderboardDirtySignal>().AddListener(this, [this] { bForceNextTimeUpdateWeeklyLeaderBoard = true; });
    Signals::Get<SetQuizHistoryLeaderboardDirtySignal>().AddListener(this, [this] { bForceNextTimeUpdateHistoryLeaderBoard = true; });
    Signals::Get<OnUiLogInStartedSignal>().AddListener(this, &W::OnLogInStarted);
    Signals::Get<OnUiLogInEndedSignal>().AddListener(this, &W::OnLogInEnded);
    Signals::Get<CurrentCvnASUserLoggedOutSignal>().AddListener(this, &W::OnLoggedOut);
    Signals::Get<CurrentCvnASUserDeletedSignal>().AddListener(this, &W::OnDeleted);
}

// Needs both conditions: the window counts as visible and no parent object is switched off.
// Answers that arrive late are tested with this before they touch the display.
bool ZelMainQuizEntranceWindowController::Visible() const { return IsVisible() && GetGameObject().IsActiveInHierarchy(); }

// Puts a fresh opening on the first tab and the weekly board with the logout row folded.
// WhileShowing then requests the build.
void ZelMainQuizEntranceWindowController::OpenAsNewOnPropertiesSet() {
    if (tabWidget) tabWidget->SwitchToTabPage(0, false);
    SetActiveLeaderBoardIndex(0);
    SetExpandLogOutRow(false);
}

void ZelMainQuizEntranceWindowController::WhileShowing() {
    Base::WhileShowing();
    UpdateQuizEntranceMenu();
}

void ZelMainQuizEntranceWindowController::SetActiveLeaderBoardIndex(int index) {
    // An unchanged index also leaves the two togglers untouched.
    if (index == activeLeaderBoardIndex) return;
    activeLeaderBoardIndex = index;
    if (weeklyToggler) weeklyToggler->OnActiveChanged(index == 0);
    if (historyToggler) historyToggler->OnActiveChanged(index == 1);
}

void ZelMainQuizEntranceWindowController::SetExpandLogOutRow(bool expand) {
    expandLogOutRow = expand;
    if (expandToggler) expandToggler->OnActiveChanged(expand);
    RefreshLogOutRow();
}

void ZelMainQuizEntranceWindowController::SetOwnRowHeight(float height) {
    if (!ownRowLayout) return;
    ownRowLayout->SetPreferredHeight(height);
    // The board's buttons and rows follow the own row down the page.
    auto* row = ownRowLayout->GetGameObject().GetComponent<RectTransform>();
    if (!row) return;
    // Positions run downwards as negative y, so the sign is turned to get a distance from the top.
    // Example: a row at y -100 with height 80 puts the boards at -(100 + 80 + 12) = -192, and with
    // boards 40 high the scroll area's top offset becomes -(192 + 40 + 8) = -240.
    const float top = -row->AnchoredPosition().y;
    row->SetSizeDelta(Vec2(row->SizeDelta().x, height));
    GameObject& w = GetGameObject();
    if (auto* boards = ui_find::Get<RectTransform>(w, "#boards")) {
        boards->SetAnchoredPosition(Vec2(boards->AnchoredPosition().x, -(top + height + 12)));
        if (auto* scroll = rankScroll ? rankScroll->GetGameObject().GetComponent<RectTransform>() : nullptr)
            scroll->SetOffsetMax(Vec2(scroll->OffsetMax().x, -(top + height + 12 + boards->SizeDelta().y + 8)));
    }
}

void ZelMainQuizEntranceWindowController::RefreshLogOutRow() {
    // Folding applies to a signed-in player only. ShowOwnRowFrame sets the height and rows for a
    // guest itself.
    if (!SignedIn()) return;
    SetOwnRowHeight(expandLogOutRow ? ownRowTwoRowsHeight : ownRowOneRowHeight);
    SetShown(logoutRow, expandLogOutRow);
}

// The single entry for a refresh. A request during a running build is dropped, while a request
// during the wait replaces the waiting routine, so several quick calls end in one build.
void ZelMainQuizEntranceWindowController::UpdateQuizEntranceMenu() {
    if (bBuildingChallengeTab) return;
    if (waitingToBuildRoutine.IsRunning()) StopRoutine(waitingToBuildRoutine);
    // Head images still loading for the previous rows are stopped, since the same slots are about
    // to get other players.
    Signals::Get<HeadImageLoaderStopAllCoroutinesSignal>().Dispatch();
    waitingToBuildRoutine = StartRoutineWhenActive(WaitThenBuild());
}

// Refreshes after a short delay, used when the account has changed. Visibility is tested now and
// again after the wait, because the window can close in between.
void ZelMainQuizEntranceWindowController::UpdateLater() {
    if (!Visible()) return;
    // The weak reference is passed as a parameter and not captured. Parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, which is a temporary that is
    // gone when the wait ends.
    StartRoutineWhenActive([](WeakRef<ZelMainQuizEntranceWindowController> self) -> Routine {
        co_await WaitSeconds(0.2f);
        if (auto* w = self.Get(); w && w->Visible()) w->UpdateQuizEntranceMenu();
    }(WeakRef<ZelMainQuizEntranceWindowController>(this)));
}

// Looks every 0.1 seconds until no build runs and the UI system is not rebuilding its layout. A
// missing UI system counts as not rebuilding.
Routine ZelMainQuizEntranceWindowController::WaitThenBuild() {
    while (true) {
        UISystem* ui = UISystem::Find();
        if (!bBuildingChallengeTab && !(ui && ui->IsRebuildingLayout())) break;
        co_await WaitSeconds(0.1f);
    }
    // Raised before Build starts, so a refresh requested from here on is refused by
    // UpdateQuizEntranceMenu.
    bBuildingChallengeTab = true;
    buildRoutine = StartRoutineWhenActive(Build());
}

// Locks the controls that would switch tab or board, start a challenge or log in while a board
// loads. The close button is left out, so the player can leave during a slow request.
void ZelMainQuizEntranceWindowController::EnterLoading() {
    // StopBuilding reads this flag to know whether a loading indicator has to be taken down.
    bServerLBIsConnecting = true;
    for (Button* b : {tabButtons[0], tabButtons[1], challengeButton, rulesButton, loginButton, weeklyButton, historyButton}) SetInteractable(b, false);
}

void ZelMainQuizEntranceWindowController::LeaveLoading() {
    bServerLBIsConnecting = false;
    for (Button* b : {tabButtons[0], tabButtons[1], challengeButton, rulesButton, loginButton, weeklyButton, historyButton}) SetInteractable(b, true);
}

// Releases everything a build holds: buttons, mask and the building flag. The practice page ends
// here too, although it never entered loading; the unlocking then changes nothing that Build had
// locked.
void ZelMainQuizEntranceWindowController::EndBuild() {
    LeaveLoading();
    SetShown(menuMask, false);
    bBuildingChallengeTab = false;
}

void ZelMainQuizEntranceWindowController::StopBuilding() {
    if (waitingToBuildRoutine.IsRunning()) StopRoutine(waitingToBuildRoutine);
    if (buildRoutine.IsRunning()) StopRoutine(buildRoutine);
    // Must precede EndBuild, which clears bServerLBIsConnecting through LeaveLoading. In the other
    // order the indicator would stay on screen.
    if (bServerLBIsConnecting) Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    EndBuild();
}

void ZelMainQuizEntranceWindowController::HideRowsFrom(int position) {
    // A negative position is raised to 0 before the cast, as it would otherwise wrap to a huge
    // unsigned number and hide nothing. With 100 rows, position 37 hides the rows at index 37 to
    // 99.
    for (size_t i = static_cast<size_t>(std::max(position, 0)); i < rankRows.size(); ++i) SetShown(rankRows[i].root, false);
}

// Prepares the player's own row before any request is sent. A signed-in player gets a text that
// says the query is running, which Build replaces with the answer; a guest gets final values from
// the quiz manager at once.
void ZelMainQuizEntranceWindowController::ShowOwnRowFrame(bool signedIn) {
    const std::shared_ptr<CvnASUser> user = SignedIn();
    SetText(ownName, ZelAccountManager::GetDisplayNickName(signedIn ? user.get() : nullptr), &ownRowColor);
    for (TextGraphic* t : {ownRank, ownScore, ownRounds})
        if (t) t->SetColor(ownRowColor);
    if (signedIn) {
        RefreshLogOutRow();
        SetShown(expandButton, true);
        SetShown(loginRow, false);
        SetShown(ownRank, true);
        SetShown(ownRealHead, true);
        SetShown(ownDefaultHead, false);
        SetText(ownRank, "");
        SetText(ownRounds, "");
        SetText(ownScore, "查询中");
        RequestQuizHeadImage(user.get(), ownDefaultHead, ownRealHead, defaultHeadSprite);
        return;
    }
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    // A guest's row has the taller form because the login row is shown under it.
    SetOwnRowHeight(ownRowTwoRowsHeight);
    SetShown(loginRow, true);
    SetShown(ownRank, false);
    SetShown(ownRealHead, false);
    SetShown(ownDefaultHead, true);
    SetText(ownScore, std::to_string(quiz ? quiz->GetBestWeeklyScore() : 0) + "分");
    SetText(ownRounds, std::to_string(quiz ? quiz->GetGuestBestWeeklyScoreRounds() : 0) + "题");
    SetShown(logoutRow, false);
    SetShown(expandButton, false);
    // Set directly, since SetExpandLogOutRow would end in RefreshLogOutRow, which does nothing for
    // a guest. A later sign-in therefore starts with the row folded.
    expandLogOutRow = false;
    if (expandToggler) expandToggler->OnActiveChanged(false);
}

void ZelMainQuizEntranceWindowController::FillSlot(int position, const ZelLeaderBoardRanking& entry, bool ownEntry) {
    // The list may be longer than the slots that exist, so entries beyond the last slot are
    // ignored here.
    if (position < 0 || position >= static_cast<int>(rankRows.size())) return;
    RankRow& row = rankRows[position];
    const Color& color = ownEntry ? ownEntryColor : otherEntryColor;
    // A nickname from the service is shown as plain text: no markup of it is read.
    SetText(row.name, stringExtensions::Truncate(ZelAccountManager::GetDisplayNickName(entry.user.get()), 8), &color);
    SetText(row.score, std::to_string(entry.score) + "分", &color);
    SetText(row.rank, "#" + std::to_string(entry.rank), &color);
    SetText(row.rounds, std::to_string(entry.rounds) + "题", &color);
    // An entry with a negative rank shows no rounds.
    SetShown(row.rounds, entry.rank >= 0);
    SetShown(row.root, true);
    if (entry.user) RequestQuizHeadImage(entry.user.get(), row.defaultHead, row.realHead, defaultHeadSprite);
}

// Writes the list into the slots from the top, hides the slots left over and returns the number of
// rows for the log. ownUserId is empty for a guest, and then no row is coloured as the player's
// own.
int ZelMainQuizEntranceWindowController::FillTopRows(const std::vector<ZelLeaderBoardRanking>& list, bool weekly, const std::string& ownUserId) {
    int position = 0;
    for (const ZelLeaderBoardRanking& entry : list) {
        // The all-time list ends at the first entry below the minimum, which suits a list sorted
        // by falling score. If the minimum were 10, the scores 50, 12, 9, 30 would give two rows.
        if (!weekly && entry.score < kMinimumScoreToShowInHistoryLB) break;
        // An entry without user data shows the guest's name and is never the own one.
        const bool own = entry.user && !ownUserId.empty() && entry.user->UserId() == ownUserId;
        FillSlot(position, entry, own);
        if (own)
            Log::Info(std::string("[Quiz] ") + (weekly ? "weekly" : "all-time") + " board row " + std::to_string(position + 1) + ": #" +
                      std::to_string(entry.rank) + " " + ZelAccountManager::GetDisplayNickName(entry.user.get()) + " " +
                      std::to_string(entry.score) + "分 (the player)");
        ++position;
    }
    HideRowsFrom(position);
    // Entries without a slot were counted as well, so 130 entries are reported as kRankRows.
    return std::min(position, kRankRows);
}

// Computes the weekly headline from the time left until the board expires and plans its own next
// run.
void ZelMainQuizEntranceWindowController::RefreshHeadline() {
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    if (!quiz) return;
    const ZelTimeSpan span = quiz->GetChallengeModeWeeklyLeaderboardExpire() - ZelUtils::GetTimeNowUtc8();
    currentLBFrequencyText = ZelQuizLeaderboardTexts::WeeklyHeadline(span);
    // The text is kept in currentLBFrequencyText even while the all-time board is open, so Build
    // has it at hand when the player switches back.
    if (activeLeaderBoardIndex == 0) SetText(headlineText, currentLBFrequencyText);
    // The previous timer is stopped before a new one is planned, so that two timers do not run
    // side by side.
    if (headlineRoutine.IsRunning()) StopRoutine(headlineRoutine);
    const double later = ZelQuizLeaderboardTexts::WeeklyHeadlineRefreshSeconds(span);
    // A negative delay means that no further refresh is planned.
    if (later >= 0) headlineRoutine = StartRoutineWhenActive(RefreshHeadlineLater(later));
}

// Waits once and calls RefreshHeadline, which plans the next wait. The repetition comes from this
// chain and not from a loop.
Routine ZelMainQuizEntranceWindowController::RefreshHeadlineLater(double seconds) {
    co_await WaitRealSeconds(static_cast<float>(seconds));
    RefreshHeadline();
}

// Fills the page that is active now. Both requests are awaited, so the window may be hidden or the
// account changed when execution resumes; each resumption therefore tests Visible before touching
// the widgets.
Routine ZelMainQuizEntranceWindowController::Build() {
    SetShown(menuMask, true);
    // The practice page needs no server data, so it is rebuilt at once and the build ends without
    // the loading state.
    if (tabWidget && tabWidget->activeIndex == 1) {
        RebuildPracticeSettings();
        EndBuild();
        co_return;
    }
    ZelQuizManager* quiz = ZelQuizManager::Instance;
    EnterLoading();
    if (rankScroll) rankScroll->SetVerticalNormalizedPosition(1.0f);
    // Rows are hidden before the loaded textures are destroyed, so that no board row is left
    // showing one. FillSlot requests the heads again for the rows it fills.
    HideRowsFrom(0);
    if (ZelStreamingAssetManager::Instance) ZelStreamingAssetManager::Instance->DestroyLoadedTextures();
    const bool weekly = activeLeaderBoardIndex != 1;
    const char* boardName = weekly ? "weekly" : "all-time";
    // A reference bound to the flag of the board chosen at the start, so the clearing at the end
    // hits the same board even if the active index has changed during the waits.
    bool& force = weekly ? bForceNextTimeUpdateWeeklyLeaderBoard : bForceNextTimeUpdateHistoryLeaderBoard;
    if (weekly) {
        // The last known headline is reused; the updating text appears only while none has been
        // computed yet.
        SetText(headlineText, currentLBFrequencyText.empty() ? ZelQuizLeaderboardTexts::kUpdatingHeadline : currentLBFrequencyText);
        Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(false);
        // A running timer will renew the headline by itself, so a new chain is started only when
        // there is none.
        if (!headlineRoutine.IsRunning()) RefreshHeadline();
    } else {
        SetText(headlineText, ZelQuizLeaderboardTexts::AllTimeHeadline());
        Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(false);
    }
    // Without a quiz manager both requests are skipped and the error message at the end is shown.
    bool failed = !quiz;
    // Holding the shared pointer keeps the user's data alive across the waits, even if the account
    // manager drops it meanwhile.
    const std::shared_ptr<CvnASUser> user = SignedIn();
    ShowOwnRowFrame(user != nullptr);
    if (quiz && user) {
        try {
            Future<std::optional<ZelLeaderBoardRanking>> own =
                weekly ? quiz->GetCurrentUserLeaderBoardWeeklyStatus(force) : quiz->GetCurrentUserLeaderBoardHistoryStatus(force);
            const std::optional<ZelLeaderBoardRanking> ranking = co_await own;
            // The window may have closed while the answer was out.
            if (!Visible()) {
                StopBuilding();
                co_return;
            }
            // On the all-time board a negative rank counts as no entry even with a score: score 30
            // with rank -1 shows the text for no record there.
            if (ranking && ranking->score > 0 && (weekly || ranking->rank >= 0)) {
                SetText(ownRank, "#" + std::to_string(ranking->rank));
                SetText(ownScore, std::to_string(ranking->score) + "分");
                SetText(ownRounds, std::to_string(std::max(ranking->rounds, 0)) + "题");
                Log::Info(std::string("[Quiz] ") + boardName + " board: the player's row #" + std::to_string(ranking->rank) + " " +
                          ZelAccountManager::GetDisplayNickName(user.get()) + " " + std::to_string(ranking->score) + "分 " +
                          std::to_string(std::max(ranking->rounds, 0)) + "题");
            } else {
                SetText(ownRank, "");
                SetText(ownRounds, "");
                SetText(ownScore, weekly ? "无记录" : "无上榜记录");
                Log::Info(std::string("[Quiz] ") + boardName + " board: the player has no row");
            }
        } catch (const std::exception& e) {
            if (!Visible()) {
                StopBuilding();
                co_return;
            }
            Log::Error(std::string("[Quiz] the ") + boardName + " board's own rank failed: " + e.what());
            // A failed own rank also skips the top list, so one failure brings one message and no
            // second request.
            failed = true;
        }
    }
    if (quiz && !failed) {
        try {
            Future<ZelQuizManager::TopResults> top =
                weekly ? quiz->GetLeaderBoardWeeklyTopResults(kRankRows, force) : quiz->GetLeaderBoardHistoryTopResults(kRankRows, force);
            const ZelQuizManager::TopResults results = co_await top;
            if (!Visible()) {
                StopBuilding();
                co_return;
            }
            // The success message is tied to the fetched mark of the result, not to the mere
            // arrival of a list.
            if (results.fetched) Signals::Get<ShowToastMessagePanelSignal>().Dispatch("成功获取排行榜");
            // The user id is taken from the user held since the start of the build, so the marked
            // row matches the own row above. A guest passes an empty id.
            const int shown = results.list ? FillTopRows(*results.list, weekly, user ? user->UserId() : "") : 0;
            if (!results.list) HideRowsFrom(0);
            Log::Info(std::string("[Quiz] ") + boardName + " board shows " + std::to_string(shown) + " rows");
        } catch (const std::exception& e) {
            if (!Visible()) {
                StopBuilding();
                co_return;
            }
            Log::Error(std::string("[Quiz] the ") + boardName + " board's top list failed: " + e.what());
            failed = true;
        }
    }
    if (failed) Signals::Get<ShowToastMessagePanelSignal>().Dispatch(kBoardError);
    // The early exits above do not come here, so a forced reload cut short by closing the window
    // stays pending for the next build.
    force = false;
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    EndBuild();
}

// Remakes the five setting buttons from the stored preferences. It runs when the practice page is
// built and whenever the overlay's Store sends its signal.
void ZelMainQuizEntranceWindowController::RebuildPracticeSettings() {
    if (!practiceColumn) return;
    // A copy again, because detaching a child changes the list of the column.
    auto children = practiceColumn->GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->GetGameObject();
        child.GetTransform().SetParent(nullptr);
        Engine::Get().Destroy(&child);
    }
    if (!practiceSettings) return;
    const ZelPracticeQuizChoiceSelectUISetting& s = *practiceSettings;
    using S = ZelPracticeQuizChoiceSelectUISetting;
    // The position in these three arrays is the setting's number. OnPracticeSettingClicked casts
    // it to ePracticeQuizSettingSelectType, so the order here has to match the values of that
    // enum.
    const size_t at[5] = {
        S::IndexOrFirst(s.practiceDifficultyChoicesButtonDefines, static_cast<eQuestionDifficulty>(ZelPlayerPrefUtils::GetQuizPracticeMatchDifficultySetting())),
        S::IndexOrFirst(s.practiceCategoryChoicesButtonDefines, static_cast<eQuestionCategory>(ZelPlayerPrefUtils::GetQuizPracticeMatchCategorySetting())),
        S::IndexOrFirst(s.practiceNumberChoicesButtonDefines, ZelPlayerPrefUtils::GetQuizPracticeNumberOfQuestionsSetting()),
        S::IndexOrFirst(s.practiceTimeDurationChoicesButtonDefines, ZelPlayerPrefUtils::GetQuizPracticTimeOutSetting()),
        S::IndexOrFirst(s.practiceShowAnswerChoicesButtonDefines, ZelPlayerPrefUtils::GetQuizPracticeMatchShowAnswerSetting() > 0),
    };
    const std::vector<std::string>* texts[5] = {&s.practiceDifficultyChoicesButtonTexts, &s.practiceCategoryChoicesButtonTexts,
                                                &s.practiceNumberChoicesButtonTexts, &s.practiceTimeDurationChoicesButtonTexts,
                                                &s.practiceShowAnswerChoicesButtonTexts};
    const std::vector<std::string>* templates[5] = {&s.practiceDifficultyChoicesButtonTemplates, &s.practiceCategoryChoicesButtonTemplates,
                                                    &s.practiceNumberChoicesButtonTemplates, &s.practiceTimeDurationChoicesButtonTemplates,
                                                    &s.practiceShowAnswerChoicesButtonTemplates};
    for (int type = 0; type < 5; ++type) {
        // The index comes from the list of values, while texts and templates may be shorter. Index
        // 3 with only 3 templates drops this button and leaves the others in place.
        if (at[type] >= templates[type]->size() || at[type] >= texts[type]->size()) continue;
        GameObject* made = UITemplateLibrary::Get().Instantiate((*templates[type])[at[type]], &practiceColumn->GetTransform());
        if (!made) continue;
        if (auto* label = made->GetComponentInChildren<TextGraphic>(true)) label->SetText((*texts[type])[at[type]]);
        auto* layout = made->GetComponent<LayoutElement>();
        if (!layout) layout = made->AddComponent<LayoutElement>();
        layout->SetPreferredWidth(practiceSettingButtonWidth);
        layout->SetPreferredHeight(practiceSettingButtonHeight);
        if (auto* button = made->GetComponent<Button>()) button->onClick.AddListener(this, [this, type] { OnPracticeSettingClicked(type); });
    }
}

void ZelMainQuizEntranceWindowController::OnCloseClicked() {
    // Ends the waits and takes down the loading indicator before the window goes, so that no build
    // continues behind a closed window.
    StopBuilding();
    Signals::Get<ExitQuizEntranceWindowSignal>().Dispatch();
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);
}

// Shared by the direct start and by the guest's choice in the message window. The click is
// reported only when a start was requested.
void ZelMainQuizEntranceWindowController::StartChallenge() {
    ZelQuizChallengeMode* challenge = ZelQuizManager::Instance ? ZelQuizManager::Instance->activeChallengeMode() : nullptr;
    if (challenge && challenge->HasQuizStarted()) return;
    Signals::Get<StartChallengeQuizSignal>().Dispatch();
    ZelTelemetryClickEvent click(TelemetryClickActivity::quiz);
    Signals::Get<TelemetryEventSignal>().Dispatch(click);
}

void ZelMainQuizEntranceWindowController::OnChallengeClicked() {
    if (SignedIn()) {
        StartChallenge();
        return;
    }
    // The message window may outlive this one, so its action holds a weak reference and does
    // nothing once this window is gone.
    WeakRef<ZelMainQuizEntranceWindowController> self(this);
    ZelOverlayMessageWindowBuilder()
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons)
        .SetMessage("需要登录才能参与排行榜，否则只能记录本地成绩。\n您想先登录吗？")
        .SetAnchor(TextAnchor::UpperLeft)
        .SetLeftButtonText("去登录")
        .SetLeftButtonAction([] { Signals::Get<ShowOverlayLogInWindowSignal>().Dispatch(); })
        .SetLeftButtonCloseSelfThenOpen(true)
        .SetRightButtonText("直接挑战")
        .SetRightButtonAction([self] {
            if (auto* w = self.Get()) w->StartChallenge();
        })
        .SetRightButtonCloseSelfThenOpen(true)
        .DispatchSignal();
}

void ZelMainQuizEntranceWindowController::OnRulesClicked() {
    ZelOverlayMessageWindowBuilder().SetTitle("挑战模式帮助").SetMessage(kRules).SetAnchor(TextAnchor::MiddleLeft).DispatchSignal();
}

void ZelMainQuizEntranceWindowController::OnLogoutClicked() {
    ZelOverlayMessageWindowBuilder()
        .SetStyle(ZelOverlayMessageWindowProperties::TwoButtons_Critical_Cancel)
        .SetMessage("退出登录将无法参与排名。\n确认退出登录吗？")
        .SetAnchor(TextAnchor::MiddleLeft)
        .SetLeftButtonText("退出登录")
        .SetLeftButtonAction([] { Signals::Get<RequestLogOutSignal>().Dispatch(); })
        .SetRightButtonText("取消")
        .DispatchSignal();
}

void ZelMainQuizEntranceWindowController::OnPracticeStartClicked() {
    ZelQuizPracticeMode* practice = ZelQuizManager::Instance ? ZelQuizManager::Instance->activePracticeMode() : nullptr;
    // A missing practice mode does not block the start; only a quiz already running does.
    if (practice && practice->HasQuizStarted()) return;
    Signals::Get<StartPracticeQuizSignal>().Dispatch();
}

// The type is the button's position from RebuildPracticeSettings, 0 to 4.
void ZelMainQuizEntranceWindowController::OnPracticeSettingClicked(int type) {
    ZelMainPracticeQuizSettingSelectWindowProperties properties(static_cast<ePracticeQuizSettingSelectType>(type));
    Signals::Get<ShowOverlayPracticeQuizSettingSelectWindowSignal>().Dispatch(properties);
}

// The new index is not needed, as Build reads the active page from the tab widget. While the
// window is hidden nothing is built, because WhileShowing requests a build anyway.
void ZelMainQuizEntranceWindowController::OnTabChanged(int) {
    if (Visible()) UpdateQuizEntranceMenu();
}

void ZelMainQuizEntranceWindowController::OnLogInStarted() {
    if (Visible()) Signals::Get<ShowLoadingIndicatorSignal>().Dispatch(true);
}

// The result of the login is ignored: success or not, the indicator shown by OnLogInStarted has to
// go, and the refresh shows whichever user is current.
void ZelMainQuizEntranceWindowController::OnLogInEnded(bool) {
    if (!Visible()) return;
    Signals::Get<HideLoadingIndicatorSignal>().Dispatch();
    UpdateLater();
}

void ZelMainQuizEntranceWindowController::OnLoggedOut(const std::string&) { UpdateLater(); }

void ZelMainQuizEntranceWindowController::OnDeleted(const std::string&) {
    // Set even while the window is hidden. UpdateLater then does nothing, but the flags stay and
    // force a fetch when each board is next built.
    bForceNextTimeUpdateWeeklyLeaderBoard = true;
    bForceNextTimeUpdateHistoryLeaderBoard = true;
    UpdateLater();
}

}  // namespace zel
