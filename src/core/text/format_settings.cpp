#include "core/text/format_settings.h"

namespace runtime {

LocaleFormat& FormatSettings() {
  static LocaleFormat settings;
  return settings;
}

}  // namespace runtime
