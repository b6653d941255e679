/*
 * Turns the catalog of soldier kinds into the game's own records, keeping the file's order. Load
 * opens the file and Read runs ReadKind over its entries, which checks ranges, reports faults and
 * looks up the sounds.
 */
#include "content/SoldierCatalog.h"

#include "content/SoundLibrary.h"
#include "content/templates/SoldierTemplate.h"

namespace content {
namespace {

void ReadKind(CatalogEntry& entry, game::Enemies& kind) {
  entry.Read("name", kind.name);
  if (kind.name.empty()) entry.Fault("a soldier kind needs a non-empty \"name\"");
  entry.Read("speed", kind.speed, 0.f, 50.f);
  entry.Read("Health", kind.Health, 1.f);
  entry.Read("PowerDamage", kind.PowerDamage);
  entry.Read("WrongAccuracy", kind.WrongAccuracy, 0, 9);
  entry.Read("firingRate", kind.firingRate, 0.01f);
  entry.Read("MaxDis_cover", kind.MaxDis_cover);
  entry.Read("MinDis_cover", kind.MinDis_cover, 0.01f);
  entry.Read("Player_detection_distance", kind.Player_detection_distance);
  entry.Read("Min_Dis_Player", kind.Min_Dis_Player);
  // The sound looked up when the entry names no other; a name without a recipe is reported against
  // the "clip" field.
  std::string shot = "rifle_shot";
  entry.Read("clip", shot);
  engine::AudioClipPtr clip = SoundLibrary::Get(shot);
  if (!clip) entry.Fault("no sound is called \"" + shot + "\"", "clip");
  kind.clip = {clip};
  kind.clipdead = templates::SoldierCries();
  // Points at one shared object, so changing the flash through one kind changes it for all.
  kind.MuzleFlash = &templates::MuzzleFlash();
}

}  // namespace

game::EnemyScriptable SoldierCatalog::Read(const Catalog& catalog) {
  game::EnemyScriptable kinds;
  kinds.enemys = catalog.ReadAll<game::Enemies>(ReadKind);
  return kinds;
}

game::EnemyScriptable SoldierCatalog::Load(std::string_view fileName) { return Read(Catalog::Load(fileName)); }

}  // namespace content
