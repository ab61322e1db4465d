#include "platform/TOLMAutostart.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "platform/TOLMDurableFile.h"

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The keys of the [Desktop Entry] group that switch an entry off.
bool switchedOff(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  bool inEntry = false;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inEntry = line == "[Desktop Entry]";
      continue;
    }
    if (!inEntry) continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    if (key == "Hidden" && value == "true") return true;
    if (key == "X-GNOME-Autostart-enabled" && value == "false") return true;
  }
  return false;
}

}  // namespace

TOLMAutostart::TOLMAutostart(std::string entryPath, std::string program)
    : entryPath_(std::move(entryPath)), program_(std::move(program)) {}

TOLMAutostart TOLMAutostart::standard() {
  return {standardEntryPath(), QCoreApplication::applicationFilePath().toStdString()};
}

std::string TOLMAutostart::standardEntryPath() {
  // XDG_CONFIG_HOME counts only as an absolute path; a relative one is ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/autostart/vekkaro.desktop";
}

bool TOLMAutostart::isEnabled() const {
  const auto read = TOLMDurableFile::readFile(entryPath_);
  // An entry that cannot be read is still there for the session to try.
  if (!read) return std::filesystem::exists(entryPath_);
  if (!read.value()) return false;
  const auto& bytes = *read.value();
  return !switchedOff(std::string(bytes.begin(), bytes.end()));
}

TOLMStatus TOLMAutostart::setEnabled(bool on) const {
  if (!on) {
    if (::unlink(entryPath_.c_str()) == 0 || errno == ENOENT) return TOLMStatus::success();
    return TOLMStatus::failure("cannot remove " + entryPath_ + ": " + std::strerror(errno));
  }
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(entryPath_).parent_path();
  std::filesystem::create_directories(folder, error);
  if (error) return TOLMStatus::failure("cannot make the folder " + folder.string() + ": " + error.message());
  const std::string text = entryText(program_);
  return TOLMDurableFile::writeDurably(entryPath_, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string TOLMAutostart::execArgument(const std::string& program) {
  // Quoting of the Exec key: an argument with a reserved character is put in
  // double quotes, inside which " ` $ and \ take a backslash; "%" is a field
  // code and is doubled. The key is also a string value, whose own escape
  // character is the backslash, so every backslash is then doubled again.
  static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string argument;
  const bool quote = program.find_first_of(reserved) != std::string::npos;
  for (char c : program) {
    if (c == '%') {
      argument += "%%";
    } else if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      argument += '\\';
      argument += c;
    } else {
      argument += c;
    }
  }
  if (quote) argument = '"' + argument + '"';
  std::string escaped;
  for (char c : argument) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string TOLMAutostart::entryText(const std::string& program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vekkaro\n"
         "Comment=Alarm clock: rings your alarms while you are logged in\n"
         "Exec=" +
         execArgument(program) +
         "\n"
         "Icon=vekkaro\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n";
}
