// The flush of the save map: every key whose value differs from the snapshot is
// written in one transaction, and the snapshot takes the new values only once that
// transaction has committed.
#include <optional>
#include <utility>
#include <vector>

#include "system/OneSQL.h"
#include "system/SaveCodec.h"
#include "tessel/core/Log.h"

namespace {

const char* const kOneSQLFlushLogClass = "OneSQL";

// One edit of the snapshot, collected while the loop still compares against the old values, so a
// rollback has nothing to undo in memory.
struct SnapshotChange {
  std::string key;
  std::optional<platform::Value> value;  // none: the key leaves the snapshot
};

// A name the statement does not use has index 0 and is skipped. SQLITE_TRANSIENT makes SQLite take
// its own copy, so text may go away before the step.
void bindText(sqlite3_stmt* stmt, const char* name, const std::string& text) {
  int index = sqlite3_bind_parameter_index(stmt, name);
  if (index > 0) sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// Walks the map only: a key that is merely missing from it keeps its row and its snapshot entry.
// To delete a row, the key must stay in the map with a null value.
bool OneSQL::flush(Data& map, Data& snapshot, SqlStatement& insert, SqlStatement& update, SqlStatement& remove) {
  if (isHalted() || !write_.isOpen()) return false;

  std::vector<SnapshotChange> changes;
  bool inTransaction = false;
  bool refused = false;
  std::string failure;
  int failureCode = SQLITE_OK;
  flushFlg_ = 1;

  // Runs one keyed statement; rowsChanged tells how many rows it touched.
  auto run = [&](SqlStatement& statement, const std::string& key, const SaveCodec::Encoded* encoded,
                 int& rowsChanged) -> int {
    // The transaction starts with the first statement, so a flush that finds no difference takes
    // no write lock and skips the COMMIT.
    if (!inTransaction) {
      if (!write_.exec("BEGIN IMMEDIATE")) return write_.lastCode();
      inTransaction = true;
    }
    sqlite3_stmt* stmt = statement.ready(write_);
    // A null statement must never be reported as success, hence the fallback code.
    if (!stmt) return write_.lastCode() == SQLITE_OK ? SQLITE_ERROR : write_.lastCode();
    bindText(stmt, ":key", key);
    if (encoded) {
      bindText(stmt, ":value", encoded->text);
      bindText(stmt, ":type", encoded->code);
    }
    int rc = sqlite3_step(stmt);
    // After a failed step this count still belongs to an earlier statement, so rows is looked at
    // only when rc is SQLITE_OK.
    rowsChanged = sqlite3_changes(write_.handle());
    if (rc != SQLITE_DONE) {
      rc = sqlite3_extended_errcode(write_.handle());
      write_.noteError(rc, sqlite3_errmsg(write_.handle()));
    }
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };

  for (auto& [key, value] : map) {
    auto before = snapshot.find(key);
    // A null in the snapshot means there is no row, so a later value goes through insert, not
    // update.
    const bool stored = before != snapshot.end() && !before->second.isNullish();
    int rows = 0;
    int rc = SQLITE_OK;

    if (value.isNullish()) {
      // Deleted once, then forgotten: a key left at null costs nothing afterwards.
      if (stored) rc = run(remove, key, nullptr, rows);
      if (rc == SQLITE_OK && before != snapshot.end()) changes.push_back({key, std::nullopt});
    } else {
      SaveCodec::Encoded encoded = SaveCodec::encode(value);
      if (!encoded.ok()) {
        // A refused value does not stop the flush: the other keys are still written, and this one
        // is tried again next time because its snapshot entry stays as it was.
        refused = true;
        if (refusedKeys_.insert(key).second) {
          tessel::Log::logWarning(kOneSQLFlushLogClass,
                                  "flush() @ \"" + key + "\" not saved, it keeps its stored value: " + encoded.refusal);
        }
        continue;
      }
      refusedKeys_.erase(key);
      if (!stored) {
        rc = run(insert, key, &encoded, rows);
        // A row written behind the map's back: bring it up to date instead.
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
          rc = run(update, key, &encoded, rows);
          // An update that matches no row is no error to SQLite; without this test the value would
          // enter the snapshot unsaved.
          if (rc == SQLITE_OK && rows != 1) {
            rc = SQLITE_CONSTRAINT_PRIMARYKEY;
            write_.noteError(rc, "the row that blocked the insert cannot be updated");
          }
        }
      } else if (SaveCodec::changed(value, before->second)) {
        rc = run(update, key, &encoded, rows);
        // A row deleted behind the map's back: write it again.
        if (rc == SQLITE_OK && rows == 0) rc = run(insert, key, &encoded, rows);
      } else {
        continue;
      }
      if (rc == SQLITE_OK) changes.push_back({key, SaveCodec::clone(value)});
      if (rc == SQLITE_OK && traceFlush_)
        tessel::Log::logInfo(kOneSQLFlushLogClass, "flush() @ " + key + " = " + encoded.text);
    }
    if (rc != SQLITE_OK) {
      failure = "\"" + key + "\": " + std::to_string(rc) + " " + write_.lastError();
      failureCode = rc;
      // The whole transaction is rolled back anyway, so the remaining keys are not tried.
      break;
    }
  }

  if (failure.empty() && inTransaction && !write_.exec("COMMIT")) {
    failure = "COMMIT: " + std::to_string(write_.lastCode()) + " " + write_.lastError();
    failureCode = write_.lastCode();
  }
  flushFlg_ = 0;
  if (!failure.empty()) {
    // Copied before the rollback, which works on the same connection and could replace the last
    // error.
    const std::string message = write_.lastError();
    rollback();
    tessel::Log::logError(kOneSQLFlushLogClass, "flush() @ Rolled back, nothing of this flush was saved: " + failure);
    flushFailing_ = true;
    showFlushFailure(failureCode, message);
    return false;
  }
  // Reached whenever no statement failed, even if nothing had to be written or a value was
  // refused.
  if (flushFailing_) {
    flushFailing_ = false;
    tessel::Log::logInfo(kOneSQLFlushLogClass, "flush() @ Saving works again.");
    if (flushPanelUp_) {
      flushPanelUp_ = false;
      panel_.hide();
    }
  }

  bool wrote = inTransaction;
  for (auto& change : changes) {
    if (change.value) {
      snapshot[change.key] = std::move(*change.value);
    } else {
      snapshot.erase(change.key);
    }
  }
  if (wrote) backUpupdFlg_ = 1;
  // With three changed keys and one refused, two rows are committed, the snapshot takes those two,
  // and the result is still false.
  return !refused;
}
