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

// Whether the desktop has a program to open a document like this one: the
// opener (xdg-open) is installed and an installed application is associated
// with the document's type (by its name's extension), as xdg-open finds it:
// mimeapps.list in the configuration and application folders, then
// defaults.list and mimeinfo.cache of the application folders.
//
//   HasDocumentViewer("/home/u/Tovyhelp.chm")  // true once xchm is installed
bool HasDocumentViewer(const QString& absolute_path);
// Tests put their own answer in place of the look-up; an empty one restores it.
void SetDocumentViewerCheck(std::function<bool(const QString&)> check);

// Asks the desktop to open a document by its absolute path; the answer is not
// looked at.
void OpenDocument(const QString& absolute_path);
void SetDocumentOpener(std::function<void(const QString&)> opener);
