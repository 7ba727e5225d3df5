// The save store: the key-value map kept as typed rows of the table etc_data_<prefix>
// in the user database. The map is read whole when the store opens; flush writes
// what changed since the snapshot of the last read or write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/BaseSharedObject.h"

class OneSQL;
class SaveTransfer;
class SqlStatement;

class MySqlLite : public BaseSharedObject {
 public:
  // After a failed flush the changes wait in the map; the flush is tried again this
  // long after each failure, and earlier calls do not touch the disk.
  static constexpr double FLUSH_RETRY_MS = 5000;

  // The store of that prefix, opened, loaded and registered on the first call.
  static MySqlLite* getLocal(const std::string& appPrefix, const std::vector<std::string>& copyTables = {},
                             const std::string& sdPath = "");
  // The store registered first, or none.
  static MySqlLite* getInstance();
  // Closes every store and the database layer (end of the program, tests).
  static void shutdown();

  ~MySqlLite() override;

  bool flush() override;
  void sendSaveCan(const std::string& key, const std::string& id, ResultCallback callback) override;
  void sendSaveData(SendCallback callback) override;
  void getSaveData(const std::string& key, const std::string& id, ResultCallback callback) override;
  void backupEXE() override;
  void selectActionMaster(const std::string& sql, const Params& params = {}) override;
  void selectAction(const std::string& sql, const Params& params = {}) override;
  void execute(const std::string& sql, const Params& params = {}) override;
  void traceFlush(bool on) override;
  void traceLastSQL() override;
  void traceRow(const Row& row) override;
  int getResultLength() override;
  std::optional<Row> fetchRow() override;
  std::string getNow() override;
  std::string getTime() override;
  void deleteAction(const std::string& table, const std::string& where, const Params& whereParams = {}) override;
  void updateAction(const std::string& table, const Values& values, const std::string& where,
                    const Params& whereParams = {}) override;
  void insertAction(const std::string& table, const Values& values) override;

  long long getDBSize() const;
  long long getSpaceSIze() const;
  std::string getUserDB_PATH() const;
  std::string getbackupDB_PATH() const;
  std::string getMsterDB_PATH() const;
  void _open();
  void _close();

  const std::string& appPrefix() const { return prefix_; }
  OneSQL& layer() { return *sql_; }
  // The values as last read from or written to the database.
  const Data& dataLast() const { return dataLast_; }

 private:
  MySqlLite(std::string prefix, OneSQL& layer);
  void load();
  void scheduleRetry();
  std::string tableName() const { return "etc_data_" + prefix_; }

  std::string prefix_;
  OneSQL* sql_;
  Data dataLast_;
  std::shared_ptr<SqlStatement> insert_, update_, delete_;
  double nextRetryMs_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // retry timers outliving the store do nothing
  // The device-to-device transfer, made on its first use.
  std::unique_ptr<SaveTransfer> transfer_;
  SaveTransfer& transfer();
};
