#include "server/http/RequestLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

namespace zuvararu::http {

namespace {

// Keeps one event on one line and the fields apart.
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

// systemd sets JOURNAL_STREAM to "DEVICE:INODE" of the stream it connected standard error
// to; a log file that took standard error's place (serve --log-file) gets plain words.
bool onJournal() {
  const char* stream = std::getenv("JOURNAL_STREAM");
  if (!stream) return false;
  unsigned long long device = 0, inode = 0;
  if (std::sscanf(stream, "%llu:%llu", &device, &inode) != 2) return false;
  struct stat status {};
  return fstat(STDERR_FILENO, &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

std::string severityMark(RequestLog::Severity severity) {
  if (onJournal()) return "<" + std::to_string(static_cast<int>(severity)) + ">";
  switch (severity) {
    case RequestLog::Severity::Error:
      return "error ";
    case RequestLog::Severity::Warning:
      return "aviso ";
    case RequestLog::Severity::Info:
      break;
  }
  return "info ";
}

RequestLog::Severity severityOf(int status) {
  if (status >= 500) return RequestLog::Severity::Error;
  if (status >= 400 || status == 0) return RequestLog::Severity::Warning;
  return RequestLog::Severity::Info;
}

}  // namespace

// One insertion, so one write: standard error writes out after every insertion.
RequestLog::RequestLog() : sink_([](const std::string& line) { std::cerr << line + '\n'; }) {}

RequestLog::RequestLog(Sink sink) : sink_(std::move(sink)) {}

std::string RequestLog::freshId() {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  thread_local std::mt19937 random{std::random_device{}()};
  uint32_t bits = random();
  std::string id(8, '0');
  for (char& digit : id) {
    digit = kDigits[bits & 15];
    bits >>= 4;
  }
  return id;
}

void RequestLog::record(const Request& request) {
  std::string line = "api llamada=" + printable(request.call) +
                     " destino=" + (request.target.empty() ? "-" : printable(request.target)) +
                     " cliente=" + (request.client.empty() ? "-" : printable(request.client)) +
                     " id=" + request.id + " us=" + std::to_string(request.micros) +
                     " estado=" + (request.status == 0 ? "-" : std::to_string(request.status)) +
                     " resultado=" + request.result;
  if (!request.reason.empty()) line += " motivo=\"" + printable(request.reason) + "\"";
  write(severityOf(request.status), line);
}

void RequestLog::note(Severity severity, const std::string& text) {
  write(severity, printable(text));
}

void RequestLog::write(Severity severity, const std::string& text) {
  std::string line = severityMark(severity) + text;
  std::lock_guard lock(mutex_);
  sink_(line);
}

}  // namespace zuvararu::http
