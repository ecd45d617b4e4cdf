#include <algorithm>
#include <cstdio>

#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/windows/donat_window.h"
#include "game/ui/windows/iap_manager.h"
#include "platform/headless/headless_backends.h"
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
               !window->PurchaseCompletePanel()->ActiveSelf() &&
               !window->ConfirmPanel()->ActiveSelf();
    }
    bool Asking() {
        return window->ConfirmPanel()->ActiveSelf() && !window->PurchasePanel()->ActiveSelf() &&
               !window->PurchaseCompletePanel()->ActiveSelf();
    }
    // A tap on an offer, then on the confirmation's button that agrees (the local store takes
    // no payment, so the window asks).
    void Donate(size_t offer) {
        Tap({ButtonOf(Offers()[offer])});
        ASSERT_TRUE(Asking());
        Tap({ButtonNamed(*window, "Confirm button")});
    }
    DonatWindow* window = nullptr;
};

// The dash the price labels show until real prices are set, once for each of the three offers.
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
    // Raises the offer's event directly, without a purchase in the store. The window has not yet
    // attached its listener, so the panels and prices stay as they were.
    offers[0]->OnPurchaseComplete.Invoke(*product);  // nobody listens yet
    EXPECT_TRUE(Offering());
    EXPECT_EQ(Prices(), Unpriced);
    // After this delay the window fills in the prices; the step and the checks before it fall
    // within the wait.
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
        Donate(i);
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
    Donate(2);
    Play(1.0f);
    EXPECT_TRUE(Offering());
    for (engine::PurchaseButton* offer : Offers())
        EXPECT_TRUE(ButtonOf(offer)->Interactable());  // the player may try again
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
    Donate(0);
    Play(1.0f);
    EXPECT_TRUE(Offering());
    // Continue works before any price is known, too.
    Tap({ButtonNamed(*window, "Continue button")});
    runner.Step();
    EXPECT_EQ(Window(WindowType::DonatWindow), nullptr);
}

// The local store takes no payment: the window says so in words, and a tap on an offer asks
// once, showing the price, before anything is bought. Cancelling buys nothing; agreeing goes
// straight on to the thank-you panel, with no second question. While the store answers the
// offers are out of reach, so a second tap cannot start a second purchase.
TEST_F(Donation, WhereNoPaymentIsTakenTheWindowSaysSoAndATapAsksOnce) {
    Start();
    Open();
    Play(0.5f);
    ASSERT_FALSE(Store().TakesPayment());
    ASSERT_NE(window->TestStoreNote(), nullptr);
    EXPECT_TRUE(window->TestStoreNote()->ActiveInHierarchy());
    std::vector<engine::Label*> labels;
    window->TestStoreNote()->GetComponentsInChildren(labels);
    ASSERT_FALSE(labels.empty());
    EXPECT_NE(labels[0]->Text().find("no payment is taken"), std::string::npos);

    Tap({ButtonOf(Offers()[1])});
    EXPECT_TRUE(Asking());
    EXPECT_FALSE(Store().PurchaseInProgress());
    labels.clear();
    window->ConfirmPanel()->GetComponentsInChildren(labels);
    bool pricedQuestion = false;
    for (engine::Label* l : labels) pricedQuestion |= l->Text() == "Tip $25.00?";
    EXPECT_TRUE(pricedQuestion);
    EXPECT_EQ(window->MainButton(), ButtonNamed(*window, "Confirm button"));
    Tap({ButtonNamed(*window, "Cancel button")});
    Play(1.0f);
    EXPECT_TRUE(Offering());
    EXPECT_FALSE(Store().PurchaseInProgress());
    EXPECT_EQ(window->MainButton(), window->ContinueButton());

    Donate(0);
    EXPECT_TRUE(Store().PurchaseInProgress());
    EXPECT_FALSE(ButtonOf(Offers()[0])->Interactable());
    Play(1.0f);
    EXPECT_TRUE(Thanked());
    EXPECT_FALSE(Store().PurchaseInProgress());
}

// The result owns the end window: on every screen shape the tips, whichever of their panels
// shows, lie under Continue and take no more than a third of the window's height.
TEST_F(Donation, TheTipsSitUnderTheResultInAThirdOfTheWindowAtMost) {
    struct Screen {
        int width, height;
    };
    for (Screen screen : {Screen{540, 960}, Screen{1080, 2400}, Screen{768, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        platform::SetHeadlessScreenSize(E(), screen.width, screen.height);
        if (!window) Start();
        Ui().UnloadWindow(WindowType::DonatWindow);
        runner.Step();
        Open();
        Play(0.5f);
        glm::vec2 corners[4];
        window->ContinueButton()
            ->GetGameObject()
            .GetComponent<engine::RectTransform>()
            ->ScreenCorners(corners);
        const float continueBottom = std::min(corners[0].y, corners[2].y);
        for (int panel = 0; panel < 3; ++panel) {
            if (panel == 1) window->AskToConfirm(0);
            if (panel == 2) window->OnPurchaseComplete(*Store().GetProduct("1_dollar"));
            float top = -1e9f, bottom = 1e9f;
            std::vector<engine::RectTransform*> parts;
            window->GetGameObject()
                .GetTransform()
                .Find("Panel")
                ->Find("Tips")
                ->GetGameObject()
                .GetComponentsInChildren(parts);
            for (engine::RectTransform* rt : parts) {
                if (!rt->GetGameObject().ActiveInHierarchy() ||
                    rt->GetGameObject().Name() == "Tips" || rt->SizeDelta() == glm::vec2(0))
                    continue;  // the stretched panels themselves
                rt->ScreenCorners(corners);
                top = std::max({top, corners[0].y, corners[2].y});
                bottom = std::min({bottom, corners[0].y, corners[2].y});
            }
            EXPECT_LE(top, continueBottom) << "panel " << panel;
            EXPECT_LE(top - bottom, static_cast<float>(screen.height) / 3.0f) << "panel " << panel;
            std::printf("%dx%d, panel %d: the tips take %.0f%% of the height\n", screen.width,
                        screen.height, panel,
                        100.0f * (top - bottom) / static_cast<float>(screen.height));
        }
    }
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
    // The manager exists although the store failed; the missing controller is what marks the
    // failure.
    EXPECT_EQ(first->Controller(), nullptr);

    // Clearing the setting lets the next attempt succeed, but nothing is retried until a new scene
    // loads.
    Store().LocalSettings().failInitialization.reset();
    E().Scenes().LoadScene("Game");
    Play(0.5f);
    // The instance is still the first manager, and it is the one that receives the controller, not
    // the new scene's copy.
    EXPECT_EQ(IAPManager::Instance(), first);
    EXPECT_NE(first->Controller(), nullptr);
}

}  // namespace
