#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

// The service must exist by the time the scene has loaded, to bake.
void NavMeshSource::OnEnable() { Engine::Current().Service<NavigationWorld>(); }

}  // namespace engine
