/*
 * Keeps named pools in one list, each holding the objects free to be handed out. A pool is
 * registered by FillPool, or by AddToPool when the name is new. GetPoolObject takes an object off
 * its pool and ReturnToPool lists it again, while MakeCopy serves both the first fill and later
 * demand.
 */
#include "game/services/pool_service.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

namespace {
// Keeps an object from being listed twice, which would let GetPoolObject hand it to two users.
bool Holds(const std::vector<engine::Handle<engine::GameObject>>& pool,
           const engine::GameObject& obj) {
    return std::any_of(pool.begin(), pool.end(),
                       [&](const auto& ref) { return ref.Get() == &obj; });
}
void DestroyIfAlive(const engine::Handle<engine::GameObject>& ref) {
    if (engine::GameObject* obj = ref.Get()) obj->GetEngine().Destroy(*obj);
}
}  // namespace

void PoolService::FillPool(PoolInfo info) {
    // Cast straight to size_t, a negative amount would ask for a huge reservation; -1 counts as 0
    // here, and the loop then makes nothing.
    info.pool.reserve(info.pool.size() + static_cast<size_t>(std::max(info.amount, 0)));
    for (int32_t i = 0; i < info.amount; ++i) {
        engine::GameObject* copy = MakeCopy(info);
        if (!copy) break;  // no template: the pool starts empty
        info.pool.emplace_back(copy);
    }
    _listOfPool.push_back(std::move(info));
}

void PoolService::ClearPool(std::string_view nameType) {
    std::erase_if(_listOfPool, [&](const PoolInfo& info) { return info.nameType == nameType; });
}

void PoolService::AddToPool(engine::GameObject& obj, std::string_view nameType,
                            std::string_view containerName) {
    obj.SetActive(false);
    PoolInfo* info = GetByType(nameType);
    if (!info) {
        CreateNewPoolInfo(obj, nameType, containerName);
        return;
    }
    if (!Holds(info->pool, obj)) info->pool.emplace_back(&obj);
    if (engine::GameObject* container = info->container.Get())
        obj.GetTransform().SetParent(&container->GetTransform());
}

engine::GameObject* PoolService::GetPoolObject(std::string_view nameType) {
    PoolInfo* info = GetByType(nameType);
    if (!info) return nullptr;
    // Objects destroyed while pooled (by their scene or by hand) are dropped on the way.
    while (!info->pool.empty()) {
        engine::GameObject* obj = info->pool.back().Get();
        // The newest entry goes first: from [A, B, C] with C destroyed, C is dropped, B is
        // returned and [A] remains.
        info->pool.pop_back();
        if (obj && !obj->IsDestroyPending()) return obj;
    }
    // The new copy is not listed yet; it joins through ReturnToPool, so a pool of ten with eleven
    // taken holds eleven once all are back.
    return MakeCopy(*info);
}

void PoolService::ReturnToPool(engine::GameObject& obj, std::string_view nameType) {
    obj.SetActive(false);
    PoolInfo* info = GetByType(nameType);
    if (!info || Holds(info->pool, obj)) return;
    info->pool.emplace_back(&obj);
}

void PoolService::CleanUp() {
    for (PoolInfo& info : _listOfPool) {
        for (const auto& ref : info.pool) DestroyIfAlive(ref);
        DestroyIfAlive(info.container);
        DestroyIfAlive(info.templateObject);
    }
    _listOfPool.clear();
}

// The result points into _listOfPool, so it must not be kept across a call that adds or removes
// pools.
PoolInfo* PoolService::GetByType(std::string_view nameType) {
    for (PoolInfo& info : _listOfPool)
        if (info.nameType == nameType) return &info;
    return nullptr;
}

void PoolService::CreateNewPoolInfo(engine::GameObject& obj, std::string_view nameType,
                                    std::string_view containerName) {
    PoolInfo info;
    info.nameType = std::string(nameType);
    info.amount = 1;
    info.templateObject.Reset(&obj);
    // Copies of an object built from a template come from that template.
    info.templateAsset = obj.SourceTemplate();
    engine::GameObject& container = PoolInfo::FindOrCreateContainer(containerName);
    info.container.Reset(&container);
    obj.GetTransform().SetParent(&container.GetTransform());
    // The object is also the first stock: GetPoolObject can hand out the original itself before
    // any copy is made.
    info.pool.emplace_back(&obj);
    _listOfPool.push_back(std::move(info));
}

engine::GameObject* PoolService::MakeCopy(PoolInfo& info) {
    engine::GameObject* container = info.container.Get();
    engine::Transform* parent = container ? &container->GetTransform() : nullptr;
    engine::GameObject* copy = nullptr;
    // The asset comes before the added object, so later changes to that object do not reach these
    // copies.
    if (info.templateAsset) {
        copy = &_container.Instantiate(*info.templateAsset, parent);
    } else if (engine::GameObject* source = info.templateObject.Get();
               source && !source->IsDestroyPending()) {
        // An object made in code is its own template: the copy is made from it as it stands.
        copy = &_container.Instantiate(*source, parent);
    } else {
        return nullptr;  // its template is gone: nothing more to give
    }
    copy->SetActive(false);
    return copy;
}

}  // namespace game
