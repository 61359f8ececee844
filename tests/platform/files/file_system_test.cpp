/*
 * Runs the DOS-style file layer on real temporary folders and compares its answers with what
 * std::filesystem sees on the host. The fixture lays out drives C: and D: afresh for each test,
 * and make() returns a FileSystem that starts on C: at the root. Work that lowers limits, gives up
 * root rights or ends the process runs in a forked child, which reports back through its exit
 * status. The tests cover name lookup, current directories, links, listings, whole-file
 * replacement, open modes and locks.
 */
#include "platform/files/file_system.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/temp_folder.h"

namespace velmar::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Runs fn in a child process (as the unprivileged user "nobody" when asked
// and this test runs as root) and returns its exit status.
int in_child(const std::function<int()>& fn, bool unprivileged = false) {
  // The child leaves through _exit, so it does not run the exit handlers it inherited from the
  // test program.
  pid_t pid = ::fork();
  if (pid == 0) {
    // The group has to change first, since a process that has given up root may no longer set it.
    // Status 99 keeps a failed switch apart from the verdicts of fn.
    if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Death by a signal is reported as 100 plus its number, so signal 9 gives 109 and cannot be
  // taken for a verdict such as 0 or 77.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Drive C: over a course tree with names in mixed case, D: over a second folder.
class FilesTest : public ::testing::Test {
 protected:
  // The mixed case matters: the tests ask for these names in other cases and must be led to the
  // names as the host spells them.
  FilesTest() {
    c.write("Tester/bio/q1.qiz", "Q1");
    c.write("Tester/My Course/Quiz One.QIZ", "ONE");
    c.write("PRINTER.DAT", " 223 \r\n");
    c.write("caf\xC3\xA9.txt", "CAFE");
    d.write("DATA/X.QIZ", "X");
  }

  FileSystem make() { return FileSystem({{'C', c.path()}, {'D', d.path()}}, 'C'); }

  // A path relative to C:'s folder, or an error code's name.
  static std::string outcome(const FileSystem& files, const fs::path& root, std::string_view dos,
                             bool for_create = false) {
    auto r = files.resolve(dos, for_create);
    if (!r.ok()) return "error " + std::to_string(static_cast<int>(r.error().code));
    // resolve() returns a path with its links followed. The root is made canonical too, or a
    // temporary folder reached through a link would give a relative path full of "..".
    return r->lexically_relative(fs::canonical(root)).string();
  }

  TempFolder c, d;
};

// Builds the same text that outcome() gives for a failure, so one expected column can hold either
// a host path or an error.
std::string code(ErrorCode e) { return "error " + std::to_string(static_cast<int>(e)); }

TEST_F(FilesTest, ResolvesDosPathsToHostNames) {
  FileSystem files = make();
  ASSERT_TRUE(files.check().ok());
  // Gives the relative rows below their starting point; "C:" alone stands for this directory and
  // not for the root.
  ASSERT_TRUE(files.change_directory("\\tester").ok());
  struct Case {
    std::string dos;
    std::string host;
  };
  // A missing last name is not_found, while a missing or unusable folder before it is
  // path_not_found. The NUL row passes its length, 10, because a plain literal would end at the
  // NUL and the name would be cut to "BIO\\Q".
  const Case cases[] = {
      {"C:\\TESTER\\BIO\\Q1.QIZ", "Tester/bio/q1.qiz"},
      {"BIO\\Q1.QIZ", "Tester/bio/q1.qiz"},  // relative to C:'s current directory
      {"bio/q1.qiz", "Tester/bio/q1.qiz"},   // "/" as separator, any case
      {"C:BIO\\Q1.QIZ", "Tester/bio/q1.qiz"},
      {".\\BIO\\.\\Q1.QIZ", "Tester/bio/q1.qiz"},
      {"BIO\\..\\BIO\\Q1.QIZ", "Tester/bio/q1.qiz"},
      {"..\\PRINTER.DAT", "PRINTER.DAT"},
      {"..\\..\\..\\PRINTER.DAT", "PRINTER.DAT"},  // ".." stops at the root
      {"\\PRINTER.DAT", "PRINTER.DAT"},
      {"\\printer.dat", "PRINTER.DAT"},
      {"MY COURSE\\quiz one.qiz", "Tester/My Course/Quiz One.QIZ"},
      {"\\CAF\x82.TXT", "caf\xC3\xA9.txt"},  // code page 437 name of a UTF-8 host name
      {"\\", "."},
      {"..", "."},
      {"C:", "Tester"},
      {"BIO\\NOPE.QIZ", code(ErrorCode::not_found)},
      {"NODIR\\Q1.QIZ", code(ErrorCode::path_not_found)},
      {"BIO\\Q1.QIZ\\X", code(ErrorCode::path_not_found)},  // a file is no directory
      {"E:\\X", code(ErrorCode::no_such_drive)},
      {std::string("BIO\\Q\0.QIZ", 10), code(ErrorCode::bad_name)},
      {"BIO\\Q\x1B.QIZ", code(ErrorCode::bad_name)},
      {"BIO\\*.QIZ", code(ErrorCode::bad_name)},
  };
  for (const auto& t : cases) EXPECT_EQ(outcome(files, c.path(), t.dos), t.host) << t.dos;

  auto d_file = files.resolve("D:data\\x.qiz");  // D:'s own current directory, its root
  ASSERT_TRUE(d_file.ok());
  EXPECT_EQ(*d_file, fs::canonical(d.path() / "DATA/X.QIZ"));
}

TEST_F(FilesTest, ErrorsNameTheDosPath) {
  FileSystem files = make();
  ASSERT_TRUE(files.change_directory("TESTER\\BIO").ok());
  // The name is given in lower case and relative to the current directory; the message has to show
  // the full path in capitals.
  auto missing = files.open("q2.qiz", OpenMode::read);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "C:\\TESTER\\BIO\\Q2.QIZ: file not found");
  auto drive = files.open("D:\\DATA", OpenMode::read);
  EXPECT_EQ(drive.error().code, ErrorCode::access_denied);  // a directory is not a file
  auto unmapped = files.change_directory("Q:\\");
  EXPECT_EQ(unmapped.error().code, ErrorCode::no_such_drive);
  EXPECT_EQ(unmapped.error().message, "Q: no such drive");
}

TEST_F(FilesTest, ExactCaseWinsOverOtherCases) {
  c.write("FOO", "upper");
  c.write("foo", "lower");
  // Needs a host file system that keeps FOO and foo apart. "Foo" matches neither exactly, and FOO
  // comes first because O (0x4F) sorts before o (0x6F).
  FileSystem files = make();
  EXPECT_EQ(*files.read_text("FOO"), "upper");
  EXPECT_EQ(*files.read_text("foo"), "lower");
  EXPECT_EQ(*files.read_text("Foo"), "upper");  // no exact name: the bytewise first
}

TEST_F(FilesTest, NewNamesAreCreatedInUpperCase) {
  FileSystem files = make();
  ASSERT_TRUE(files.change_directory("tester\\bio").ok());
  ASSERT_TRUE(files.open("new.scr", OpenMode::create).ok());
  ASSERT_TRUE(files.make_directory("\\newcourse").ok());
  // Only the letter t is raised to T. Byte 0x82 stays as it is and becomes é in the host name, not
  // É.
  ASSERT_TRUE(files.write_text("\\\x82t\x82.txt", "x").ok());
  ASSERT_TRUE(files.write_text("\\printer.dat", " 210 \r\n").ok());  // the existing file, not a second one
  EXPECT_TRUE(fs::is_regular_file(c.path() / "Tester/bio/NEW.SCR"));
  EXPECT_TRUE(fs::is_directory(c.path() / "NEWCOURSE"));
  EXPECT_TRUE(fs::is_regular_file(c.path() / "\xC3\xA9T\xC3\xA9.TXT"));
  EXPECT_FALSE(fs::exists(c.path() / "printer.dat"));
  EXPECT_EQ(TempFolder::read(c.path() / "PRINTER.DAT"), " 210 \r\n");

  // The comparison with existing names ignores case, so this is the folder made above. The next
  // call shows that a missing parent is not created along the way.
  EXPECT_EQ(files.make_directory("\\NewCourse").error().code, ErrorCode::already_exists);
  EXPECT_EQ(files.make_directory("\\NONE\\SUB").error().code, ErrorCode::path_not_found);
}

TEST_F(FilesTest, CurrentDirectoriesArePerDriveInDosForm) {
  FileSystem files = make();
  EXPECT_EQ(*files.current_directory(), "\\");
  ASSERT_TRUE(files.change_directory("\\tester\\bio").ok());
  EXPECT_EQ(*files.current_directory(), "\\TESTER\\BIO");
  EXPECT_EQ(*files.full_current_directory(), "C:\\TESTER\\BIO");
  ASSERT_TRUE(files.change_directory("..").ok());
  // The drive letter may be in lower case here, as in set_current_drive below.
  EXPECT_EQ(*files.current_directory('c'), "\\TESTER");

  // Another drive's directory changes without changing the current drive.
  ASSERT_TRUE(files.change_directory("D:data").ok());
  EXPECT_EQ(files.current_drive(), 'C');
  EXPECT_EQ(*files.full_current_directory('D'), "D:\\DATA");
  ASSERT_TRUE(files.set_current_drive('d').ok());
  // The bare name is found because D: kept the directory DATA that was set while C: was the
  // current drive.
  EXPECT_EQ(*files.read_text("X.QIZ"), "X");

  // Failures leave the directory as it was.
  EXPECT_EQ(files.change_directory("\\NOPE").error().code, ErrorCode::path_not_found);
  // A file as the target counts as a path that is not there, not as denied access.
  EXPECT_EQ(files.change_directory("C:\\PRINTER.DAT").error().code, ErrorCode::path_not_found);
  EXPECT_EQ(*files.full_current_directory('C'), "C:\\TESTER");
  EXPECT_EQ(files.current_directory('Q').error().code, ErrorCode::no_such_drive);
  EXPECT_EQ(files.set_current_drive('Q').error().code, ErrorCode::no_such_drive);
}

TEST_F(FilesTest, MissingDriveFolderIsReported) {
  // One missing folder makes check() fail and hides drive E:, but C: stays available.
  FileSystem files({{'C', c.path()}, {'E', c.path() / "gone"}}, 'C');
  ASSERT_FALSE(files.check().ok());
  EXPECT_NE(files.check().error().message.find("E:"), std::string::npos);
  EXPECT_FALSE(files.has_drive('E'));
  EXPECT_TRUE(files.has_drive('c'));
  // A current drive that is not among the mapped ones is reported by check() too.
  EXPECT_EQ(FileSystem({{'C', c.path()}}, 'D').check().error().code, ErrorCode::no_such_drive);
}

// Links that lead out of the drive's folder, absolute or relative, at the end
// of a path or in its middle, are refused for every operation; links that
// stay inside work.
TEST_F(FilesTest, LinksOutOfTheDriveAreRefused) {
  TempFolder outside;
  outside.write("secret.txt", "secret");
  fs::create_directory_symlink(outside.path(), c.path() / "abs");
  fs::create_directory_symlink(fs::relative(outside.path(), c.path()), c.path() / "rel");
  fs::create_symlink(outside.path() / "secret.txt", c.path() / "absfile");
  fs::create_symlink(fs::relative(outside.path() / "secret.txt", c.path()), c.path() / "relfile");
  // From Tester, "../.." leads to the parent of C:'s own folder, so up_path leaves the drive in
  // its middle and goes down again by the outside folder's name.
  fs::create_directory_symlink("../..", c.path() / "Tester/up");
  // The target does not exist. An open that creates files could make it through the link, outside
  // the drive, and the entry count further down would show it.
  fs::create_symlink(fs::relative(outside.path(), c.path()) / "made.txt", c.path() / "dangle");
  fs::create_directory_symlink("Tester", c.path() / "inner");
  fs::create_symlink("Tester/bio/q1.qiz", c.path() / "quiz.lnk");

  FileSystem files = make();
  std::string up_path = "\\TESTER\\UP\\" + outside.path().filename().string() + "\\SECRET.TXT";
  for (std::string path :
       {"\\ABS\\SECRET.TXT", "\\REL\\SECRET.TXT", "\\ABSFILE", "\\RELFILE", up_path.c_str()}) {
    EXPECT_EQ(files.open(path, OpenMode::read).error().code, ErrorCode::outside_drive) << path;
    // Reading, writing, replacing and deleting are each tried, since a check made in only one of
    // them would leave the others open to the same link.
    EXPECT_EQ(files.open(path, OpenMode::read_write).error().code, ErrorCode::outside_drive) << path;
    EXPECT_EQ(files.write_text(path, "x").error().code, ErrorCode::outside_drive) << path;
    EXPECT_EQ(files.remove(path).error().code, ErrorCode::outside_drive) << path;
  }
  EXPECT_EQ(files.open("\\ABS\\NEW.TXT", OpenMode::create).error().code, ErrorCode::outside_drive);
  EXPECT_EQ(files.open("\\DANGLE", OpenMode::append).error().code, ErrorCode::outside_drive);
  EXPECT_EQ(files.make_directory("\\REL\\SUB").error().code, ErrorCode::outside_drive);
  EXPECT_EQ(files.change_directory("\\ABS").error().code, ErrorCode::outside_drive);
  EXPECT_EQ(files.find("\\REL\\*.*").error().code, ErrorCode::outside_drive);
  EXPECT_EQ(files.delete_matching("\\ABS\\*.*").error().code, ErrorCode::outside_drive);
  EXPECT_EQ(TempFolder::read(outside.path() / "secret.txt"), "secret");
  // Still one entry: none of the refused calls made a file or folder on the other side of a link.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), {}), 1);

  EXPECT_EQ(*files.read_text("\\INNER\\BIO\\Q1.QIZ"), "Q1");
  EXPECT_EQ(*files.read_text("\\QUIZ.LNK"), "Q1");
  ASSERT_TRUE(files.change_directory("\\inner\\bio").ok());
  EXPECT_EQ(*files.current_directory(), "\\TESTER\\BIO");  // where the link leads

  // Listings leave out what cannot be opened.
  auto root = files.find("\\*.*");
  ASSERT_TRUE(root.ok());
  std::vector<std::string> names;
  for (const auto& e : *root) names.push_back(e.name);
  // The five links that lead out and can be reached from the root are gone, as is the dangling
  // one's name, while inner and quiz.lnk stay. The order is bytewise, capitals before small
  // letters, and café.txt appears with its code page byte.
  EXPECT_EQ(names, (std::vector<std::string>{"PRINTER.DAT", "Tester", "caf\x82.txt", "inner", "quiz.lnk"}));

  // Deleting a link removes the link only.
  ASSERT_TRUE(files.remove("\\QUIZ.LNK").ok());
  EXPECT_FALSE(fs::is_symlink(c.path() / "quiz.lnk"));
  EXPECT_EQ(TempFolder::read(c.path() / "Tester/bio/q1.qiz"), "Q1");
}

TEST_F(FilesTest, FindsByPatternInHostOrder) {
  for (const char* name : {"c1/chem.qiz", "c1/BIOLOGY.QIZ", "c1/NOTES.TXT", "c1/README", "c1/ZABCDEFG.XQZ",
                           "c1/COURSE1/A.QIZ"}) {
    c.write(name, "x");
  }
  // A directory whose name looks like a file's shows that the pattern looks at names only; is_dir
  // tells the two apart.
  fs::create_directory(c.path() / "c1/ZDIR.XQZ");
  FileSystem files = make();
  ASSERT_TRUE(files.change_directory("C1").ok());
  // Joins the names in the order found, with a slash after directories, so one string checks
  // order, spelling and kind together. A failure gives the same text as code().
  auto names_of = [&](std::string_view pattern) {
    auto r = files.find(pattern);
    std::string out;
    if (!r.ok()) return "error " + std::to_string(static_cast<int>(r.error().code));
    for (const auto& e : *r) out += e.name + (e.is_dir ? "/ " : " ");
    return out;
  };
  EXPECT_EQ(names_of("*.QIZ"), "BIOLOGY.QIZ chem.qiz ");
  EXPECT_EQ(names_of("C:*.qiz"), "BIOLOGY.QIZ chem.qiz ");
  EXPECT_EQ(names_of("\\C1\\*.*"), "BIOLOGY.QIZ COURSE1/ NOTES.TXT README ZABCDEFG.XQZ ZDIR.XQZ/ chem.qiz ");
  // A path that ends in a backslash has no pattern, and lists the same entries as "*".
  EXPECT_EQ(names_of("\\C1\\"), names_of("*"));
  EXPECT_EQ(names_of("Z*.XQZ"), "ZABCDEFG.XQZ ZDIR.XQZ/ ");
  EXPECT_EQ(names_of("*."), "COURSE1/ README ");
  EXPECT_EQ(names_of("CHEM.QIZ"), "chem.qiz ");
  EXPECT_EQ(names_of("COURSE1\\*.QIZ"), "A.QIZ ");
  EXPECT_EQ(names_of("*.DOC"), "");
  EXPECT_EQ(names_of("\\NOPE\\*.*"), code(ErrorCode::path_not_found));
  // Wildcards are accepted in the last name only; in a folder's place they make the name a bad
  // one.
  EXPECT_EQ(names_of("*\\*.QIZ"), code(ErrorCode::bad_name));

  // The stepwise search gives the same entries in the same order as find(), and next() returns
  // false once they are used up.
  auto search = files.find_first("*.QIZ");
  ASSERT_TRUE(search.ok());
  DirEntry e;
  ASSERT_TRUE(search->next(e));
  EXPECT_EQ(e.name, "BIOLOGY.QIZ");
  ASSERT_TRUE(search->next(e));
  EXPECT_EQ(e.name, "chem.qiz");
  EXPECT_FALSE(search->next(e));
}

TEST_F(FilesTest, HostNamesWithoutACodePageFormStillLeadBack) {
  // FF and FE cannot occur in UTF-8, so this name has no translation and is listed with its host
  // bytes. What matters is the round trip: the listed name must open the same file.
  c.write("\xFF\xFE.qiz", "raw");
  FileSystem files = make();
  auto found = files.find("*.QIZ");
  ASSERT_TRUE(found.ok());
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0].name, "\xFF\xFE.qiz");
  EXPECT_EQ(*files.read_text((*found)[0].name), "raw");
}

TEST_F(FilesTest, DeleteMatchingRemovesOnlyMatchingFiles) {
  c.write("ZAAAAAAA.XQZ", "1");
  c.write("zbbbbbbb.xqz", "2");
  c.write("KEEP.XQZ", "3");
  // This directory matches the pattern below and still has to survive, because only files are
  // deleted.
  fs::create_directory(c.path() / "ZDIR.XQZ");
  FileSystem files = make();
  ASSERT_TRUE(files.delete_matching("C:\\Z*.XQZ").ok());
  EXPECT_FALSE(fs::exists(c.path() / "ZAAAAAAA.XQZ"));
  EXPECT_FALSE(fs::exists(c.path() / "zbbbbbbb.xqz"));
  EXPECT_TRUE(fs::exists(c.path() / "KEEP.XQZ"));
  EXPECT_TRUE(fs::is_directory(c.path() / "ZDIR.XQZ"));
  EXPECT_TRUE(files.delete_matching("Z*.XQZ").ok());  // nothing left to match
  EXPECT_EQ(files.delete_matching("\\NOPE\\*.*").error().code, ErrorCode::path_not_found);

  EXPECT_TRUE(files.remove("keep.xqz").ok());
  EXPECT_EQ(files.remove("KEEP.XQZ").error().code, ErrorCode::not_found);
  // remove() does not take directories either, and here it says so with access_denied.
  EXPECT_EQ(files.remove("\\TESTER").error().code, ErrorCode::access_denied);
}

// Killed while it writes (the file size limit's signal stops it at byte 16),
// a replacement leaves the old file and nothing else: the new one has no name
// until it is whole.
TEST_F(FilesTest, WriteTextKilledWhileWritingLeavesOnlyTheOldFile) {
  if (!c.takes_unnamed_files()) GTEST_SKIP() << c.path() << " has no unnamed files";
  FileSystem files = make();
  // The limit lets 16 bytes through, and the next write raises SIGXFSZ. The handler exits with 77,
  // while the return of 0 would mean that the write ran to its end, so the status proves where the
  // child stopped. Limit and handler belong to the child alone.
  const int status = in_child([&] {
    std::signal(SIGXFSZ, [](int) { ::_exit(77); });
    rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    static_cast<void>(files.write_text("PRINTER.DAT", std::string(1000, 'n')));
    return 0;
  });
  EXPECT_EQ(status, 77);
  EXPECT_EQ(TempFolder::read(c / "PRINTER.DAT"), " 223 \r\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(c.path())) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  // The whole listing is compared, so a temporary file under any name would be noticed.
  EXPECT_EQ(left, (std::vector<std::string>{"PRINTER.DAT", "Tester", "caf\xC3\xA9.txt"}));
}

TEST_F(FilesTest, WriteTextReplacesWholeFilesKeepingPermissions) {
  auto target = c.write("PRINTER.DAT", " 223 \r\n");
  ::chmod(target.c_str(), 0640);
  FileSystem files = make();
  ASSERT_TRUE(files.write_text("PRINTER.DAT", " 210 \r\n").ok());
  EXPECT_EQ(TempFolder::read(target), " 210 \r\n");
  // The mode has to be carried over to the replacement on purpose, since a new file would
  // otherwise get default permissions. The mask leaves out the set-user, set-group and sticky
  // bits.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
  // Empty text is a valid replacement and leaves an empty file, not a missing one.
  ASSERT_TRUE(files.write_text("PRINTER.DAT", "").ok());
  EXPECT_EQ(*files.read_text("PRINTER.DAT"), "");
  EXPECT_EQ(files.write_text("\\TESTER", "x").error().code, ErrorCode::access_denied);
}

// A write that fails part way (here the file size limit stops it after 16
// bytes) or cannot start (a folder the user may not write) leaves the old
// file as it was and no temporary file behind.
TEST_F(FilesTest, FailedWriteTextLeavesTheOldFile) {
  auto target = c.write("Tester/PRINTER.DAT", "old contents");
  ::chmod((c.path() / "Tester").c_str(), 0755);
  FileSystem files = make();

  int status = in_child([&] {
    // With the signal ignored, the write past the limit returns an error instead of killing the
    // child, which puts the error path and its cleanup to the test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16, 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto r = files.write_text("\\TESTER\\PRINTER.DAT", std::string(1000, 'n'));
    // 0 is the expected error, 1 an unexpected success and 2 some other error, so a failing status
    // tells what went wrong.
    return r.ok() ? 1 : r.error().code == ErrorCode::io_error ? 0 : 2;
  });
  EXPECT_EQ(status, 0);

  // Run as root, the child becomes another user, for whom 0755 already forbids writing. Otherwise
  // it stays the folder's owner, and the owner's write permission has to be taken away.
  if (::geteuid() != 0) ::chmod((c.path() / "Tester").c_str(), 0555);
  status = in_child(
      [&] {
        auto r = files.write_text("\\TESTER\\PRINTER.DAT", "new");
        return r.ok() ? 1 : r.error().code == ErrorCode::access_denied ? 0 : 2;
      },
      true);
  EXPECT_EQ(status, 0);

  EXPECT_EQ(TempFolder::read(target), "old contents");
  // write_text must not leave its temporary file in the target's own folder either, so the entries
  // are counted there and not at the root.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(c.path() / "Tester")) left.push_back(e.path().filename());
  EXPECT_EQ(left.size(), 3u);  // bio, My Course and PRINTER.DAT
}

TEST_F(FilesTest, AccessDeniedComesBackAsSuch) {
  auto locked = c.write("Tester/SECRET.QIZ", "x");
  ::chmod(locked.c_str(), 0000);
  // As in the test before, only a child that stays the owner needs the folder itself closed; the
  // file's mode of 0000 keeps out both kinds of user.
  if (::geteuid() != 0) ::chmod((c.path() / "Tester").c_str(), 0555);
  FileSystem files = make();
  int status = in_child(
      [&] {
        auto r = files.open("\\TESTER\\SECRET.QIZ", OpenMode::read);
        auto made = files.open("\\TESTER\\NEW.SCR", OpenMode::create);
        // Both refusals are needed for 0: one comes from the file's own mode, the other from the
        // folder that may not take a new entry.
        return !r.ok() && r.error().code == ErrorCode::access_denied && !made.ok() &&
                       made.error().code == ErrorCode::access_denied
                   ? 0
                   : 1;
      },
      true);
  EXPECT_EQ(status, 0);
}

TEST_F(FilesTest, OpenModes) {
  FileSystem files = make();
  // read_write needs an existing file; it does not create one.
  EXPECT_EQ(files.open("NEW.SCR", OpenMode::read_write).error().code, ErrorCode::not_found);
  {
    auto f = files.open("NEW.SCR", OpenMode::open_or_create);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f->write_at(0, "HEADER").ok());
  }
  {
    auto f = files.open("new.scr", OpenMode::open_or_create);  // not truncated
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(*f->read_at(0, 100), "HEADER");
    // The file was opened as "new.scr", but its name is the full DOS path in capitals.
    EXPECT_EQ(f->name(), "C:\\NEW.SCR");
  }
  {
    auto f = files.open("NEW.SCR", OpenMode::append);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f->append("+1").ok());
    ASSERT_TRUE(f->append("+2").ok());
  }
  {
    auto f = files.open("NEW.SCR", OpenMode::read_write);
    ASSERT_TRUE(f.ok());
    ASSERT_TRUE(f->append("+3").ok());  // appends also without append mode
    // The write at 0 replaces one byte in place, H by h, although the append just before it worked
    // at the end of the file.
    ASSERT_TRUE(f->write_at(0, "h").ok());
    EXPECT_EQ(*f->read_at(0, 100), "hEADER+1+2+3");
    // "hEADER" takes offsets 0 to 5, so the two bytes at 6 are the first appended piece. Reading
    // at 500, past the end, gives empty text and no error.
    EXPECT_EQ(*f->read_at(6, 2), "+1");
    EXPECT_EQ(*f->read_at(500, 2), "");
    ASSERT_TRUE(f->truncate(3).ok());
    EXPECT_EQ(*f->size(), 3u);
    ASSERT_TRUE(f->sync().ok());
  }
  // truncate(3) left "hEA"; the second argument caps the read at two bytes.
  EXPECT_EQ(files.read_text("NEW.SCR", 2).value(), "hE");
  {
    auto f = files.open("NEW.SCR", OpenMode::create);  // truncated
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(*f->size(), 0u);
    auto ro = files.open("NEW.SCR", OpenMode::read);
    EXPECT_FALSE(ro->write_at(0, "x").ok());
  }
  // A File that was never opened answers with an error, so a caller may hold an empty one.
  File closed;
  EXPECT_FALSE(closed.read_at(0, 1).ok());
}

// A FIFO under a file's name would block a plain open for good.
TEST_F(FilesTest, SpecialFilesAreRefusedWithoutHanging) {
  ASSERT_EQ(::mkfifo((c.path() / "PIPE.QIZ").c_str(), 0644), 0);
  FileSystem files = make();
  // Nobody opens the other end of the pipe, so an open that waited for a writer would stop the
  // whole test run here.
  EXPECT_EQ(files.open("PIPE.QIZ", OpenMode::read).error().code, ErrorCode::access_denied);
  EXPECT_EQ(files.read_text("PIPE.QIZ").error().code, ErrorCode::access_denied);
}

TEST_F(FilesTest, OffsetsBeyondFourGigabytes) {
  FileSystem files = make();
  auto f = files.open("BIG.SCR", OpenMode::create);
  ASSERT_TRUE(f.ok());
  // This is above 2^32 = 4,294,967,296, so an offset cut to 32 bits would land at 705,032,704 and
  // the size check would fail.
  const std::uint64_t far = 5'000'000'000ULL;  // the file stays sparse
  ASSERT_TRUE(f->write_at(far, "end").ok());
  EXPECT_EQ(*f->size(), far + 3);
  // The read starts one byte early, inside the hole, which reads as NUL. Ten bytes are asked for,
  // but only four are there.
  EXPECT_EQ(*f->read_at(far - 1, 10), std::string("\0end", 4));
  // The offset is 2^64 - 2, so adding the two bytes would wrap to 0. The sum has to be refused
  // before anything is written.
  EXPECT_EQ(f->write_at(~0ULL - 1, "xx").error().code, ErrorCode::bad_record);
}

// The second process waits for the first one's lock: it tells when it is
// about to lock, and it must not report the lock while the first holds it.
TEST_F(FilesTest, ExclusiveLockMakesAnotherProcessWait) {
  FileSystem files = make();
  auto held = files.open("PRINTER.DAT", OpenMode::read_write);
  ASSERT_TRUE(held.ok());
  ASSERT_TRUE(held->lock_exclusive().ok());

  // The pipe carries the child's progress: "w" just before it asks for the lock, "L" once it has
  // it.
  int to_parent[2];
  ASSERT_EQ(::pipe(to_parent), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(to_parent[0]);
    // The child opens the file anew instead of using the handle it inherited, so that its lock is
    // a request of its own. Its exit codes 2, 3 and 4 stand for a failed open, a failed lock and
    // the wrong contents.
    auto mine = files.open("PRINTER.DAT", OpenMode::read_write);
    if (!mine.ok()) ::_exit(2);
    (void)!::write(to_parent[1], "w", 1);
    if (!mine->lock_exclusive().ok()) ::_exit(3);
    (void)!::write(to_parent[1], "L", 1);
    // The first process wrote before it let go.
    ::_exit(*mine->read_at(0, 5) == "FIRST" ? 0 : 4);
  }
  ::close(to_parent[1]);
  // With the parent's copy of the write end closed, a child that dies early makes this read return
  // 0 instead of waiting for good.
  char c1 = 0;
  ASSERT_EQ(::read(to_parent[0], &c1, 1), 1);
  EXPECT_EQ(c1, 'w');
  pollfd p{to_parent[0], POLLIN, 0};
  // A result of 0 means that nothing came for 300 ms after the "w", so the child is still waiting
  // for the lock.
  EXPECT_EQ(::poll(&p, 1, 300), 0) << "second process got the lock while it was held";
  // Written before the unlock: the child reads these five bytes after it gets the lock, which
  // proves the order of the two.
  ASSERT_TRUE(held->write_at(0, "FIRST").ok());
  ASSERT_TRUE(held->unlock().ok());
  char c2 = 0;
  EXPECT_EQ(::read(to_parent[0], &c2, 1), 1);
  EXPECT_EQ(c2, 'L');
  ::close(to_parent[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // An exclusive lock needs a handle open for writing; one opened for reading is refused.
  auto read_only = files.open("PRINTER.DAT", OpenMode::read);
  EXPECT_EQ(read_only->lock_exclusive().error().code, ErrorCode::access_denied);
}

}  // namespace
}  // namespace velmar::platform
