// Moving the save to another device through the maker's server: sending this
// device's save (a key and an id come back for the player to type in elsewhere),
// cancelling a sent save, and receiving one, which takes effect at the next start.
//
// Every operation whose first request goes out answers its callback exactly once.
// A received save replaces the user database only after the server has confirmed it
// and only as a fresh database built from its rows; on any failure the old save
// stays as it is and the store goes on saving. The key and id never reach a log line.
#pragma once

#include <memory>
#include <string>

#include "system/BaseSharedObject.h"
#include "system/MyHTTP.h"

class MySqlLite;

class SaveTransfer {
 public:
  using SendCallback = BaseSharedObject::SendCallback;
  using ResultCallback = BaseSharedObject::ResultCallback;

  // The largest save database that is sent or accepted.
  static constexpr long long MAX_SAVE_BYTES = 4 * 1024 * 1024;

  explicit SaveTransfer(MySqlLite& store);
  ~SaveTransfer();

  void sendSaveData(SendCallback callback);
  void sendSaveCan(const std::string& key, const std::string& id, ResultCallback callback);
  void getSaveData(const std::string& key, const std::string& id, ResultCallback callback);

  // 16 letters drawn from a-z and A-Z.
  static std::string makeUserId();
  // The requester, made on first use for the maker's server.
  MyHTTP& http();

 private:
  bool busy(const char* operation);
  int appId() const;
  std::string tableName() const;

  void get_savekey_response(const MyHTTP::Result& result, SendCallback callback);
  void sendSaveDataIN(SendCallback callback);
  void save_json_response(const MyHTTP::Result& result, SendCallback callback);
  void save_can_response(const MyHTTP::Result& result, ResultCallback callback);
  void get_json_response(const MyHTTP::Result& result, ResultCallback callback);
  void save_check_response(const MyHTTP::Result& result, ResultCallback callback);
  bool installReceived();

  MySqlLite& store_;
  std::unique_ptr<MyHTTP> http_;
  std::string http_domain_;
  std::string key_, id_;  // of the transfer under way
  struct ReceivedRows;
  std::unique_ptr<ReceivedRows> rows_;
};
