// Desktop services: beep, clipboard text, opening a document.
//
// Each goes through a replaceable function so tests can see what was asked
// without a desktop.
//
//   OpenDocument("/home/u/Tovyhelp.chm", ended);  // asks the desktop; no shell
#pragma once

#include <QString>
#include <functional>
#include <string>

// Routes the run-time beep to the desktop's beep.
void InstallDesktopBeep();

// Routes the run-time clipboard to the desktop's clipboard, where other
// programs can paste the text while this one runs.
void InstallDesktopClipboard();

// Whether the desktop has a program to open a document like this one: the
// opener (xdg-open) is installed and an installed application is associated
// with the document's type (by its name's extension), as xdg-open finds it:
// mimeapps.list in the configuration and application folders, then
// defaults.list and mimeinfo.cache of the application folders. Only regular
// files (or links to them) are read: a FIFO or device in a list's place
// counts as no list and is never opened for a blocking read, so the answer
// comes at once.
//
//   HasDocumentViewer("/home/u/Tovyhelp.chm")  // true once xchm is installed
//   HasDocumentViewer("/home/u/Tovyhelp/index.html")  // true with a web browser
bool HasDocumentViewer(const QString& absolute_path);
// Tests put their own answer in place of the look-up; an empty one restores it.
void SetDocumentViewerCheck(std::function<bool(const QString&)> check);

// Asks the desktop (xdg-open) to open a document by its absolute path, given
// as the file system's bytes: a folder name that is not UTF-8 is kept as it
// is. Returns at once, without waiting for the viewer. `ended` is called once
// on this thread when the opener has ended, from the event loop, with whether
// it succeeded (exit code 0); with false at once when it cannot be started.
// On some desktops the opener ends only when the viewer is closed. An opener
// still running when the application quits (a viewer it waits for, or one
// that hangs) is stopped then, with every process it started in its own
// process group; a viewer whose opener has returned stays open. The
// application quits so on Exit and on a signal that asks the program to end
// (DesktopApplication::Run); a program killed outright has the system send
// the opener alone SIGTERM.
//
//   OpenDocument("/home/u/Tovyhelp.chm", [](bool ok) { if (!ok) /* say so */; });
void OpenDocument(const std::string& absolute_path, std::function<void(bool ok)> ended);
// Tests see the request instead, the path decoded to text, and the opener
// succeeds; an empty one restores the desktop.
void SetDocumentOpener(std::function<void(const QString&)> opener);
// The same for a test that plays an opener still running (one that waits for
// the viewer it started): it calls `ended` once, when it likes, with whether
// the opener succeeded; until then the opener runs.
void SetDocumentOpenerEndedLater(
    std::function<void(const QString&, std::function<void(bool ok)> ended)> opener);
