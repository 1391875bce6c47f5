/*
 * Copies one in-memory park field by field into two containers, so that work measured on either
 * one covers the same data. Both functions only read the park and visit it in the same order:
 * islands with their buildings, animals and walkers, then quests, statistics, wallet and
 * tutorials. They share no state and can run in either order. The field lists are kept in step by
 * hand: a field added to one function needs its counterpart in the other, or the two formats stop
 * being comparable.
 */
#pragma once
// The benchmarks' park (park_tree.h) in both formats: as the save tree the game's managers write
// through their storage dictionaries, and as the protobuf message of the same data.

#include <string>

// Generated from bench/park.proto by the benchmark build.
#include "park.pb.h"
#include "park_tree.h"
#include "persistence/storage/storage_dictionary.h"

namespace park_tree {

using fernwake::persistence::StorageDictionary;

// Fills `root` as the game's root: "CloudStorageRoot" / "GameRoot" / islands, quests, statistics,
// wallet and tutorials.
inline void FillSaveTree(StorageDictionary root, const Park& park) {
  // Passing the root by value still fills the caller's tree: a StorageDictionary is a handle, and
  // what is set through one got from GetStorageDict lands in its parent.
  StorageDictionary game = root.GetStorageDict("CloudStorageRoot").GetStorageDict("GameRoot");
  game.Set("Name", park.name);
  game.Set("Saved", park.saved);
  StorageDictionary islands = game.GetStorageDict("Islands");
  for (const Island& island : park.islands) {
    StorageDictionary node = islands.GetStorageDict(island.name);
    StorageDictionary grid = node.GetStorageDict("IsometricGrid");
    for (const Building& b : island.buildings) {
      // The cell is the key here, not a field, so cells must be unique within an island; two
      // buildings on one cell would share a node, while ProtoOf would still add two entries.
      StorageDictionary object = grid.GetStorageDict(b.cell);
      object.Set("PrefabName", b.prefab);
      StorageDictionary tile = object.GetStorageDict("GridTile");
      tile.Set("UniqueIdentifier", b.id);
      tile.Set("Rotation", b.rotation);
      StorageDictionary building = object.GetStorageDict("Building");
      building.Set("Level", b.level);
      building.Set("LastCollected", b.lastCollected);
      building.Set("Profit", b.profit);
      building.Set("Workers", b.workers);
      // List elements have no key to be fetched by, so the callback fills a fresh dictionary for
      // each module and hands it back to Set.
      building.Set("Modules", b.modules, [](const Module& m) {
        StorageDictionary d;
        d.Set("Kind", m.kind);
        d.Set("Level", m.level);
        d.Set("Active", m.active);
        return d;
      });
    }
    node.Set("Animals", island.animals, [](const Animal& a) {
      StorageDictionary d;
      d.Set("Species", a.species);
      d.Set("Name", a.name);
      d.Set("Habitat", a.habitat);
      d.Set("Age", a.age);
      d.Set("Happiness", a.happiness);
      d.Set("Fed", a.fed);
      d.Set("Baby", a.baby);
      return d;
    });
    node.Set("Walkers", island.walkers, [](const Walker& w) {
      StorageDictionary d;
      d.Set("Kind", w.kind);
      d.Set("Target", w.target);
      d.Set("X", w.x);
      d.Set("Y", w.y);
      d.Set("Mood", w.mood);
      d.Set("Spent", w.spent);
      return d;
    });
  }
  StorageDictionary quests = game.GetStorageDict("QuestManager");
  for (const Quest& q : park.quests) {
    // Keyed by quest id, which therefore has to be unique in the park.
    StorageDictionary d = quests.GetStorageDict(q.id);
    d.Set("Progress", q.progress);
    d.Set("Goal", q.goal);
    d.Set("Completed", q.completed);
    d.Set("Started", q.started);
  }
  StorageDictionary statistics = game.GetStorageDict("Statistics");
  for (const Stat& s : park.statistics) statistics.Set(s.name, s.value);
  StorageDictionary wallet = game.GetStorageDict("Wallet");
  for (const Stat& s : park.wallet) wallet.Set(s.name, s.value);
  StorageDictionary tutorials = game.GetStorageDict("TutorialManager");
  // The position becomes the key: three tutorials give "0", "1" and "2". The cast hands Set a
  // plain bool whatever the list's element type.
  for (size_t t = 0; t < park.tutorials.size(); ++t)
    tutorials.GetStorageDict(std::to_string(t)).Set("IsCompleted", static_cast<bool>(park.tutorials[t]));
}

inline fernwake::bench::Park ProtoOf(const Park& park) {
  fernwake::bench::Park out;
  out.set_name(park.name);
  out.set_saved(park.saved);
  for (const Island& island : park.islands) {
    // The add_ and mutable_ calls return pointers owned by the message, so nothing here is freed
    // by hand.
    auto* node = out.add_islands();
    node->set_name(island.name);
    for (const Building& b : island.buildings) {
      auto* object = node->add_grid();
      // Repeated entries carry no key, so what names a node in the save tree (island name, cell,
      // quest id) is stored as a field.
      object->set_cell(b.cell);
      object->set_prefab_name(b.prefab);
      // The first mutable_tile call creates the tile and the second returns the same one, so both
      // values end up together.
      object->mutable_tile()->set_unique_identifier(b.id);
      object->mutable_tile()->set_rotation(b.rotation);
      auto* building = object->mutable_building();
      building->set_level(b.level);
      building->set_last_collected(b.lastCollected);
      building->set_profit(b.profit);
      for (int32_t w : b.workers) building->add_workers(w);
      for (const Module& m : b.modules) {
        auto* module = building->add_modules();
        module->set_kind(m.kind);
        module->set_level(m.level);
        module->set_active(m.active);
      }
    }
    for (const Animal& a : island.animals) {
      auto* d = node->add_animals();
      d->set_species(a.species);
      d->set_name(a.name);
      d->set_habitat(a.habitat);
      d->set_age(a.age);
      d->set_happiness(a.happiness);
      d->set_fed(a.fed);
      d->set_baby(a.baby);
    }
    for (const Walker& w : island.walkers) {
      auto* d = node->add_walkers();
      d->set_kind(w.kind);
      d->set_target(w.target);
      d->set_x(w.x);
      d->set_y(w.y);
      d->set_mood(w.mood);
      d->set_spent(w.spent);
    }
  }
  for (const Quest& q : park.quests) {
    auto* d = out.add_quests();
    d->set_id(q.id);
    d->set_progress(q.progress);
    d->set_goal(q.goal);
    d->set_completed(q.completed);
    d->set_started(q.started);
  }
  // Statistics and wallet are maps: a repeated name keeps its last value, and protobuf does not
  // promise an order for the entries when serializing.
  for (const Stat& s : park.statistics) (*out.mutable_statistics())[s.name] = s.value;
  for (const Stat& s : park.wallet) (*out.mutable_wallet())[s.name] = s.value;
  // No index is stored; a tutorial is known by its position alone, so the order must stay that of
  // the park.
  for (bool t : park.tutorials) out.add_tutorials(t);
  return out;
}

}  // namespace park_tree
