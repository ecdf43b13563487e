/*
 * Checks that a fatal signal leaves a crash report on disk and that the next start announces it
 * once. The crash happens in a forked child, so the test process survives to read the child's end
 * status and the files it left in the shared directory. BuglyController is then added to a fresh
 * scene twice, to compare the first start after a crash with the one after that.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/services/BuglyController.h"
#include "game/services/CrashReporter.h"
#include "game/ui/services/ServiceTexts.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

namespace fs = std::filesystem;

class CrashReportTest : public result_test::ResultTest {
 protected:
  // The reporter is installed for the whole process, so it is removed before the next test.
  ~CrashReportTest() override { CrashReporter::Uninstall(); }

  /// A child process that installs the reporter, logs a line and dies of `sig`; its end status.
  int CrashChild(int sig) {
    const pid_t pid = fork();
    if (pid == 0) {
      CrashReporter::Install(dir.path(), "crossway-test", "9.9.9");
      engine::Log::Info("driving onto the bridge");
      raise(sig);
      // Reached only if the signal did not end the child. _exit skips the cleanup inherited from
      // the test process, and the normal exit status then fails the WIFSIGNALED check.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  std::vector<fs::path> Reports() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir / CrashReporter::kFolder))
      if (e.path().extension() == ".txt") out.push_back(e.path());
    return out;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(CrashReportTest, AFatalSignalWritesAReportAndTheProcessStillDiesOfIt) {
  const struct {
    int sig;
    const char* name;
  } cases[] = {{SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each signal starts with no report folder, so exactly one report must come from this child.
    fs::remove_all(dir / CrashReporter::kFolder);
    const int status = CrashChild(c.sig);
    // True only for a process ended by a signal; a handler that wrote its report and then called
    // exit would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.sig);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports.front());
    EXPECT_NE(report.find(std::string("(") + c.name + ")"), std::string::npos) << report;
    EXPECT_NE(report.find("version: 9.9.9"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("[info] driving onto the bridge"), std::string::npos) << "the last log lines: " << report;
    EXPECT_EQ(fs::status(reports.front()).permissions() & fs::perms::others_read, fs::perms::none);
  }
}

TEST_F(CrashReportTest, TheNextStartSaysOnceThatAReportWasWritten) {
  // The reporter was installed in the child alone, so this process has a report on disk but no
  // reporter until the controller adds one.
  ASSERT_TRUE(WIFSIGNALED(CrashChild(SIGSEGV)));
  StartScene(1);
  engine::LogCapture log;
  auto* first = engine::GameObject::Create("Services")->AddComponent<BuglyController>();
  Frames(1);
  EXPECT_EQ(first->announced(), 1);
  EXPECT_EQ(TipText(), Localization::Instance()->GetString(service_texts::CRASH_REPORTED));
  EXPECT_TRUE(CrashReporter::Installed());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "BuglyController: crash reporting started"));

  // The start after that has nothing new to say.
  CrashReporter::Uninstall();
  StartScene(1);
  auto* second = engine::GameObject::Create("Services")->AddComponent<BuglyController>();
  Frames(1);
  EXPECT_EQ(second->announced(), 0);
  EXPECT_EQ(TipText(), "");
  EXPECT_EQ(Reports().size(), 1u) << "the report stays";
}

}  // namespace
