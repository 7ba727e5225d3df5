// The named sounds of the game: 298 effects and 25 music tracks with their default
// volumes and passes. Code names sounds only by these texts; the asset classes are
// named nowhere else.
#pragma once

#include <span>

class MySoundManager;

struct SoundRegistryRow {
  const char* name;
  double volume;     // default volume; above 2.5 is stored as 2.5
  int loops = 1;     // passes per play
  const char* asset = nullptr;  // the asset of another entry; none: the asset of this name
};

namespace SoundRegistry {

std::span<const SoundRegistryRow> effects();
std::span<const SoundRegistryRow> music();
// The asset a row plays.
inline const char* assetOf(const SoundRegistryRow& row) { return row.asset ? row.asset : row.name; }
// Registers every row with the mixer, each pass starting at the beginning of its asset.
void registerAll(MySoundManager& sm);

}  // namespace SoundRegistry
