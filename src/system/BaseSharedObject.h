// The save store as the rest of the game sees it: one key-value map `data` that every
// part reads and writes, `flush` to write the changes to disk, the backup made at
// scene changes, and the device-to-device transfer. Every operation here is neutral;
// MySqlLite is the store that does the work.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/value.h"

class BaseSharedObject {
 public:
  using Data = std::map<std::string, platform::Value>;
  // Positional parameters of a statement.
  using Params = std::vector<platform::Value>;
  // One result row: column name to value.
  using Row = std::map<std::string, platform::Value>;
  // Column and value pairs of the statement builders, in column order.
  using Values = std::vector<std::pair<std::string, std::string>>;
  using SendCallback = std::function<void(int result, const std::string& key, const std::string& id)>;
  using ResultCallback = std::function<void(int result)>;

  virtual ~BaseSharedObject() = default;

  // An imported save waits for a restart; memory only.
  bool torikomiSaikidou = false;
  Data data;

  static BaseSharedObject* getLocal(const std::string& appPrefix, const std::vector<std::string>& copyTables = {},
                                    const std::string& sdPath = "");
  static BaseSharedObject* getInstance();
  static double spaceAvailable() { return -1; }
  static std::string version() { return ""; }
  static std::string description() { return ""; }
  static void close(const std::string& fileName);

  virtual bool flush() { return false; }
  virtual void sendSaveCan(const std::string& key, const std::string& id, ResultCallback callback);
  virtual void sendSaveData(SendCallback callback);
  virtual void getSaveData(const std::string& key, const std::string& id, ResultCallback callback);
  virtual void backupEXE() {}
  virtual void selectActionMaster(const std::string& sql, const Params& params = {});
  virtual void selectAction(const std::string& sql, const Params& params = {});
  virtual void execute(const std::string& sql, const Params& params = {});
  virtual void traceFlush(bool on);
  virtual void traceLastSQL() {}
  virtual void traceRow(const Row& row);
  virtual int getResultLength() { return -1; }
  virtual std::optional<Row> fetchRow() { return std::nullopt; }
  virtual std::string getNow() { return ""; }
  virtual std::string getTime() { return ""; }
  virtual void deleteAction(const std::string& table, const std::string& where, const Params& whereParams = {});
  virtual void updateAction(const std::string& table, const Values& values, const std::string& where,
                            const Params& whereParams = {});
  virtual void insertAction(const std::string& table, const Values& values);
  virtual bool isDebug() { return false; }
  virtual double size() { return -1; }
  virtual void viewAlertMessage() {}
  virtual void clear() {}
};
