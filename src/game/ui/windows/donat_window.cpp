/*
 * Runs the window at the end of a level: it shows the result and offers three purchases.
 * Initialize sets the panels and clicks, while Start puts off the prices and the store's answers
 * for a moment. Without a paying store, a tap goes through AskToConfirm and OnConfirm before the
 * purchase button is clicked. The outcome arrives in OnPurchaseComplete or OnPurchaseFailed.
 * Offers are known by index 0 to 2, and the local arrays of buttons, prices and products must keep
 * that same order.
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
#include "game/ui/windows/star_progress.h"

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
    reader.Field("_stars", _stars);
    reader.Field("_offerNote", _offerNote);
    reader.Field("_testStoreNote", _testStoreNote);
    reader.Field("_confirmPanel", _confirmPanel);
    reader.Field("_confirmText", _confirmText);
    reader.Field("_confirmButton", _confirmButton);
    reader.Field("_cancelButton", _cancelButton);
}

void DonatWindow::Initialize() {
    WindowBase::Initialize();
    if (_purchasePanel) _purchasePanel->SetActive(true);
    if (_purchaseCompletePanel) _purchaseCompletePanel->SetActive(false);
    if (_confirmPanel) _confirmPanel->SetActive(false);
    if (_continueButton) _continueButton->OnClick.Add([this] { Continue(); });
    if (_confirmButton) _confirmButton->OnClick.Add([this] { OnConfirm(); });
    if (_cancelButton) _cancelButton->OnClick.Add([this] { OnCancel(); });
    SetupTestStore();
}

// A missing purchase service counts as a store that takes no payment, so the note shows and taps
// ask first.
void DonatWindow::SetupTestStore() {
    auto* service = GetGameObject().GetEngine().GetSystem<engine::PurchaseService>();
    const bool takesPayment = service && service->TakesPayment();
    if (_testStoreNote) _testStoreNote->SetActive(!takesPayment);
    if (takesPayment) return;
    engine::PurchaseButton* offers[] = {_donat1Button, _donat25Button, _donat100Button};
    for (int i = 0; i < 3; ++i) {
        if (!offers[i]) continue;
        // The purchase button no longer buys by itself; otherwise the tap that opens the question
        // would already start the purchase. OnConfirm starts it through Click instead.
        offers[i]->SetBuysOnClick(false);
        if (auto* button = offers[i]->GetGameObject().GetComponent<engine::Button>())
            button->OnClick.Add([this, i] { AskToConfirm(i); });
    }
}

engine::Button* DonatWindow::MainButton() const {
    // The confirm panel has to be showing as well as bound, so continue becomes the main button
    // again once ShowOffers hides the panel.
    if (_confirmPanel && _confirmPanel->ActiveSelf() && _confirmButton) return _confirmButton;
    return _continueButton;
}

void DonatWindow::ShowOffers(bool interactable) {
    if (_purchasePanel) _purchasePanel->SetActive(true);
    if (_confirmPanel) _confirmPanel->SetActive(false);
    // An unbound offer, or one whose object has no Button, is passed over, so a layout with fewer
    // offers still works.
    for (engine::PurchaseButton* offer : {_donat1Button, _donat25Button, _donat100Button})
        if (auto* button = offer ? offer->GetGameObject().GetComponent<engine::Button>() : nullptr)
            button->SetInteractable(interactable);
}

void DonatWindow::AskToConfirm(int offer) {
    engine::Label* prices[] = {_price1, _price25, _price100};
    // The range check protects the array lookup below and also keeps bad indexes out of
    // _askedOffer. Without a confirm panel the tap does nothing.
    if (offer < 0 || offer > 2 || !_confirmPanel) return;
    _askedOffer = offer;
    if (_confirmText) {
        // One branch makes a temporary, so the whole expression is a temporary string, which the
        // const reference keeps alive to the end of the block. A label reading "$1" gives "Tip
        // $1?".
        const std::string& price = prices[offer] ? prices[offer]->Text() : std::string();
        _confirmText->SetText("Tip " + price + "?");
    }
    if (_purchasePanel) _purchasePanel->SetActive(false);
    _confirmPanel->SetActive(true);
}

void DonatWindow::OnConfirm() {
    engine::PurchaseButton* offers[] = {_donat1Button, _donat25Button, _donat100Button};
    // Taken into a local and cleared first, so a repeated call finds -1 and clicks no offer.
    const int offer = _askedOffer;
    _askedOffer = -1;
    // The offers show again, out of reach until the store answers.
    ShowOffers(false);
    // Clicked last: if the store answers within the call, its handler must have the final say over
    // the panels. ShowOffers(false) after a failure would leave the offers disabled, and after a
    // success it would bring them back. No upper bound is needed, since AskToConfirm stores only 0
    // to 2.
    if (offer >= 0 && offers[offer]) offers[offer]->Click();
}

void DonatWindow::OnCancel() {
    _askedOffer = -1;
    ShowOffers(true);
}

void DonatWindow::Start() {
    // Owned by the window, so the call goes with it if the scene is left first.
    engine::Tweens::Delay(
        PriceSetupDelay, [this] { SetupPrices(); }, true, this);
}

// Adds handlers without removing earlier ones, so it should run once per window; a second run
// would make one purchase play its sound twice.
void DonatWindow::SetupPrices() {
    engine::PurchaseButton* buttons[] = {_donat1Button, _donat25Button, _donat100Button};
    engine::Label* prices[] = {_price1, _price25, _price100};
    engine::Product* products[3] = {};
    engine::SharedStoreListener& store = engine::SharedStoreListener::Instance();
    // A product stays null when its button is unbound or the store does not know it, and the price
    // loop then skips it.
    for (int i = 0; i < 3; ++i)
        if (buttons[i]) products[i] = store.GetProduct(buttons[i]->ProductId());
    for (engine::PurchaseButton* button : buttons) {
        if (!button) continue;
        button->OnPurchaseComplete.Add([this](engine::Product& p) { OnPurchaseComplete(p); });
        button->OnPurchaseFailed.Add([this](engine::Product& p, engine::PurchaseFailureReason r) {
            OnPurchaseFailed(p, r);
        });
    }
    for (int i = 0; i < 3; ++i) {
        if (!prices[i] || !products[i]) continue;
        const std::string& price = products[i]->Metadata().localizedPriceString;
        // An empty price from the store must not blank the label, which keeps the text it had.
        if (!price.empty()) prices[i]->SetText(price);
    }
}

// Bound labels are filled independently, so a missing one does not hold back the rest. With 30
// points of 90 offered, the note reads "30 of the 90 points on offer".
void DonatWindow::ShowResult(const LevelResult& result) {
    if (_title) _title->SetText("Level " + std::to_string(result.level) + " complete!");
    if (_targets) _targets->SetText(std::to_string(result.targets));
    if (_points) _points->SetText(std::to_string(result.points));
    if (_best) _best->SetText(std::to_string(result.best));
    // Name and colour change only for a new best; otherwise both stay as the template set them.
    if (_bestName && result.newBest) {
        _bestName->SetText("New best!");
        _bestName->SetColor(_newBestColor);
    }
    if (_stars) {
        // The offer goes in before the points, the same order the HUD uses for its star bar.
        _stars->SetOffered(result.offered);
        _stars->Show(result.points);
    }
    if (_offerNote)
        _offerNote->SetText(std::to_string(result.points) + " of the " +
                            std::to_string(result.offered) + " points on offer");
}

void DonatWindow::OnPurchaseComplete(engine::Product& /*product*/) {
    if (_purchasePanel) _purchasePanel->SetActive(false);
    if (_confirmPanel) _confirmPanel->SetActive(false);
    // Nothing in this class hides this panel again, so the thanks stay up until the window goes.
    if (_purchaseCompletePanel) _purchaseCompletePanel->SetActive(true);
    // The sound is optional: with no audio service in the engine, the panels still change.
    if (auto* audio = GetGameObject().GetEngine().FindObjectOfType<AudioService>())
        audio->OnPlaySound(static_cast<int>(AudioClipId::coins));
}

// While another offer is being confirmed, a failure leaves the panels alone, because ShowOffers
// would hide the question the player is answering.
void DonatWindow::OnPurchaseFailed(engine::Product& /*product*/,
                                   engine::PurchaseFailureReason /*failureReason*/) {
    // The offers stay up; the player may try again or go on.
    if (!_confirmPanel || !_confirmPanel->ActiveSelf()) ShowOffers(true);
}

void DonatWindow::Continue() {
    GetGameObject().GetEngine().Scenes().LoadScene("Game");
}

}  // namespace game
