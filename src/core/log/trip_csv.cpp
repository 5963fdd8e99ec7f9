/*
 * Writes logged trips as CSV text and reads such text back into trips. On the way out, TripsToCsv
 * renders each trip through FieldsOf and AppendField, and WriteCsvFile puts the bytes into a new
 * file that takes the target's place only once it is complete. On the way in, TripsFromCsv has a
 * Reader cut the bytes into records, tests the first against the header and passes those with the
 * right field count to TripOf. Both directions depend on one fixed column order. An import gathers
 * an error for each bad record, then yields all its trips or none.
 */
#include "core/log/trip_csv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <system_error>

#include "core/log/new_file.h"

namespace TripLog {

namespace {

// A column added to kCsvColumns also needs its place in FieldsOf and its index in TripOf, which
// counts columns from 0.
constexpr std::size_t kFieldCount = std::size(kCsvColumns);

// The words of the lists, by item.
constexpr const char* kUnitWords[] = {"miles", "km"};
// The position of a word is the item's number: FieldsOf indexes by it and ItemOf returns it, so
// reordering the words would change the meaning of files already written.
constexpr const char* kCostModeWords[] = {"total", "per litre"};
constexpr const char* kGallonWords[] = {"UK", "US"};

// A field's text, in quotes when it holds a comma, a quote or a line end.
void AppendField(std::string& out, std::string_view field) {
  // Names may hold any of these characters. Inside the quotes a quote is doubled, which the Reader
  // undoes: a "b" is written as "a ""b""".
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The fields of one trip, in the header's order.
std::array<std::string, kFieldCount> FieldsOf(const LoggedTrip& trip) {
  // The != 0 tests keep the index within the two words even for an item that is neither 0 nor 1.
  return {DateText(trip.date),
          trip.vehicle,
          NumberText(trip.distance),
          kUnitWords[trip.distance_unit != 0],
          NumberText(trip.miles),
          NumberText(trip.fuel1_litres),
          NumberText(trip.fuel2_litres),
          NumberText(trip.fuel1_cost_typed),
          kCostModeWords[trip.fuel1_cost_mode != 0],
          NumberText(trip.fuel1_cost),
          NumberText(trip.fuel2_cost_typed),
          kCostModeWords[trip.fuel2_cost_mode != 0],
          NumberText(trip.fuel2_cost),
          NumberText(trip.total_cost),
          kGallonWords[trip.gallon_kind != 0],
          trip.currency,
          NumberText(trip.miles_per_gallon),
          NumberText(trip.miles_per_litre),
          NumberText(trip.km_per_litre),
          NumberText(trip.cost_per_100_miles),
          NumberText(trip.cost_per_100_km),
          NumberText(trip.max_miles_per_tank),
          NumberText(trip.max_km_per_tank),
          NumberText(trip.saving)};
}

// A field as an error message quotes it: at most 30 bytes, not cutting a
// character in two.
std::string Quoted(std::string_view field) {
  if (field.size() <= 30) return "\"" + std::string(field) + "\"";
  // field[30] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut moves
  // back: with a two-byte character at 29 and 30, end becomes 29 and the whole character goes.
  std::size_t end = 30;
  while (end > 0 && (static_cast<unsigned char>(field[end]) & 0xC0) == 0x80) --end;
  return "\"" + std::string(field.substr(0, end)) + "...\"";
}

// One record as read: its fields and the line it starts on, or why its
// quoting is broken.
struct Record {
  // Where the record starts, not where it ends; a quoted field may run over several lines.
  int line = 0;
  std::vector<std::string> fields;
  // Empty when the quoting is sound. Otherwise the fields may be incomplete and are not to be
  // used.
  std::string broken;
};

// Splits CSV bytes into records. Quotes are only special at the start of a
// field; a record with broken quoting runs to the end of its line.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size(); }

  // Reads one record, character by character, and leaves at_ on the first byte of the next. Call
  // it only while AtEnd is false: with no bytes left it would still return a record of one empty
  // field.
  Record Next() {
    Record record;
    record.line = line_;
    std::string field;
    bool quoted = false;      // inside quotes
    bool was_quoted = false;  // the field began with a quote
    while (true) {
      // The last record may lack a line end. An unclosed quote takes in all the remaining bytes,
      // so its record is the last one.
      if (at_ >= bytes_.size()) {
        if (quoted) record.broken = "a quoted field is not closed";
        record.fields.push_back(std::move(field));
        return record;
      }
      const char c = bytes_[at_++];
      if (quoted) {
        if (c == '"') {
          // Two quotes in a row inside quotes stand for one; a single one closes the field.
          if (at_ < bytes_.size() && bytes_[at_] == '"') {
            field += '"';
            ++at_;
          } else {
            quoted = false;
          }
        } else {
          // The line end belongs to the field, but it still has to be counted, or the line numbers
          // of later errors would be too low. The CR of a CRLF is kept in the field as well.
          if (c == '\n') ++line_;
          field += c;
        }
        continue;
      }
      if (c == ',') {
        record.fields.push_back(std::move(field));
        field.clear();
        was_quoted = false;
      } else if (c == '\n' || (c == '\r' && at_ < bytes_.size() && bytes_[at_] == '\n')) {
        // The LF of a CRLF pair is taken together with its CR, so the pair counts as one line end.
        if (c == '\r') ++at_;
        ++line_;
        record.fields.push_back(std::move(field));
        return record;
      } else if (c == '\r') {
        return Broken(record, "a CR without an LF");
      } else if (c == '"') {
        if (!field.empty() || was_quoted) {
          return Broken(record, was_quoted ? "text after a closing quote"
                                           : "a quote inside a field not in quotes");
        }
        quoted = true;
        // Stays set after the closing quote, until the next comma, so that "a"b is refused and so
        // is ""b, where the field itself is still empty.
        was_quoted = true;
      } else {
        if (was_quoted) return Broken(record, "text after a closing quote");
        field += c;
      }
    }
  }

 private:
  // Skips to the next line end.
  Record Broken(Record& record, const char* why) {
    // Reading resumes after the next LF, so one badly quoted record does not keep the later ones
    // from being checked.
    record.broken = why;
    while (at_ < bytes_.size()) {
      if (bytes_[at_++] == '\n') {
        ++line_;
        break;
      }
    }
    return record;
  }

  // A view only: the bytes must outlive the Reader.
  std::string_view bytes_;
  std::size_t at_ = 0;
  int line_ = 1;
};

std::optional<double> ParseNumberField(std::string_view text) {
  double value = 0;
  const char* const end = text.data() + text.size();
  // from_chars ignores the locale, so the decimal sign is always a point. It takes no leading
  // space or plus sign, and stop must reach the end, so "1.5x" is refused. It does accept "inf"
  // and "nan", which is why isfinite is needed.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The item of `word` in `words`, or -1.
template <std::size_t N>
int ItemOf(const char* const (&words)[N], std::string_view word) {
  for (std::size_t i = 0; i < N; ++i) {
    // The match is exact, including case: "km" gives 1, "KM" gives -1.
    if (word == words[i]) return static_cast<int>(i);
  }
  return -1;
}

// The trip of a record with the right number of fields, or why not.
std::string TripOf(const std::vector<std::string>& fields, LoggedTrip& trip) {
  // The indexes below are read unchecked, so the caller must have compared the field count first.
  // The first bad field ends the work and leaves trip partly filled; the caller must drop it when
  // the returned text is not empty.
  const std::optional<Runtime::Date> date = ParseDate(fields[0]);
  if (!date) return "date: " + Quoted(fields[0]) + " is not a date";
  trip.date = *date;
  if (!IsValidUtf8(fields[1])) return "vehicle: not UTF-8 text";
  trip.vehicle = fields[1];
  if (!IsValidUtf8(fields[15])) return "currency: not UTF-8 text";
  trip.currency = fields[15];
  // Ties a column to its words and to the member it fills, so one loop serves all four lists: "US"
  // in column 14 gives item 1, stored in gallon_kind.
  struct ListField {
    std::size_t index;
    const char* const (&words)[2];
    int LoggedTrip::*member;
    const char* expected;
  };
  const ListField lists[] = {
      {3, kUnitWords, &LoggedTrip::distance_unit, "miles or km"},
      {8, kCostModeWords, &LoggedTrip::fuel1_cost_mode, "total or per litre"},
      {11, kCostModeWords, &LoggedTrip::fuel2_cost_mode, "total or per litre"},
      {14, kGallonWords, &LoggedTrip::gallon_kind, "UK or US"}};
  for (const ListField& list : lists) {
    const int item = ItemOf(list.words, fields[list.index]);
    if (item < 0) {
      return std::string(kCsvColumns[list.index]) + ": " + Quoted(fields[list.index]) + " is not " +
             list.expected;
    }
    trip.*list.member = item;
  }
  const std::pair<std::size_t, double LoggedTrip::*> numbers[] = {
      {2, &LoggedTrip::distance},
      {4, &LoggedTrip::miles},
      {5, &LoggedTrip::fuel1_litres},
      {6, &LoggedTrip::fuel2_litres},
      {7, &LoggedTrip::fuel1_cost_typed},
      {9, &LoggedTrip::fuel1_cost},
      {10, &LoggedTrip::fuel2_cost_typed},
      {12, &LoggedTrip::fuel2_cost},
      {13, &LoggedTrip::total_cost},
      {16, &LoggedTrip::miles_per_gallon},
      {17, &LoggedTrip::miles_per_litre},
      {18, &LoggedTrip::km_per_litre},
      {19, &LoggedTrip::cost_per_100_miles},
      {20, &LoggedTrip::cost_per_100_km},
      {21, &LoggedTrip::max_miles_per_tank},
      {22, &LoggedTrip::max_km_per_tank},
      {23, &LoggedTrip::saving}};
  for (const auto& [index, member] : numbers) {
    const std::optional<double> value = ParseNumberField(fields[index]);
    if (!value)
      return std::string(kCsvColumns[index]) + ": " + Quoted(fields[index]) + " is not a number";
    trip.*member = *value;
  }
  return "";
}

bool IsHeader(const std::vector<std::string>& fields) {
  // The count is compared first, so the loop cannot read past the fields. Names must match exactly
  // and in order.
  if (fields.size() != kFieldCount) return false;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (fields[i] != kCsvColumns[i]) return false;
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may take only part of the bytes; the loop goes on with the rest. A signal that
    // interrupts it is no failure. On false, errno still holds the reason for the caller.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

LogOutcome WriteFailed(const std::string& path, int error) {
  // A used-up quota and a file over the size limit are reported as a full disk too.
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
    return {LogFault::DiskFull, path + " could not be written:\nthe disk is full."};
  }
  if (error == ENOENT || error == ENOTDIR) {
    return {LogFault::CannotCreate, path + " could not be written:\nits folder is not there."};
  }
  // This is what rename gives when the target is a folder.
  if (error == EISDIR) {
    return {LogFault::NotAFile, path + " could not be written:\na folder is in its place."};
  }
  if (error == EACCES || error == EPERM || error == EROFS) {
    return {LogFault::CannotCreate,
            path + " could not be written:\nits folder may not be written."};
  }
  return {LogFault::InputOutput, path + " could not be written:\nthe disk reported an error."};
}

}  // namespace

std::string NumberText(double value) {
  char text[64];
  // Gives the shortest text that reads back as the same double, whatever the locale: 0.1 becomes
  // "0.1", 320 becomes "320". An infinity or a NaN would be written as a word that
  // ParseNumberField refuses.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "0";
  return std::string(text, end);
}

std::string TripsToCsv(const std::vector<LoggedTrip>& trips) {
  std::string out;
  // A rough size for the header and each row, to save reallocations; longer rows just make the
  // string grow.
  out.reserve(160 * (trips.size() + 1));
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (i > 0) out += ',';
    out += kCsvColumns[i];
  }
  out += "\r\n";
  for (const LoggedTrip& trip : trips) {
    const auto fields = FieldsOf(trip);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      if (i > 0) out += ',';
      AppendField(out, fields[i]);
    }
    out += "\r\n";
  }
  return out;
}

// The order is what protects an existing file: write, flush, close, and only then rename over it.
// Until the rename the old file is untouched, and a failure at any step leaves it in place.
LogOutcome WriteCsvFile(const std::string& path, const std::vector<LoggedTrip>& trips) {
  const std::string bytes = TripsToCsv(trips);
  std::string name;
  const int fd = CreateBeside(path, ".new", name);
  if (fd < 0) return WriteFailed(path, errno);
  // A file replaced keeps its access: the new one never widens it.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  int error = 0;
  // A failed write skips the fsync, so errno is still the write's. The first error is the one
  // kept: close always runs, but its own error counts only if nothing failed before.
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(name.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(name.c_str());
    // Uses the saved error, since unlink may have changed errno.
    return WriteFailed(path, error);
  }
  SyncFolderOf(path);
  return {};
}

CsvImport TripsFromCsv(std::string_view bytes) {
  CsvImport result;
  // Skips a UTF-8 byte order mark, which would otherwise become part of the first column's name
  // and make the header fail. A file holding nothing else counts as empty.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (bytes.empty()) {
    result.errors.push_back({1, "the header row is missing"});
    return result;
  }
  Reader reader(bytes);
  bool header = true;
  while (!reader.AtEnd()) {
    Record record = reader.Next();
    if (!record.broken.empty()) {
      result.errors.push_back({record.line, record.broken});
      // A broken first record uses up the header's turn, so the next row is read as a trip and not
      // reported as a wrong header.
      header = false;
      continue;
    }
    // The first record is always judged as the header, even an empty line. If it is wrong the rows
    // are still read, so that their errors are listed too.
    if (header) {
      header = false;
      if (!IsHeader(record.fields)) {
        result.errors.push_back({record.line, "not the header row of a trip log"});
      }
      continue;
    }
    // An empty line (as a spreadsheet may leave at the end) holds no trip.
    if (record.fields.size() == 1 && record.fields[0].empty()) continue;
    if (record.fields.size() != kFieldCount) {
      result.errors.push_back({record.line, std::to_string(record.fields.size()) +
                                                (record.fields.size() == 1 ? " field" : " fields") +
                                                ", not " + std::to_string(kFieldCount)});
      continue;
    }
    LoggedTrip trip;
    // A trip that fails is dropped here with the reason, and reading goes on to the next record.
    if (std::string why = TripOf(record.fields, trip); !why.empty()) {
      result.errors.push_back({record.line, std::move(why)});
      continue;
    }
    result.trips.push_back(std::move(trip));
  }
  // One error anywhere empties the list, so a caller cannot import half a file.
  if (!result.errors.empty()) result.trips.clear();
  return result;
}

}  // namespace TripLog
