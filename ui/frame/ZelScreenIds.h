/*
 * Gives each universal screen id a compile-time constant whose text equals the constant's own
 * name, then lists the constants again in one array for code that has to walk them all. A caller
 * hands such a constant to UIFrameExtensions, which reaches the screen registered for the current
 * device: with ZelDeviceManager::IsPad false, Main_Heading_Window leads to
 * Phone_Main_Heading_Window. The text must therefore match the registered id exactly after its
 * device prefix; a misspelt one still compiles and finds no screen.
 */
#pragma once
// The universal screen ids, the same on every device: scene part, screen name and kind joined by
// "_". A screen is registered as "Phone_" or "Pad_" followed by its universal id (UIFrameExtensions).

#include <array>
#include <string_view>

namespace zel {

// Everything in the struct is static and constexpr, so no object is needed and the header may be
// included from many sources. A new id goes in two places: its own constant and All, whose length
// of 60 is written out. A sixty-first entry without a larger length fails to compile, while a
// length larger than the list leaves empty views at the end. A constant missing from All raises no
// compile error.
struct ZelScreenIds {
    // The constants are character pointers, so == between two of them compares addresses. Go
    // through std::string or std::string_view, as the entries of All do, to compare the text.
    static constexpr const char* Common_AchievementUnlockedPopup_Panel = "Common_AchievementUnlockedPopup_Panel";
    static constexpr const char* Common_DebugLabel_Panel = "Common_DebugLabel_Panel";
    static constexpr const char* Common_ExitOffSceneLoading_Window = "Common_ExitOffSceneLoading_Window";
    static constexpr const char* Common_LoadingIndicator_Panel = "Common_LoadingIndicator_Panel";
    // "Overlay" in an id is only part of its text. Whether a window is an overlay or a popup comes
    // from isOverlay and isPopup in its record, so renaming an id changes neither.
    static constexpr const char* Common_OverlayAchievementDetails_Window = "Common_OverlayAchievementDetails_Window";
    static constexpr const char* Common_OverlayChooseLogin_Window = "Common_OverlayChooseLogin_Window";
    static constexpr const char* Common_OverlayMessage_Window = "Common_OverlayMessage_Window";
    static constexpr const char* Common_OverlayScreenShotShare_Window = "Common_OverlayScreenShotShare_Window";
    static constexpr const char* Common_OverlayScrollMessage_Window = "Common_OverlayScrollMessage_Window";
    static constexpr const char* Common_PureMask_Panel = "Common_PureMask_Panel";
    static constexpr const char* Common_Rating_Window = "Common_Rating_Window";
    static constexpr const char* Common_TaskDonePopup_Panel = "Common_TaskDonePopup_Panel";
    static constexpr const char* Common_TemporaryHeadline_Panel = "Common_TemporaryHeadline_Panel";
    // The ending tells a reader which call fits: ShowDeviceSpecificPanel for a panel,
    // OpenDeviceSpecificWindow for a window. The frame does not depend on it, and reports even a
    // window registered as plain "Popup" as ScreenKind::Window.
    static constexpr const char* Common_ToastMessage_Panel = "Common_ToastMessage_Panel";
    static constexpr const char* Common_TopRightQRCode_Panel = "Common_TopRightQRCode_Panel";
    static constexpr const char* Main_Debug_Window = "Main_Debug_Window";
    static constexpr const char* Main_DinosaurPlaceDetails_Window = "Main_DinosaurPlaceDetails_Window";
    static constexpr const char* Main_GeoPlaceDetails_Window = "Main_GeoPlaceDetails_Window";
    static constexpr const char* Main_GuessPictureMatch_Window = "Main_GuessPictureMatch_Window";
    static constexpr const char* Main_GuessPictureResult_Window = "Main_GuessPictureResult_Window";
    static constexpr const char* Main_Heading_Window = "Main_Heading_Window";
    static constexpr const char* Main_HistoricalPlaceDetails_Window = "Main_HistoricalPlaceDetails_Window";
    static constexpr const char* Main_HistoricalPlaceVideo_Window = "Main_HistoricalPlaceVideo_Window";
    static constexpr const char* Main_HistoryTimeline_Window = "Main_HistoryTimeline_Window";
    // The screen name may hold a "_" of its own: this id splits into Main, Home, BottomBar and
    // Panel. Code that takes ids apart cannot count on three pieces.
    static constexpr const char* Main_Home_BottomBar_Panel = "Main_Home_BottomBar_Panel";
    static constexpr const char* Main_Home_HistoryThemeScreenSpaceOverlays_Panel = "Main_Home_HistoryThemeScreenSpaceOverlays_Panel";
    static constexpr const char* Main_Home_PrimordialThemeScreenSpaceOverlays_Panel = "Main_Home_PrimordialThemeScreenSpaceOverlays_Panel";
    static constexpr const char* Main_Home_TopBar_Panel = "Main_Home_TopBar_Panel";
    static constexpr const char* Main_KnowledgeCategory_Window = "Main_KnowledgeCategory_Window";
    static constexpr const char* Main_KnowledgeCountryDetails_Window = "Main_KnowledgeCountryDetails_Window";
    static constexpr const char* Main_KnowledgeCountryItem_Window = "Main_KnowledgeCountryItem_Window";
    static constexpr const char* Main_KnowledgeItem_Window = "Main_KnowledgeItem_Window";
    static constexpr const char* Main_KnowledgePlaceDetails_Window = "Main_KnowledgePlaceDetails_Window";
    static constexpr const char* Main_KnowledgeTurnTableFull_Window = "Main_KnowledgeTurnTableFull_Window";
    static constexpr const char* Main_MiniGameSelection_Window = "Main_MiniGameSelection_Window";
    // The one id that ends in neither "_Panel" nor "_Window": it has only two pieces, and the
    // letter before "Panel" is a "d". Code that sorts ids by their ending needs it as a special
    // case, as the test of the id forms has it. Changing the text here alone would part it from a
    // screen registered under the present name.
    static constexpr const char* Main_OverlayCenterScreenHudPanel = "Main_OverlayCenterScreenHudPanel";
    static constexpr const char* Main_OverlayDinosaurCard_Window = "Main_OverlayDinosaurCard_Window";
    static constexpr const char* Main_OverlayDownloadRemoteAsset_Window = "Main_OverlayDownloadRemoteAsset_Window";
    static constexpr const char* Main_OverlayPracticeQuizSettingSelect_Window = "Main_OverlayPracticeQuizSettingSelect_Window";
    static constexpr const char* Main_OverlayQuizMatchQrRow_Panel = "Main_OverlayQuizMatchQrRow_Panel";
    static constexpr const char* Main_OverlaySpeechRecognition_Window = "Main_OverlaySpeechRecognition_Window";
    static constexpr const char* Main_OverlayTutorial_Window = "Main_OverlayTutorial_Window";
    static constexpr const char* Main_Patron_Window = "Main_Patron_Window";
    static constexpr const char* Main_Place2dFullScreen_Window = "Main_Place2dFullScreen_Window";
    static constexpr const char* Main_PrimordialDinosaurItem_Window = "Main_PrimordialDinosaurItem_Window";
    static constexpr const char* Main_PrimordialMapEventDetails_Window = "Main_PrimordialMapEventDetails_Window";
    static constexpr const char* Main_PrimordialTimeline_Window = "Main_PrimordialTimeline_Window";
    static constexpr const char* Main_QuizChallengeResult_Window = "Main_QuizChallengeResult_Window";
    static constexpr const char* Main_QuizEntrance_Window = "Main_QuizEntrance_Window";
    static constexpr const char* Main_QuizMatch_Window = "Main_QuizMatch_Window";
    static constexpr const char* Main_QuizPracticeResult_Window = "Main_QuizPracticeResult_Window";
    static constexpr const char* Main_Redeem_Window = "Main_Redeem_Window";
    static constexpr const char* Main_Settings_Window = "Main_Settings_Window";
    static constexpr const char* Main_ThemeSelect_Window = "Main_ThemeSelect_Window";
    // The scene part belongs to the text that is looked up. Moving a screen to another scene part
    // means changing its constant, its entry in All and its registered names together.
    static constexpr const char* JigsawPuzzle_Home_Panel = "JigsawPuzzle_Home_Panel";
    static constexpr const char* JigsawPuzzle_Item_Window = "JigsawPuzzle_Item_Window";
    static constexpr const char* JigsawPuzzle_OverlayDifficultySelect_Window = "JigsawPuzzle_OverlayDifficultySelect_Window";
    static constexpr const char* JigsawPuzzle_Puzzle_Panel = "JigsawPuzzle_Puzzle_Panel";
    static constexpr const char* ARModels_Home_Window = "ARModels_Home_Window";
    // The last entry of All, at index 59. An id inserted further up shifts the index of those
    // after it, so keep hold of an id and not of its position.
    static constexpr const char* PictureReveal_Home_Panel = "PictureReveal_Home_Panel";

    // Every id above, in the order above.
    static constexpr std::array<std::string_view, 60> All = {
        Common_AchievementUnlockedPopup_Panel,
        Common_DebugLabel_Panel,
        Common_ExitOffSceneLoading_Window,
        Common_LoadingIndicator_Panel,
        Common_OverlayAchievementDetails_Window,
        Common_OverlayChooseLogin_Window,
        Common_OverlayMessage_Window,
        Common_OverlayScreenShotShare_Window,
        Common_OverlayScrollMessage_Window,
        Common_PureMask_Panel,
        Common_Rating_Window,
        Common_TaskDonePopup_Panel,
        Common_TemporaryHeadline_Panel,
        Common_ToastMessage_Panel,
        Common_TopRightQRCode_Panel,
        Main_Debug_Window,
        Main_DinosaurPlaceDetails_Window,
        Main_GeoPlaceDetails_Window,
        Main_GuessPictureMatch_Window,
        Main_GuessPictureResult_Window,
        Main_Heading_Window,
        Main_HistoricalPlaceDetails_Window,
        Main_HistoricalPlaceVideo_Window,
        Main_HistoryTimeline_Window,
        Main_Home_BottomBar_Panel,
        Main_Home_HistoryThemeScreenSpaceOverlays_Panel,
        Main_Home_PrimordialThemeScreenSpaceOverlays_Panel,
        Main_Home_TopBar_Panel,
        Main_KnowledgeCategory_Window,
        Main_KnowledgeCountryDetails_Window,
        Main_KnowledgeCountryItem_Window,
        Main_KnowledgeItem_Window,
        Main_KnowledgePlaceDetails_Window,
        Main_KnowledgeTurnTableFull_Window,
        Main_MiniGameSelection_Window,
        Main_OverlayCenterScreenHudPanel,
        Main_OverlayDinosaurCard_Window,
        Main_OverlayDownloadRemoteAsset_Window,
        Main_OverlayPracticeQuizSettingSelect_Window,
        Main_OverlayQuizMatchQrRow_Panel,
        Main_OverlaySpeechRecognition_Window,
        Main_OverlayTutorial_Window,
        Main_Patron_Window,
        Main_Place2dFullScreen_Window,
        Main_PrimordialDinosaurItem_Window,
        Main_PrimordialMapEventDetails_Window,
        Main_PrimordialTimeline_Window,
        Main_QuizChallengeResult_Window,
        Main_QuizEntrance_Window,
        Main_QuizMatch_Window,
        Main_QuizPracticeResult_Window,
        Main_Redeem_Window,
        Main_Settings_Window,
        Main_ThemeSelect_Window,
        JigsawPuzzle_Home_Panel,
        JigsawPuzzle_Item_Window,
        JigsawPuzzle_OverlayDifficultySelect_Window,
        JigsawPuzzle_Puzzle_Panel,
        ARModels_Home_Window,
        PictureReveal_Home_Panel,
    };
};

}  // namespace zel
