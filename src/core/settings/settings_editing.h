// The settings dialog's handlers, free of any widget toolkit.
//
//   PrepareToShow(window);      // every control from CurrentSettings, SettingsChanged false
//   SaveClicked(window);  // checks, asks, stores into CurrentSettings, rewrites the file
//
// The dialog shows its numbers as the main window does (locale separators,
// thousands grouped, 2 decimals) and reads them back in that same format, so
// that what it shows is what it saves, under any locale and from 1,000 up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/settings/settings_view.h"
#include "core/text/format_settings.h"

namespace Settings {

inline constexpr const char* kHelpFileName = "Tovyhelp.chm";

// True once a key reached a numeric box or a unit or cost list was picked
// since the dialog was last shown, saved, or answered "No".
extern bool SettingsChanged;

// The current folder, "/" and "TovyV300.cfg", as SettingsPathPanel shows it; when the
// current folder is gone, "(the program's folder was removed)" instead.
std::string SettingsFilePath();
// The absolute path of "Tovyhelp.chm" in the current folder; empty when the
// current folder is gone.
std::string HelpFilePath();

// `text` as ParseNumber reads it: the locale's thousands separators removed and its
// decimal separator turned into ".". Grouping must stand where the dialog
// writes it (groups of three digits in the integer part); text grouped any
// other way ("1,5" under a "." locale) gives nothing, so that it is refused
// rather than read as another number.
//
//   PlainNumberText("1,234.50", {".", ","})  == "1234.50"
//   PlainNumberText("1.234,50", {",", "."})  == "1234.50"
//   PlainNumberText("1,5", {".", ","})       == nullopt
std::optional<std::string> PlainNumberText(std::string_view text, const runtime::LocaleFormat& fs);

// Fills every control from CurrentSettings: the seven numbers as ffNumber, precision
// 6, 2 decimals ("55.00"), the two names, the four lists, SettingsPathPanel; clears
// SettingsChanged. Remembers what each number box was given, so that a box
// still showing it is saved as the exact value it came from.
void PrepareToShow(SettingsView& window);

// Save: fills empty boxes with their default texts, reads and checks the
// seven numbers, asks "Do you want to Save changes ?." and, unless the answer
// is "No", stores everything into CurrentSettings and rewrites the file (WriteSettings).
// The first failing check shows its message and focus and stops with nothing
// stored. A number too large for a 6-byte real throws runtime::EOverflow.
void SaveClicked(SettingsView& window);

// The save step of closing: SaveClicked when SettingsChanged is set.
void ExitClicked(SettingsView& window);

// A unit or cost list was picked.
void ListChanged();

// Key filter of the seven numeric boxes: the main window's filter with the
// limit 9999.99, judging the number the box shows; under a "," locale a
// point key types ",". Sets SettingsChanged for every key, refused or not.
void SettingsKeyPressed(std::string_view box_text, char32_t& key);

// Writes CurrentSettings to "TovyV300.cfg", whole or not at all, as
// BeginSettingsReplace and FinishSettingsReplace tell; a result code left from an
// earlier step is not this save's.
void WriteSettings();

}  // namespace Settings
