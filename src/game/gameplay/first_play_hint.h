#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace game {

class ISaveLoadService;
class IUIService;
class Swiper;
class Tutorial;

// Shows the tutorial's hint hand on a new player's first level, from the tap on play until
// the first drag.
class FirstPlayHint : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(IUIService& uiService, ISaveLoadService& saveLoadService);
    void Start() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();

    engine::Handle<Tutorial> _tutorial;
    engine::Handle<Swiper> _swiper;
    IUIService* _uiService = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    engine::Subscription _dragSubscription;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
};

}  // namespace game
