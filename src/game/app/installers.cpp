/*
 * Tells the container how to build the game's services and which scene object serves as the
 * gravity attractor. In a binding the first type is the one asked for, the second the class that
 * serves it, and the rest what that class is built from. FactoriesInstaller names AssetService and
 * IPoolService, which ServicesInstaller binds, so its factory can be built only where both
 * installers have run.
 */
#include "game/app/installers.h"

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "game/gameplay/gravity_attractor.h"
#include "game/persistence/best_score.h"
#include "game/persistence/json_writer_reader.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/stars.h"
#include "game/services/asset_service.h"
#include "game/services/entity_pool_factory.h"
#include "game/services/gizmos_service.h"
#include "game/services/pool_service.h"
#include "game/services/random_service.h"
#include "game/settings/data_service.h"
#include "game/ui/ui_service.h"

namespace game {

void ServicesInstaller::ReadFields(engine::FieldReader& r) {
    r.Field("_gizmosService", _gizmosService);
}

void ServicesInstaller::InstallBindings(engine::Container& c) {
    BindSaveLoadService(c);
    BindPoolService(c);
    BindAssetService(c);
    BindDataService(c);
    BindRandomService(c);
    BindUIService(c);
    BindGizmosService(c);
}

// The save service and the three stores all ask for IWriterReader, so changing the class bound to
// it changes the file format of all four together.
void ServicesInstaller::BindSaveLoadService(engine::Container& c) {
    c.Bind<IWriterReader, JsonWriterReader>();
    c.Bind<ISaveLoadService, SaveLoadService, IWriterReader>();
    c.Bind<BestScoreStore, BestScoreStore, IWriterReader>();
    c.Bind<MotionSettingStore, MotionSettingStore, IWriterReader>();
    c.Bind<StarsStore, StarsStore, IWriterReader>();
}

void ServicesInstaller::BindPoolService(engine::Container& c) {
    c.Bind<IPoolService, PoolService, engine::Container>();
}

void ServicesInstaller::BindAssetService(engine::Container& c) {
    c.Bind<AssetService>();
}

void ServicesInstaller::BindDataService(engine::Container& c) {
    c.Bind<DataService, DataService, AssetService>();
}

void ServicesInstaller::BindRandomService(engine::Container& c) {
    c.Bind<RandomService>();
}

void ServicesInstaller::BindUIService(engine::Container& c) {
    c.Bind<IUIService, UIService, AssetService, engine::Container, DataService>();
}

void ServicesInstaller::BindGizmosService(engine::Container& c) {
    // The gizmos service is optional: with a null field nothing is bound. Otherwise the existing
    // object is registered and none is created.
    if (_gizmosService) c.BindInstance<GizmosService>(*_gizmosService);
}

void FactoriesInstaller::InstallBindings(engine::Container& c) {
    c.Bind<IEntityFactory, EntityPoolFactory, AssetService, IPoolService>();
}

void BootstrapInstaller::InstallBindings(engine::Container& c) {
    // The scene's objects exist but have not woken when installers run: the attractor is
    // looked up among them by type, active or not. The scene owns it; the container does not.
    c.BindFactory<GravityAttractor>(
        [](engine::Container& container) -> std::shared_ptr<GravityAttractor> {
            // The search runs when the container calls this factory, and a scene without an
            // attractor ends in the exception below.
            GravityAttractor* found = container.GetEngine().FindAnyOfType<GravityAttractor>();
            if (!found)
                throw engine::InjectionError(
                    "the scene has no GravityAttractor for its gravity bodies");
            // The empty deleter matters: the default one would delete a component that the scene
            // also destroys. The pointer does not keep the attractor alive, so it must not be used
            // after the scene is gone.
            return std::shared_ptr<GravityAttractor>(found, [](GravityAttractor*) {});
        });
}

}  // namespace game
