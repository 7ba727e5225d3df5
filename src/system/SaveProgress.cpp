/*
 * Reads the progress rows of a save table and flattens them into a map from a path such as
 * "stageStatArr[3]" to a number, so that two saves can be compared record by record. read() runs
 * one query for the keys and gives its rows to addRow(), which decodes them; add() then walks
 * nested arrays. lossAgainst() compares two finished maps.
 */
#include "system/SaveProgress.h"

#include <sqlite3.h>

#include "system/OneSQLConnection.h"
#include "system/SaveCodec.h"

namespace {

std::string columnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (!text) return "";
  // The length is asked for after the text, because fetching the text may convert the value and
  // change its size.
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

const std::vector<std::string>& SaveProgress::keys() {
  // The bonus levels the player picks go up and down, so they are not among these.
  static const std::vector<std::string> progressKeys{"stageStatArr",    "hintKaihoArr",    "stickerKaihoArr",
                                                     "bonasStageItem",  "bonasStageScore", "bonasStageSTAT"};
  return progressKeys;
}

std::optional<SaveProgress> SaveProgress::read(SqlConnection& conn, const std::string& table) {
  if (!conn.isOpen()) return std::nullopt;
  std::string sql = "SELECT key, value, type FROM " + table + " WHERE key IN (";
  for (size_t i = 0; i < keys().size(); ++i) sql += i ? ",?" : "?";
  sql += ")";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    conn.noteError(sqlite3_extended_errcode(conn.handle()), sqlite3_errmsg(conn.handle()));
    sqlite3_finalize(stmt);
    return std::nullopt;
  }
  for (size_t i = 0; i < keys().size(); ++i) {
    // SQLITE_STATIC makes SQLite use the pointer without copying; that holds because keys()
    // returns a static vector. Parameters count from 1.
    sqlite3_bind_text(stmt, static_cast<int>(i) + 1, keys()[i].c_str(), -1, SQLITE_STATIC);
  }
  SaveProgress progress;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) progress.addRow(columnText(stmt, 0), columnText(stmt, 1), columnText(stmt, 2));
  if (rc != SQLITE_DONE) conn.noteError(sqlite3_extended_errcode(conn.handle()), sqlite3_errmsg(conn.handle()));
  sqlite3_finalize(stmt);
  // Rows read before the failure are thrown away, or the missing ones would look like progress
  // lost.
  if (rc != SQLITE_DONE) return std::nullopt;
  return progress;
}

void SaveProgress::addRow(const std::string& key, const std::string& text, const std::string& code) {
  // A row the store could not decode gives the game nothing: it counts as nothing earned.
  if (auto value = SaveCodec::decode(text, code)) add(key, *value);
}

void SaveProgress::add(const std::string& where, const platform::Value& value) {
  if (value.isArrayKind()) {
    const auto& elements = value.elements();
    // The array [2, [0, 5]] under "hintKaihoArr" gives "hintKaihoArr[0]" = 2 and
    // "hintKaihoArr[1][1]" = 5; the 0 leaves no record.
    for (size_t i = 0; i < elements.size(); ++i) add(where + "[" + std::to_string(i) + "]", elements[i]);
    return;
  }
  const long long earned = value.toInt();
  if (earned > 0) records_[where] = earned;
}

std::string SaveProgress::lossAgainst(const SaveProgress& other) const {
  // Follows string order, so "[10]" comes before "[2]". Records that this holds and other lacks
  // are no loss and are not visited.
  for (const auto& [where, theirs] : other.records_) {
    auto mine = records_.find(where);
    const long long held = mine == records_.end() ? 0 : mine->second;
    if (held < theirs) return where + " " + std::to_string(held) + " < " + std::to_string(theirs);
  }
  return "";
}
