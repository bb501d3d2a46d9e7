#include "console/dos/channels.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "console/dos/dos_aliases.h"
#include "console/dos/dos_path.h"
#include "console/dos/file_holds.h"
#include "console/dos/host_errors.h"
#include "console/dos/output_replacement.h"
#include "console/dos/regular_file.h"
#include "console/dos/text_rules.h"
#include "console/host_link.h"
#include "console/run_error.h"
#include "console/write_all.h"

namespace {

constexpr size_t BufferSize = 512;
constexpr char EndOfData = 26;

struct Channel {
  bool Open = false;
  bool Output = false;
  std::string Identity;  // the host file, links followed
  std::string Buffer;
  // Input: the next byte of Buffer, and whether the data ended (the
  // physical end or a byte 26) within what Buffer holds.
  size_t Next = 0;
  bool Ended = false;
  int InputFd = -1;
  PendingOutput Output_;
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

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string IdentityOf(const std::string& hostPath) {
  if (char* real = realpath(hostPath.c_str(), nullptr)) {
    std::string identity = real;
    std::free(real);
    return identity;
  }
  size_t slash = hostPath.rfind('/');
  std::string name =
      slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  if (char* real = realpath(FolderOf(hostPath).c_str(), nullptr)) {
    std::string identity = std::string(real) + "/" + name;
    std::free(real);
    return identity;
  }
  return hostPath;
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
  if (IsNotAFile(HostPathOf(resolved)))
    RaiseError(ErrorNumber::PathFileAccessError);
  if (int error = HoldFolder(resolved.HostFolder)) RaiseError(error);
  if (int error = HoldFolder(FolderOf(identity))) RaiseError(error);
}

// A file open for output may not be opened again, nor may an output
// open a file that another channel holds.
void CheckNotShared(const std::string& identity, bool forOutput) {
  for (const Channel& other : Channels) {
    if (other.Open && other.Identity == identity &&
        (forOutput || other.Output)) {
      RaiseError(ErrorNumber::FileAlreadyOpen);
    }
  }
}

// Writes the bytes or raises the error of the host's refusal.
void WriteBuffer(Channel& file, std::string_view bytes) {
  PendingOutput& output = file.Output_;
  if (output.EmptyFirst) {
    if (ftruncate(output.Fd, 0) != 0) RaiseError(ErrorNumberOfErrno(errno));
    output.EmptyFirst = false;
  }
  // Every system call on a file may block (a network folder, a FIFO):
  // the screen gets its chance to catch up before each.
  DrawIfDue();
  if (!WriteAll(output.Fd, bytes)) RaiseError(ErrorNumberOfErrno(errno));
}

// Whether a byte is left before the end of the data; it is then
// file.Buffer[file.Next].
bool ByteWaiting(Channel& file) {
  while (file.Next == file.Buffer.size()) {
    if (file.Ended) return false;
    DrawIfDue();
    file.Buffer.resize(BufferSize);
    ssize_t got;
    do {
      got = read(file.InputFd, file.Buffer.data(), BufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      int error = errno;
      file.Buffer.clear();
      file.Next = 0;
      RaiseError(error == EISDIR ? ErrorNumber::PathFileAccessError
                                 : ErrorNumberOfErrno(error));
    }
    file.Buffer.resize(static_cast<size_t>(got));
    file.Next = 0;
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
    char c = file.Buffer[file.Next++];
    if (c == '\0') continue;
    if (c == lineEnd) {
      if (c == '\r' && ByteWaiting(file) && file.Buffer[file.Next] == '\n')
        ++file.Next;
      break;
    }
    if (line.size() < static_cast<size_t>(MaxLineLength)) line += c;
  }
  return line;
}

// Reads the rest of the data up to its end into the buffer, so that it
// can be looked at as a whole before its lines are taken.
void BufferTheRest(Channel& file) {
  std::string rest;
  while (ByteWaiting(file)) {
    rest.append(file.Buffer, file.Next);
    file.Next = file.Buffer.size();
  }
  file.Buffer = std::move(rest);
  file.Next = 0;
}

void Forget(int channel) { Channels[channel] = Channel{}; }

}  // namespace

void OpenInput(std::string_view dosName, int channel, CodeLocation where) {
  CallerScope caller(where);
  DrawIfDue();
  ResolvedPath resolved = PrepareOpen(dosName, channel);
  std::string hostPath = HostPathOf(resolved);
  std::string identity = IdentityOf(hostPath);
  CheckNotShared(identity, false);
  HoldFoldersOf(resolved, identity);
  if (resolved.HostEntry.empty()) RaiseError(ErrorNumber::FileNotFound);
  int error = 0;
  int fd = OpenRegularFile(hostPath, O_RDONLY, &error);
  if (fd < 0) RaiseError(error);
  Channel& file = Channels[channel];
  file = Channel{};
  file.Open = true;
  file.Identity = identity;
  file.InputFd = fd;
}

void OpenOutput(std::string_view dosName, int channel, CodeLocation where) {
  CallerScope caller(where);
  DrawIfDue();
  ResolvedPath resolved = PrepareOpen(dosName, channel);
  std::string hostPath = HostPathOf(resolved);
  std::string identity = IdentityOf(hostPath);
  CheckNotShared(identity, true);
  HoldFoldersOf(resolved, identity);
  PendingOutput output;
  if (int error = BeginOutput(hostPath, channel, output)) RaiseError(error);
  Channel& file = Channels[channel];
  file = Channel{};
  file.Open = true;
  file.Output = true;
  file.Identity = identity;
  file.Output_ = output;
}

std::string ReadFileLine(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (file.Output || !ByteWaiting(file))
    RaiseError(ErrorNumber::InputPastEndOfFile);
  return TakeLine(file, '\r');
}

std::vector<std::string> ReadAllLines(int channel, LineEnds ends,
                                      CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (file.Output) RaiseError(ErrorNumber::InputPastEndOfFile);
  BufferTheRest(file);
  char lineEnd = '\r';
  if (ends == LineEnds::LfWhenNoCr &&
      file.Buffer.find('\r', file.Next) == std::string::npos)
    lineEnd = '\n';
  std::vector<std::string> lines;
  while (ByteWaiting(file)) lines.push_back(TakeLine(file, lineEnd));
  return lines;
}

bool AtEndOfFile(int channel, CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (file.Output) RaiseError(ErrorNumber::BadFileMode);
  return !ByteWaiting(file);
}

void WriteFileText(int channel, std::string_view text, bool lineEnd,
                   CodeLocation where) {
  CallerScope caller(where);
  Channel& file = OpenChannel(channel);
  if (!file.Output) RaiseError(ErrorNumber::BadFileMode);
  file.Buffer += text;
  if (lineEnd) file.Buffer += "\r\n";
  size_t full = file.Buffer.size() - file.Buffer.size() % BufferSize;
  if (full == 0) return;
  std::string ready = file.Buffer.substr(0, full);
  file.Buffer.erase(0, full);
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
  DrawIfDue();
  Channel& file = Channels[channel];
  if (!file.Output) {
    close(file.InputFd);
    Forget(channel);
    return;
  }
  if (!file.Buffer.empty()) {
    std::string rest;
    rest.swap(file.Buffer);
    WriteBuffer(file, rest);
  }
  int error = FinishOutput(channel, file.Output_);
  Forget(channel);
  if (error != 0) RaiseError(error);
}

void CloseAll(CodeLocation where) {
  CallerScope caller(where);
  for (int channel = 1; channel <= MaxChannel; ++channel) CloseChannel(channel);
}

void DiscardUnfinishedOutput() {
  for (int channel = 1; channel <= MaxChannel; ++channel) {
    Channel& file = Channels[channel];
    if (!file.Open) continue;
    if (file.Output) {
      AbandonOutput(channel, file.Output_);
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
  if (unlink(hostPath.c_str()) != 0) {
    RaiseError(errno == ENOENT ? ErrorNumber::FileNotFound
                               : ErrorNumberOfErrno(errno));
  }
}

}  // namespace

void DeleteFiles(std::string_view dosPattern, CodeLocation where) {
  CallerScope caller(where);
  DrawIfDue();
  if (dosPattern.empty()) RaiseError(ErrorNumber::BadFileNameOrNumber);
  ResolvedPath resolved = ResolveDosPath(dosPattern, true);
  if (resolved.Error != 0) RaiseError(resolved.Error);
  if (resolved.LastName.empty()) RaiseError(ErrorNumber::FileNotFound);
  if (int error = HoldFolder(resolved.HostFolder)) RaiseError(error);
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
  DIR* entries = opendir(resolved.HostFolder.c_str());
  if (entries == nullptr)
    RaiseError(errno == ENOENT ? ErrorNumber::PathNotFound
                               : ErrorNumberOfErrno(errno));
  std::string folder = resolved.HostFolder;
  std::vector<std::string> matches;
  bool readOnly = false;
  FolderDosNames names;
  while (const struct dirent* entry = readdir(entries)) {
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
  closedir(entries);
  if (matches.empty() && !readOnly) RaiseError(ErrorNumber::FileNotFound);
  for (const std::string& hostPath : matches) DeleteOne(hostPath);
  if (readOnly) RaiseError(ErrorNumber::PathFileAccessError);
}

void RemoveStaleFile(std::string_view dosName) {
  if (dosName.empty()) RaiseError(ErrorNumber::BadFileNameOrNumber);
  ResolvedPath resolved = ResolveDosPath(dosName, false);
  if (resolved.Error != 0) RaiseError(resolved.Error);
  if (resolved.LastName.empty()) RaiseError(ErrorNumber::PathFileAccessError);
  if (int error = HoldFolder(resolved.HostFolder)) RaiseError(error);
  if (resolved.HostEntry.empty()) return;
  // A link to nothing holds no data, but whatever wrote the file next
  // would create it wherever the link points.
  std::string hostPath = HostPathOf(resolved);
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0 && errno == ENOENT) {
    if (unlink(hostPath.c_str()) != 0 && errno != ENOENT)
      RaiseError(ErrorNumberOfErrno(errno));
    return;
  }
  DeleteFiles(dosName);
}
