/*
 * Runs each DOS service's own clean-up in one call, channels before holds, so that no state
 * carries over into later code.
 */
#include "console/dos/dos_reset.h"

#include "console/dos/channels.h"
#include "console/dos/dos_path.h"
#include "console/dos/dosbox_conf.h"
#include "console/dos/environment.h"
#include "console/dos/file_holds.h"
#include "console/dos/listed_names.h"

void ResetDosServices() {
  CloseAll();
  ReleaseHolds();
  ForgetKeptFolders();
  ForgetDosBoxConf();
  TakeListedNames();
  SetCommandArguments(0, nullptr);
}
