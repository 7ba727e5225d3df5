/*
 * Keeps one save store per prefix, each loading its table into a live map and a snapshot of the
 * same values. flush hands both to the SQL layer, so that only the differences need writing, and a
 * failed write sets a timer that tries again for as long as the layer reports failure. Queries,
 * paths and backups pass straight through to the layer, device transfers to a helper object.
 * getLocal has to run first, since getInstance opens nothing.
 */
#include "system/MySqlLite.h"

#include <utility>

#include "platform/runtime.h"
#include "platform/timer.h"
#include "system/OneSQL.h"
#include "system/SaveCodec.h"
#include "system/SaveTransfer.h"
#include "tessel/core/Log.h"

namespace {

const char* const kMySqlLiteClass = "MySqlLite";

double nowMs() { return platform::Runtime::current().clock().now(); }

// Stores by prefix, in the order they were opened.
std::vector<std::pair<std::string, std::unique_ptr<MySqlLite>>>& registry() {
  static std::vector<std::pair<std::string, std::unique_ptr<MySqlLite>>> stores;
  return stores;
}

}  // namespace

// copyTables and sdPath count only on the first call for a prefix; later calls find the store by
// its prefix and ignore both.
MySqlLite* MySqlLite::getLocal(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                               const std::string& sdPath) {
  for (auto& [prefix, store] : registry()) {
    if (prefix == appPrefix) return store.get();
  }
  OneSQL* layer = OneSQL::getInstance(appPrefix, copyTables, sdPath);
  std::unique_ptr<MySqlLite> store(new MySqlLite(appPrefix, *layer));
  store->load();
  // Registered only after load, so a lookup finds the store already filled. The vector may move
  // its entries as it grows, but the store itself sits on the heap behind its unique_ptr, so the
  // pointers handed out stay good until shutdown.
  registry().emplace_back(appPrefix, std::move(store));
  return registry().back().second.get();
}

MySqlLite* MySqlLite::getInstance() { return registry().empty() ? nullptr : registry().front().second.get(); }

void MySqlLite::shutdown() {
  // The stores go first, because they hold a raw pointer to the layer and statements prepared by
  // it.
  registry().clear();
  OneSQL::shutdown();
}

MySqlLite::MySqlLite(std::string prefix, OneSQL& layer) : prefix_(std::move(prefix)), sql_(&layer) {}

// Defined here, where SaveTransfer is a complete type, because unique_ptr needs that to delete it.
MySqlLite::~MySqlLite() = default;

void MySqlLite::load() {
  // With a halted layer the map gets no rows and the statements stay null; flush sees the missing
  // insert_ and writes nothing.
  if (sql_->isHalted()) return;
  const std::string table = tableName();
  // The primary key allows one row per key, so the update and the delete below touch at most one
  // row.
  sql_->execute("CREATE TABLE IF NOT EXISTS " + table +
                " (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))");
  insert_ = sql_->keepStatement("INSERT INTO " + table + " (key,value,type) VALUES (:key,:value,:type)");
  update_ = sql_->keepStatement("UPDATE " + table + " SET value = :value, type = :type WHERE key = :key");
  delete_ = sql_->keepStatement("DELETE FROM " + table + " WHERE key = :key");

  sql_->selectAction("select * from " + table);
  while (auto row = sql_->fetchRow()) {
    const std::string key = (*row)["key"].toString();
    const platform::Value& stored = (*row)["value"];
    const std::string text = stored.isNullish() ? "" : stored.toString();
    const std::string code = (*row)["type"].isNullish() ? "" : (*row)["type"].toString();
    auto value = SaveCodec::decode(text, code);
    if (!value) {
      // Kept as its text, so an unchanged map leaves the row as it is.
      tessel::Log::logWarning(kMySqlLiteClass,
                              "getLocal() @ \"" + key + "\" has the unknown type \"" + code + "\"; read as text.");
      value = platform::Value(text);
    }
    // The live map gets a clone, so that a change made inside one of its values does not reach the
    // snapshot, where flush would then see no difference.
    dataLast_[key] = *value;
    data[key] = SaveCodec::clone(*value);
  }
}

bool MySqlLite::flush() {
  if (torikomiSaikidou) return false;
  if (!sql_->isWriteOpen() || !insert_) return false;
  // A failure at 10000 ms sets nextRetryMs_ to 15000: a call at 12000 returns false here, one at
  // 15000 goes through to the disk.
  if (sql_->isFlushFailing() && nowMs() < nextRetryMs_) return false;
  const bool ok = sql_->flush(data, dataLast_, *insert_, *update_, *delete_);
  if (sql_->isFlushFailing()) scheduleRetry();
  return ok;
}

// The player is told on the panel; the game goes on trying, so that what was earned is
// saved as soon as the disk takes it again.
void MySqlLite::scheduleRetry() {
  nextRetryMs_ = nowMs() + FLUSH_RETRY_MS;
  // The timer keeps a raw pointer to the store, so it must check this token before calling flush.
  // The store holds the only lasting owner of alive_, and lock() gives null once the store is
  // gone.
  std::weak_ptr<int> alive = alive_;
  platform::setTimeout(
      [this, alive] {
        if (alive.lock()) flush();
      },
      FLUSH_RETRY_MS);
}

// The device-to-device transfer (SaveTransfer.cpp).
SaveTransfer& MySqlLite::transfer() {
  if (!transfer_) transfer_ = std::make_unique<SaveTransfer>(*this);
  return *transfer_;
}

void MySqlLite::sendSaveCan(const std::string& key, const std::string& id, ResultCallback callback) {
  transfer().sendSaveCan(key, id, std::move(callback));
}

void MySqlLite::sendSaveData(SendCallback callback) { transfer().sendSaveData(std::move(callback)); }

void MySqlLite::getSaveData(const std::string& key, const std::string& id, ResultCallback callback) {
  transfer().getSaveData(key, id, std::move(callback));
}

void MySqlLite::backupEXE() { sql_->backupEXE(); }
void MySqlLite::selectActionMaster(const std::string& sql, const Params& params) { sql_->selectActionMaster(sql, params); }
void MySqlLite::selectAction(const std::string& sql, const Params& params) { sql_->selectAction(sql, params); }
void MySqlLite::execute(const std::string& sql, const Params& params) { sql_->execute(sql, params); }
void MySqlLite::traceFlush(bool on) { sql_->setTraceFlush(on); }
void MySqlLite::traceLastSQL() { tessel::Log::logInfo(kMySqlLiteClass, "traceLastSQL() @ " + sql_->lastSQL()); }

void MySqlLite::traceRow(const Row& row) {
  std::string line;
  // The separator is left out while the line is empty, giving for example "key=a, value=5".
  for (const auto& [column, value] : row) line += (line.empty() ? "" : ", ") + column + "=" + value.toString();
  tessel::Log::logInfo(kMySqlLiteClass, "traceRow() @ " + line);
}

int MySqlLite::getResultLength() { return sql_->getResultLength(); }
std::optional<BaseSharedObject::Row> MySqlLite::fetchRow() { return sql_->fetchRow(); }
std::string MySqlLite::getNow() { return OneSQL::getNow(); }
std::string MySqlLite::getTime() { return OneSQL::getTime(); }

void MySqlLite::deleteAction(const std::string& table, const std::string& where, const Params& whereParams) {
  sql_->deleteAction(table, where, whereParams);
}

void MySqlLite::updateAction(const std::string& table, const Values& values, const std::string& where,
                             const Params& whereParams) {
  sql_->updateAction(table, values, where, whereParams);
}

void MySqlLite::insertAction(const std::string& table, const Values& values) { sql_->insertAction(table, values); }

long long MySqlLite::getDBSize() const { return sql_->getDBSize(); }
long long MySqlLite::getSpaceSIze() const { return sql_->getSpaceSIze(); }
std::string MySqlLite::getUserDB_PATH() const { return sql_->getUserDB_PATH(); }
std::string MySqlLite::getbackupDB_PATH() const { return sql_->getbackupDB_PATH(); }
std::string MySqlLite::getMsterDB_PATH() const { return sql_->getMsterDB_PATH(); }
void MySqlLite::_open() { sql_->_open(); }
void MySqlLite::_close() { sql_->_close(); }
