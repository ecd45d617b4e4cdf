#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/installer.h"

namespace game {

class GizmosService;

// Binds the game's services, each a single instance created on first request.
class ServicesInstaller : public engine::Component, public engine::IInstaller {
public:
    void ReadFields(engine::FieldReader& r);
    void InstallBindings(engine::Container& container) override;

private:
    void BindSaveLoadService(engine::Container& c);
    void BindPoolService(engine::Container& c);
    void BindAssetService(engine::Container& c);
    void BindDataService(engine::Container& c);
    void BindRandomService(engine::Container& c);
    void BindUIService(engine::Container& c);
    void BindGizmosService(engine::Container& c);

    GizmosService* _gizmosService = nullptr;
};

// Binds the pooled entity factory (nothing in the level asks for it).
class FactoriesInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::Container& container) override;
};

// Binds what the scene's own components offer to others: the first gravity attractor of
// the scene, for the gravity bodies that ask for one.
class BootstrapInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::Container& container) override;
};

class BehavioursInstaller : public engine::Component, public engine::IInstaller {
public:
    void InstallBindings(engine::Container&) override {}
};

}  // namespace game
