/*
 * Stores AMF 3 values in one file of the storage folder and reads the first one back. The
 * constructor settles the path once; a refused name leaves it empty, and each operation tests for
 * that before touching the disk. Both writing methods go through write and differ only in the open
 * mode.
 */
#include "common/MyFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/Amf3Reader.h"
#include "common/Amf3Writer.h"
#include "system/AppStorage.h"
#include "tessel/core/Log.h"

namespace {

const std::string kMyFileClass = "MyFile";

}  // namespace

bool MyFile::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Both kinds of slash are refused on every platform, and so is a zero byte, which would cut the
  // path short in system calls.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

MyFile::MyFile(const std::string& fileName) {
  if (!isPlainName(fileName)) {
    tessel::Log::logError(kMyFileClass, "MyFile @ not a plain file name, refused: " + fileName);
    return;
  }
  fileUrl_ = AppStorage::join(AppStorage::folder(), fileName);
}

bool MyFile::write_new(const Amf3Value& object) { return write(object, false); }

bool MyFile::write_append(const Amf3Value& object) { return write(object, true); }

bool MyFile::write(const Amf3Value& object, bool append) {
  const char* method = append ? "write_append @ " : "write_new @ ";
  if (fileUrl_.empty()) return false;
  // Opening a stream creates a missing file but not a missing folder.
  AppStorage::ensureFolder(AppStorage::folder());
  // The value is encoded in full before the file is opened, because opening with trunc already
  // empties it.
  Amf3Value::Bytes bytes = Amf3Writer::encode(object);
  std::ofstream out(fileUrl_, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!out) {
    tessel::Log::logError(kMyFileClass, method + std::string("cannot open ") + fileUrl_);
    return false;
  }
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may show only now; the test has to come
  // after it.
  out.close();
  if (!out) {
    tessel::Log::logError(kMyFileClass, method + std::string("cannot write ") + fileUrl_);
    return false;
  }
  return true;
}

Amf3Value MyFile::read() const {
  if (!exists()) return Amf3Value::null();
  std::ifstream in(fileUrl_, std::ios::binary);
  if (!in) {
    tessel::Log::logError(kMyFileClass, "read @ cannot open " + fileUrl_);
    return Amf3Value::null();
  }
  Amf3Value::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  // Only the first value is decoded, so anything appended behind it is ignored.
  auto value = Amf3Reader::decode(bytes, &error);
  if (!value) {
    tessel::Log::logError(kMyFileClass, "read @ " + fileUrl_ + ": " + error);
    return Amf3Value::null();
  }
  return *value;
}

void MyFile::_delete() {
  if (fileUrl_.empty()) return;
  std::error_code ec;
  // Removing a missing file returns false with no error set, and is not logged.
  if (!std::filesystem::remove(fileUrl_, ec) && ec)
    tessel::Log::logError(kMyFileClass, "_delete @ cannot delete " + fileUrl_ + ": " + ec.message());
}

bool MyFile::exists() const {
  if (fileUrl_.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(fileUrl_, ec);
}
