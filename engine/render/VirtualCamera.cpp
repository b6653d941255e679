/*
 * Registers the camera with the rig while it is enabled and asks the rig which is live.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/CameraRig.h"

namespace engine {

bool VirtualCamera::IsLive() const { return CameraRig::Get().LiveCamera() == this; }

void VirtualCamera::OnEnable() { CameraRig::Get().Register(*this); }
void VirtualCamera::OnDisable() { CameraRig::Get().Unregister(*this); }

}  // namespace engine
