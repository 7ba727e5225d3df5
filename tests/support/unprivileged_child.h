// Runs a check in a child process that file permissions bind: as root it first becomes
// the unprivileged user "nobody", so a case about rights holds when the tests run as
// root too. The child reports in text, since gtest's assertions do not reach the parent.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace testsupport {

// Runs body in the child; what it reported ("" when all held).
inline std::string inUnprivilegedChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(pipeEnds[0]);
    std::string report;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      report = std::string("cannot give up root: ") + std::strerror(errno);
    } else {
      report = body();
    }
    if (!report.empty() && write(pipeEnds[1], report.data(), report.size()) < 0) report.clear();
    close(pipeEnds[1]);
    _exit(report.empty() ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the child died: " + report;
  if (WEXITSTATUS(status) != 0 && report.empty()) return "the child failed without a report";
  return report;
}

// Checks that gather what did not hold, for a child's report.
struct Report {
  std::string text;
  void expect(bool holds, const std::string& what) {
    if (!holds) text += what + "\n";
  }
};

}  // namespace testsupport
