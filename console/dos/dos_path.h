// DOS names on the Linux host.
//
// Every name the program takes or shows is a DOS name; this is the one
// place that maps it to a host path, so that the drives, the current
// drive and folder, and the matching of names (exact bytes first, then
// ignoring case, 8.3 cuts) are decided alike for every file.  Names are
// code page 437 and are converted for the host only here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/run_error.h"

struct ResolvedPath {
  int Error = 0;           // 0, 64 "Bad file name", 76 "Path not found",
                           // or a folder that could not be read (see
                           // FolderUnreadable)
  std::string HostFolder;  // existing host folder holding the last part
  std::string LastName;    // DOS form of the last component (code page
                           // 437, cut to 8.3, trailing "." dropped);
                           // empty when the name names a folder itself
  std::string HostEntry;   // host name of the matching entry in
                           // HostFolder, empty when none exists
  char Drive = 0;          // the drive the name lies on; 0 for a relative
                           // name outside every drive's folder
  std::string DosFolder;   // HostFolder as DOS names it ("C:\ACAD",
                           // "C:\"); empty when Drive is 0
  // Learnt from the folder's listing within a FolderView (below): no
  // entry holds the last name, or the one that does is an ordinary file,
  // no link.  False when not learnt.
  bool KnownPlainFile = false;
  // HostFolder with links resolved, when the listings told that no
  // folder on the way below the drive's is a link; else empty.
  std::string RealHostFolder;
};

// One entry of a folder as the host lists it.
struct ListedEntry {
  std::string HostName;
  std::string DosName;  // empty when the entry has none
  unsigned char Type;   // d_type: DT_REG, DT_DIR, DT_LNK, DT_UNKNOWN...
};

// Calls visit for the folder's entries as they are now, whatever a view
// keeps, in the host's order.  0, or the error that cut the reading
// short (57, 67), with no entry visited; a folder that cannot be opened
// otherwise has none.  An open view keeps this reading as its listing of
// the folder, so that the stage's other operations there do not read it
// again.
int ReadFolderEntries(const std::string& hostFolder,
                      const std::function<void(const ListedEntry&)>& visit);

// Calls visit(hostName) for each entry of the open view's listing of the
// folder when that listing is a reading of ReadFolderEntries, with the
// run's own creates and deletes since; false, visiting nothing, when the
// view keeps no such listing of it.
bool ForEachEntryReadAfresh(
    const std::string& hostFolder,
    const std::function<void(const std::string&)>& visit);

// While one lives (they nest), resolving DOS paths keeps what it learns
// of the host: the current directory, the drives' folders and their
// real paths, and each folder's listing with its DOS names, so that a
// stage's file operations read a folder once.  The run's own creates
// and deletes update the listings (NoteHostFileMade, NoteHostFileGone).
// A stage opens one for its work; nothing is kept from one to the next,
// since another program may change the folders meanwhile, and a check
// that must see a folder as it is now uses FreshFolderView.
class FolderView {
 public:
  FolderView();
  ~FolderView();
  FolderView(const FolderView&) = delete;
  FolderView& operator=(const FolderView&) = delete;
};

// Within it nothing kept serves, and nothing learnt is kept: the folders
// are read as they are now.  The view around it keeps what it had.
class FreshFolderView {
 public:
  FreshFolderView();
  ~FreshFolderView();
  FreshFolderView(const FreshFolderView&) = delete;
  FreshFolderView& operator=(const FreshFolderView&) = delete;

 private:
  int Saved;
};

// Forgets what the open views kept, which another program may have made
// untrue; they go on keeping what is learnt from now on.
void ForgetKeptFolders();

// The run made (created, or renamed into place) or removed the file at
// hostPath: the kept listing of its folder follows.
void NoteHostFileMade(const std::string& hostPath);
void NoteHostFileGone(const std::string& hostPath);

// HoldFolder (file_holds.h) once for each folder path within the open
// view, which takes the path to name the same folder throughout.
int HoldFolderOfView(const std::string& hostFolder);

// The folder's path with links resolved (kept within a FolderView); the
// path itself when it cannot be resolved.
std::string RealFolderPath(const std::string& folder);

// Resolves every folder of the path; the last component is matched but
// need not exist.  Patterns "*" and "?" are allowed in the last
// component only when allowPatterns is set; elsewhere they are error 64.
ResolvedPath ResolveDosPath(std::string_view dosPath, bool allowPatterns);

// Whether a resolution's error means a folder could not be read (67 for
// want of a descriptor, 57 when its reading failed part way) rather than
// a name that is not there: a command that reports missing names as text
// must raise these instead, or a failing drive would pass for an empty
// one.
inline bool FolderUnreadable(int error) {
  return error == ErrorNumber::TooManyFiles ||
         error == ErrorNumber::DeviceIoError;
}

// The current drive (see above): 'C' when the current directory lies
// outside every drive's folder.
char CurrentDosDrive();

// Host path of the entry the name denotes: the matching entry when one
// exists, else LastName in upper case as the host name of a new file.
std::string HostPathOf(const ResolvedPath& resolved);

// DOS wildcard match of an 8.3 name (both already upper-case).
bool DosPatternMatches(std::string_view pattern, std::string_view dosName);

// Code page 437 text to the host's file name encoding and back.
std::string HostNameFromDos(std::string_view cp437);
std::string DosTextFromHost(std::string_view hostName);

// Whether a host path (links resolved) lies in a drive's folder, or in
// the current directory, where relative names start.
bool LiesInDosFolders(const std::string& realPath);
