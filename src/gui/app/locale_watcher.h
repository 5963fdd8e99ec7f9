// The user's regional settings, taken from Qt's system locale into the
// run-time's format settings: at start, and again when the desktop reports a
// locale change.
#pragma once

#include <QLocale>

#include "core/text/format_settings.h"

// Decimal and thousands separators and abbreviated month names of `locale`.
Runtime::LocaleFormat FormatSettingsOf(const QLocale& locale);

// Loads the system locale now and on every later locale change.
void InstallLocaleWatcher();
