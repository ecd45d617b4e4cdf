#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"
#include "engine/ui/label.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/iap_manager.h"
#include "support/game_scene.h"

using namespace game;
using namespace support;

namespace {

class Donation : public GameScene {
protected:
    engine::PurchaseService& Store() { return *E().GetSystem<engine::PurchaseService>(); }
    // Opens the window as a completed level does, with the store answered already.
    DonatWindow* Open() {
        Play(0.2f);
        window =
            static_cast<DonatWindow*>(Ui().OpenWindow(WindowType::DonatWindow, true, true, true));
        EXPECT_NE(window, nullptr);
        return window;
    }
    std::vector<std::string> Prices() {
        std::vector<engine::Label*> labels;
        window->GetGameObject().GetComponentsInChildren(labels);
        std::vector<std::string> prices;
        for (engine::Label* l : labels)
            if (l->GetGameObject().Name() == "Price") prices.push_back(l->Text());
        return prices;
    }
    std::vector<engine::PurchaseButton*> Offers() {
        std::vector<engine::PurchaseButton*> offers;
        window->GetGameObject().GetComponentsInChildren(offers);
        return offers;
    }
    engine::Button* ButtonOf(engine::PurchaseButton* offer) {
        return offer->GetGameObject().GetComponent<engine::Button>();
    }
    bool Thanked() {
        return !window->PurchasePanel()->ActiveSelf() &&
               window->PurchaseCompletePanel()->ActiveSelf();
    }
    bool Offering() {
        return window->PurchasePanel()->ActiveSelf() &&
               !window->PurchaseCompletePanel()->ActiveSelf();
    }
    DonatWindow* window = nullptr;
};

const std::vector<std::string> Unpriced{"\u2014", "\u2014", "\u2014"};

TEST_F(Donation, PricesComeAfterATenthOfASecondAndAPurchaseBeforeThatChangesNothing) {
    Start();
    Open();
    EXPECT_TRUE(Offering());
    EXPECT_EQ(Prices(), Unpriced);
    const auto offers = Offers();
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0]->ProductId(), "1_dollar");
    EXPECT_EQ(offers[1]->ProductId(), "25_dollars");
    EXPECT_EQ(offers[2]->ProductId(), "100_dollars");

    runner.Step();  // the window's first frame
    engine::Product* product = Store().GetProduct("1_dollar");
    ASSERT_NE(product, nullptr);
    offers[0]->OnPurchaseComplete.Invoke(*product);  // nobody listens yet
    EXPECT_TRUE(Offering());
    EXPECT_EQ(Prices(), Unpriced);
    Play(DonatWindow::PriceSetupDelay);
    EXPECT_EQ(Prices(), (std::vector<std::string>{"$1.00", "$25.00", "$100.00"}));
}

TEST_F(Donation, EveryOfferThanksThePlayerTheSameWay) {
    Start();
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Ui().UnloadWindow(WindowType::DonatWindow);
        runner.Step();
        Open();
        Play(0.5f);
        Tap({ButtonOf(Offers()[i])});
        EXPECT_TRUE(Offering());  // the store takes its time
        Play(1.0f);
        EXPECT_TRUE(Thanked());
        EXPECT_FALSE(Store().PurchaseInProgress());
    }
}

TEST_F(Donation, AFailedPurchaseKeepsTheOffersAndContinueStillPlaysOn) {
    Start();
    Open();
    Play(0.5f);
    Store().LocalSettings().failPurchases = engine::PurchaseFailureReason::PaymentDeclined;
    Tap({ButtonOf(Offers()[2])});
    Play(1.0f);
    EXPECT_TRUE(Offering());
    engine::Handle<DonatWindow> old(window);
    Tap({ButtonNamed(*window, "Continue button")});
    runner.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Window(WindowType::DonatWindow), nullptr);
    ASSERT_NE(Window(WindowType::TapToPlayWindow), nullptr);
    EXPECT_TRUE(Window(WindowType::TapToPlayWindow)->IsWindowOpened());
}

TEST_F(Donation, WithoutAStoreThePriceLabelsKeepTheirDash) {
    Store().LocalSettings().failInitialization =
        engine::InitializationFailureReason::PurchasingUnavailable;
    Start();
    Open();
    Play(0.5f);
    EXPECT_EQ(Prices(), Unpriced);
    Tap({ButtonOf(Offers()[0])});
    Play(1.0f);
    EXPECT_TRUE(Offering());
    // Continue works before any price is known, too.
    Tap({ButtonNamed(*window, "Continue button")});
    runner.Step();
    EXPECT_EQ(Window(WindowType::DonatWindow), nullptr);
}

TEST_F(Donation, OneStoreListenerLivesForTheWholeRun) {
    Start();
    Play(0.2f);
    IAPManager* first = IAPManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->Controller(), nullptr);
    engine::Handle<IAPManager> firstRef(first);

    // One that goes before the store answers it leaves nothing behind that could be called.
    engine::GameObject& brief = E().CreateObject("Brief manager");
    brief.AddComponent<IAPManager>();
    E().Destroy(brief);

    // Each scene brings a copy; it goes with its scene, so the count stays at two however
    // many levels are played, and the first one is the one the store knows.
    for (int scene = 0; scene < 5; ++scene) {
        E().Scenes().LoadScene("Game");
        Play(0.2f);
        std::vector<IAPManager*> managers;
        E().FindObjectsOfType(managers);
        ASSERT_EQ(managers.size(), 2u);
        EXPECT_TRUE(firstRef);
        EXPECT_EQ(IAPManager::Instance(), first);
        EXPECT_EQ(managers.back()->Controller(), nullptr);
    }
}

TEST_F(Donation, AStoreThatFailedIsAskedAgainByTheNextScene) {
    Store().LocalSettings().failInitialization =
        engine::InitializationFailureReason::PurchasingUnavailable;
    Start();
    Play(0.5f);
    IAPManager* first = IAPManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Controller(), nullptr);

    Store().LocalSettings().failInitialization.reset();
    E().Scenes().LoadScene("Game");
    Play(0.5f);
    EXPECT_EQ(IAPManager::Instance(), first);
    EXPECT_NE(first->Controller(), nullptr);
}

}  // namespace
