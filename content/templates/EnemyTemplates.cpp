/*
 * Looks a name up among the soldiers first and the machines second, so a soldier wins a shared
 * name.
 */
#include "content/templates/EnemyTemplates.h"

#include "content/templates/MachineTemplates.h"
#include "content/templates/SoldierTemplate.h"

namespace content::templates {

const engine::Template* Enemy(std::string_view name) {
  if (const engine::Template* soldier = Soldier(name)) return soldier;
  return Machine(name);
}

void PrepareEnemies() { Enemy(""); }

}  // namespace content::templates
