// One file of the application's storage folder holding objects in the AMF 3 object
// encoding, one after another: write_new leaves exactly one, write_append adds one
// after those already there, read gives back the first. Every operation opens the
// file and closes it again.
//
// The name is a plain file name inside the storage folder; a name that would reach
// outside it (a path separator, "." or "..") is refused with a log line and every
// operation on it fails.
#pragma once

#include <string>

#include "common/Amf3Value.h"

class MyFile {
 public:
  explicit MyFile(const std::string& fileName);

  // The resolved path; "" for a refused name.
  const std::string& fileUrl() const { return fileUrl_; }

  // False (with a log line) when the file cannot be written.
  bool write_new(const Amf3Value& object);
  bool write_append(const Amf3Value& object);
  // Null when the file is missing, and also, with a log line, when it cannot be read
  // or does not start with a readable object.
  Amf3Value read() const;
  void _delete();
  bool exists() const;

 private:
  bool write(const Amf3Value& object, bool append);
  static bool isPlainName(const std::string& name);

  std::string fileUrl_;
};
