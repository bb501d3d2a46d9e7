#include "console/dos/channels.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/dos/dos_aliases.h"
#include "console/dos/dos_path.h"
#include "console/dos/file_holds.h"
#include "console/dos/file_names.h"
#include "console/dos/host_errors.h"
#include "console/dos/host_path.h"
#include "console/dos/link_destination.h"
#include "console/dos/output_replacement.h"
#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"
#include "console/pc/keyboard.h"
#include "console/retry_interrupted.h"
#include "console/run_error.h"
#include "console/write_all.h"

namespace {

// Reads and writes go in blocks of this size: a small file is one write
// and one read, a large one costs few system calls.
constexpr size_t BufferSize = 64 * 1024;
constexpr char EndOfData = 26;

struct Channel {
  bool Open = false;
  bool ForOutput = false;  // opened by OpenOutput, writing Pending
  std::string Identity;    // the host file, links followed
  FileNames Names;         // for the error report
  std::string Buffer;
  // Input: the next byte of Buffer, and whether the data ended (the
  // physical end or a byte 26) within what Buffer holds.
  size_t Next = 0;
  bool Ended = false;
  int InputFd = -1;
  // Input: the file offset just past what has been read into Buffer, and
  // of Buffer's first byte; and where lines end (ChooseLineEnds).
  off_t ReadTotal = 0;
  off_t BufferStart = 0;
  char LineEnd = '\r';
  int Slot = 0;  // the channel's number, for output_replacement.h
  PendingOutput Pending;
};

Channel Channels[MaxChannel + 1];

void CheckNumber(int channel) {
  if (channel < 1 || channel > MaxChannel)
    RaiseError(ErrorNumber::BadFileNameOrNumber);
}

Channel& OpenChannel(int channel) {
  CheckNumber(channel);
  if (!Channels[channel].Open) RaiseError(ErrorNumber::BadFileNameOrNumber);
  return Channels[channel];
}

// The host file a resolved name stands for, links followed.
std::string IdentityOf(const ResolvedPath& resolved,
                       const std::string& hostPath) {
  // Known to be no link: only the folders on the way may be.
  if (resolved.KnownPlainFile) {
    std::string folder = resolved.RealHostFolder.empty()
                             ? RealFolderPath(resolved.HostFolder)
                             : resolved.RealHostFolder;
    std::string name = hostPath.substr(hostPath.rfind('/') + 1);
    return folder == "/" ? folder + name : folder + "/" + name;
  }
  if (char* real = realpath(hostPath.c_str(), nullptr)) {
    std::string identity = real;
    std::free(real);
    return identity;
  }
  // Not there yet, perhaps behind a link: where writing it would land.
  std::string destination = LinkDestination(hostPath);
  return destination.empty() ? hostPath : destination;
}

// The host file a channel is to open, after the checks every open
// makes: the channel free, a name given, the name resolved.
ResolvedPath PrepareOpen(std::string_view dosName, int channel) {
  CheckNumber(channel);
  if (Channels[channel].Open) RaiseError(ErrorNumber::FileAlreadyOpen);
  if (dosName.empty()) RaiseError(ErrorNumber::BadFileNameOrNumber);
  ResolvedPath resolved = ResolveDosPath(dosName, false);
  if (resolved.Error != 0) RaiseError(resolved.Error);
  if (resolved.LastName.empty()) RaiseError(ErrorNumber::PathFileAccessError);
  return resolved;
}

// Holds the folder the name is in and, through a link, the folder of
// the file itself, before the run reads or changes anything there.  What
// is no file is refused first: a link to a device would otherwise hold
// /dev.
void HoldFoldersOf(const ResolvedPath& resolved, const std::string& identity) {
  if (!resolved.KnownPlainFile && IsNotAFile(HostPathOf(resolved)))
    RaiseError(ErrorNumber::PathFileAccessError);
  if (int error = HoldFolderOfView(resolved.HostFolder)) RaiseError(error);
  // No link: the file's folder is the one just held.
  if (resolved.KnownPlainFile) return;
  if (int error = HoldFolderOfView(FolderOf(identity))) RaiseError(error);
}

// A file open for output may not be opened again, nor may an output
// open a file that another channel holds.
void CheckNotShared(const std::string& identity, bool forOutput) {
  for (const Channel& other : Channels) {
    if (other.Open && other.Identity == identity &&
        (forOutput || other.ForOutput)) {
      RaiseError(ErrorNumber::FileAlreadyOpen);
    }
  }
}

// Writes the bytes or raises the error of the host's refusal.
void WriteBuffer(Channel& file, std::string_view bytes) {
  PendingOutput& output = file.Pending;
  if (int error = PrepareWrite(file.Slot, output)) RaiseError(error);
  // Every system call on a file may block (a network folder, a FIFO):
  // the screen gets its chance to catch up before each.
  DrawWhileWorking();
  if (!WriteAll(output.Fd, bytes)) RaiseError(ErrorNumberOfErrno(errno));
}

// Whether a byte is left before the end of the data; it is then
// file.Buffer[file.Next].
bool ByteWaiting(Channel& file) {
  while (file.Next == file.Buffer.size()) {
    if (file.Ended) return false;
    DrawWhileWorking();
    file.Buffer.resize(BufferSize);
    ssize_t got = RetryInterrupted(
        [&] { return read(file.InputFd, file.Buffer.data(), BufferSize); });
    if (got < 0) {
      int error = errno;
      file.Buffer.clear();
      file.Next = 0;
      RaiseError(error == EISDIR ? ErrorNumber::PathFileAccessError
                                 : ErrorNumberOfErrno(error));
    }
    file.Buffer.resize(static_cast<size_t>(got));
    file.Next = 0;
    file.BufferStart = file.ReadTotal;
    file.ReadTotal += got;
    size_t end = file.Buffer.find(EndOfData);
    if (end != std::string::npos) file.Buffer.resize(end);
    if (got == 0 || end != std::string::npos) file.Ended = true;
  }
  return true;
}

// The line from the next byte up to the line end, which is skipped: CR
// and a following LF, or LF alone.  NUL is dropped; of an overlong line
// the rest up to its end is skipped.
std::string TakeLine(Channel& file, char lineEnd) {
  std::string line;
  while (ByteWaiting(file)) {
    // The run of bytes up to the next NUL or line end is taken at once.
    const char* bytes = file.Buffer.data() + file.Next;
    size_t waiting = file.Buffer.size() - file.Next;
    size_t run = 0;
    while (run < waiting && bytes[run] != lineEnd && bytes[run] != '\0') ++run;
    size_t room = static_cast<size_t>(MaxLineLength) -
                  std::min(line.size(), static_cast<size_t>(MaxLineLength));
    line.append(bytes, std::min(run, room));
    file.Next += run;
    if (run == waiting) continue;
    char c = file.Buffer[file.Next++];
    if (c == '\0') continue;
    if (c == '\r' && ByteWaiting(file) && file.Buffer[file.Next] == '\n')
      ++file.Next;
    break;
  }
  return line;
}

// Whether a CR stands between the next byte and the end of the data.
// The file is looked through in large reads, none of it kept, and read
// on afterwards from where it was.
bool CrLeft(Channel& file) {
  if (file.Buffer.find('\r', file.Next) != std::string::npos) return true;
  if (file.Ended) return false;
  constexpr size_t ScanSize = 64 * 1024;
  std::string chunk(ScanSize, '\0');
  bool found = false;
  for (;;) {
    DrawWhileWorking();
    ssize_t got = RetryInterrupted(
        [&] { return read(file.InputFd, chunk.data(), ScanSize); });
    if (got < 0) RaiseError(ErrorNumberOfErrno(errno));
    if (got == 0) break;
    std::string_view bytes(chunk.data(), static_cast<size_t>(got));
    bytes = bytes.substr(0, bytes.find(EndOfData));
    if (bytes.find('\r') != std::string_view::npos) {
      found = true;
      break;
    }
    if (bytes.size() < static_cast<size_t>(got)) break;
  }
  if (lseek(file.InputFd, file.ReadTotal, SEEK_SET) < 0)
    RaiseError(ErrorNumberOfErrno(errno));
  return found;
}

struct FileStamp {
  dev_t Device;
  ino_t Inode;
  off_t Size;
  struct timespec Modified;
};

FileStamp StampOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size &&
         a.Modified.tv_sec == b.Modified.tv_sec &&
         a.Modified.tv_nsec == b.Modified.tv_nsec;
}

void Forget(int channel) { Channels[channel] = Channel{}; }

}  // namespace

void OpenInput(std::string_view dosName, int channel, CodeLocation where) {
  CallerScope caller(where);
  FileScope concerned(NamesOfDosFile(dosName));
  DrawWhileWorking();
  ResolvedPath resolved = PrepareOpen(dosName, channel);
  std::string hostPath = HostPathOf(resolved);
  std::string identity = IdentityOf(resolved, hostPath);
  CheckNotShared(identity, false);
  HoldFoldersOf(resolved, identity);
  if (resolved.HostEntry.empty()) RaiseError(ErrorNumber::FileNotFound);
  OpenedFile opened =
      OpenRegularFile(hostPath, O_RDONLY, resolved.KnownPlainFile);
  if (opened.Error != 0) RaiseError(opened.Error);
  Channel& file = Channels[channel];
  file = Channel{};
  file.Open = true;
  file.Identity = identity;
  file.Names = NamesOfResolved(resolved, dosName);
  file.InputFd = opened.Fd;
}

void OpenOutput(std::string_view dosName, int channel, OnFailure onFailure,
                CodeLocation where) {
  CallerScope caller(where);
  FileScope concerned(NamesOfDosFile(dosName));
  DrawWhileWorking();
  ResolvedPath resolved = PrepareOpen(dosName, channel);
  std::string hostPath = HostPathOf(resolved);
  if (!resolved.KnownPlainFile && LinkLeadsOutOfTheDrives(hostPath))
    RaiseError(ErrorNumber::PathFileAccessError);
  std::string identity = IdentityOf(resolved, hostPath);
  CheckNotShared(identity, true);
  HoldFoldersOf(resolved, identity);
  BegunOutput begun = BeginOutput(
      hostPath, channel, onFailure, resolved.KnownPlainFile ? identity : "",
      resolved.KnownPlainFile && resolved.HostEntry.empty());
  if (begun.Error != 0) RaiseError(begun.Error);
  Channel& file = Channels[channel];
  file = Channel{};
  file.Open = true;
  file.ForOutput = true;
  file.Identity = identity;
  file.Slot = channel;
  file.Names = NamesOfResolved(resolved, dosName);
  file.Pending = begun.Output;
}

void CheckReplaceable(std::string_view dosName, CodeLocation where) {
  CallerScope caller(where);
  // Only the folder is resolved: the script's folder may hold 100,000
  // drawings, and matching the name there would read them all.  The file
  // is looked at by its own name, as this program writes it, to follow
  // a link; any other entry that DOS might open by the name is replaced
  // in the same folder.
  size_t split = dosName.find_last_of("\\/:");
  std::string folderName(split == std::string_view::npos
                             ? std::string_view(".")
                             : dosName.substr(0, split + 1));
  std::string_view fileName =
      split == std::string_view::npos ? dosName : dosName.substr(split + 1);
  ResolvedPath folder = ResolveDosPath(folderName, false);
  // A name that cannot be opened fails when it is.
  if (folder.Error != 0 || fileName.empty()) return;
  std::string hostPath =
      HostPathOf(folder) + "/" + HostNameFromDos(UpperCase(fileName));
  if (int error = ReplacementRefused(hostPath)) {
    FileScope concerned({std::string(dosName), hostPath});
    RaiseError(error);
  }
}

void DiscardOutput(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (!file.ForOutput) RaiseError(ErrorNumber::BadFileMode);
  AbandonOutput(channel, file.Pending, OnFailure::KeepOld);
  Forget(channel);
}

namespace {

// Whether the next line ends within what was read already (and, ended
// by a CR, so does the look for its LF): taking it reads nothing and
// cannot fail.
bool LineWaiting(const Channel& file) {
  size_t end = file.Buffer.find(file.LineEnd, file.Next);
  return end != std::string::npos &&
         (file.LineEnd != '\r' || end + 1 < file.Buffer.size() || file.Ended);
}

}  // namespace

std::string ReadFileLine(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  // The file's names are kept for an error only where one may come: a
  // list of 100,000 lines costs no copy of them per line.
  if (!file.ForOutput && LineWaiting(file)) return TakeLine(file, file.LineEnd);
  FileScope concerned(file.Names);
  if (file.ForOutput || !ByteWaiting(file))
    RaiseError(ErrorNumber::InputPastEndOfFile);
  return TakeLine(file, file.LineEnd);
}

void ChooseLineEnds(int channel, LineEnds ends, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (file.ForOutput) RaiseError(ErrorNumber::InputPastEndOfFile);
  // Reading the next byte first makes the buffer hold what the look
  // starts from, or shows that nothing is left.
  file.LineEnd =
      ends == LineEnds::LfWhenNoCr && ByteWaiting(file) && !CrLeft(file) ? '\n'
                                                                         : '\r';
}

std::vector<std::string> ReadAllLines(int channel, LineEnds ends,
                                      CodeLocation where) {
  CallerScope caller(where);
  ChooseLineEnds(channel, ends);
  Channel& file = OpenChannel(channel);
  std::vector<std::string> lines;
  while (ByteWaiting(file)) lines.push_back(TakeLine(file, file.LineEnd));
  return lines;
}

LinesLeft CountLinesLeft(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  FileScope concerned(file.Names);
  if (file.ForOutput) RaiseError(ErrorNumber::InputPastEndOfFile);
  LinesLeft left;
  if (!ByteWaiting(file)) return left;
  struct stat info;
  if (fstat(file.InputFd, &info) != 0) RaiseError(ErrorNumberOfErrno(errno));
  left.HostFile = file.Identity;
  left.Offset = file.BufferStart + static_cast<off_t>(file.Next);
  left.LineEnd = file.LineEnd;
  FileStamp stamp = StampOf(info);
  left.Device = stamp.Device;
  left.Inode = stamp.Inode;
  left.Size = stamp.Size;
  left.Modified = stamp.Modified;
  left.Names = file.Names;
  while (ByteWaiting(file)) {
    TakeLine(file, file.LineEnd);
    ++left.Count;
  }
  return left;
}

void ReopenLinesLeft(const LinesLeft& lines, int channel, CodeLocation where) {
  CallerScope caller(where);
  FileScope concerned(lines.Names);
  CheckNumber(channel);
  if (Channels[channel].Open) RaiseError(ErrorNumber::FileAlreadyOpen);
  auto [error, fd] = OpenRegularFile(lines.HostFile, O_RDONLY);
  // Gone or replaced since: the lines are no longer there to copy.
  if (error == ErrorNumber::FileNotFound)
    RaiseError(ErrorNumber::PermissionDenied);
  if (error != 0) RaiseError(error);
  struct stat info;
  if (fstat(fd, &info) != 0) {
    int failure = errno;
    close(fd);
    RaiseError(ErrorNumberOfErrno(failure));
  }
  FileStamp then = {lines.Device, lines.Inode, lines.Size, lines.Modified};
  if (!SameStamp(StampOf(info), then)) {
    close(fd);
    RaiseError(ErrorNumber::PermissionDenied);
  }
  if (lseek(fd, lines.Offset, SEEK_SET) < 0) {
    int failure = errno;
    close(fd);
    RaiseError(ErrorNumberOfErrno(failure));
  }
  Channel& file = Channels[channel];
  file = Channel{};
  file.Open = true;
  file.Identity = lines.HostFile;
  file.InputFd = fd;
  file.ReadTotal = lines.Offset;
  file.BufferStart = lines.Offset;
  file.LineEnd = lines.LineEnd;
}

bool AtEndOfFile(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (!file.ForOutput && file.Next < file.Buffer.size()) return false;
  FileScope concerned(file.Names);
  if (file.ForOutput) RaiseError(ErrorNumber::BadFileMode);
  return !ByteWaiting(file);
}

void WriteFileText(int channel, std::string_view text, bool lineEnd,
                   CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  FileScope concerned(file.Names);
  if (!file.ForOutput) RaiseError(ErrorNumber::BadFileMode);
  // A large text with nothing before it is written from where it is.
  if (file.Buffer.empty() && !lineEnd && text.size() >= BufferSize) {
    size_t full = text.size() - text.size() % BufferSize;
    file.Buffer.assign(text.substr(full));
    WriteBuffer(file, text.substr(0, full));
    return;
  }
  file.Buffer += text;
  if (lineEnd) file.Buffer += "\r\n";
  size_t full = file.Buffer.size() - file.Buffer.size() % BufferSize;
  if (full == 0) return;
  // What is written leaves the buffer first; only the rest is copied.
  std::string ready = std::move(file.Buffer);
  file.Buffer.assign(ready, full);
  ready.resize(full);
  WriteBuffer(file, ready);
}

void WriteFormatted(int channel, std::string_view format,
                    std::initializer_list<std::string_view> items,
                    CodeLocation where) {
  CallerScope caller(where);
  WriteFileText(channel, FormatLine(format, items), true);
}

void CloseChannel(int channel, CodeLocation where) {
  CallerScope caller(where);
  if (channel < 1 || channel > MaxChannel || !Channels[channel].Open) return;
  DrawWhileWorking();
  Channel& file = Channels[channel];
  FileScope concerned(file.Names);
  if (!file.ForOutput) {
    close(file.InputFd);
    Forget(channel);
    return;
  }
  if (!file.Buffer.empty()) {
    std::string rest;
    rest.swap(file.Buffer);
    WriteBuffer(file, rest);
  }
  int error = FinishOutput(channel, file.Pending);
  Forget(channel);
  if (error != 0) RaiseError(error);
}

void CloseAll(CodeLocation where) {
  CallerScope caller(where);
  for (int channel = 1; channel <= MaxChannel; ++channel) CloseChannel(channel);
}

void EndProgram(CodeLocation where) {
  CallerScope caller(where);
  CloseAll();
  throw ProgramEnd{0};
}

void DiscardUnfinishedOutput() {
  for (int channel = 1; channel <= MaxChannel; ++channel) {
    Channel& file = Channels[channel];
    if (!file.Open) continue;
    if (file.ForOutput) {
      AbandonOutput(channel, file.Pending, file.Pending.Failure);
    } else {
      close(file.InputFd);
    }
    Forget(channel);
  }
}

void DiscardOutputFromSignal() { AbandonOutputsFromSignal(); }

namespace {

bool IsReadOnly(const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0;
}

void DeleteOne(const std::string& hostPath) {
  if (RetryInterrupted([&] { return unlink(hostPath.c_str()); }) != 0) {
    RaiseError(errno == ENOENT ? ErrorNumber::FileNotFound
                               : ErrorNumberOfErrno(errno));
  }
  NoteHostFileGone(hostPath);
}

}  // namespace

void DeleteFiles(std::string_view dosPattern, CodeLocation where) {
  CallerScope caller(where);
  FileScope concerned(NamesOfDosFile(dosPattern));
  DrawWhileWorking();
  if (dosPattern.empty()) RaiseError(ErrorNumber::BadFileNameOrNumber);
  ResolvedPath resolved = ResolveDosPath(dosPattern, true);
  if (resolved.Error != 0) RaiseError(resolved.Error);
  if (resolved.LastName.empty()) RaiseError(ErrorNumber::FileNotFound);
  if (int error = HoldFolderOfView(resolved.HostFolder)) RaiseError(error);
  struct stat info;
  if (resolved.LastName.find_first_of("*?") == std::string::npos) {
    if (resolved.HostEntry.empty()) RaiseError(ErrorNumber::FileNotFound);
    std::string hostPath = HostPathOf(resolved);
    if (stat(hostPath.c_str(), &info) != 0)
      RaiseError(ErrorNumber::FileNotFound);
    if (!S_ISREG(info.st_mode) || IsReadOnly(info))
      RaiseError(ErrorNumber::PathFileAccessError);
    DeleteOne(hostPath);
    return;
  }
  DIR* entries =
      RetryInterrupted([&] { return opendir(resolved.HostFolder.c_str()); });
  if (entries == nullptr)
    RaiseError(errno == ENOENT ? ErrorNumber::PathNotFound
                               : ErrorNumberOfErrno(errno));
  std::string folder = resolved.HostFolder;
  std::vector<std::string> matches;
  bool readOnly = false;
  FolderDosNames names;
  for (;;) {
    errno = 0;
    const struct dirent* entry = readdir(entries);
    if (entry == nullptr) break;
    std::string_view hostName = entry->d_name;
    if (hostName == "." || hostName == "..") continue;
    std::string dosName = names.Next(hostName);
    if (dosName.empty() || !DosPatternMatches(resolved.LastName, dosName))
      continue;
    std::string hostPath = folder + "/" + entry->d_name;
    if (stat(hostPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (IsReadOnly(info)) {
      readOnly = true;
      continue;
    }
    matches.push_back(hostPath);
  }
  // A reading that fails part way deletes nothing: the files it did not
  // see would stay.
  int readError = errno;
  closedir(entries);
  if (readError != 0) {
    FileScope folderConcerned({resolved.DosFolder, folder});
    RaiseError(ErrorNumberOfErrno(readError));
  }
  if (matches.empty() && !readOnly) RaiseError(ErrorNumber::FileNotFound);
  for (const std::string& hostPath : matches) DeleteOne(hostPath);
  if (readOnly) RaiseError(ErrorNumber::PathFileAccessError);
}

namespace {

// The entries of the folder whose names are the DOS name in any letter
// case.  A folder that cannot be read, or whose reading fails part way,
// raises its error: a stale file it did not see would be read later.
std::vector<std::string> EntriesNamed(const std::string& folder,
                                      std::string_view dosName) {
  DIR* entries = opendir(folder.c_str());
  if (entries == nullptr) RaiseError(ErrorNumberOfErrno(errno));
  std::string wanted = UpperCase(dosName);
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const struct dirent* entry = readdir(entries);
    if (entry == nullptr) break;
    if (UpperCase(DosTextFromHost(entry->d_name)) == wanted)
      names.emplace_back(entry->d_name);
  }
  int error = errno;
  closedir(entries);
  if (error != 0) RaiseError(ErrorNumberOfErrno(error));
  return names;
}

// Whether the stale entry may go: an ordinary file with its owner's
// write permission, or a link (to such a file, or to nothing).
void CheckStaleEntry(const std::string& hostPath) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) {
    if (errno == ENOENT) return;  // a link to nothing
    RaiseError(ErrorNumberOfErrno(errno));
  }
  if (!S_ISREG(info.st_mode) || IsReadOnly(info))
    RaiseError(ErrorNumber::PathFileAccessError);
}

}  // namespace

void RemoveStaleFile(std::string_view dosName) {
  FileScope concerned(NamesOfDosFile(dosName));
  if (dosName.empty()) RaiseError(ErrorNumber::BadFileNameOrNumber);
  ResolvedPath resolved = ResolveDosPath(dosName, false);
  if (resolved.Error != 0) RaiseError(resolved.Error);
  if (resolved.LastName.empty()) RaiseError(ErrorNumber::PathFileAccessError);
  if (int error = HoldFolderOfView(resolved.HostFolder)) RaiseError(error);
  // Every letter case, not only the entry the name resolves to: what a
  // command writes next may land in another one, and a stale one left
  // would be read in its place.  All are looked at before any goes.
  std::vector<std::string> stale =
      EntriesNamed(resolved.HostFolder, resolved.LastName);
  for (const std::string& name : stale)
    CheckStaleEntry(resolved.HostFolder + "/" + name);
  for (const std::string& name : stale) {
    std::string hostPath = resolved.HostFolder + "/" + name;
    if (RetryInterrupted([&] { return unlink(hostPath.c_str()); }) != 0 &&
        errno != ENOENT)
      RaiseError(ErrorNumberOfErrno(errno));
    NoteHostFileGone(hostPath);
  }
}
