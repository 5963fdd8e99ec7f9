// Desktop services: beep, clipboard text, opening a document.
//
// Each goes through a replaceable function so tests can see what was asked
// without a desktop.
//
//   SetClipboardText("Van 2 ...");           // throws rtl::EPlatformError when refused
//   OpenDocument("/home/u/Tovyhelp.chm");    // asks the desktop; no command line
#pragma once

#include <QString>
#include <functional>

// Routes the run-time beep to the desktop's beep.
void InstallDesktopBeep();

// Places text on the system clipboard.
void SetClipboardText(const QString& text);
void SetClipboardHandler(std::function<void(const QString&)> handler);

// Asks the desktop to open a document by its absolute path; the answer is not
// looked at.
void OpenDocument(const QString& absolute_path);
void SetDocumentOpener(std::function<void(const QString&)> opener);
