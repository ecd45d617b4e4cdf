#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/purchase/store_listener.h"
#include "game/ui/window_base.h"

namespace engine {
class Button;
class FieldReader;
class GameObject;
class Label;
class Product;
class PurchaseButton;
}  // namespace engine

namespace game {

class StarProgress;

// What a completed level came to, as the end window shows it.
struct LevelResult {
    int32_t level = 0;    // the level's number, from 1
    int32_t targets = 0;  // targets destroyed
    int32_t points = 0;
    int32_t best = 0;  // the best points of any level so far, this one included
    bool newBest = false;
    int32_t offered = 0;     // the points the level's time offered
    int32_t stars = 0;       // 0 to 3, for the share of the offer destroyed
    int32_t starsInAll = 0;  // the best stars of every level, this one's included
};

// Shown when a level is complete. The level's result owns the window: its stars, large, then
// the targets, points and best, and the continue button that plays the next level. Under it,
// in a compact row, three optional donations with their store prices, and a thank-you panel
// once one goes through. Where the store takes no payment (the local store of the desktop and
// the web) the window says so, and a tap on an offer asks once before it goes through. A
// donation unlocks nothing.
class DonatWindow : public WindowBase {
public:
    // How long after the window's first frame the prices are shown and the offers listened
    // to, in real time.
    static constexpr float PriceSetupDelay = 0.1f;

    void ReadFields(engine::FieldReader& reader);
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::DonatWindow; }
    // Schedules the price setup.
    void Start() override;

    // Shows the level's number, stars, targets, points and the best score above the
    // donations.
    void ShowResult(const LevelResult& result);
    // A tap on offer 0, 1 or 2 where the store takes no payment: asks the player to confirm.
    void AskToConfirm(int offer);
    // The player agreed: the offer's purchase starts.
    void OnConfirm();
    // The player did not: the offers show again.
    void OnCancel();

    void OnPurchaseComplete(engine::Product& product);
    void OnPurchaseFailed(engine::Product& product, engine::PurchaseFailureReason failureReason);
    // Loads the game scene: the level was raised when it completed, so this is the next one.
    void Continue();

    engine::GameObject* PurchasePanel() const { return _purchasePanel; }
    engine::GameObject* PurchaseCompletePanel() const { return _purchaseCompletePanel; }
    engine::GameObject* ConfirmPanel() const { return _confirmPanel; }
    engine::GameObject* TestStoreNote() const { return _testStoreNote; }
    StarProgress* Stars() const { return _stars; }
    engine::Button* ContinueButton() const { return _continueButton; }
    // Continue; while the confirmation is asked, its button that agrees.
    engine::Button* MainButton() const override;

private:
    // Looks the three products up, listens to the offers and shows their prices. A label
    // whose product the store does not have (yet) keeps the text of the template.
    void SetupPrices();
    // Asks before each purchase where the store takes no payment, and says so.
    void SetupTestStore();
    void ShowOffers(bool interactable);

    engine::GameObject* _purchasePanel = nullptr;
    engine::GameObject* _purchaseCompletePanel = nullptr;
    engine::Button* _continueButton = nullptr;
    engine::PurchaseButton* _donat1Button = nullptr;
    engine::PurchaseButton* _donat25Button = nullptr;
    engine::PurchaseButton* _donat100Button = nullptr;
    engine::Label* _price1 = nullptr;
    engine::Label* _price25 = nullptr;
    engine::Label* _price100 = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _targets = nullptr;
    engine::Label* _points = nullptr;
    engine::Label* _bestName = nullptr;
    engine::Label* _best = nullptr;
    engine::Color _newBestColor{1.0f, 0.82f, 0.25f, 1.0f};  // the best's name for a new best
    StarProgress* _stars = nullptr;
    engine::Label* _offerNote = nullptr;  // the points against the level's offer
    engine::GameObject* _testStoreNote = nullptr;
    engine::GameObject* _confirmPanel = nullptr;
    engine::Label* _confirmText = nullptr;
    engine::Button* _confirmButton = nullptr;
    engine::Button* _cancelButton = nullptr;
    int _askedOffer = -1;  // the offer the confirm panel asks about
};

}  // namespace game
