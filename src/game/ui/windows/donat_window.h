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

// What a completed level came to, as the end window shows it.
struct LevelResult {
    int32_t level = 0;    // the level's number, from 1
    int32_t targets = 0;  // targets destroyed
    int32_t points = 0;
    int32_t best = 0;  // the best points of any level so far, this one included
    bool newBest = false;
};

// Shown when a level is complete: three optional donations with their store prices, a
// thank-you panel once one goes through, and a continue button that plays the next level.
// A donation unlocks nothing.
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

    // Shows the level's number, targets, points and the best score above the donations.
    void ShowResult(const LevelResult& result);

    void OnPurchaseComplete(engine::Product& product);
    void OnPurchaseFailed(engine::Product& product, engine::PurchaseFailureReason failureReason);
    // Loads the game scene: the level was raised when it completed, so this is the next one.
    void Continue();

    engine::GameObject* PurchasePanel() const { return _purchasePanel; }
    engine::GameObject* PurchaseCompletePanel() const { return _purchaseCompletePanel; }
    engine::Button* ContinueButton() const { return _continueButton; }

private:
    // Looks the three products up, listens to the offers and shows their prices. A label
    // whose product the store does not have (yet) keeps the text of the template.
    void SetupPrices();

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
};

}  // namespace game
