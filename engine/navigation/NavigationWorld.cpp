/*
 * Holds the Detour mesh, query and crowd of the running scene and moves the registered agents with
 * them. Each new mesh, baked, read ahead or given, ends in SetData, which rebuilds all three and
 * puts the agents down again. NavigationStep then runs in three passes: SyncIn carries settings
 * and outside moves into the crowd, the crowd advances once, and SyncOut writes positions back to
 * the objects. An agent is in the crowd (crowdIndex_ at least 0), parked (index -1 with parked_
 * set), or off the mesh (neither).
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

constexpr int kMaxAgents = 256;
constexpr float kMaxAgentRadius = 2.f;
constexpr int kMaxNodes = 4096;
constexpr int kMaxPath = 255;  // crowd corridors hold fewer than 256 polygons
constexpr int kMaxStraight = 256;
// How far from the mesh an agent may stand to be put on it, and a destination may lie.
constexpr float kPlaceExtents[3] = {2.f, 4.f, 2.f};
constexpr float kTargetExtents[3] = {5.f, 10.f, 5.f};
constexpr float kSameTarget = 0.01f;  // a destination this close to the last keeps its path
// The least distance that counts as arrival, so an agent with a stopping distance of 0 need not
// hit its destination exactly.
constexpr float kArrive = 0.05f;
// Smaller differences between an object's position and the one last written are taken as rounding,
// not as an outside move.
constexpr float kMoved = 1e-4f;
constexpr float kJump = 1.f;  // an outside move farther than this puts the agent down anew

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
  void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// A polygon passes when its flags share a bit with the mask. AllAreas (-1) becomes 0xffff, and a
// mask of 0 lets nothing through.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter f;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  f.setExcludeFlags(0);
  return f;
}

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Distance on the ground plane; height is left out. From (0, 0, 0) to (3, 10, 4) it is 5.
float Flat(glm::vec3 a, glm::vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// The query and the crowd point into the mesh, so nav is declared first and destroyed last;
// SetData resets them in the same order.
struct NavigationWorld::Impl {
  std::unique_ptr<dtNavMesh, DetourFree> nav;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query;
  std::unique_ptr<dtCrowd, DetourFree> crowd;
  std::vector<int> filterMasks;  // the crowd's filter i serves filterMasks[i]
  bool warnedFull = false;

  // Agents with the same mask share a filter slot. Slots are handed out in order of first use and
  // kept until SetData clears the list with the crowd. Once the crowd's slots are used up, a
  // further mask gets slot 0, and so the filter of the first mask.
  unsigned char FilterSlot(int mask) {
    for (size_t i = 0; i < filterMasks.size(); ++i) {
      if (filterMasks[i] == mask) return static_cast<unsigned char>(i);
    }
    if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    filterMasks.push_back(mask);
    *crowd->getEditableFilter(static_cast<int>(filterMasks.size() - 1)) = FilterFor(mask);
    return static_cast<unsigned char>(filterMasks.size() - 1);
  }

  int AreaOf(dtPolyRef ref) const {
    unsigned char area = 0;
    nav->getPolyArea(ref, &area);
    return area;
  }

  // Perpendicular of the wall nearest to point, pointing into the walkable side.
  glm::vec3 WallNormal(const float* point, const dtQueryFilter& filter) const {
    // A thin, tall box round the point: it catches the polygons that touch this spot on the wall
    // even when the floor's height differs a little.
    const float ext[3] = {0.05f, 1.f, 0.05f};
    dtPolyRef refs[16];
    int count = 0;
    query->queryPolygons(point, ext, &filter, refs, &count, 16);
    float best = 1e30f;
    glm::vec3 normal(0.f);
    for (int r = 0; r < count; ++r) {
      float segs[32 * 6];
      dtPolyRef segRefs[32];
      int n = 0;
      query->getPolyWallSegments(refs[r], &filter, segs, segRefs, &n, 32);
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      nav->getTileAndPolyByRefUnsafe(refs[r], &tile, &poly);
      // The average of the corners lies inside the convex polygon, so it tells which side of a
      // wall is walkable.
      glm::vec3 centre(0.f);
      for (int i = 0; i < poly->vertCount; ++i) centre += V(&tile->verts[poly->verts[i] * 3]);
      centre /= static_cast<float>(poly->vertCount);
      for (int s = 0; s < n; ++s) {
        if (segRefs[s]) continue;  // a portal, not a wall
        float t = 0.f;
        const float d = dtDistancePtSegSqr2D(point, &segs[s * 6], &segs[s * 6 + 3], t);
        if (d >= best) continue;
        const glm::vec3 a = V(&segs[s * 6]), b = V(&segs[s * 6 + 3]);
        // The edge turned by a quarter in the ground plane. For a = (0, 0, 0) and b = (2, 0, 0)
        // this gives (0, 0, -2), normalised to (0, 0, -1); with the centre at z = 1 the dot
        // product is negative, so it is flipped to (0, 0, 1).
        glm::vec3 n2(b.z - a.z, 0.f, a.x - b.x);
        // An edge without horizontal length has no such perpendicular, and normalising it would
        // divide by zero.
        if (glm::dot(n2, n2) <= 0.f) continue;
        n2 = glm::normalize(n2);
        if (glm::dot(n2, centre - a) < 0.f) n2 = -n2;
        best = d;
        normal = n2;
      }
    }
    return normal;
  }
};

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {}

// Agents may outlive the service. With world_ cleared, their later OnDisable or destructor does
// not call into it.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* agent : agents_) {
    agent->world_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

// ---------------------------------------------------------------------------------------------
// The mesh

void NavigationWorld::SetData(std::shared_ptr<const NavMeshData> data) {
  // Letting go of a std::async future waits for its task, so this can block until a running bake
  // is done.
  pendingBake_ = {};  // a mesh set now replaces one still baking
  // Crowd indices mean nothing in another crowd, so the agents are taken out while the old one
  // still exists.
  for (NavMeshAgent* agent : agents_) Unplace(*agent);
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->nav.reset();
  impl_->filterMasks.clear();
  data_ = std::move(data);
  // Set for a null mesh too: clearing the mesh on purpose also keeps OnSceneLoaded from baking.
  setSinceUnload_ = true;
  if (!data_) return;

  // Detour links the tile in place, so each mesh gets its own copy of the bytes.
  const int size = static_cast<int>(data_->tile.size());
  auto* bytes = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  std::memcpy(bytes, data_->tile.data(), data_->tile.size());
  impl_->nav.reset(dtAllocNavMesh());
  // The flag hands the bytes to the mesh only if init succeeds. After a failure they still belong
  // to this function and are freed here.
  if (dtStatusFailed(impl_->nav->init(bytes, size, DT_TILE_FREE_DATA))) {
    dtFree(bytes);
    impl_->nav.reset();
    data_.reset();
    Log::Error("Navigation mesh data is not a valid Detour tile");
    return;
  }
  impl_->query.reset(dtAllocNavMeshQuery());
  impl_->query->init(impl_->nav.get(), kMaxNodes);
  impl_->crowd.reset(dtAllocCrowd());
  impl_->crowd->init(kMaxAgents, kMaxAgentRadius, impl_->nav.get());
  // Set 0 is the one ParamsOf selects for each agent. It is copied, changed and stored again, so
  // values not named here keep Detour's defaults.
  dtObstacleAvoidanceParams avoid = *impl_->crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;  // a coarse sampling: enough for a field of soldiers, and cheap
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  impl_->crowd->setObstacleAvoidanceParams(0, &avoid);
  // Last, because Place needs both the query and the crowd. Agents too far from the new mesh stay
  // registered, and SyncIn tries them again at each step.
  for (NavMeshAgent* agent : agents_) {
    Place(*agent, agent->transform().position() - glm::vec3(0.f, agent->baseOffset, 0.f));
  }
}

namespace {
// Without data the bake has failed and the current mesh is left as it is. An error next to data
// means only that the cache could not be written, so the mesh is still used.
bool UseBake(NavigationWorld& world, const NavMeshBuildResult& result, const char* how, int triangles) {
  if (!result.data) {
    Log::Error("Navigation mesh not baked: {}", result.error);
    return false;
  }
  if (!result.error.empty()) Log::Warning("{}", result.error);
  // A Detour tile begins with its header; it is read here only for the polygon count in the log.
  dtMeshHeader header;
  std::memcpy(&header, result.data->tile.data(), sizeof header);
  Log::Info("Navigation mesh {} ({} polygons from {} triangles)", how, header.polyCount, triangles);
  world.SetData(result.data);
  return true;
}
}  // namespace

// Takes the first way that fits: a bake read ahead whose hash matches, a background bake while a
// scene is being built, or a bake on the spot. True for a background bake means only that it was
// started; a failure is logged when FinishBake collects it.
bool NavigationWorld::Bake(const NavMeshBuildSettings& settings) {
  pendingBake_ = {};  // a new bake replaces one still running
  NavMeshGeometry geometry = NavMeshBuilder::CollectGeometry();
  const std::string& directory = Engine::Current().dataDirectory();
  // Moved out at once, so an offered bake gets one chance, whether it matches or not.
  std::shared_ptr<NavMeshData> offered = std::move(offered_);
  NavMeshBuildResult result;
  const char* how = "baked";
  const bool readAhead = offered && offered->hash == NavMeshBuilder::Hash(geometry, settings);
  if (readAhead) {
    offered->settings = settings;
    result.data = std::move(offered);
    how = "read ahead";
  } else if (SceneManager::buildingInBackground()) {
    // Recast takes a good part of a second: the loading scene's first frames go on meanwhile.
    // The old mesh goes now, and the set mark keeps the end of the load from baking again.
    SetData(nullptr);
    // Counted before the geometry is moved into the task below, which leaves it without its
    // triangles.
    pendingTriangles_ = geometry.triangleCount();
    // The task works on what it captured and touches nothing of this object, so the main thread
    // can go on using it. The scene's name is taken now because another scene may be active by the
    // time the bake ends.
    pendingBake_ = std::async(std::launch::async, [geometry = std::move(geometry), settings, directory,
                                                   scene = SceneManager::activeSceneName()] {
      NavMeshBuildResult baked;
      try {
        baked = NavMeshBuilder::BuildCached(geometry, settings, directory);
        if (baked.data) NavMeshBuilder::RememberSceneBake(directory, scene, baked.data->hash);
      } catch (const std::exception& e) {  // out of memory, say: the frame that takes it must not throw
        baked = {nullptr, e.what()};
      }
      return baked;
    });
    return true;
  } else {
    result = NavMeshBuilder::BuildCached(geometry, settings, directory);
    if (result.data && result.data->fromCache) how = "loaded from cache";
  }
  if (!UseBake(*this, result, how, geometry.triangleCount())) return false;
  if (!readAhead) NavMeshBuilder::RememberSceneBake(directory, SceneManager::activeSceneName(), result.data->hash);
  return true;
}

// Installs a finished background bake. With wait it blocks until the task ends; without, it only
// looks and returns if the task is still running. get() empties the future, so the next call
// returns at the first line, and the SetData reached through UseBake finds nothing left to wait
// for.
void NavigationWorld::FinishBake(bool wait) {
  if (!pendingBake_.valid()) return;
  if (!wait && pendingBake_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  const NavMeshBuildResult result = pendingBake_.get();
  UseBake(*this, result, result.data && result.data->fromCache ? "loaded from cache" : "baked in the background",
          pendingTriangles_);
}

void NavigationWorld::OnSceneUnloaded() {
  SetData(nullptr);  // a bake still running for the scene that goes is waited for and dropped
  // Must follow SetData, which sets the mark even for a null mesh. Left set, it would keep the
  // next scene from baking.
  setSinceUnload_ = false;
}

// Bakes by itself only when nothing has set a mesh since the last unload and the scene has a
// NavMeshSource.
void NavigationWorld::OnSceneLoaded() {
  if (!setSinceUnload_ && Object::FindObjectOfType<NavMeshSource>()) Bake(buildSettings);
  offered_.reset();  // read ahead for a scene that did not use it
}

// ---------------------------------------------------------------------------------------------
// Queries

bool NavigationWorld::SamplePosition(glm::vec3 source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = NavMeshHit{};
  // Written as a negated comparison so that a NaN distance is refused along with negative ones.
  if (!impl_->query || !(maxDistance >= 0.f)) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  // Finding nothing in the box is not an error to Detour, which then leaves ref at 0, so both are
  // tested.
  if (dtStatusFailed(impl_->query->findNearestPoly(&source.x, ext, &filter, &ref, nearest)) || !ref) return false;
  const float d = glm::distance(source, V(nearest));
  // The search covers a box, whose corners lie farther off than maxDistance. With maxDistance 1, a
  // point off by (0.9, 0.9, 0) is in the box but about 1.27 away, and is refused.
  if (d > maxDistance) return false;
  hit.position = V(nearest);
  // Straight up whatever the slope; the polygon's own tilt is not worked out.
  hit.normal = {0.f, 1.f, 0.f};
  hit.distance = d;
  // The area number becomes its mask bit: area 2 gives 4.
  hit.mask = 1 << impl_->AreaOf(ref);
  hit.hit = true;
  return true;
}

// Puts the source on the mesh first, then looks for a wall from there, so the distance is measured
// from the point on the mesh and not from source. The mask is that of the polygon under this
// point. False when no mesh is near, or no wall lies within the widest radius.
bool NavigationWorld::FindClosestEdge(glm::vec3 source, NavMeshHit& hit, int areaMask) const {
  hit = NavMeshHit{};
  if (!impl_->query) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef ref = 0;
  float start[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(&source.x, kPlaceExtents, &filter, &ref, start)) || !ref) {
    return false;
  }
  // Widen the search step by step: a wall is usually near, and the search costs its area.
  for (float radius : {4.f, 16.f, 64.f, 256.f}) {
    float dist = radius;
    float pos[3] = {start[0], start[1], start[2]};
    float normal[3] = {0.f, 0.f, 0.f};
    if (dtStatusFailed(impl_->query->findDistanceToWall(ref, start, radius, &filter, &dist, pos, normal))) return false;
    // The full radius comes back when no wall was met. A wall 10 away is missed with radius 4 and
    // found with 16.
    if (dist >= radius) continue;
    glm::vec3 n(normal[0], 0.f, normal[2]);
    // The normal found is the direction from the wall to the point, which has no meaning when the
    // two coincide or differ only in height. The negated comparison also catches NaN.
    if (dist < 1e-3f || !(glm::dot(n, n) > 1e-6f)) {
      n = impl_->WallNormal(pos, filter);  // on the wall itself: take the wall's own normal
    } else {
      n = glm::normalize(n);
    }
    hit.position = V(pos);
    hit.normal = n;
    hit.distance = dist;
    hit.mask = 1 << impl_->AreaOf(ref);
    hit.hit = true;
    return true;
  }
  return false;
}

bool NavigationWorld::CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask, NavMeshPath& path) const {
  path = NavMeshPath{};
  if (!impl_->query) return false;
  const dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef startRef = 0, endRef = 0;
  float startPos[3], endPos[3];
  // The status is not needed: a ref still 0 afterwards says that no polygon was near.
  impl_->query->findNearestPoly(&source.x, kPlaceExtents, &filter, &startRef, startPos);
  impl_->query->findNearestPoly(&target.x, kTargetExtents, &filter, &endRef, endPos);
  if (!startRef || !endRef) return false;
  dtPolyRef polys[kMaxPath];
  int count = 0;
  if (dtStatusFailed(impl_->query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &count, kMaxPath)) ||
      count == 0) {
    return false;
  }
  // If the target can't be reached, Detour returns the way to the polygon nearest to it; a route
  // longer than kMaxPath is cut short. Both end on another polygon than endRef.
  const bool partial = polys[count - 1] != endRef;
  // Pulls the end back onto the last polygon reached, so the corners stop where the walk does.
  if (partial) impl_->query->closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);
  float straight[kMaxStraight * 3];
  int corners = 0;
  // Pulls the polygon corridor tight into its corners, from the start to the end point.
  impl_->query->findStraightPath(startPos, endPos, polys, count, straight, nullptr, nullptr, &corners, kMaxStraight);
  for (int i = 0; i < corners; ++i) path.corners.push_back(V(&straight[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

// Vertices are not shared: each triangle adds three of its own, so the indices simply count up
// from 0.
NavMeshTriangulation NavigationWorld::CalculateTriangulation() const {
  NavMeshTriangulation out;
  if (!impl_->nav) return out;
  const dtNavMesh& nav = *impl_->nav;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh connections are links between two points and have no surface to draw.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[i];
      for (int j = 0; j < detail.triCount; ++j) {
        // Four bytes a triangle: three vertex numbers and a byte of edge flags, which is not used
        // here.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
        for (int k = 0; k < 3; ++k) {
          // Numbers below vertCount are the polygon's own corners, the rest count on into the
          // detail vertices. In a polygon of 4 corners, 2 is its third corner and 5 is the detail
          // vertex at vertBase + 1.
          const float* v = tri[k] < poly.vertCount ? &tile->verts[poly.verts[tri[k]] * 3]
                                                   : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
          out.indices.push_back(static_cast<int>(out.vertices.size()));
          out.vertices.push_back(V(v));
        }
        out.areas.push_back(poly.getArea());
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Agents

namespace {
// Tuned to the beach's density: neighbours and walls within eight radii are enough to steer
// by, and the path ahead is straightened every fourth frame (agents take turns) rather than
// every frame, which changes little at a soldier's speed.
constexpr float kQueryRadii = 8.f;
constexpr unsigned kOptimiseEvery = 4;

// Turns the agent's public settings into crowd parameters, raising values too small for the crowd
// to work with. Ranges grow with the radius: at 0.5, neighbours and walls are looked for within 4
// and the path is straightened within 15.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, float maxSpeed, unsigned char filter, bool optimise) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, agent.radius);
  p.height = std::max(0.1f, agent.height);
  p.maxAcceleration = std::max(0.f, agent.acceleration);
  p.maxSpeed = std::max(0.f, maxSpeed);
  p.collisionQueryRange = p.radius * kQueryRadii;
  p.pathOptimizationRange = p.radius * 30.f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  if (optimise) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.f;
  p.queryFilterType = filter;
  return p;
}

// Clears the actual velocity as well as the wanted ones; otherwise the crowd would slow the agent
// down gradually and it would slide on.
void Halt(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0.f, 0.f, 0.f);
  dtVset(ag.nvel, 0.f, 0.f, 0.f);
  dtVset(ag.dvel, 0.f, 0.f, 0.f);
}
}  // namespace

// Registering twice does nothing, which keeps an agent in the list once. Without a mesh it is only
// listed, and is placed when one arrives.
void NavigationWorld::Register(NavMeshAgent& agent) {
  if (agent.world_ == this) return;
  agents_.push_back(&agent);
  agent.world_ = this;
  if (impl_->crowd) Place(agent, agent.transform().position() - glm::vec3(0.f, agent.baseOffset, 0.f));
}

void NavigationWorld::Unregister(NavMeshAgent& agent) {
  Unplace(agent);
  // Nothing places the object from now on, so its body goes back to its own settings.
  if (auto* body = agent.GetComponent<Rigidbody>()) body->SetDrivenByAgent(false);
  std::erase(agents_, &agent);
  agent.world_ = nullptr;
}

// Adds the agent to the crowd at the mesh point nearest feet. It fails quietly when no mesh is
// within kPlaceExtents, so callers that care look at crowdIndex_ afterwards.
void NavigationWorld::Place(NavMeshAgent& agent, glm::vec3 feet) {
  if (!impl_->crowd || agent.crowdIndex_ >= 0) return;
  const dtQueryFilter filter = FilterFor(agent.areaMask);
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&feet.x, kPlaceExtents, &filter, &ref, nearest);
  if (!ref) return;
  const dtCrowdAgentParams params = ParamsOf(agent, agent.speed, impl_->FilterSlot(agent.areaMask), true);
  const int index = impl_->crowd->addAgent(nearest, &params);
  if (index < 0) {
    if (!impl_->warnedFull) Log::Warning("Navigation crowd is full ({} agents)", kMaxAgents);
    impl_->warnedFull = true;
    return;
  }
  agent.crowdIndex_ = index;
  // The position written last belongs to the earlier placing; compared with it, the next step
  // could see an outside move that never was.
  agent.hasWritten_ = false;
  // The new crowd agent has no corridor yet, so a destination it still has must be planned again.
  if (agent.hasDestination_) agent.pending_ = true;
}

// Ends both states on the mesh, in the crowd or parked. parkedFeet_ is kept, and SyncIn uses it
// right after this call.
void NavigationWorld::Unplace(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.parked_ = false;
}

// At its destination: the path is planned and nothing is left of it to walk.
bool NavigationWorld::Arrived(const NavMeshAgent& agent) {
  // An estimate doesn't count: measured straight through a wall, it could fall below the stopping
  // distance while much of the way is left.
  return agent.hasDestination_ && !agent.pending_ && agent.remainingExact_ &&
         agent.remaining_ <= std::max(agent.stoppingDistance, kArrive);
}

// A stopped agent, or one standing at its destination, leaves the crowd, which would
// otherwise steer, avoid and move it every frame only to hold it where it is; it comes back
// where it stands when it is to move.
void NavigationWorld::Park(NavMeshAgent& agent, glm::vec3 feet) {
  Unplace(agent);
  // Set after Unplace, which clears it.
  agent.parked_ = true;
  agent.parkedFeet_ = feet;
  agent.velocity_ = glm::vec3(0.f);
}

bool NavigationWorld::SetDestination(NavMeshAgent& agent, glm::vec3 target) {
  // Warns once and then stays silent until a destination is accepted, so a call repeated every
  // frame doesn't flood the log.
  auto refuse = [&](const char* why) {
    if (!agent.warned_) Log::Warning("NavMeshAgent on \"{}\": {}", agent.name(), why);
    agent.warned_ = true;
    return false;
  };
  if (!impl_->crowd || !agent.isOnNavMesh()) return refuse("not on a navigation mesh, destination ignored");
  agent.isStopped = false;
  // Compared with the target as given, not with its place on the mesh. A target 3 off the mesh
  // would otherwise look new on each call and be planned again every time.
  if (agent.hasDestination_ && glm::distance(target, agent.requested_) <= kSameTarget) return true;
  const dtQueryFilter filter = FilterFor(agent.areaMask);
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&target.x, kTargetExtents, &filter, &ref, nearest);
  if (!ref) return refuse("no navigation mesh near the destination");
  agent.warned_ = false;
  agent.requested_ = target;
  agent.destination_ = V(nearest);
  agent.targetRef_ = ref;
  agent.hasDestination_ = true;
  agent.pending_ = true;
  // A parked agent has no entry in the crowd to read a position from.
  const glm::vec3 from = agent.parked_ ? agent.parkedFeet_ : V(impl_->crowd->getAgent(agent.crowdIndex_)->npos);
  agent.remaining_ = glm::distance(from, agent.destination_);
  agent.remainingExact_ = false;
  return true;
}

// Infinity is marked as exact so that remainingDistance returns it directly instead of measuring a
// path.
void NavigationWorld::ResetPath(NavMeshAgent& agent) {
  agent.hasDestination_ = false;
  agent.pending_ = false;
  agent.partial_ = false;
  agent.remaining_ = std::numeric_limits<float>::infinity();
  agent.remainingExact_ = true;
  if (agent.crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(agent.crowdIndex_);
}

bool NavigationWorld::Warp(NavMeshAgent& agent, glm::vec3 position) {
  if (!impl_->crowd) return false;
  const dtQueryFilter filter = FilterFor(agent.areaMask);
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(&position.x, kPlaceExtents, &filter, &ref, nearest);
  if (!ref) return false;
  // Only now, with a place on the mesh found, is the old state given up. The path is dropped
  // before Place, which would otherwise mark the old destination for planning.
  Unplace(agent);
  ResetPath(agent);
  Place(agent, V(nearest));
  if (agent.crowdIndex_ < 0) return false;
  agent.transform().SetPosition(V(nearest) + glm::vec3(0.f, agent.baseOffset, 0.f));
  // Read back from the transform rather than computed, so the next comparison is with exactly what
  // the object reports.
  agent.written_ = agent.transform().position();
  agent.hasWritten_ = true;
  return true;
}

// The path is planned in full here, in one go, rather than through the crowd's small
// per-frame search budget, so pathPending lasts exactly until the next navigation step.
void NavigationWorld::Plan(NavMeshAgent& agent) {
  agent.pending_ = false;
  dtCrowdAgent& ag = *impl_->crowd->getEditableAgent(agent.crowdIndex_);
  const dtQueryFilter filter = FilterFor(agent.areaMask);
  const auto targetRef = static_cast<dtPolyRef>(agent.targetRef_);
  dtPolyRef path[kMaxPath];
  int count = 0;
  const dtStatus status = impl_->query->findPath(ag.corridor.getFirstPoly(), targetRef, ag.npos, &agent.destination_.x,
                                                 &filter, path, &count, kMaxPath);
  if (dtStatusFailed(status) || count == 0) {
    // The agent stays where it is with its destination kept. SyncOut then sees no valid target and
    // reports the straight distance as an estimate.
    impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    agent.partial_ = true;
    return;
  }
  float end[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
  agent.partial_ = path[count - 1] != targetRef;
  if (agent.partial_) impl_->query->closestPointOnPoly(path[count - 1], &agent.destination_.x, end, nullptr);
  // Fills in by hand the state that the crowd reaches after a search of its own. With the target
  // marked valid and no replan wanted, it follows this corridor and queues no search. The old
  // local boundary was gathered for the former corridor, so it is dropped.
  ag.corridor.setCorridor(end, path, count);
  ag.boundary.reset();
  ag.partial = agent.partial_;
  ag.targetRef = targetRef;
  dtVcopy(ag.targetPos, &agent.destination_.x);
  ag.targetState = DT_CROWDAGENT_TARGET_VALID;
  ag.targetReplan = false;
  ag.targetReplanTime = 0.f;
  ag.targetPathqRef = DT_PATHQ_INVALID;
}

void NavigationWorld::SyncIn(NavMeshAgent& agent, float) {
  const glm::vec3 offset(0.f, agent.baseOffset, 0.f);
  if (agent.parked_) {
    const glm::vec3 position = agent.transform().position();
    const bool moved = agent.updatePosition && agent.hasWritten_ && glm::distance(position, agent.written_) > kMoved;
    // Parked agents cost no more than this test while they have no reason to move. A new
    // destination is pending, which makes Arrived false and brings the agent back.
    if ((agent.isStopped || Arrived(agent)) && !moved) return;
    Unplace(agent);
    Place(agent, moved ? position - offset : agent.parkedFeet_);
  }
  // Tried at each step, so an agent that falls or is carried close to the mesh joins it by itself.
  if (agent.crowdIndex_ < 0) Place(agent, agent.transform().position() - offset);
  if (agent.crowdIndex_ < 0) {
    // Off the mesh nothing places it: its body falls and collides as its own settings say.
    if (auto* body = agent.GetComponent<Rigidbody>()) body->SetDrivenByAgent(false);
    return;
  }
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_);
  // Something else moved the object since the last step: the agent goes with it.
  const glm::vec3 position = agent.transform().position();
  if (agent.updatePosition && agent.hasWritten_ && glm::distance(position, agent.written_) > kMoved) {
    const glm::vec3 feet = position - offset;
    // A short push slides the agent along its corridor and keeps the path; a longer move puts it
    // down anew and plans again. Pushed by 0.3 it walks on, moved by 5 it starts over.
    if (Flat(feet, V(ag->npos)) <= kJump) {
      const dtQueryFilter filter = FilterFor(agent.areaMask);
      ag->corridor.movePosition(&feet.x, impl_->query.get(), &filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    } else {
      Unplace(agent);
      Place(agent, feet);
      if (agent.crowdIndex_ < 0) return;
      ag = impl_->crowd->getEditableAgent(agent.crowdIndex_);
    }
  }
  // After the outside move is taken in, so that the path starts where the agent now stands.
  if (agent.pending_) Plan(agent);

  float maxSpeed = agent.isStopped ? 0.f : agent.speed;
  if (agent.autoBraking && agent.hasDestination_ && !agent.pending_) {
    // Slow down in time to stop at the stopping distance.
    const float room = std::max(0.f, agent.remaining_ - agent.stoppingDistance);
    // The highest speed from which the agent can still brake within the room left, from v² = 2ad.
    // With acceleration 8, a room of 1 allows 4, so a speed of 3.5 stays; a room of 0.25 allows
    // only 2.
    maxSpeed = std::min(maxSpeed, std::sqrt(2.f * std::max(agent.acceleration, 0.f) * room));
  }
  // The index shifts each agent's turn: in frame 7 it falls to indices 1, 5, 9 and so on, which
  // spreads the work evenly.
  const bool optimise = (frame_ + static_cast<unsigned>(agent.crowdIndex_)) % kOptimiseEvery == 0;
  dtCrowdAgentParams params = ParamsOf(agent, maxSpeed, impl_->FilterSlot(agent.areaMask), optimise);
  // With no one near at the last step, avoidance has only walls to weigh, and the corridor
  // already keeps the agent off them: its sampling would only blur the way it was going.
  if (ag->nneis == 0) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  impl_->crowd->updateAgentParameters(agent.crowdIndex_, &params);
  if (agent.isStopped) Halt(*ag);
}

void NavigationWorld::SyncOut(NavMeshAgent& agent, float deltaTime) {
  if (agent.crowdIndex_ < 0) return;
  dtCrowdAgent& ag = *impl_->crowd->getEditableAgent(agent.crowdIndex_);
  const glm::vec3 feet = V(ag.npos);
  if (!agent.hasDestination_) {
    agent.remaining_ = std::numeric_limits<float>::infinity();
    agent.remainingExact_ = true;
  } else if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) {
    agent.remaining_ = glm::distance(feet, agent.destination_);
    agent.remainingExact_ = false;
  } else {
    // The crowd's next few corners; exact when they reach the end, else a lower bound.
    float sum = 0.f;
    glm::vec3 from = feet;
    for (int i = 0; i < ag.ncorners; ++i) {
      sum += glm::distance(from, V(&ag.cornerVerts[i * 3]));
      from = V(&ag.cornerVerts[i * 3]);
    }
    // Arrival relies on this flag. With pieces of 2 and 3 to the last known corner and 4 from
    // there straight to the target, the sum is 9 but inexact, as the path may bend beyond that
    // corner.
    agent.remainingExact_ = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag.ncorners == 0) sum = glm::distance(feet, V(ag.corridor.getTarget()));
    if (!agent.remainingExact_) sum += glm::distance(from, V(ag.corridor.getTarget()));
    agent.remaining_ = sum;
  }
  const bool arrived = Arrived(agent);
  // Before the velocity is read, so an agent that has just arrived reports zero.
  if (arrived || agent.isStopped) Halt(ag);
  agent.velocity_ = V(ag.vel);

  Transform& t = agent.transform();
  if (agent.updatePosition) {
    t.SetPosition(feet + glm::vec3(0.f, agent.baseOffset, 0.f));
    agent.written_ = t.position();
    agent.hasWritten_ = true;
    // The agent places its object every frame, so a dynamic body on it is held still in
    // between; otherwise gravity would add to its speed without end.
    if (auto* body = agent.GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) {
      body->SetDrivenByAgent(true);
      if (!body->isKinematic) {
        body->velocity = glm::vec3(0.f);
        body->angularVelocity = glm::vec3(0.f);
      }
    }
  } else if (auto* body = agent.GetComponent<Rigidbody>()) {
    body->SetDrivenByAgent(false);
  }
  const glm::vec3 flat(agent.velocity_.x, 0.f, agent.velocity_.z);
  // Below a speed of 0.1 the direction is mostly jitter, and at zero it can't be normalised, so
  // the object keeps its facing.
  if (agent.updateRotation && glm::dot(flat, flat) > 0.01f) {
    const glm::quat facing = math::LookRotation(glm::normalize(flat));
    // Turns by a limited angle: 120 degrees a second over 1/60 s is 2 degrees.
    t.SetRotation(math::RotateTowards(t.rotation(), facing, agent.angularSpeed * deltaTime));
  }
  // Last, since it removes the agent from the crowd that ag refers into. The position written
  // above is what SyncIn later compares with to notice a parked agent being moved.
  if (agent.isStopped || arrived) Park(agent, feet);
}

// Straightens the whole corridor, where SyncOut sees only the next few corners. It costs more, so
// it runs only when an exact distance is asked for.
float NavigationWorld::RemainingAlongPath(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !impl_->crowd) return agent.remaining_;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(agent.crowdIndex_);
  float straight[kMaxStraight * 3];
  int count = 0;
  impl_->query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(),
                                 straight, nullptr, nullptr, &count, kMaxStraight);
  float sum = 0.f;
  glm::vec3 from = V(ag.npos);
  for (int i = 0; i < count; ++i) {
    sum += glm::distance(from, V(&straight[i * 3]));
    from = V(&straight[i * 3]);
  }
  // A full buffer may have cut the path off; the rest is added as a straight line, which adds
  // nothing if the last corner is the target.
  if (count == kMaxStraight) sum += glm::distance(from, V(ag.corridor.getTarget()));
  return sum;
}

int NavigationWorld::steeredAgentCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

void NavigationWorld::NavigationStep(float deltaTime) {
  // Before the test below, so a finished bake is installed even when there is no crowd yet or time
  // stands still.
  FinishBake(false);
  if (!impl_->crowd || deltaTime <= 0.f) return;
  ++frame_;
  // All agents go in before the crowd moves, so they steer around each other's current positions.
  for (NavMeshAgent* agent : agents_) SyncIn(*agent, deltaTime);
  impl_->crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : agents_) {
    if (!agent->parked_) SyncOut(*agent, deltaTime);
  }
}

}  // namespace engine
