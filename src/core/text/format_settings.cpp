/*
 * Holds the one LocaleFormat, built on first call and shared by reference.
 */
#include "core/text/format_settings.h"

namespace Runtime {

LocaleFormat& FormatSettings() {
  static LocaleFormat settings;
  return settings;
}

}  // namespace Runtime
