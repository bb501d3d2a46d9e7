/*
 * Makes one entry of each kind in the scratch folder, then runs a table of names and flags through
 * OpenRegularFile and compares the error number and descriptor of each. A name that opens must
 * give a descriptor with O_NONBLOCK cleared and close-on-exec set, and a refused one must give -1.
 * Two entries are looked at again after the loop.
 */
#include "console/dos/regular_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "testutil/dos_fixture.h"

namespace fs = std::filesystem;

namespace {

using RegularFileTest = DosTest;

// A socket file in the folder, as a program serving on it leaves one.
void MakeSocket(const fs::path& path) {
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the path ends in a zero byte.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address),
            0);
  // Closing the socket does not remove the file bind made, so SOCKET is still there to be opened.
  close(server);
}

TEST_F(RegularFileTest, OpensOrdinaryFilesOnlyAndNeverBlocks) {
  WriteBytes(Scratch / "FILE", "data");
  fs::create_symlink(Scratch / "FILE", Scratch / "LINK");
  ASSERT_EQ(mkfifo((Scratch / "FIFO").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", Scratch / "ZERO");
  fs::create_symlink(Scratch / "FIFO", Scratch / "TOFIFO");
  fs::create_directory(Scratch / "FOLDER");
  MakeSocket(Scratch / "SOCKET");
  struct Case {
    const char* Name;
    int Flags;
    int Error;
  } cases[] = {
      {"FILE", O_RDONLY, 0},          {"FILE", O_WRONLY, 0},
      {"LINK", O_RDONLY, 0},          {"MISSING", O_RDONLY, 53},
      {"NEW", O_WRONLY | O_CREAT, 0}, {"FIFO", O_RDONLY, 75},
      {"FIFO", O_WRONLY, 75},         {"TOFIFO", O_RDONLY, 75},
      {"ZERO", O_RDONLY, 75},         {"ZERO", O_WRONLY | O_CREAT, 75},
      {"FOLDER", O_RDONLY, 75},       {"SOCKET", O_RDONLY, 75},
      {"SOCKET", O_WRONLY, 75},
  };
  // On Linux a non-blocking open of a FIFO for reading succeeds, but for writing without a reader
  // it fails, as opening a socket does; the table wants 75 either way.
  for (const Case& c : cases) {
    auto [error, fd] = OpenRegularFile((Scratch / c.Name).string(), c.Flags);
    EXPECT_EQ(error, c.Error) << c.Name;
    if (c.Error == 0) {
      ASSERT_GE(fd, 0) << c.Name;
      int status = fcntl(fd, F_GETFL);
      EXPECT_EQ(status & O_NONBLOCK, 0) << c.Name;
      EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << c.Name;
      close(fd);
    } else {
      EXPECT_EQ(fd, -1) << c.Name;
    }
  }
  // FILE was also opened with O_WRONLY, so its four bytes show that opening did not truncate it.
  EXPECT_EQ(ReadBytes(Scratch / "FILE"), "data");
  EXPECT_TRUE(fs::is_regular_file(Scratch / "NEW"));
}

}  // namespace
