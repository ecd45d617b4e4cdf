/*
 * Exercises purchasing from store request to button event on a headless engine. A test asks the
 * store for products on behalf of a listener, steps the runner until the answer comes, clicks a
 * button to buy, then compares text logs filled by the listener and by the button's events.
 * Answers arrive only while frames run, and the frame time is fixed, so step counts stand for
 * store delays. Listeners and logs are often locals of the test body, which the fixture's engine
 * outlives, so several tests detach them before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/resource_error.h"
#include "engine/core/resource_store.h"
#include "engine/core/template.h"
#include "engine/purchase/configuration_builder.h"
#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"
#include "engine/purchase/shared_store_listener.h"
#include "engine/ui/button.h"
#include "platform/headless/headless_runner.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A listener like the game's donation manager, recording what the service tells it.
class RecordingListener : public IStoreListener {
public:
    // Entries keep the order of the calls, so one comparison checks order and number as well as
    // content.
    Log log;
    // Stays null until OnInitialized runs, so use it only after the log shows a successful
    // initialisation.
    IStoreController* controller = nullptr;
    // Returned for each purchase. Set it to Pending beforehand to leave a purchase waiting for
    // ConfirmPendingPurchase.
    ProcessingResult answer = ProcessingResult::Complete;
    void OnInitialized(IStoreController& c, IExtensionProvider& extensions) override {
        controller = &c;
        log.push_back("initialised " + std::string(extensions.StoreName()));
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        log.push_back("initialisation failed " + std::string(ToString(reason)));
    }
    ProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
        log.push_back("bought " + e.purchasedProduct.Id());
        return answer;
    }
    void OnPurchaseFailed(Product& product, PurchaseFailureReason reason) override {
        log.push_back("failed " + product.Id() + " " + std::string(ToString(reason)));
    }
};

// Ties a listener's lifetime to a game object, so a test can take the listener away by destroying
// the object.
class ListenerComponent : public Component, public RecordingListener {};

class PurchaseTest : public ::testing::Test {
protected:
    // The root is a parameter so that a derived fixture can run on another resource folder.
    // Options is static because it is called while the fixture is still being constructed.
    explicit PurchaseTest(const char* root = SKYLOCK_RESOURCES_DIR) : runner(Options(root)) {}
    static platform::HeadlessOptions Options(const char* root) {
        platform::HeadlessOptions o;
        o.resourcesRoot = root;
        // Twenty frames make one second, so a wait of 0.4 s is 8 steps.
        o.frameTime = 0.05f;
        return o;
    }
    Engine& E() { return runner.GetEngine(); }
    PurchaseService& Service() { return *E().GetSystem<PurchaseService>(); }
    // Only makes the request: the listener hears the result in a later frame, so callers step the
    // runner before checking anything. All the ids get the same type.
    void Initialize(IStoreListener& listener, std::initializer_list<const char*> ids,
                    ProductType type = ProductType::Consumable) {
        auto builder = ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
        for (const char* id : ids) builder.AddProduct(id, type);
        Purchasing::Initialize(listener, builder);
    }
    // A purchase button on a UI button, recording its two events.
    PurchaseButton& MakeButton(const std::string& productId, Log& log) {
        GameObject& go = E().CreateObject("Buy " + productId);
        // ClickOn looks for this Button on the same object as the purchase button.
        go.AddComponent<Button>();
        auto& pb = go.AddComponent<PurchaseButton>();
        pb.SetProductId(productId);
        // Both handlers hold the log by reference, so it must last as long as the button can still
        // raise events.
        pb.OnPurchaseComplete.Add([&log](Product& p) { log.push_back("complete " + p.Id()); });
        pb.OnPurchaseFailed.Add([&log](Product& p, PurchaseFailureReason r) {
            log.push_back("failed " + p.Id() + " " + std::string(ToString(r)));
        });
        return pb;
    }
    // Raises the click event directly, so no pointer input or layout is involved. The object must
    // carry a Button, as the result of the lookup is not checked.
    static void ClickOn(PurchaseButton& pb) {
        pb.GetGameObject().GetComponent<Button>()->OnClick.Invoke();
    }
    platform::HeadlessRunner runner;
};

TEST_F(PurchaseTest, ProductsAppearOnlyOnceTheStoreHasAnsweredWithTheCataloguePrices) {
    RecordingListener listener;
    Initialize(listener, {"1_dollar", "25_dollars", "100_dollars"});
    auto& shared = SharedStoreListener::Instance();
    EXPECT_EQ(shared.GetProduct("1_dollar"), nullptr);
    // One frame is too early: neither the products nor the listener's call may show up before the
    // second step.
    runner.Step();
    EXPECT_EQ(shared.GetProduct("1_dollar"), nullptr);
    EXPECT_TRUE(listener.log.empty());
    runner.Step();
    EXPECT_EQ(listener.log, Log{"initialised LocalStore"});
    EXPECT_EQ(Service().StoreName(), "LocalStore");
    struct Case {
        const char* id;
        const char* price;
    };
    for (const Case c : {Case{"1_dollar", "$1.00"}, Case{"25_dollars", "$25.00"},
                         Case{"100_dollars", "$100.00"}}) {
        Product* p = shared.GetProduct(c.id);
        ASSERT_NE(p, nullptr) << c.id;
        EXPECT_EQ(p->Metadata().localizedPriceString, c.price);
        EXPECT_EQ(p->Metadata().isoCurrencyCode, "USD");
        EXPECT_TRUE(p->AvailableToPurchase());
        EXPECT_EQ(p->Definition().type, ProductType::Consumable);
    }
    EXPECT_EQ(shared.GetProduct("5_dollars"), nullptr);  // never configured
    // Three ids were configured, so there are three products; the failed lookup above must not
    // have added a fourth.
    EXPECT_EQ(listener.controller->Products().All().size(), 3u);
}

TEST_F(PurchaseTest, PurchaseCompletesAfterRealTimeEvenWhenTheGameIsStoppedAndTellsEachPartOnce) {
    RecordingListener listener;
    Initialize(listener, {"1_dollar", "25_dollars"});
    // One log for each button shows that a purchase is reported only to the button of the product
    // bought.
    Log oneLog, otherLog;
    PurchaseButton& one = MakeButton("1_dollar", oneLog);
    MakeButton("25_dollars", otherLog);
    runner.Step(2);
    // Scaled time stands still from here, so the purchase can finish only if its delay is counted
    // in unscaled time.
    Time::SetTimeScale(0.0f);
    ClickOn(one);
    // The purchase counts as in progress from the click itself, before another frame has run.
    EXPECT_TRUE(Service().PurchaseInProgress());
    runner.Step(8);  // 0.4 s: the store is still at it
    EXPECT_TRUE(oneLog.empty());
    // The store's delay must end somewhere between step 8 and step 12 after the click.
    runner.Step(4);  // 0.6 s
    EXPECT_EQ(oneLog, Log{"complete 1_dollar"});
    EXPECT_TRUE(otherLog.empty());
    EXPECT_EQ(listener.log, (Log{"initialised LocalStore", "bought 1_dollar"}));
    EXPECT_TRUE(one.GetProduct()->HasReceipt());
    EXPECT_FALSE(Service().PurchaseInProgress());
    // Two more seconds without a click show that the completion is not reported again.
    runner.Step(40);
    EXPECT_EQ(oneLog, Log{"complete 1_dollar"});
    // Buying again works the same way.
    ClickOn(one);
    runner.Step(12);
    EXPECT_EQ(oneLog, (Log{"complete 1_dollar", "complete 1_dollar"}));
    // The scale is set through a static call rather than on this fixture's engine, so it is put
    // back before the test ends.
    Time::SetTimeScale(1.0f);
}

TEST_F(PurchaseTest, PurchasesThatCannotCompleteFailOnceWithTheirReason) {
    struct Case {
        const char* name;
        bool initialise;
        bool declineAll;
        const char* product;
        bool clickTwice;
        // What the button's own log should hold, in order. Its length also tells how many purchase
        // calls the listener should get.
        Log expected;
    };
    const Case cases[] = {
        {"before initialisation",
         false,
         false,
         "1_dollar",
         false,
         {"failed 1_dollar PurchasingUnavailable"}},
        {"store set to decline",
         true,
         true,
         "1_dollar",
         false,
         {"failed 1_dollar PaymentDeclined"}},
        {"product not configured",
         true,
         false,
         "5_dollars",
         false,
         {"failed 5_dollars ProductUnavailable"}},
        {"second click while buying",
         true,
         false,
         "1_dollar",
         true,
         {"failed 1_dollar ExistingPurchasePending", "complete 1_dollar"}},
    };
    // The cases share one service, in order: the first runs before anything initialised it.
    for (const Case& c : cases) {
        RecordingListener listener;
        if (c.initialise) Initialize(listener, {"1_dollar"});
        runner.Step(2);
        // The settings belong to the shared service, so a decline set by the previous case has to
        // be cleared first.
        Service().LocalSettings().failPurchases.reset();
        if (c.declineAll)
            Service().LocalSettings().failPurchases = PurchaseFailureReason::PaymentDeclined;
        Log log;
        PurchaseButton& button = MakeButton(c.product, log);
        ClickOn(button);
        EXPECT_TRUE(log.empty()) << c.name;  // never inside the click itself
        // The first purchase is still waiting for the store, so this click is refused as
        // ExistingPurchasePending. The refusal is logged ahead of the completion because it does
        // not wait for the store's delay.
        if (c.clickTwice) ClickOn(button);
        // One second is comfortably longer than the store's delay, so an outcome reported twice
        // would show up too.
        runner.Step(20);
        EXPECT_EQ(log, c.expected) << c.name;
        // One entry for the initialisation and one for each button event: the case with two clicks
        // expects 1 + 2 = 3.
        if (c.initialise) {
            // The game's listener hears the same outcome.
            EXPECT_EQ(listener.log.size(), 1 + c.expected.size()) << c.name;
        }
        // The button's handlers refer to this pass's log and the service was given this pass's
        // listener, so both are detached before those locals go out of scope.
        E().Destroy(button.GetGameObject());
        runner.Step();
        Service().Forget(listener);
    }
    Service().LocalSettings().failPurchases.reset();
}

TEST_F(PurchaseTest, InitialisationFailsForAClosedStoreOrUnknownProducts) {
    RecordingListener closed;
    // Must be set before the store answers, since the refusal is given in place of that answer.
    Service().LocalSettings().failInitialization =
        InitializationFailureReason::PurchasingUnavailable;
    Initialize(closed, {"1_dollar"});
    runner.Step(3);
    EXPECT_EQ(closed.log, Log{"initialisation failed PurchasingUnavailable"});
    EXPECT_FALSE(Service().IsInitialized());
    EXPECT_EQ(SharedStoreListener::Instance().GetProduct("1_dollar"), nullptr);

    // Opens the store again, so the failures below can come only from the products asked for.
    Service().LocalSettings().failInitialization.reset();
    RecordingListener unknown;
    Initialize(unknown, {"5_dollars"});
    // Both requests are waiting at once and each listener gets its own answer. A known id asked
    // for with the wrong type ends like an unknown id: nothing is left to sell.
    RecordingListener wrongType;
    Initialize(wrongType, {"1_dollar"}, ProductType::Subscription);
    runner.Step(3);
    EXPECT_EQ(unknown.log, Log{"initialisation failed NoProductsAvailable"});
    EXPECT_EQ(wrongType.log, Log{"initialisation failed NoProductsAvailable"});
    EXPECT_FALSE(Service().IsInitialized());
}

TEST_F(PurchaseTest, ListenersOnDestroyedObjectsHearNothingAndPendingPurchasesWaitForConfirmation) {
    GameObject& manager = E().CreateObject("Manager");
    auto& gone = manager.AddComponent<ListenerComponent>();
    Initialize(gone, {"1_dollar"});
    E().Destroy(manager);  // before the store answers
    RecordingListener keeper;
    // Has to be set before the purchase, because ProcessPurchase returns it at that moment.
    keeper.answer = ProcessingResult::Pending;
    // Asks for the same product while the first request is still unanswered, so the destroyed
    // listener must not hold up or spoil this one.
    Initialize(keeper, {"1_dollar"});
    runner.Step(3);
    EXPECT_EQ(keeper.log, Log{"initialised LocalStore"});
    Log log;
    ClickOn(MakeButton("1_dollar", log));
    runner.Step(12);
    // The button reports completion even though the listener answered Pending; confirmation is a
    // matter between the listener and the store.
    EXPECT_EQ(log, Log{"complete 1_dollar"});
    EXPECT_EQ(keeper.log.back(), "bought 1_dollar");
    Product& product = *Service().GetProduct("1_dollar");
    keeper.controller->ConfirmPendingPurchase(product);
    keeper.controller->ConfirmPendingPurchase(product);  // a second confirmation does nothing
    Service().Forget(keeper);
}

// Runs the same helpers on a resource folder with catalogues of its own, so price, currency, delay
// and failures come from fixture files.
class LocalCatalogueTest : public PurchaseTest {
protected:
    LocalCatalogueTest() : PurchaseTest(SKYLOCK_FIXTURES_DIR "/purchase") {}
};

TEST_F(LocalCatalogueTest, CatalogueFieldsSetCurrencyDelayAndFailures) {
    RecordingListener listener;
    Initialize(listener, {"coins"});
    runner.Step(2);
    Product* coins = Service().GetProduct("coins");
    ASSERT_NE(coins, nullptr);
    // The displayed price is text with a decimal comma, while the numeric price is 1.99, so each
    // is checked separately.
    EXPECT_EQ(coins->Metadata().localizedPriceString, "1,99 €");
    EXPECT_EQ(coins->Metadata().isoCurrencyCode, "EUR");
    EXPECT_DOUBLE_EQ(coins->Metadata().localizedPrice, 1.99);
    Log log;
    PurchaseButton& button = MakeButton("coins", log);
    ClickOn(button);
    runner.Step(6);  // 0.3 s against the catalogue's 0.25
    EXPECT_EQ(log, Log{"complete coins"});

    // Changing the path is enough for the next purchase to follow the new catalogue; no new
    // Initialize call is needed.
    Service().LocalSettings().catalogPath = "Store/Declining";
    ClickOn(button);
    runner.Step(12);
    EXPECT_EQ(log, (Log{"complete coins", "failed coins PaymentDeclined"}));

    Service().LocalSettings().catalogPath = "Store/Closed";
    RecordingListener late;
    Initialize(late, {"coins"});
    runner.Step(2);
    EXPECT_EQ(late.log, Log{"initialisation failed AppNotKnown"});
    // An earlier successful initialisation still stands.
    EXPECT_NE(Service().GetProduct("coins"), nullptr);

    // The bad field surfaces as an exception out of Step, not out of Initialize, which is why only
    // the steps are inside the try.
    Service().LocalSettings().catalogPath = "Store/BadReason";
    RecordingListener bad;
    Initialize(bad, {"coins"});
    try {
        runner.Step(2);
        FAIL();
    } catch (const ResourceError& e) {
        // The message has to give both file and field, so that someone editing a catalogue can
        // find the mistake.
        EXPECT_NE(std::string(e.what()).find("BadReason.json: field 'purchaseFailure'"),
                  std::string::npos)
            << e.what();
    }
    // These listeners are locals and go before the fixture's engine does, so the service is told
    // to drop them.
    Service().Forget(listener);
    Service().Forget(late);
    Service().Forget(bad);
}

TEST_F(LocalCatalogueTest, PurchaseButtonsFromTemplatesBuyTheirProductOnClick) {
    RecordingListener listener;
    Initialize(listener, {"coins"});
    GameObject& offer = E().Instantiate(*E().Resources().Load<Template>("Templates/Offer"));
    auto* button = offer.GetComponent<PurchaseButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ProductId(), "coins");
    // The id comes from the template at once, but the product exists only after the store has
    // answered.
    EXPECT_EQ(button->GetProduct(), nullptr);
    runner.Step(2);
    ASSERT_NE(button->GetProduct(), nullptr);
    EXPECT_EQ(button->GetProduct()->Metadata().localizedPriceString, "1,99 €");
    Log log;
    button->OnPurchaseComplete.Add([&](Product& p) { log.push_back("complete " + p.Id()); });
    ClickOn(*button);
    runner.Step(6);
    EXPECT_EQ(log, Log{"complete coins"});
    // A destroyed button is told nothing more.
    ClickOn(*button);
    // Destroyed with a purchase under way. The 0.3 s that follow cover the catalogue's 0.25 s
    // delay, so a late event would add a second entry to the log.
    E().Destroy(offer);
    runner.Step(6);
    EXPECT_EQ(log, Log{"complete coins"});
    EXPECT_EQ(SharedStoreListener::Instance().ButtonCount(), 0u);
    EXPECT_EQ(listener.log.back(), "bought coins");
    Service().Forget(listener);
}

TEST_F(LocalCatalogueTest, ProductsAndListenersSurviveSceneLoads) {
    RecordingListener listener;
    // Both ids are configured, so both can be looked up later; whether a product can be bought is
    // a separate question.
    Initialize(listener, {"coins", "no_ads"}, ProductType::Consumable);
    // Loaded right after the request, so the request itself must carry over the change of scene.
    runner.LoadScene("Empty");
    runner.Step(2);
    Product* coins = Service().GetProduct("coins");
    ASSERT_NE(coins, nullptr);
    // "no_ads" is sold as non-consumable only, so it was not listed as a consumable.
    EXPECT_FALSE(Service().GetProduct("no_ads")->AvailableToPurchase());
    runner.LoadScene("Empty");
    // Compares addresses, so a Product pointer obtained before a scene load stays usable after it.
    EXPECT_EQ(Service().GetProduct("coins"), coins);
    Log log;
    ClickOn(MakeButton("coins", log));
    runner.Step(6);
    EXPECT_EQ(log, Log{"complete coins"});
    EXPECT_EQ(listener.log.back(), "bought coins");
    Service().Forget(listener);
}

}  // namespace
