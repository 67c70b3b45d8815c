// The journal of a running install: "PM.JNL" in the target folder, the run's
// action list kept on disk as it grows, so that what a killed run made is
// not forgotten. Its lines have the form of the uninstall log's action
// lines (log_lines.h: "<kind> <path>" CR LF, no header), oldest first, one
// appended before each thing the run creates, so that a kill right after
// the creation finds the thing already listed. Besides what the run
// records, it names the run's temporary copies outside the target tree and
// every file set aside while it is replaced, so that whoever finds one of
// them knows it for this installer's. UnInstall.exe reverses the lines of a
// journal it finds beside "PM.UNI"; the next install run takes them into
// its own list.
//
// The journal belongs to one run: the run opens it (BeginInstallJournal)
// before its first change and closes it at its end; while it is open, every
// recording of an operation that is given a list goes into it.
//
// A line can name something that was never made (the creation failed, or
// the process died before it): reading the journal keeps only lines whose
// path is there, as a folder for kind 2 and as a file otherwise. A line cut
// by a kill or a full disk never names anything: the next line written
// first ends it with "|", which no Windows path holds.
#pragma once
#include "installer/engine/action_list.h"
#include "installer/engine/log_lines.h"

inline constexpr const char* JOURNAL_FILE_NAME = INSTALL_JOURNAL_NAME;

// Opens targetRoot\PM.JNL for the run whose action list variable is list.
// A journal an interrupted run left there is read first: its set-aside
// files are put back or done with (RecoverSetAsideFiles), and its entries
// whose path is there and that "PM.UNI" does not list already, each path
// once, are prepended to *list oldest first, so that the newest lies on top
// and an undo or the uninstall log treats them as the new run's own. The
// new run then appends to the same file. Returns 1 journaling; 0 when the
// journal cannot be opened (the run goes on unjournaled, and an old journal
// stays where it is).
int BeginInstallJournal(const char* targetRoot, ActionList* list);

// Opens targetRoot\PM.JNL for appending only, for a program that has read
// it already (UnInstall.exe rewriting the log): what it then sets aside or
// copies is named in it like a run's. Returns 1 open, 0 not.
int ReopenInstallJournal(const char* targetRoot);

// Appends "<kind> <path>" CR LF when a list is given (the thing is to be
// recorded) and the journal is open. Returns 1 written or nothing to write;
// 0 when the line did not go onto the disk, so that the caller does not
// create what it could not journal.
int JournalAction(ActionList* list, int kind, const char* path);

// Names a temporary copy the run is about to make where no recorded line
// would lead an uninstall to it (the system and fonts folders, the target
// root), as a file line of the journal only: it never enters the list.
// Returns 1 written or no journal open, 0 when the line did not go in.
int JournalTemporary(const char* temporary);

// Names destination, an existing file about to be renamed aside to the
// set-aside name in its folder. Returns 1 written or no journal open, 0 when
// the line did not go in (the caller then does not set the file aside).
int JournalSetAside(const char* destination);

// Names destination, an existing file the run replaces, and aside, the
// name in its folder it is about to be renamed to and kept under until the
// run ends ("6 <destination>", "7 <aside>"). Returns 1 written; 0 when the
// pair did not go in whole (the caller then does not set the file aside);
// -1 when no journal is open (nothing would find the kept file after a
// kill, so the caller replaces the file as it would without keeping it).
int JournalReplacement(const char* destination, const char* aside);

// Says that the run's log is written ("8 <logPath>"): the files kept by the
// pairs above are to be deleted, not put back. Returns 1 written, 0 not,
// -1 when no journal is open.
int JournalReplacementsDone(const char* logPath);

// Ends the journal. With remove 1 it is deleted (its entries have been
// undone or have gone into "PM.UNI"); when it cannot be deleted it is
// emptied, so that no later run or uninstall takes a line of it a second
// time. With remove 0 it stays for UnInstall.exe and the next run (the log
// could not be written). An old journal whose entries could not all be
// taken in is never removed. Returns 1 when the journal is gone, empty or
// kept on purpose, 0 when it still holds lines it should not.
int EndInstallJournal(int remove);

// Puts back the files a killed replacement left set aside: first the
// replaced files a killed run kept (RecoverKeptFiles), then, for each
// set-aside line of the journal at journalPath, last first and one per
// folder, the "~PMOLD.TMP" of that folder takes the named file's name
// again when that name is free; when the name is taken (the new copy was
// in place), the set-aside file is the replaced one and is deleted. A
// set-aside file no line names is never touched. Returns the number put
// back.
int RecoverSetAsideFiles(const char* journalPath);
