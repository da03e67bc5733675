#include "server/http/RequestLog.h"

#include <iostream>

namespace zuvararu::http {

namespace {

// Keeps one request on one line and the fields apart.
std::string printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r')
      out += ' ';
    else if (c == '"')
      out += '\'';
    else
      out += c;
  }
  return out;
}

}  // namespace

// One insertion, so one write: standard error writes out after every insertion.
RequestLog::RequestLog() : sink_([](const std::string& line) { std::cerr << line + '\n'; }) {}

RequestLog::RequestLog(Sink sink) : sink_(std::move(sink)) {}

void RequestLog::record(const std::string& call, const std::string& target, int64_t micros,
                        int status, const std::string& outcome, const std::string& reason) {
  std::string line =
      "api call=" + printable(call) + " target=" + (target.empty() ? "-" : printable(target)) +
      " us=" + std::to_string(micros) + " status=" + (status == 0 ? "-" : std::to_string(status)) +
      " outcome=" + outcome;
  if (!reason.empty()) line += " reason=\"" + printable(reason) + "\"";
  std::lock_guard lock(mutex_);
  sink_(line);
}

void RequestLog::note(const std::string& text) {
  std::lock_guard lock(mutex_);
  sink_(printable(text));
}

}  // namespace zuvararu::http
