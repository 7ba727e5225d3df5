// What the player has earned, as a save table holds it: stage states, hints opened,
// stickers, bonus prizes, best bonus scores and bonus levels cleared. Each of these only
// ever rises in play, so a save that reads lower than another in any one of them has
// lost something. The rows are read back the way the store reads them, so a value the
// game could not read counts as nothing earned.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

class SqlConnection;

class SaveProgress {
 public:
  // The save keys that hold progress.
  static const std::vector<std::string>& keys();

  // The progress rows of table on conn; none when the table does not read.
  static std::optional<SaveProgress> read(SqlConnection& conn, const std::string& table);

  // Adds one stored row (its value text and type code).
  void addRow(const std::string& key, const std::string& text, const std::string& code);

  // Nothing earned at all.
  bool empty() const { return records_.empty(); }
  // The first record in which this holds less than other, as "stageStatArr[3] 3 < 5";
  // "" when it holds no less anywhere.
  std::string lossAgainst(const SaveProgress& other) const;

 private:
  void add(const std::string& where, const platform::Value& value);

  std::map<std::string, long long> records_;  // only what is above 0
};
