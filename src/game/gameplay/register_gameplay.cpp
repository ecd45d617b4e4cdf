/*
 * Registers the gameplay components with the engine's type registry, each under a text name equal
 * to its class name. Where a registration also passes a Construct method to Inject, that method's
 * parameters state which objects the component depends on. Adding a parameter to such a method
 * therefore adds something the container has to supply.
 */
#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/game.h"
#include "game/gameplay/attack.h"
#include "game/gameplay/bg.h"
#include "game/gameplay/building.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/cars_mover.h"
#include "game/gameplay/demo_director.h"
#include "game/gameplay/explosion.h"
#include "game/gameplay/first_play_hint.h"
#include "game/gameplay/gravity_attractor.h"
#include "game/gameplay/gravity_body.h"
#include "game/gameplay/hit_feedback.h"
#include "game/gameplay/lines.h"
#include "game/gameplay/plane_attack.h"
#include "game/gameplay/projectile.h"
#include "game/gameplay/rotator.h"
#include "game/gameplay/simple_observer.h"
#include "game/gameplay/swiper.h"
#include "game/gameplay/title_screen.h"
#include "game/gameplay/tutorial.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/services/gizmos_service.h"
#include "game/services/pool_service.h"
#include "game/services/random_service.h"
#include "game/settings/data_service.h"
#include "game/settings/settings.h"
#include "game/ui/i_ui_service.h"

namespace game {

void RegisterGameplayTypes(engine::Engine& engine) {
    engine::Registry& types = engine.Types();
    types.Component<CameraMover>("CameraMover").Inject(&CameraMover::Construct);
    // Gets its camera mover through Initialize, not injection; until then it moves no camera,
    // though drags still raise its signal.
    types.Component<Swiper>("Swiper");
    types.Component<Cars>("Cars").Inject(&Cars::Construct);
    types.Component<CarsMover>("CarsMover").Inject(&CarsMover::Construct);
    types.Component<Car>("Car");
    types.Component<Explosion>("Explosion");
    types.Component<HitFeedback>("HitFeedback").Inject(&HitFeedback::Construct);
    types.Component<Attack>("Attack");
    types.Component<CarCursor>("CarCursor");
    types.Component<BG>("BG");
    types.Component<Lines>("Lines").Inject(&Lines::Construct);
    types.Component<Tutorial>("Tutorial");
    types.Component<FirstPlayHint>("FirstPlayHint").Inject(&FirstPlayHint::Construct);
    // Takes two services. Without the UI service its Start returns early and the title never
    // counts as shown.
    types.Component<TitleScreen>("TitleScreen").Inject(&TitleScreen::Construct);
    // CreateBuilding dereferences the injected random service, so Construct has to run before the
    // first building is made.
    types.Component<PlaneAttack>("PlaneAttack").Inject(&PlaneAttack::Construct);
    types.Component<Building>("Building");
    types.Component<Projectile>("Projectile");
    types.Component<Rotator>("Rotator");
    types.Component<DemoDirector>("DemoDirector").Inject(&DemoDirector::Construct);
    types.Component<GravityAttractor>("GravityAttractor");
    // Depends on another component, the attractor, where the entries above such as Lines take a
    // service.
    types.Component<GravityBody>("GravityBody").Inject(&GravityBody::Construct);
    // Relays nothing until an owner passes itself to Setup.
    types.Component<SimpleObserver>("SimpleObserver");
}

}  // namespace game
