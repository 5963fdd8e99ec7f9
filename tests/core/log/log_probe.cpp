// Runs one operation on the fuel log "TovyTrips.db" in the current folder as
// a process of its own, so that a test can run it as an ordinary user.
//
//   log_probe [--umask OCTAL] load    prints "ok N" (N trips) or "fault " and the message
//   log_probe [--umask OCTAL] add     adds a trip; prints "ok ID" or "fault " and the message
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/log/log_store.h"

int main(int argc, char** argv) {
  int at = 1;
  if (at + 1 < argc && std::string(argv[at]) == "--umask") {
    ::umask(static_cast<mode_t>(std::strtol(argv[at + 1], nullptr, 8)));
    at += 2;
  }
  if (at >= argc) return 2;
  const std::string command = argv[at];
  TripLog::LogStore log;
  TripLog::LogOutcome outcome;
  long long value = 0;
  if (command == "load") {
    const auto loaded = log.LoadAll();
    outcome = loaded.outcome;
    value = static_cast<long long>(loaded.value.size());
  } else if (command == "add") {
    TripLog::LoggedTrip trip;
    trip.date = {2024, 3, 5};
    trip.vehicle = "Ré";
    trip.currency = "Euro";
    trip.distance = trip.miles = 320;
    trip.fuel1_litres = 40;
    const auto added = log.Add(trip);
    outcome = added.outcome;
    value = added.value;
  } else {
    return 2;
  }
  if (outcome.ok()) {
    std::printf("ok %lld\n", value);
  } else {
    std::printf("fault %s\n", outcome.message.c_str());
  }
  return 0;
}
