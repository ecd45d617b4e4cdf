/*
 * Runs the window that follows a completed level: it shows the result, offers three donations and
 * leads on to the game scene. Initialize puts the offers in front and hooks up the continue
 * button, and Start schedules SetupPrices, which connects the offers to the store a moment later.
 * From then on a purchase result arrives through the button callbacks, and a successful one swaps
 * the offers for the thank-you panel. ShowResult only writes labels and does not depend on the
 * store.
 */
#include "game/ui/windows/donat_window.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/purchase/purchase_button.h"
#include "engine/purchase/purchase_service.h"
#include "engine/purchase/shared_store_listener.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/audio/audio_service.h"

namespace game {

void DonatWindow::ReadFields(engine::FieldReader& reader) {
    reader.Field("_purchasePanel", _purchasePanel);
    reader.Field("_purchaseCompletePanel", _purchaseCompletePanel);
    reader.Field("_continueButton", _continueButton);
    reader.Field("_donat1Button", _donat1Button);
    reader.Field("_donat25Button", _donat25Button);
    reader.Field("_donat100Button", _donat100Button);
    reader.Field("_price1", _price1);
    reader.Field("_price25", _price25);
    reader.Field("_price100", _price100);
    reader.Field("_title", _title);
    reader.Field("_targets", _targets);
    reader.Field("_points", _points);
    reader.Field("_bestName", _bestName);
    reader.Field("_best", _best);
    reader.Field("_newBestColor", _newBestColor);
}

void DonatWindow::Initialize() {
    WindowBase::Initialize();
    // Sets both panels explicitly, so it does not matter which of them the template left active.
    // Each widget is tested for null, so a template may leave some out.
    if (_purchasePanel) _purchasePanel->SetActive(true);
    if (_purchaseCompletePanel) _purchaseCompletePanel->SetActive(false);
    if (_continueButton) _continueButton->OnClick.Add([this] { Continue(); });
}

void DonatWindow::Start() {
    // Owned by the window, so the call goes with it if the scene is left first.
    engine::Tweens::Delay(
        PriceSetupDelay, [this] { SetupPrices(); }, true, this);
}

void DonatWindow::SetupPrices() {
    // The three arrays run in parallel: index 1, for instance, ties _donat25Button to _price25 and
    // to the product whose id that button carries.
    engine::PurchaseButton* buttons[] = {_donat1Button, _donat25Button, _donat100Button};
    engine::Label* prices[] = {_price1, _price25, _price100};
    engine::Product* products[3] = {};
    engine::SharedStoreListener& store = engine::SharedStoreListener::Instance();
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) products[i] = store.GetProduct(buttons[i]->ProductId());
    // A separate pass from the prices, so an offer is listened to even when its product was not
    // found or it has no label.
    for (engine::PurchaseButton* button : buttons) {
        if (!button) continue;
        button->OnPurchaseComplete.Add([this](engine::Product& p) { OnPurchaseComplete(p); });
        button->OnPurchaseFailed.Add([this](engine::Product& p, engine::PurchaseFailureReason r) {
            OnPurchaseFailed(p, r);
        });
    }
    for (int i = 0; i < 3; ++i) {
        if (!prices[i] || !products[i]) continue;
        // An empty price string leaves the template's text in place, where setting it would blank
        // the label.
        const std::string& price = products[i]->Metadata().localizedPriceString;
        if (!price.empty()) prices[i]->SetText(price);
    }
}

void DonatWindow::ShowResult(const LevelResult& result) {
    // Level 3 gives "Level 3 complete!".
    if (_title) _title->SetText("Level " + std::to_string(result.level) + " complete!");
    if (_targets) _targets->SetText(std::to_string(result.targets));
    if (_points) _points->SetText(std::to_string(result.points));
    if (_best) _best->SetText(std::to_string(result.best));
    // Only a new best changes the caption and its colour; otherwise both stay as the template has
    // them, and a later call does not set them back.
    if (_bestName && result.newBest) {
        _bestName->SetText("New best!");
        _bestName->SetColor(_newBestColor);
    }
}

// The product is ignored, as all three donations lead to the same thank-you. Hiding the offers
// also takes the other two donations off the screen.
void DonatWindow::OnPurchaseComplete(engine::Product& /*product*/) {
    if (_purchasePanel) _purchasePanel->SetActive(false);
    if (_purchaseCompletePanel) _purchaseCompletePanel->SetActive(true);
    // Looked up when needed, so a scene without an audio service just stays silent.
    if (auto* audio = GetGameObject().GetEngine().FindObjectOfType<AudioService>())
        audio->OnPlaySound(static_cast<int>(AudioClipId::coins));
}

void DonatWindow::OnPurchaseFailed(engine::Product& /*product*/,
                                   engine::PurchaseFailureReason /*failureReason*/) {
    // The offers stay up; the player may try again or go on.
}

void DonatWindow::Continue() {
    GetGameObject().GetEngine().Scenes().LoadScene("Game");
}

}  // namespace game
