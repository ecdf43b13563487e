// Crossway: the command line picks the windowed game or a headless run of the scene "Main".

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/Session.h"
#include "app/StageViewer.h"
#include "app/WindowedRunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  // A bad command line exits with 2, before any process-wide setting is touched.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "crossway: %s\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", app::VersionText());
    return 0;
  }
  // Has to precede every runner, since it sets the folders, seed and clock they start from.
  app::ConfigureProcess(options);
  // Tested before headless, so a given stage opens the viewer in either case.
  if (!options.stage.empty()) return app::RunStageViewer(options);
  if (options.headless) return app::RunHeadless(options);
  return app::RunWindowed(options);
}
