// Desktop services: beep, clipboard text, opening a document.
//
// Each goes through a replaceable function so tests can see what was asked
// without a desktop.
//
//   OpenDocument("/home/u/Tovyhelp.chm");    // asks the desktop; no command line
#pragma once

#include <QString>
#include <functional>

// Routes the run-time beep to the desktop's beep.
void InstallDesktopBeep();

// Routes the run-time clipboard to the desktop's clipboard, where other
// programs can paste the text while this one runs.
void InstallDesktopClipboard();

// Asks the desktop to open a document by its absolute path; the answer is not
// looked at.
void OpenDocument(const QString& absolute_path);
void SetDocumentOpener(std::function<void(const QString&)> opener);
