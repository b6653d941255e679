#include "content/MachineRoutes.h"

#include <initializer_list>
#include <string>

#include "content/templates/MachineTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/LineRenderer.h"

namespace content {
namespace {

using engine::GameObject;

// Children of a named group at the points; w is the heading in degrees (180 faces the shore).
GameObject& Group(std::string_view name, std::initializer_list<glm::vec4> points) {
  GameObject& root = GameObject::Create(name);
  int n = 0;
  for (glm::vec4 p : points) {
    GameObject& point = GameObject::Create(std::string(name) + "_" + std::to_string(++n), &root.transform());
    point.transform().SetPositionAndRotation(glm::vec3(p), engine::math::Euler(0.f, p.w, 0.f));
  }
  return root;
}

engine::ui::LineRenderer& Line(std::string_view name, std::string_view tag, std::initializer_list<glm::vec3> points) {
  GameObject& carrier = GameObject::Create(name);
  carrier.tag = tag;
  auto* line = carrier.AddComponent<engine::ui::LineRenderer>();
  line->positions = points;
  line->startWidth = line->endWidth = 0.3f;
  // Routes are the machines' data, not part of the coast a player sees.
  line->startColor.a = line->endColor.a = 0.f;
  return *line;
}

// A landing route from the sea to the waterline, its landing points on the sand as children.
void BoatRoute(std::string_view name, std::initializer_list<glm::vec3> route, std::initializer_list<glm::vec3> landing) {
  engine::ui::LineRenderer& line = Line(name, "LineBoat", route);
  int n = 0;
  for (glm::vec3 p : landing) {
    GameObject::Create(std::string(name) + "_Landing" + std::to_string(++n), &line.transform()).transform().SetPosition(p);
  }
}

}  // namespace

void LayMachineRoutes() {
  // Ground-level points stand a little more than the free-point test's 2 m above the sand;
  // a tank puts itself on the ground through its navigation agent.
  constexpr float y = 2.05f;
  // Tanks come round the western flank, where their path begins, and patrol a lane kept clear
  // across the beach, 30 m out, in front of the first position.
  Group(templates::kTankSpawnPoints, {{-46, y, 64, 150}, {-38, y, 74, 160}});
  Group(templates::kTankPath, {{-17, 0, 29.5f, 0}, {-5, 0, 29.5f, 0}, {7, 0, 29.5f, 0}, {19, 0, 29.5f, 0}});
  // The ironclad comes up from the waterline and patrols the same lane.
  Group(templates::kGiantSpawnPoints, {{-12, y, 80, 180}, {12, y, 80, 180}});
  Group(templates::kGiantPath, {{-20, 0, 33, 0}, {0, 0, 33, 0}, {20, 0, 33, 0}});
  // The aeroplane comes in from the sea, dives over the positions, climbs away behind them and
  // swings back out to sea. The route is not drawn.
  Group("PlaneSpawnPoints", {{-70, 35, 150, 160}});
  Line(templates::kPlanePath, "PlanePath1",
       {{-70, 35, 150}, {-32, 28, 95}, {-9, 17, 35}, {-4, 13, 2}, {6, 20, -40}, {55, 30, -35}, {85, 36, 40},
        {50, 40, 150}, {-10, 40, 190}})
      .SetEnabled(false);
  // Boats come in from either side of the bay and beach at the waterline.
  Group("BoatSpawnPoints", {{-25, -0.4f, 130, 180}, {25, -0.4f, 130, 180}});
  BoatRoute("LineBoatWest", {{-25, -0.4f, 130}, {-22, -0.4f, 108}, {-18, -0.4f, 91}},
            {{-22, 0, 84}, {-19, 0, 83}, {-16, 0, 84}, {-13, 0, 83}, {-20.5f, 0, 81}});
  BoatRoute("LineBoatEast", {{25, -0.4f, 130}, {22, -0.4f, 108}, {17, -0.4f, 91}},
            {{21, 0, 84}, {18, 0, 83}, {15, 0, 84}, {12, 0, 83}, {19.5f, 0, 81}});
}

}  // namespace content
