/*
 * Carries a load of soldiers along a drawn route and turns them into fighting enemies at its end.
 * Start settles the route, the landing points and the start position, then has LoadSoldiers fill
 * the seats through the wave manager. Update moves the boat one route point after another and,
 * past the last one, sets IsStoped and starts Landing. Landing works on the same spawnedSoldiers
 * list that LoadSoldiers filled: its order, not the seat, decides who gets which landing point.
 */
#include "game/enemies/BoatMover.h"

#include <algorithm>
#include <numeric>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/LineRenderer.h"
#include "game/battle/WaveManager.h"
#include "game/enemies/Enemy.h"

namespace game {
namespace {

// Aboard, a soldier is cargo: its own behaviour, navigation and body are off. Its navigation
// agent would otherwise pull it onto the beach's mesh as the boat comes near.
void SetAboard(engine::GameObject& soldier, bool aboard) {
  if (auto* enemy = soldier.GetComponent<Enemy>()) {
    // Set on boarding and left set on landing. Enemy's SettlePhysics may still be in its short
    // wait from the spawn, and it reads this flag to leave the body kinematic during the voyage.
    if (aboard) enemy->insideBoat = true;
    enemy->SetEnabled(!aboard);
  }
  if (auto* agent = soldier.GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(!aboard);
  if (auto* body = soldier.GetComponent<engine::Rigidbody>()) body->isKinematic = aboard;
  if (auto* collider = soldier.GetComponent<engine::Collider>()) collider->SetEnabled(!aboard);
}

}  // namespace

void BoatMover::Start() {
  if (!waveManager) waveManager = FindObjectOfType<WaveManager>();
  if (!routeLine) {
    std::vector<engine::GameObject*> routes = engine::GameObject::FindGameObjectsWithTag("LineBoat");
    if (!routes.empty()) {
      engine::GameObject* chosen = routes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(routes.size())))];
      routeLine = chosen->GetComponent<engine::ui::LineRenderer>();
    }
  }
  // Without a route no soldiers are loaded, and as long as pathPoints is empty Update does
  // nothing.
  if (!routeLine) {
    engine::Log::Error("BoatMover {}: no route line tagged \"LineBoat\" was found", name());
    return;
  }
  if (invisibilityLine) {
    routeLine->startColor.a = 0.f;
    routeLine->endColor.a = 0.f;
  }
  pathPoints = routeLine->WorldPositions();
  if (PointEnemy.empty()) {
    for (engine::Transform* point : routeLine->transform().children()) PointEnemy.emplace_back(point);
  }
  // Only x and z come from the route here. The boat keeps its own height and takes on the route's
  // in Update, which steers for the first point too.
  if (!pathPoints.empty()) {
    const glm::vec3 first = pathPoints.front();
    transform().SetPosition({first.x, transform().position().y, first.z});
  }
  LoadSoldiers();
}

void BoatMover::LoadSoldiers() {
  if (!waveManager) {
    engine::Log::Error("WaveManager not found!");
    return;
  }
  std::vector<EnemySpawnInfo*> candidates;
  for (EnemySpawnInfo& row : waveManager->enemyTypes) {
    if (row.category == WaveEnemyType::Soldier && row.startWave <= waveManager->currentWave) candidates.push_back(&row);
  }
  if (candidates.empty()) {
    engine::Log::Warning("هیچ سربازی برای این موج وجود ندارد!");
    return;
  }
  // Shuffles the seats by sorting them on random keys, so no seat is given twice: keys 0.7, 0.2,
  // 0.5 for seats 0, 1, 2 give the order 1, 2, 0.
  std::vector<std::pair<float, int>> order;
  for (int i = 0; i < static_cast<int>(BoatSoldiresPlace.size()); ++i) order.emplace_back(engine::Random::Value(), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  for (int k = 0; k < CountEnemy && k < static_cast<int>(BoatSoldiresPlace.size()); ++k) {
    EnemySpawnInfo* row = GetRandomWeightedEnemy(candidates);
    engine::Transform* seat = BoatSoldiresPlace[static_cast<size_t>(order[static_cast<size_t>(k)].second)].get();
    engine::GameObject* soldier = waveManager->SpawnAndRegisterEnemy(*row, seat);
    // A failed spawn leaves its seat empty and adds no entry, so later soldiers move up in the
    // landing order.
    if (!soldier) continue;
    soldier->transform().SetParent(seat);
    soldier->transform().SetLocalRotation(engine::math::Identity());
    SetAboard(*soldier, true);
    if (auto* animator = soldier->GetComponent<engine::Animator>()) animator->SetTrigger("Idle_Sit_Boat");
    spawnedSoldiers.emplace_back(soldier);
  }
}

// Draws a row in proportion to its spawnWeight by walking down the list. Weights 1, 3, 6 and a
// draw of 3.5: the first row leaves 2.5, and 3 is more than 2.5, so the second is taken. The last
// row serves when the draw uses up the whole total or all weights are 0.
EnemySpawnInfo* BoatMover::GetRandomWeightedEnemy(const std::vector<EnemySpawnInfo*>& candidates) const {
  if (candidates.empty()) return nullptr;
  float total = 0.f;
  for (const EnemySpawnInfo* row : candidates) total += row->spawnWeight;
  float r = engine::Random::Range(0.f, total);
  for (EnemySpawnInfo* row : candidates) {
    if (row->spawnWeight > r) return row;
    r -= row->spawnWeight;
  }
  return candidates.back();
}

void BoatMover::Update() {
  if (pathPoints.empty() || IsStoped) return;
  if (currentPointIndex < 0 || currentPointIndex >= static_cast<int>(pathPoints.size())) return;
  const glm::vec3 goal = pathPoints[static_cast<size_t>(currentPointIndex)];
  const glm::vec3 at = engine::math::MoveTowards(transform().position(), goal, speed * engine::Time::deltaTime());
  transform().SetPosition(at);
  const glm::vec3 ahead = goal - at;
  // On the point itself there is no direction to look in, so the heading stays.
  if (glm::dot(ahead, ahead) > 1e-10f) {
    transform().SetRotation(engine::math::Slerp(transform().rotation(), engine::math::LookRotation(ahead),
                                                rotationSpeed * engine::Time::deltaTime()));
  }
  if (engine::math::Distance(at, goal) >= ARRIVAL_DISTANCE) return;
  currentPointIndex += 1;
  if (currentPointIndex >= static_cast<int>(pathPoints.size())) {
    // Set before the routine starts, so that Update returns early from now on and Landing is
    // started only once.
    IsStoped = true;
    StartRoutine(Landing());
  }
}

engine::Routine BoatMover::Landing() {
  for (const auto& soldier : spawnedSoldiers) {
    if (!soldier) continue;
    soldier->transform().SetParent(nullptr);
    if (auto* animator = soldier->GetComponent<engine::Animator>()) {
      animator->SetTrigger("jumpdownboat" + std::to_string(engine::Random::Range(1, 3)));
    }
  }
  co_await engine::Wait(JUMP_SECONDS);
  for (size_t k = 0; k < spawnedSoldiers.size(); ++k) {
    // Looked up again because a soldier may have been destroyed during the wait. Its entry stays
    // in the list, so the others keep their points.
    engine::GameObject* soldier = spawnedSoldiers[k].get();
    if (!soldier) continue;
    // A soldier killed aboard lies where it fell.
    if (auto* enemy = soldier->GetComponent<Enemy>(); enemy && enemy->isDead) continue;
    // Moved while its navigation agent is still off, so the agent comes on at the landing point.
    // Without a point the soldier starts from where it is.
    if (k < PointEnemy.size() && PointEnemy[k]) soldier->transform().SetPosition(PointEnemy[k]->position());
    SetAboard(*soldier, false);
  }
}

}  // namespace game
