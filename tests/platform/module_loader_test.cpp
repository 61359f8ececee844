/*
 * Covers finding a module file, loading it and doing without it. The program's own path decides
 * the module's path; the loader then checks the file, its entry and its version, and returns null
 * with a reason on failure. A printer can be made from such a reason and reports it on use.
 */
#include "platform/module_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/loadable_modules.h"
#include "platform/printing/spooler_printer.h"

namespace velmar::platform {
namespace {

TEST(ModulePath, BuildTreeElseInstalledFolderBesideTheProgram) {
  struct Case {
    const char* exe;
    const char* expected;
  };
  const Case cases[] = {
      {"/src/build/velmar-quiz", "/src/build/m.so"},
      {"/src/build/tests/platform/test", "/src/build/m.so"},
      // Only inside the build folder itself, not one whose name starts alike.
      {"/src/build-asan/velmar-quiz", "/src/build-asan/../lib/velmar-quiz/m.so"},
      {"/usr/bin/velmar-quiz", "/usr/bin/../lib/velmar-quiz/m.so"},
      // Nothing relative to the current folder.
      {"velmar-quiz", ""},
      {"bin/velmar-quiz", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    // The result is plain joined text with its ".." left in. An empty result means that the
    // program's folder is unknown, which load_module refuses in a test below.
    EXPECT_EQ(module_path(c.exe, "m.so", "/src/build", "../lib/velmar-quiz"), c.expected) << c.exe;
  }
  // No build folder known: always the installed one.
  EXPECT_EQ(module_path("/x/velmar-quiz", "m.so", "", "../lib/velmar-quiz"), "/x/../lib/velmar-quiz/m.so");
}

TEST(LoadModule, LoadsTheBuildsModulesOfTheirVersion) {
  std::string error;
  // Type, file, entry and version must all belong to the same module, as the compiler cannot check
  // a type against a file loaded at run time.
  const auto* pictures = load_own_module<PicturesModule>(kPicturesModuleFile, kPicturesModuleEntry,
                                                         kPicturesModuleVersion, &error);
  ASSERT_NE(pictures, nullptr) << error;
  EXPECT_EQ(pictures->delete_kitty(5), "\033_Ga=d,d=I,i=5,q=2\033\\");
  const auto* cups =
      load_own_module<CupsModule>(kCupsModuleFile, kCupsModuleEntry, kCupsModuleVersion, &error);
  ASSERT_NE(cups, nullptr) << error;
  EXPECT_EQ(cups->make_printer("office")->describe(), "lp:office");
}

TEST(LoadModule, RefusesWhatIsNoModuleOfThisVersion) {
  // A module that really exists, so that the last two cases get past opening the file and fail on
  // the version or the entry.
  const std::string pictures = own_module_path(kPicturesModuleFile);
  struct Case {
    std::string path;
    const char* entry;
    int version;
    const char* says;
  };
  // A bare file name is refused like an empty one; dlopen would look for a name without a slash in
  // the system's library folders.
  const Case cases[] = {
      {"/nonexistent/velmar-cups.so", kCupsModuleEntry, kCupsModuleVersion, "No such file"},
      {"", kCupsModuleEntry, kCupsModuleVersion, "the program's own folder is not known"},
      {"velmar-cups.so", kCupsModuleEntry, kCupsModuleVersion, "the program's own folder is not known"},
      {pictures, kPicturesModuleEntry, kPicturesModuleVersion + 1, "version 1 where 2 is needed"},
      {pictures, kCupsModuleEntry, kCupsModuleVersion, "no entry velmar_cups_module"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(load_module(c.path, c.entry, c.version, &error), nullptr) << c.path;
    EXPECT_NE(error.find("module " + c.path + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(UnloadedPrinter, IsNeverReadyAndEveryPrintoutFailsWithTheReason) {
  auto printer = make_unloaded_printer("lp:office", "module /x/velmar-cups.so: cannot open");
  EXPECT_EQ(printer->status(), kPrinterNotReady);
  EXPECT_EQ(printer->describe(), "lp:office");
  // The braces run in order, so write is called after a start that has already failed, and must
  // give the same reason.
  for (const Status& status : {printer->start("Quiz", {}), printer->write("text")}) {
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message, "lp:office: module /x/velmar-cups.so: cannot open");
  }
  EXPECT_FALSE(printer->printing());
}

}  // namespace
}  // namespace velmar::platform
