#pragma once
// The quiz entrance "Main_QuizEntrance_Window": two tab pages. The challenge page starts a
// challenge (a guest is first offered the login) and explains its rules, and shows the weekly or
// all-time board: the player's own row (a login row for a guest, a logout row for a signed-in user)
// and the top 100 from the leaderboards. The practice page shows the five practice settings, each
// opening its choice overlay, and starts a practice.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/ui/UIProperties.h"
#include "quiz/ZelPracticeQuizChoiceSelectUISetting.h"
#include "quiz/ZelQuizLeaderboard.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class GameObject;
class Sprite;
}  // namespace zel::engine
namespace zel::engine::ui {
class Button;
class Image;
class LayoutElement;
class RawImage;
class ScrollRect;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelSpriteToggler;
class ZelTabWidget;

class ZelMainQuizEntranceWindowController : public ZelNewWindowController<ZelNewWindowProperties>, public ZelTemplateCreation {
public:
    using Base = ZelNewWindowController<ZelNewWindowProperties>;
    static constexpr const char* kScreenId = "Main_QuizEntrance_Window";
    static constexpr int kRankRows = 100;
    static constexpr std::int32_t kMinimumScoreToShowInHistoryLB = 3000;
    static constexpr const char* kBoardError = "获取排行榜错误，请稍后再试";
    static constexpr const char* kRules =
        "<b>规则：</b>\n（1）挑战模式是趣味问答的一种无限答题模式。\n（2）每次答题限时30秒\n（3）答题错误，就意味着挑战结束\n"
        "（4）用户有3次求助机会（需安装微信），求助会发送当前题目至朋友圈。求助后倒计时会暂停，方便查看朋友的帮助\n\n"
        "<b>计分规则:</b>\n（1）答题越快，本轮分数越高\n（2）每轮题的基础分会随着答题的轮数递增\n";
    static void DescribeProperties(engine::ui::UIProperties<ZelMainQuizEntranceWindowController>& p);

    // One row of the board, its parts by position under the slot.
    struct RankRow {
        engine::GameObject* root = nullptr;
        engine::ui::TextGraphic* rank = nullptr;
        engine::ui::Image* defaultHead = nullptr;
        engine::ui::RawImage* realHead = nullptr;
        engine::ui::TextGraphic* name = nullptr;
        engine::ui::TextGraphic* score = nullptr;
        engine::ui::TextGraphic* rounds = nullptr;
    };

    engine::ui::Button* closeButton = nullptr;
    ZelTabWidget* tabWidget = nullptr;
    std::array<engine::ui::Button*, 2> tabButtons{};
    engine::ui::ScrollRect* rankScroll = nullptr;
    engine::GameObject* rankRowsParent = nullptr;
    std::vector<RankRow> rankRows;
    engine::ui::Button* practiceStartButton = nullptr;
    engine::GameObject* menuMask = nullptr;
    engine::ui::Button* weeklyButton = nullptr;
    engine::ui::Button* historyButton = nullptr;
    ZelSpriteToggler* weeklyToggler = nullptr;
    ZelSpriteToggler* historyToggler = nullptr;
    engine::ui::Button* challengeButton = nullptr;
    engine::ui::Button* rulesButton = nullptr;
    engine::ui::LayoutElement* ownRowLayout = nullptr;
    engine::ui::Button* loginButton = nullptr;
    engine::ui::Button* logoutButton = nullptr;
    engine::ui::Button* expandButton = nullptr;
    ZelSpriteToggler* expandToggler = nullptr;
    engine::GameObject* loginRow = nullptr;
    engine::GameObject* logoutRow = nullptr;
    engine::ui::TextGraphic* headlineText = nullptr;
    engine::ui::TextGraphic* ownRank = nullptr;
    engine::ui::TextGraphic* ownName = nullptr;
    engine::ui::TextGraphic* ownScore = nullptr;
    engine::ui::TextGraphic* ownRounds = nullptr;
    engine::ui::Image* ownDefaultHead = nullptr;
    engine::ui::RawImage* ownRealHead = nullptr;
    engine::GameObject* practiceColumn = nullptr;

    // Editor data.
    std::string rankRowTemplate = "QuizRankRow";
    std::string choiceButtonsSettingFile = "ZelPracticeQuizChoiceSelectUISetting.json";
    std::optional<ZelPracticeQuizChoiceSelectUISetting> practiceSettings;
    float ownRowOneRowHeight = 120;
    float ownRowTwoRowsHeight = 220;
    float practiceSettingButtonWidth = 300;
    float practiceSettingButtonHeight = 96;
    engine::Color ownEntryColor = engine::Color(0.9f, 0.45f, 0.1f, 1);
    engine::Color otherEntryColor = engine::Color(0.2f, 0.25f, 0.35f, 1);
    engine::Color ownRowColor = engine::Color(1, 1, 1, 1);
    std::shared_ptr<engine::Sprite> defaultHeadSprite;

    // State.
    int activeLeaderBoardIndex = -1;
    bool expandLogOutRow = false;
    engine::RoutineHandle headlineRoutine;
    engine::RoutineHandle waitingToBuildRoutine;
    engine::RoutineHandle buildRoutine;
    bool bBuildingChallengeTab = false;
    bool bForceNextTimeUpdateWeeklyLeaderBoard = false;
    bool bForceNextTimeUpdateHistoryLeaderBoard = false;
    bool bServerLBIsConnecting = false;
    std::string currentLBFrequencyText;

    void OnCreated() override { CreatedByEngine(); }
    void AddListeners() override;
    void WhileShowing() override;
    void DefaultSetUpOnPropertiesSet() override {}
    void OpenAsNewOnPropertiesSet() override;

    void SetActiveLeaderBoardIndex(int index);
    void SetExpandLogOutRow(bool expand);
    void UpdateQuizEntranceMenu();
    void RebuildPracticeSettings();
    // Fills the rows from the top list (the all-time board stops at the first entry below 3000),
    // asks for their head images and hides the rows left over; answers the rows shown.
    int FillTopRows(const std::vector<ZelLeaderBoardRanking>& list, bool weekly, const std::string& ownUserId);
    // Whether a board build runs (or waits to).
    bool IsBuilding() const { return bBuildingChallengeTab; }
    bool IsLoading() const { return bServerLBIsConnecting; }

    void OnCloseClicked();
    void OnChallengeClicked();
    void OnRulesClicked();
    void OnLogoutClicked();
    void OnPracticeStartClicked();
    void OnPracticeSettingClicked(int type);

protected:
    void OnCreation() override;

private:
    engine::Routine WaitThenBuild();
    engine::Routine Build();
    engine::Routine RefreshHeadlineLater(double seconds);
    void RefreshHeadline();
    void EnterLoading();
    void LeaveLoading();
    void EndBuild();
    void StopBuilding();
    void ShowOwnRowFrame(bool signedIn);
    void FillSlot(int position, const ZelLeaderBoardRanking& entry, bool ownEntry);
    void HideRowsFrom(int position);
    void RefreshLogOutRow();
    void SetOwnRowHeight(float height);
    void StartChallenge();
    void UpdateLater();
    bool Visible() const;
    void OnTabChanged(int index);
    void OnLogInStarted();
    void OnLogInEnded(bool success);
    void OnLoggedOut(const std::string& userId);
    void OnDeleted(const std::string& userId);
};

}  // namespace zel
