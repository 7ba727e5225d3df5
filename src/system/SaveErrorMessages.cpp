#include "system/SaveErrorMessages.h"

#include "platform/text/text_field.h"

namespace saveerror {

namespace {
const std::string kRestartSteps =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>";
const std::string kMessageIdeographicSpace = "\u3000";
}  // namespace

std::string groupDigits(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

std::string freeSpaceShort(long long freeBytes) {
  return "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + groupDigits(freeBytes) + " byte";
}

std::string masterMissing() { return "マスターデータが存在しません"; }

std::string masterUnreadable(int code) {
  return "<br> エラーコード：" + std::to_string(code) + kMessageIdeographicSpace +
         "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kRestartSteps;
}

std::string saveUnreadable(int code, const std::string& backupDate) {
  return "<br> エラーコード：" + std::to_string(code) + kMessageIdeographicSpace + "\t" +
         "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kRestartSteps +
         "<br> "
         "【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>" +
         "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + backupDate +
         "】 までのデータになります。以降のデータは消失します。<br>" +
         "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

std::string saveUnreadableButton() { return "バックアップデータを使う"; }

std::string recoverySucceeded() { return "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。"; }

std::string recoveryFailed() { return "バックアップデータから復旧できませんでした。"; }

std::string writeFailed(long long freeBytes) {
  return "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
         groupDigits(freeBytes) + " byte";
}

std::string saveUnwritable(const std::string& where) {
  return "<br>セーブデータを保存できません。<br>保存先のフォルダまたはファイルに書き込みができません。<br>"
         "<br>場所と理由：<br>" +
         platform::escapeMarkup(where) +  // the panel shows markup; a path may hold any character
         "<br><br>セーブデータは消えずに残っています。<br>書き込みができるようにしてから、アプリを再起動してください。";
}

std::string sqlError(int code, const std::string& message, const std::string& description) {
  return "SQLエラー<br>-------------------<br>" + std::string("<br>") + std::to_string(code) + "<br>" + message + "<br>" +
         description;
}

}  // namespace saveerror
