// The category window, the country and item lists, the dinosaur list and their accordion sections.

#include <memory>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelDownloadGate.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPersistentDataManager.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialPlaceData.h"
#include "engine/core/Preferences.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISpriteSheetBuilder.h"
#include "frame/ZelConstants.h"
#include "frame/ZelPreferenceManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "knowledge/ZelAbstractAccordionStyleGridItemsWidget.h"
#include "knowledge/ZelAccordionStyleGridItemsScrollViewWidget.h"
#include "knowledge/ZelDinosaurItemButtonWidget.h"
#include "knowledge/ZelMainKnowledgeCategoryWindowController.h"
#include "knowledge/ZelMainKnowledgeCountryItemWindowController.h"
#include "knowledge/ZelMainKnowledgeItemWindowController.h"
#include "knowledge/ZelMainPrimordialDinosaurItemWindowController.h"
#include "knowledge/tests/KnowledgeWindowFixture.h"
#include "ui/frame/tests/FrameTestSupport.h"
#include "ui/screens/ZelModelsARUIController.h"

using namespace zel;
using namespace zel::engine;
using Kind = ZelMainKnowledgeItemWindowProperties::eItemWindowType;

namespace {

// Null counts as not shown. Only the object's own flag is read, so a hidden parent makes no
// difference.
bool Shown(const GameObject* o) { return o && o->IsActiveSelf(); }

// Set-up shared by the list tests. MakeCatalogue supplies the places, Open puts one screen up, and
// the base fixture's journal records which windows, dialogs and downloads the screen asks for, so
// a test can check a tap without opening the real target.
class ListWindowsTest : public zel::testing::KnowledgeWindowTest {
protected:
    // `animals` animals (the first with a model), two wonders (local content), three Asian and one
    // European country.
    void MakeCatalogue(int animals) {
        auto animalSet = std::make_shared<MaroviAnimalDataAsset>();
        for (int i = 0; i < animals; ++i) {
            auto a = std::make_unique<ZelAnimalPlaceData>();
            a->itemID = "Animal" + std::to_string(i);
            a->NameCN = "动物" + std::to_string(i);
            a->Order = i;
            // Only the first animal gets a model, so the same catalogue serves the badge, which
            // must appear on one button alone, and the model list, which must leave the others
            // out.
            if (i == 0) a->TurnTableModelName = "SampleBox";
            animalSet->Animals.push_back(std::move(a));
        }
        auto wonderSet = std::make_shared<MaroviWonderDataAsset>();
        for (const char* name : {"长城", "金字塔"}) {
            auto w = std::make_unique<ZelWonderPlaceData>();
            w->itemID = name;
            w->NameCN = name;
            // Local content opens at once; the animals keep their default, and their taps are
            // followed by a few frames.
            w->isRemoteContent = false;
            wonderSet->Wonders.push_back(std::move(w));
        }
        auto countrySet = std::make_shared<MaroviCountryDataAsset>();
        struct C {
            const char *en, *cn;
            const std::string* continent;
        } countries[] = {{"China", "中国", &ZelConstants::kAsiaContinent},
                         {"Japan", "日本", &ZelConstants::kAsiaContinent},
                         {"India", "印度", &ZelConstants::kAsiaContinent},
                         {"France", "法国", &ZelConstants::kEuropeContinent}};
        // Japan stands before India on purpose for the sorting check: ordered by English name the
        // list reads China, India, Japan, which differs from the order of insertion.
        for (const C& c : countries) {
            auto country = std::make_unique<ZelCountryPlaceData>();
            country->itemID = c.en;
            country->nameEN = c.en;
            country->NameCN = c.cn;
            country->Continent = *c.continent;
            countrySet->Countries.push_back(std::move(country));
        }
        // The three sets are handed over in the set-up function. It captures the locals by
        // reference, so it must run before this method returns.
        catalogue = Objects::Create("Catalogue")->AddComponentWith<ZelPersistentDataManager>([&](ZelPersistentDataManager& m) {
            m.animalDataAsset = animalSet;
            m.wonderDataAsset = wonderSet;
            m.countryDataAsset = countrySet;
        });
    }
    // Makes the screen from its template, shows its controller with the given properties and steps
    // once before the test reads it. The screen is also kept in the fixture, because Tap looks up
    // its parts by path from there.
    template <class W>
    W* Open(const std::string& screenName, std::shared_ptr<typename W::PropertiesType> properties) {
        screen = Make(screenName);
        W* w = zel::testing::ControllerOf<W>(*screen);
        w->Show(properties, false);
        Step();
        return w;
    }
    // Buttons that aren't needed are hidden and not removed, so inactive children are passed over
    // here. Each active child must hold a text, as the pointer is used without a check.
    std::vector<std::string> ShownNames(const GameObject& grid) const {
        std::vector<std::string> names;
        for (const Transform* child : grid.GetTransform().Children())
            if (child->GetGameObject().IsActiveSelf()) names.push_back(child->GetGameObject().GetComponentInChildren<ui::TextGraphic>(true)->GetText());
        return names;
    }
    // The badge is found by position as the third child, so reordering the button template's
    // children breaks the tests that call this.
    static bool ModelBadge(const GameObject& button) { return button.GetTransform().GetChild(2)->GetGameObject().IsActiveSelf(); }

    ZelPersistentDataManager* catalogue = nullptr;
    GameObject* screen = nullptr;
};

}  // namespace

TEST_F(ListWindowsTest, TheCategoryTogglesShowTheStoredChoicesWithoutRunningTheirHandlers) {
    // Every category is set to a known value first, so that choices stored earlier can't decide
    // the result. One is then turned off to tell a stored value from a default.
    for (eZelPlaceCategory c : ZelMainKnowledgeCategoryWindowController::kOrderedKnowledgeCategories) ZelPreferenceManager::SetMarkersShown(c, true);
    ZelPreferenceManager::SetMarkersShown(eZelPlaceCategory::Animal, false);
    auto* window = Open<ZelMainKnowledgeCategoryWindowController>("Phone_Main_KnowledgeCategory_Window", std::make_shared<ZelNewWindowProperties>());
    ui::Toggle* animals = window->GetToggle(eZelPlaceCategory::Animal);
    ASSERT_TRUE(animals);
    EXPECT_FALSE(animals->IsOn());
    EXPECT_TRUE(window->GetToggle(eZelPlaceCategory::Wonder)->IsOn());
    int handled = 0;
    // Listeners join after the first showing. What they count is therefore the second showing,
    // which must stay silent, and later the tap.
    for (ui::Toggle* t : window->orderedCategoryToggles) t->onValueChanged.AddListener(window, [&](bool) { ++handled; });
    // A stored choice changed elsewhere shows at the next properties set, and nothing is re-stored.
    PlayerPrefs::SetInt("MainPM_ShowMarkerWonder", 0);
    window->Hide(false);
    window->Show(std::make_shared<ZelNewWindowProperties>(), false);
    // Showing sets the toggles without raising onValueChanged. Otherwise each opening would run
    // the handlers and store every choice again.
    EXPECT_EQ(handled, 0);
    EXPECT_FALSE(window->GetToggle(eZelPlaceCategory::Wonder)->IsOn());

    // The user's tap stores the choice.
    zel::testing::Tap(Eng(), *screen, "#categoryToggle4");
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(ZelPreferenceManager::AreMarkersShown(eZelPlaceCategory::Animal));
}

TEST_F(ListWindowsTest, TheCategoryButtonsOpenTheCountryListOrTheCategorysItemList) {
    auto* window = Open<ZelMainKnowledgeCategoryWindowController>("Phone_Main_KnowledgeCategory_Window", std::make_shared<ZelNewWindowProperties>());
    // Rows are tapped from top to bottom, so the order of the journal's entries shows which
    // category each row stands for. The country row appears in its own counter and not among the
    // item lists.
    for (std::size_t j = 0; j < window->kRowCount; ++j) zel::testing::Tap(Eng(), *screen, "#categoryButton" + std::to_string(j));
    EXPECT_EQ(journal.countryLists, 1);
    EXPECT_EQ(journal.itemLists, (std::vector<Kind>{Kind::WonderItems, Kind::TransportItems, Kind::CultureItems, Kind::AnimalItems,
                                                    Kind::PeopleItems, Kind::SceneryItems}));
    zel::testing::Tap(Eng(), *screen, "#closeButton");
    EXPECT_EQ(journal.closeAll, 1);
}

// One window goes through two showings: first nine animals, more than the buttons it has ready,
// then two wonders. The first checks that buttons are added, the second that surplus ones are
// hidden and the headline follows.
TEST_F(ListWindowsTest, ACategoryListShowsItsPlacesMakingMoreButtonsThanPreparedAndTheModelBadge) {
    MakeCatalogue(9);
    auto* window = Open<ZelMainKnowledgeItemWindowController>("Phone_Main_KnowledgeItem_Window",
                                                              std::make_shared<ZelMainKnowledgeItemWindowProperties>(Kind::AnimalItems));
    GameObject& grid = window->buttonsParent->GetGameObject();
    const auto names = ShownNames(grid);
    ASSERT_EQ(names.size(), 9u) << "more than the prepared buttons";
    EXPECT_EQ(names.front(), "动物0");
    EXPECT_EQ(names.back(), "动物8");
    EXPECT_TRUE(ModelBadge(*window->GetChildButton(0))) << "a place with a model shows the 3D badge";
    EXPECT_FALSE(ModelBadge(*window->GetChildButton(1)));
    EXPECT_EQ(window->headlineText->GetText(), "动物");
    EXPECT_TRUE(Shown(&window->returnButton->GetGameObject()));

    // Rebuilt at every showing: the two wonders leave the rest hidden.
    window->Hide(false);
    window->Show(std::make_shared<ZelMainKnowledgeItemWindowProperties>(Kind::WonderItems), false);
    // Of the nine buttons seven are now inactive. A button left over from the animals would show
    // up as an extra name.
    EXPECT_EQ(ShownNames(grid), (std::vector<std::string>{"长城", "金字塔"}));
    EXPECT_EQ(window->headlineText->GetText(), "奇迹");
    // Items count from 0, so Item1 is the second wonder.
    zel::testing::Tap(Eng(), *screen, "#buttonsParent/Item1");
    ASSERT_EQ(journal.placeDetails.size(), 1u) << "local content opens without a download check";
    EXPECT_EQ(journal.placeDetails[0].first->NameCN, "金字塔");
    EXPECT_TRUE(journal.placeDetails[0].second) << "with its return button";
}

// The catalogue holds three animals and two wonders, but only the first animal has a model, so the
// list has one entry. Its badge stays hidden although the place has a model, since every entry
// here would carry one.
TEST_F(ListWindowsTest, TheModelListHasNoReturnButtonNoBadgesAndOpensTheTurntable) {
    MakeCatalogue(3);
    auto* window = Open<ZelMainKnowledgeItemWindowController>("Phone_Main_KnowledgeItem_Window",
                                                              std::make_shared<ZelMainKnowledgeItemWindowProperties>(Kind::ModelItems));
    EXPECT_EQ(window->headlineText->GetText(), "3D模型");
    EXPECT_FALSE(Shown(&window->returnButton->GetGameObject()));
    ASSERT_EQ(ShownNames(window->buttonsParent->GetGameObject()), std::vector<std::string>{"动物0"});
    EXPECT_FALSE(ModelBadge(*window->GetChildButton(0)));
    zel::testing::Tap(Eng(), *screen, "#buttonsParent/Item0");
    ASSERT_EQ(journal.turnTables.size(), 1u);
    EXPECT_EQ(journal.turnTables[0]->NameCN, "动物0");
    // The tap goes to the turntable instead of the details window, not in addition to it.
    EXPECT_TRUE(journal.placeDetails.empty());
}

TEST_F(ListWindowsTest, APlaceWhosePictureIsPendingOffersTheKnowledgePack) {
    MakeCatalogue(1);
    auto* window = Open<ZelMainKnowledgeItemWindowController>("Phone_Main_KnowledgeItem_Window",
                                                              std::make_shared<ZelMainKnowledgeItemWindowProperties>(Kind::AnimalItems));
    ZelPlaceData& panda = *catalogue->GetOrderedPlacesByCategory(eZelPlaceCategory::Animal)->front();
    struct Row {
        std::int64_t pending;
        bool opens;
    } rows[] = {{5000, false}, {0, true}, {-1, true}};
    // A positive size means that something still has to be downloaded, so the dialog comes and the
    // window doesn't. Both 0 and -1 open the window, so a negative size doesn't block it.
    for (const Row& row : rows) {
        journal.dialogs.clear();
        journal.placeDetails.clear();
        Promise<std::int64_t> size;
        // The value is set before the future is handed on, so no download is waited for; the two
        // frames only give the gate time to act.
        size.SetValue(row.pending);
        ZelDownloadGate::OpenOrOfferDownload(size.GetFuture(), {ZelMainKnowledgeItemWindowController::kDownloadMessage, "确定"},
                                             [&] { window->OpenPlaceItemDetailsWindow(panda); });
        Step(2);
        EXPECT_EQ(journal.placeDetails.size(), row.opens ? 1u : 0u) << row.pending;
        EXPECT_EQ(journal.dialogs.size(), row.opens ? 0u : 1u) << row.pending;
    }
    // The button goes through the same gate: without a content host nothing is pending.
    journal.placeDetails.clear();
    zel::testing::Tap(Eng(), *screen, "#buttonsParent/Item0");
    Step(3);
    EXPECT_EQ(journal.placeDetails.size(), 1u);
}

// Follows one section through collapsing, reopening the window and expanding again. The sections
// are built at the first showing and kept, so both the objects and their state must survive Hide
// and Show.
TEST_F(ListWindowsTest, TheCountryListHasSixExpandedSectionsBuiltOnceThatCollapseOnTheirHeader) {
    MakeCatalogue(0);
    auto* window = Open<ZelMainKnowledgeCountryItemWindowController>("Phone_Main_KnowledgeCountryItem_Window",
                                                                     std::make_shared<ZelNewWindowProperties>());
    ASSERT_TRUE(window->accordionScrollView);
    ZelAccordionStyleGridItemsScrollViewWidget& accordion = *window->accordionScrollView;
    // Fatal, since the sections are indexed below.
    ASSERT_EQ(accordion.AccordionWidgets.size(), 6u);
    std::vector<std::string> titles;
    for (const auto& s : accordion.AccordionWidgets) {
        titles.push_back(s->headerText->GetText());
        EXPECT_TRUE(s->IsExpaned()) << "every section starts expanded";
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"亚洲", "非洲", "欧洲", "北美洲", "南美洲", "大洋洲"}));
    auto* asia = accordion.AccordionWidgets[0].Get();
    EXPECT_EQ(ShownNames(asia->itemsRoot->GetGameObject()), (std::vector<std::string>{"中国", "印度", "日本"})) << "by English name";
    EXPECT_TRUE(ShownNames(accordion.AccordionWidgets[1]->itemsRoot->GetGameObject()).empty()) << "no African country: an empty section";

    // The handler is called directly, without a tap, so the check doesn't depend on where the
    // header lies on the screen.
    asia->OnExpandButtonClicked();
    EXPECT_FALSE(asia->IsExpaned());
    EXPECT_EQ(asia->expandIcon->GetSprite(), asia->collapsedIconSprite);
    // Opened again, the same sections in the same state.
    window->Hide(false);
    window->Show(std::make_shared<ZelNewWindowProperties>(), false);
    ASSERT_EQ(accordion.AccordionWidgets.size(), 6u);
    // The same pointer, not just an equal title: the second showing reuses the section, and that
    // is how it can still be collapsed.
    EXPECT_EQ(accordion.AccordionWidgets[0].Get(), asia);
    EXPECT_FALSE(asia->IsExpaned());
    asia->OnExpandButtonClicked();
    EXPECT_EQ(asia->expandIcon->GetSprite(), asia->expandedIconSprite);

    journal.countryDetails.clear();
    // Child 0 of the sorted Asian section is China.
    asia->itemsRoot->GetGameObject().GetTransform().GetChild(0)->GetGameObject().GetComponent<ui::Button>()->onClick.Invoke();
    ASSERT_EQ(journal.countryDetails.size(), 1u);
    EXPECT_EQ(journal.countryDetails[0].first->NameCN, "中国");
    EXPECT_TRUE(journal.countryDetails[0].second);
    EXPECT_TRUE(journal.closed.empty()) << "the list stays behind the details window";
}

// The root is set, so the missing template alone accounts for the null. The first call has no
// template name and the second an unknown one; neither may leave an empty entry in the list.
TEST_F(ListWindowsTest, WithoutASectionTemplateTheAccordionMakesNoSection) {
    auto* widget = Objects::Create("Accordion")->AddComponent<ZelAccordionStyleGridItemsScrollViewWidget>();
    auto* root = Objects::Create("Root")->AddComponent<ui::RectTransform>();
    widget->widgetsRoot = WeakRef<ui::RectTransform>(root);
    EXPECT_EQ(widget->InitializeAccordionWidget(0, "亚洲", 3), nullptr);
    widget->accordionWidgetTemplate = "NoSuchSection";
    EXPECT_EQ(widget->InitializeAccordionWidget(0, "亚洲", 3), nullptr);
    EXPECT_TRUE(widget->AccordionWidgets.empty());
}

namespace {

// Adds what the dinosaur list needs: five dinosaurs, one for each diet and one invalid, and
// services that answer with epoch names, dinosaurs per map and diet sprites. The services hold
// pointers into this fixture, so they are good only while it lives.
class DinosaurListTest : public ListWindowsTest {
protected:
    void SetUp() override {
        ListWindowsTest::SetUp();
        const std::pair<const char*, eDinosaurDiet> rows[] = {
            {"板龙", eDinosaurDiet::herbivorous}, {"腔骨龙", eDinosaurDiet::carnivorous}, {"窃蛋龙", eDinosaurDiet::omnivorous},
            {"重爪龙", eDinosaurDiet::piscivorous}, {"未知龙", eDinosaurDiet::invalid}};
        for (const auto& [name, diet] : rows) {
            auto d = std::make_unique<ZelDinosaurPlaceData>();
            d->itemID = name;
            d->nameCN = name;
            d->diet = diet;
            // Local content, so a click opens the details without a download check.
            d->isRemoteContent = false;
            dinosaurs.push_back(std::move(d));
        }
        // This list borrows its pointers from dinosaurs, which remains the owner. Its order is the
        // order of the buttons, and the tests below rely on it.
        for (auto& d : dinosaurs) lateTriassic.push_back(d.get());
        Services::Provide(ZelMainPrimordialDinosaurItemWindowServices{
            .epochName = [](ePrimordialEarthGeochronologicMapType map) -> std::string {
                // The fifth map has no epoch record.
                const char* names[] = {"晚三叠世", "早侏罗世", "中侏罗世", "晚侏罗世", "", "晚白垩世"};
                // The enum's value is used as the index, so the names must stand in the order of
                // the enum, with six entries.
                return names[static_cast<int>(map)];
            },
            .mapDinosaurs = [this](ePrimordialEarthGeochronologicMapType map) -> const std::vector<ZelDinosaurPlaceData*>* {
                // Null for the other five maps, which checks that a map without a list gives an
                // empty section and not a crash.
                return map == ePrimordialEarthGeochronologicMapType::LateTriassicMap ? &lateTriassic : nullptr;
            }});
        // The lambda hands out the address of the member, so the sprites assigned on the next line
        // are seen by later callers.
        Services::Provide(ZelDinosaurPlaceMarkerServices{.dietSprites = [this] { return &diets; }});
        diets = {ZelSpriteAsset("carnivore.png"), ZelSpriteAsset("herbivore.png"), ZelSpriteAsset("piscivore.png")};
    }
    std::vector<std::unique_ptr<ZelDinosaurPlaceData>> dinosaurs;
    std::vector<ZelDinosaurPlaceData*> lateTriassic;
    ZelDinosaurPlaceMarker_DietSprites diets;
};

}  // namespace

TEST_F(DinosaurListTest, SixSectionsInMapOrderHeadedByTheirEpochsEvenWithoutARecord) {
    auto* window = Open<ZelMainPrimordialDinosaurItemWindowController>("Phone_Main_PrimordialDinosaurItem_Window",
                                                                       std::make_shared<ZelNewWindowProperties>());
    // A reference to the live list, so the checks after the second showing see any section that
    // was added or replaced.
    auto& sections = window->accordionScrollView->AccordionWidgets;
    ASSERT_EQ(sections.size(), 6u);
    std::vector<std::string> titles;
    for (const auto& s : sections) titles.push_back(s->headerText->GetText());
    EXPECT_EQ(titles, (std::vector<std::string>{"晚三叠世", "早侏罗世", "中侏罗世", "晚侏罗世", "", "晚白垩世"}));
    EXPECT_EQ(ShownNames(sections[0]->itemsRoot->GetGameObject()).size(), 5u);
    EXPECT_TRUE(ShownNames(sections[1]->itemsRoot->GetGameObject()).empty()) << "a map without dinosaurs: an empty section";
    EXPECT_EQ(window->accordionWidgets.size(), 6u);

    // Later showings change nothing.
    auto* first = sections[0].Get();
    window->Hide(false);
    window->Show(std::make_shared<ZelNewWindowProperties>(), false);
    EXPECT_EQ(sections.size(), 6u);
    EXPECT_EQ(sections[0].Get(), first);
}

TEST_F(DinosaurListTest, TheDietIconsFollowTheTableAndAValueOutsideItLeavesThem) {
    auto* window = Open<ZelMainPrimordialDinosaurItemWindowController>("Phone_Main_PrimordialDinosaurItem_Window",
                                                                       std::make_shared<ZelNewWindowProperties>());
    // The list holds its sections by their base type, while the buttons belong to the dinosaur
    // version. A null cast ends the test at the next line.
    auto* section = dynamic_cast<ZelDinosaurAccordionStyleGridItemsWidget*>(window->accordionScrollView->AccordionWidgets[0].Get());
    ASSERT_TRUE(section);
    ASSERT_EQ(section->buttons.size(), 5u);
    auto button = [&](int i) { return section->itemsRoot->GetGameObject().GetTransform().GetChild(i)->GetGameObject().GetComponent<ZelDinosaurItemButtonWidget>(); };
    struct Row {
        int index;
        // First and second say whether each icon place is filled. Only the omnivore at index 2
        // fills both, and the invalid diet at index 4 fills neither.
        bool first, second;
    } rows[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, true, false}, {4, false, false}};
    for (const Row& row : rows) {
        ZelDinosaurItemButtonWidget* b = button(row.index);
        EXPECT_EQ(b->text->GetText(), dinosaurs[row.index]->nameCN);
        EXPECT_EQ(Shown(&b->DietIcon1->GetGameObject()), row.first) << row.index;
        EXPECT_EQ(Shown(&b->DietIcon2->GetGameObject()), row.second) << row.index;
    }
    // An omnivore shows the herbivore first: the same sprites as a herbivore's and a carnivore's.
    Step(3);
    EXPECT_EQ(button(2)->DietIcon1->GetSprite(), button(0)->DietIcon1->GetSprite());
    EXPECT_EQ(button(2)->DietIcon2->GetSprite(), button(1)->DietIcon1->GetSprite());

    ZelDinosaurItemButtonWidget* omnivore = button(2);
    // A value outside the enum leaves both icons as the omnivore had them, while
    // eDinosaurDiet::invalid below clears them. ZelDinosaurCardFacts::Diet differs here: it hides
    // its icons for both.
    omnivore->SetDietIcons(static_cast<eDinosaurDiet>(9), &diets);
    EXPECT_TRUE(Shown(&omnivore->DietIcon2->GetGameObject())) << "unchanged";
    omnivore->SetDietIcons(eDinosaurDiet::invalid, &diets);
    EXPECT_FALSE(Shown(&omnivore->DietIcon1->GetGameObject()));
    EXPECT_FALSE(Shown(&omnivore->DietIcon2->GetGameObject()));
}

// The first half clicks a local dinosaur, which opens directly. The second goes to the gate with a
// pending size and follows the dialog through to the download window.
TEST_F(DinosaurListTest, ADinosaurOpensItsDetailsWithAReturnButtonAndAPendingOneOffersTheDinosaurPack) {
    auto* window = Open<ZelMainPrimordialDinosaurItemWindowController>("Phone_Main_PrimordialDinosaurItem_Window",
                                                                       std::make_shared<ZelNewWindowProperties>());
    auto* section = window->accordionScrollView->AccordionWidgets[0].Get();
    // Child 1 is the second dinosaur of the fixture's table.
    section->itemsRoot->GetGameObject().GetTransform().GetChild(1)->GetGameObject().GetComponent<ui::Button>()->onClick.Invoke();
    ASSERT_EQ(journal.dinosaurDetails.size(), 1u);
    EXPECT_EQ(journal.dinosaurDetails[0].first->nameCN, "腔骨龙");
    EXPECT_TRUE(journal.dinosaurDetails[0].second);

    Promise<std::int64_t> pending;
    pending.SetValue(8000);
    // The action to open is empty because 8000 pending bytes must lead to the dialog instead.
    ZelDownloadGate::OpenOrOfferDownload(pending.GetFuture(), {ZelDinosaurItemButtonWidget::kDownloadMessage, "查看"}, [] {});
    Step(2);
    ASSERT_EQ(journal.dialogs, std::vector<std::string>{"需要下载恐龙包才可以查看"});
    EXPECT_EQ(journal.dialogButtons.back(), "查看");
    // Runs what the dialog's button would do, which has to open the download window once.
    journal.dialogAction();
    EXPECT_EQ(journal.downloadWindows, 1);
}

// Builds each template in the library once and turns the warnings into failures. Sprites and the
// AR model components are registered before the capture opens, so only messages from building and
// destroying are read.
TEST_F(ListWindowsTest, EverySampleTemplateBuildsWithoutAWarningOnceTheKnowledgeComponentsAreKnown) {
    for (auto& sprite : ui::BuildUISpriteSheet(ui::DefaultIconFontPath()).MakeSprites()) ui::UISpriteLibrary::Get().Add(sprite);
    auto& library = ui::UITemplateLibrary::Get();
    RegisterARModelsTemplateComponents(library);
    LogCapture log;
    for (const std::string& name : library.TemplateNames()) {
        GameObject* o = library.Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        Objects::Destroy(o);
        // Stepping after each Destroy keeps one template's objects from lingering while the next
        // is built.
        Step();
    }
    // Warnings that name a component of the quiz and mini game templates are let through, since
    // those components aren't registered here. Any other warning fails the test with its text.
    for (const std::string& m : log.Messages(LogLevel::Warning))
        if (!zel::testing::NamesAComponentOf(m, zel::testing::kQuizAndMiniGameTemplateFiles)) ADD_FAILURE() << m;
    // The sprite library is shared by the process, so the sprites added above are removed again.
    ui::UISpriteLibrary::Get().Clear();
}
